// What a snapshot knows of where its lines lie: the text split cut them from, until they may have
// been edited.

#include "document/TextLines.h"

#include "analysis/TextAnalysis.h"
#include "document/Markup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quelmaro {
namespace {

const std::string SEP(kSeparador);

bool viewsWhole(std::string_view part, std::string_view whole)
{
    return part.data() == whole.data() && part.size() == whole.size();
}

TEST(TextLinesSplitText, IsTheTextSplitCutUntilTheLinesMayChange)
{
    const std::string bytes = "um\r" + SEP + "\nRotulo:\r\n\r\ndois\r\n";
    TextLines text = TextLines::split(bytes);
    EXPECT_TRUE(viewsWhole(text.splitText(), bytes));
    const TextLines& reading = text;
    EXPECT_EQ(reading.lines().size(), 5u);
    EXPECT_EQ(separatorFlags(reading), (std::vector<char>{0, 1, 0, 0, 0}));
    text.own("guardado");
    text.setEndsWithLineBreak(false);
    EXPECT_TRUE(viewsWhole(text.splitText(), bytes)) << "neither keeping a string nor the final break moves a line";

    TextLines moved = std::move(text);
    EXPECT_TRUE(viewsWhole(moved.splitText(), bytes));

    moved.lines(); // edit access, even unused
    EXPECT_TRUE(moved.splitText().empty());
}

TEST(TextLinesSplitText, IsNoneForLinesSplitDidNotMake)
{
    EXPECT_TRUE(TextLines().splitText().empty());
    EXPECT_TRUE(TextLines::split("").splitText().empty());

    const std::string bytes = "x" + SEP + "\nAbc:\n";
    TextLines analysed = TextLines::split(bytes);
    analyseText(analysed);
    EXPECT_TRUE(analysed.splitText().empty());
}

} // namespace
} // namespace quelmaro
