// The analysis run while the text is read: the chunked reader feeding the pipeline, with the
// reader's buffer reused under the lines already handed out.

#include "analysis/AnalysisPipeline.h"

#include "analysis/RandomMarkup.h"
#include "analysis/ReferenceAnalysis.h"
#include "analysis/StreamedAnalysis.h"
#include "document/LineBuffer.h"
#include "document/Markup.h"
#include "document/TextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelmaro {
namespace {

using test::escapeBytes;
using test::JoiningSink;
using test::streamedAnalysis;

const std::string SEP(kSeparador);


std::string byReference(const std::string& modelText)
{
    LineBuffer buffer;
    buffer.replaceAll(modelText);
    test::referenceAnalysis(buffer);
    return buffer.text();
}

// The same text with every CR LF as a lone LF, or as a lone CR.
std::string withBreaks(const std::string& crlf, char lineBreak)
{
    std::string out;
    for (std::size_t k = 0; k < crlf.size(); ++k) {
        if (crlf[k] == '\r' && k + 1 < crlf.size() && crlf[k + 1] == '\n') {
            out += lineBreak;
            ++k;
        } else {
            out += crlf[k];
        }
    }
    return out;
}

// Small pieces reuse the buffer under the line that trimming holds back, often.
TEST(StreamingAnalysis, MatchesTheReferenceWhateverThePieces)
{
    int mismatches = 0;
    for (std::uint32_t seed = 1; seed <= 1500 && mismatches < 5; ++seed) {
        const std::string input = test::randomMarkup(seed);
        const std::string expected = byReference(input);
        for (std::size_t chunk : {1, 2, 5, 16, 64, 100000}) {
            const std::string got = streamedAnalysis(input, chunk);
            if (got != expected) {
                ++mismatches;
                ADD_FAILURE() << "seed " << seed << ", pieces of " << chunk << "\ninput:     \""
                              << escapeBytes(input) << "\"\nreference: \"" << escapeBytes(expected)
                              << "\"\nstreamed:  \"" << escapeBytes(got) << '"';
            }
        }
    }
}

TEST(StreamingAnalysis, ReadsEveryLineBreakForm)
{
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        const std::string input = test::randomMarkup(seed);
        const std::string expected = byReference(input);
        EXPECT_EQ(escapeBytes(streamedAnalysis(withBreaks(input, '\n'), 3)), escapeBytes(expected)) << "seed " << seed;
        EXPECT_EQ(escapeBytes(streamedAnalysis(withBreaks(input, '\r'), 3)), escapeBytes(expected)) << "seed " << seed;
    }
}

struct PipelineCase {
    const char* name;
    std::vector<std::string> lines;
    bool endsWithLineBreak;
    std::string after;
    std::size_t made; // label lines the pass made
};

void PrintTo(const PipelineCase& c, std::ostream* os)
{
    *os << c.name;
}

class Pipeline : public ::testing::TestWithParam<PipelineCase> {};

// Fed line by line, with each line's bytes overwritten once the pipeline has been told to keep what
// it holds: the result must not depend on them.
TEST_P(Pipeline, GivesTheResultFromLinesWhoseBytesGo)
{
    const PipelineCase& c = GetParam();
    JoiningSink sink;
    AnalysisPipeline<JoiningSink> pipeline(sink);
    for (const std::string& text : c.lines) {
        std::string bytes = text;
        pipeline.push({bytes, isSeparatorLine(std::string_view(bytes).substr(0, kLineReadLimit))});
        pipeline.keepHeldLine();
        bytes.assign(bytes.size(), '#');
    }
    pipeline.finish(c.endsWithLineBreak);
    EXPECT_EQ(escapeBytes(sink.text), escapeBytes(c.after));
    EXPECT_EQ(sink.made, c.made);

    std::string input;
    for (std::size_t k = 0; k < c.lines.size(); ++k)
        input += (k ? "\r\n" : "") + c.lines[k];
    if (c.endsWithLineBreak)
        input += "\r\n";
    EXPECT_EQ(escapeBytes(byReference(input)), escapeBytes(c.after)) << "the case itself";
}

INSTANTIATE_TEST_SUITE_P(
    Analysis, Pipeline,
    ::testing::Values(
        PipelineCase{"OrdinaryRun", {"Intro", "more", SEP, "A:", "a", "b", "c", "d"}, false,
                     "Intro\r\nmore\r\n\r\n" + SEP + "\r\nA:\r\na\r\nb\r\nc\r\nd", 1},
        PipelineCase{"HeldLineIsLast", {SEP, "A:", "x", "y", "", ""}, true, SEP + "\r\nA:\r\nx\r\ny\r\n", 1},
        PipelineCase{"EmptyLinesAboveTheLastGo", {SEP, "A:", "x", "", "", "y"}, false,
                     SEP + "\r\nA:\r\nx\r\ny", 1},
        PipelineCase{"MergedSectionLast", {SEP, "A:", "", SEP}, false, SEP + "\r\nA:\r\n", 1},
        PipelineCase{"MergedSectionWithItsLabelLast", {SEP, "A:", "", SEP, "B:"}, false, SEP + "\r\nA:\r\n", 1},
        PipelineCase{"LabelReplacedLast", {SEP, "a b"}, false, SEP + "\r\naab\r\n", 1},
        PipelineCase{"SeparatorCutLast", {"x", "y", "<" + SEP + ">"}, false, "x\r\ny\r\n" + SEP + "\r\n", 0},
        PipelineCase{"NothingReplacedAtTheEnd", {SEP, "A:", "x"}, false, SEP + "\r\nA:\r\nx", 1},
        PipelineCase{"SeparatorPairFirst", {SEP, SEP, "x"}, true, SEP + "\r\naaaaaaaaaaaSeparadoraaaaa:\r\nx\r\n", 1},
        PipelineCase{"SeparatorPairInTheMiddle", {"i", SEP, "A:", "x", SEP, SEP, "B:", "y"}, false,
                     "i\r\n" + SEP + "\r\nA:\r\nx\r\n\r\n" + SEP + "\r\n\r\n" + SEP + "\r\nB:\r\ny", 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quelmaro
