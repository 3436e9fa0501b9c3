// Where the caret goes when the analysis rewrites the text.

#include "analysis/CaretAfterAnalysis.h"

#include "analysis/RandomMarkup.h"
#include "analysis/TextAnalysis.h"
#include "document/LineBuffer.h"
#include "document/Markup.h"
#include "document/TextLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace quelmaro {
namespace {

// Lines joined by CR LF; "|" marks the caret, and "$" stands for the separator line.
std::string marked(const std::vector<std::string>& lines)
{
    std::string t;
    for (std::size_t k = 0; k < lines.size(); ++k)
        t += (k ? "\r\n" : "") + (lines[k] == "$" ? std::string(kSeparador) : lines[k]);
    return t;
}

struct CaretCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after; // the analysis's lines, the caret where it goes
};

std::ostream& operator<<(std::ostream& os, const CaretCase& c)
{
    return os << c.name;
}

class CaretAfterAnalysis : public ::testing::TestWithParam<CaretCase> {};

TEST_P(CaretAfterAnalysis, StaysOnItsLineOfText)
{
    std::string before = marked(GetParam().before);
    const std::size_t caret = before.find('|');
    before.erase(caret, 1);
    TextLines analysed = TextLines::split(before);
    analyseText(analysed);
    std::string after = analysed.join();
    const std::size_t moved = caretAfterAnalysis(TextLines::split(before), TextLines::split(after), caret);
    ASSERT_LE(moved, after.size());
    after.insert(moved, "|");
    EXPECT_EQ(after, marked(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaretAfterAnalysis,
    ::testing::Values(
        CaretCase{"ContentLineBelowRemovedLines",
                  {"$", "A:", "", "", "um", "", "do|is", "", "$", "B:", "tres"},
                  {"$", "A:", "um", "do|is", "", "$", "B:", "tres"}},
        CaretCase{"FirstLineBeforeAnySeparator", {"in|icio", "", "$", "A:", "x"}, {"in|icio", "$", "A:", "x"}},
        CaretCase{"EqualLinesKeepTheirOrder",
                  {"$", "A:", "igual", "", "igual", "", "ig|ual", "fim"},
                  {"$", "A:", "igual", "igual", "ig|ual", "fim"}},
        CaretCase{"ARemovedEmptyLineGoesBeforeTheNextContentLine",
                  {"$", "A:", "x", "", "|", "", "y"}, {"$", "A:", "x", "|y"}},
        CaretCase{"ALabelLineStaysTheLabelLine",
                  {"$", "A:", "x", "", "", "", "$", "rotulo b|:", "y"},
                  {"$", "A:", "x", "", "$", "rotuloab|:", "y"}},
        CaretCase{"AMergedLabelGoesToTheLabelThatStays",
                  {"$", "A:", "", "$", "B|:", "x"}, {"$", "A|:", "x"}},
        CaretCase{"AContentLineThatBecomesTheLabel", {"$", "", "pri|meira", "segunda"}, {"$", "pri|meira", "segunda"}},
        CaretCase{"TheEndStaysTheEnd", {"$", "A:", "x", "", "", "|"}, {"$", "A:", "x", "|"}},
        CaretCase{"AnEmptyLineAtTheEnd", {"$", "A:", "x", "", "$", "B:", "y", "", "|", ""},
                  {"$", "A:", "x", "", "$", "B:", "y", "|"}}),
    [](const auto& info) { return std::string(info.param.name); });

bool isContent(const TextLines& text, int i)
{
    return !text.fullLine(i).empty() && !isSeparatorLine(text.line(i)) && !(i > 0 && isSeparatorLine(text.line(i - 1)));
}

// On random markup, a caret at the start of a content line that no other line equals lands at the
// start of that line where it is still a content line, and every caret lands inside the text.
TEST(CaretAfterAnalysisRandom, AContentLineKeepsTheCaret)
{
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        const std::string before = test::randomMarkup(seed);
        const TextLines lines = TextLines::split(before);
        TextLines analysed = TextLines::split(before);
        analyseText(analysed);
        const std::string after = analysed.join();
        const TextLines result = TextLines::split(after);
        std::map<std::string_view, int> seen;
        for (int i = 0; i < lines.count(); ++i)
            ++seen[lines.fullLine(i)];
        std::map<std::string_view, std::size_t> contentAt; // in `after`
        for (int k = 0, start = 0; k < result.count(); start += static_cast<int>(result.fullLine(k).size()) + 2, ++k)
            if (isContent(result, k))
                contentAt.emplace(result.fullLine(k), static_cast<std::size_t>(start));
        std::size_t start = 0;
        for (int i = 0; i < lines.count(); start += lines.fullLine(i).size() + 2, ++i) {
            const std::size_t moved = caretAfterAnalysis(lines, result, start);
            ASSERT_LE(moved, after.size()) << "seed " << seed << " line " << i;
            const auto at = contentAt.find(lines.fullLine(i));
            if (isContent(lines, i) && seen[lines.fullLine(i)] == 1 && at != contentAt.end()) {
                EXPECT_EQ(moved, at->second) << "seed " << seed << " line " << i;
            }
        }
    }
}

// In the editor lines: the text is the analysis's, and the caret moves with its line.
TEST(AnalyseKeepingCaret, AnalysesAndMovesTheCaret)
{
    LineBuffer lines;
    lines.replaceAll(marked({"$", "A:", "", "", "um", "", "dois"}));
    lines.setCaretPosition(lines.text().size() - 2);
    analyseKeepingCaret(lines);
    EXPECT_EQ(lines.text(), marked({"$", "A:", "um", "dois"}));
    EXPECT_EQ(lines.caretPosition(), lines.text().size() - 2);
}

} // namespace
} // namespace quelmaro
