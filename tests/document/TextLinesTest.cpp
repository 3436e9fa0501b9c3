// What a snapshot knows of where its lines lie: the text split cut them from, until they may have
// been edited.

#include "document/TextLines.h"

#include "analysis/TextAnalysis.h"
#include "document/Markup.h"

#include <gtest/gtest.h>

#include <random>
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
    EXPECT_EQ(reading.count(), 5);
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

// The lines of a text cut one byte at a time: the plain reading of the rule that split follows
// (CR LF, a lone CR and a lone LF each end a line; a break at the very end opens no line).
struct CutText {
    std::vector<std::string> lines;
    bool endsWithLineBreak = false;
    bool operator==(const CutText&) const = default;
};

CutText cutByteByByte(const std::string& bytes)
{
    CutText cut;
    std::string line;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (bytes[k] != '\r' && bytes[k] != '\n') {
            line += bytes[k];
            continue;
        }
        if (bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n')
            ++k;
        cut.lines.push_back(line);
        line.clear();
    }
    cut.endsWithLineBreak = !bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n');
    if (!bytes.empty() && !cut.endsWithLineBreak)
        cut.lines.push_back(line);
    return cut;
}

CutText linesOf(const TextLines& text)
{
    CutText cut;
    for (int i = 0; i < text.count(); ++i)
        cut.lines.emplace_back(text.fullLine(i));
    cut.endsWithLineBreak = text.endsWithLineBreak();
    return cut;
}

CutText splitCut(const std::string& bytes)
{
    return linesOf(TextLines::split(bytes));
}

// Everything the snapshot tells of its lines against the cut: the whole lines, what reading them
// sees, and the text they make again, with CR LF as the only break.
void expectReadsAsCut(const TextLines& text, const CutText& cut)
{
    EXPECT_EQ(linesOf(text), cut);
    std::string joined;
    for (std::size_t k = 0; k < cut.lines.size(); ++k) {
        EXPECT_EQ(text.line(static_cast<int>(k)), std::string_view(cut.lines[k]).substr(0, kLineReadLimit)) << k;
        joined += (k > 0 ? "\r\n" : "") + cut.lines[k];
    }
    if (cut.endsWithLineBreak)
        joined += "\r\n";
    EXPECT_EQ(text.line(-1), "");
    EXPECT_EQ(text.line(text.count()), "");
    EXPECT_EQ(text.join(), joined);
    EXPECT_EQ(text.byteSize(), joined.size());
}

// The lines as split makes them, moved, and once edit access has made them a list.
void expectSplitAsCut(const std::string& bytes)
{
    const CutText cut = cutByteByByte(bytes);
    TextLines text = TextLines::split(bytes);
    {
        SCOPED_TRACE("as split");
        expectReadsAsCut(text, cut);
    }
    TextLines moved = std::move(text);
    {
        SCOPED_TRACE("moved");
        expectReadsAsCut(moved, cut);
    }
    EXPECT_EQ(moved.lines().size(), cut.lines.size());
    EXPECT_TRUE(moved.splitText().empty());
    {
        SCOPED_TRACE("after edit access");
        expectReadsAsCut(moved, cut);
    }
    moved.lines().push_back("z");
    EXPECT_EQ(moved.count(), static_cast<int>(cut.lines.size()) + 1) << "the list is made once";
}

class TextLinesReadAsCut : public ::testing::TestWithParam<std::string> {};

TEST_P(TextLinesReadAsCut, InEveryForm)
{
    expectSplitAsCut(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextLinesReadAsCut,
    ::testing::Values("", "abc", "abc\r\n", "abc\n", "abc\r", "\r\n", "\r", "\n", "\r\n\r\n", "\n\r", "\r\r",
                      "\n\n\n", "\r\r\n\n", "\r\na", "a\rb\nc\r\nd", "\n\r\n\r",
                      // Lines that reading cuts, the last one with no break after it.
                      std::string(5000, 'x') + "\r\n" + std::string(kLineReadLimit, 'y') + "\n" +
                          std::string(kLineReadLimit + 1, 'z')));

// Texts of lone CRs and LFs, CR LFs and short lines in random order, across a few blocks.
TEST(TextLinesReadAsCut, RandomTexts)
{
    const std::string pieces[] = {"\r", "\n", "\r\n", "a", "bc", std::string(30, 'p')};
    std::mt19937 random(20270103);
    for (int round = 0; round < 1500 && !HasFailure(); ++round) {
        std::string bytes;
        const int count = std::uniform_int_distribution<int>(0, 60)(random);
        for (int k = 0; k < count; ++k)
            bytes += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
        SCOPED_TRACE(::testing::PrintToString(bytes));
        expectSplitAsCut(bytes);
    }
}

class TextLinesSplitBreaks : public ::testing::TestWithParam<const char*> {};

// Split looks for the breaks in blocks of bytes: a break at every place in and around the first
// blocks, a CR LF cut in two by a block's end, and every length of the last, short block.
TEST_P(TextLinesSplitBreaks, CutWhereverTheyStand)
{
    const std::string lineBreak = GetParam();
    for (std::size_t before = 0; before <= 140; ++before)
        for (const std::string& after : {std::string(), std::string("z"), std::string(70, 'y') + lineBreak}) {
            const std::string bytes = std::string(before, 'x') + lineBreak + after;
            EXPECT_EQ(splitCut(bytes), cutByteByByte(bytes)) << before << " bytes, then the break";
        }
}

INSTANTIATE_TEST_SUITE_P(Forms, TextLinesSplitBreaks, ::testing::Values("\r\n", "\r", "\n", "\n\r", "\r\r\n\n"));

TEST(TextLinesSplit, CutsLongTextsOfMixedBreaksAsReadingByteByByte)
{
    std::string bytes;
    const std::string pieces[] = {"abc", "\r\n", "\n", "\r", "", std::string(63, 'p'), "\xE7\t", SEP};
    for (std::size_t k = 0; k < 5000; ++k)
        bytes += pieces[(k * 7 + k / 13) % std::size(pieces)];
    EXPECT_EQ(splitCut(bytes), cutByteByByte(bytes));
}

} // namespace
} // namespace quelmaro
