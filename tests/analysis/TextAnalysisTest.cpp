#include "analysis/TextAnalysis.h"

#include "analysis/RandomMarkup.h"
#include "analysis/ReferenceAnalysis.h"
#include "document/LineBuffer.h"
#include "document/Markup.h"
#include "document/TextLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace quelmaro {
namespace {

using test::escapeBytes;

const std::string CRLF = "\r\n";

const std::string& sep()
{
    static const std::string s(kSeparador);
    return s;
}

// Lines joined by CR LF, without a final line break.
std::string text(const std::vector<std::string>& lines)
{
    std::string t;
    for (std::size_t k = 0; k < lines.size(); ++k)
        t += (k ? CRLF : "") + lines[k];
    return t;
}

// The three ways of running the pass, each from the text's bytes to the bytes it leaves.
struct Pass {
    const char* name;
    std::string (*run)(const std::string&);
};

std::string byReference(const std::string& input)
{
    LineBuffer buffer;
    buffer.replaceAll(input);
    test::referenceAnalysis(buffer);
    return buffer.text();
}

std::string byAnalisaTexto(const std::string& input)
{
    LineBuffer buffer;
    buffer.replaceAll(input);
    AnalisaTexto(buffer);
    return buffer.text();
}

std::string byAnalyseText(const std::string& input)
{
    TextLines lines = TextLines::split(input);
    analyseText(lines);
    return lines.join();
}

const std::vector<Pass>& passes()
{
    static const std::vector<Pass> all = {
        {"Reference", byReference}, {"AnalisaTexto", byAnalisaTexto}, {"analyseText", byAnalyseText}};
    return all;
}

void PrintTo(const Pass& pass, std::ostream* os)
{
    *os << pass.name;
}

class AnalysisPass : public ::testing::TestWithParam<Pass> {};

// The example of a short summary with a duplicate empty section and a long accented label.
TEST_P(AnalysisPass, WorkedExample)
{
    const std::string& S = sep();
    const std::string before = text({"Meu resumo", "", S, "Fisica 1:", "", "", S, "Duplicado:",
                                     "F = m.a", "", "E = m.c2", "--" + S + "--",
                                     "2a Lei de Newton - A\xE7\xE3o e Rea\xE7\xE3o:",
                                     "Toda a\xE7\xE3o tem", "uma rea\xE7\xE3o.", ""}) +
                               CRLF;
    const std::string after = text({"Meu resumo", S, "Fisicaa1:", "F = m.a", "E = m.c2", "", S,
                                    "aaaLeiadeaNewtonaaaAaaoae:", "Toda a\xE7\xE3o tem",
                                    "uma rea\xE7\xE3o."}) +
                              CRLF;
    EXPECT_EQ(escapeBytes(GetParam().run(before)), escapeBytes(after));
}

// An empty line between a separator line and its label is taken for the label line by the first
// pass; the second pass then merges the now empty first section.
TEST_P(AnalysisPass, SecondPassChangesTheTextAgain)
{
    const std::string& S = sep();
    const std::string once = GetParam().run(text({S, "", "A:", S, "B:", "content"}));
    EXPECT_EQ(escapeBytes(once), escapeBytes(text({S, "A:", "", S, "B:", "content"})));
    EXPECT_EQ(escapeBytes(GetParam().run(once)), escapeBytes(text({S, "A:", "content"})));
}

INSTANTIATE_TEST_SUITE_P(Analysis, AnalysisPass, ::testing::ValuesIn(passes()),
                         [](const auto& info) { return std::string(info.param.name); });

struct EdgeCase {
    const char* name;
    std::string before;
    std::string after;
};

void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<EdgeCase>& edgeCases()
{
    const std::string& S = sep();
    const std::string sepLabel = "aaaaaaaaaaaSeparadoraaaaa:";
    const std::string nearMissSep = "$.---->>> Separador <<<<----.$";
    const std::string lowerSep = "$.---->>>> separador <<<<----.$";
    static const std::vector<EdgeCase> cases = {
        {"OnlySeparator", S, S},
        {"OnlySeparatorWithBreak", S + CRLF, S + CRLF},
        // Replacing the only line of a text without a final break leaves one.
        {"OnlyDecoratedSeparator", "  " + S + " tail", S + CRLF},
        {"LabelLineLast", text({S, "Cap 3 - a\xE7\xE3o!:"}), text({S, "Capa3aaaaaaoa:"}) + CRLF},
        {"SeveralEmptyLinesAtEnd", text({S, "A:", "x", "", "", ""}) + CRLF, text({S, "A:", "x"}) + CRLF},
        {"EmptyLinesInsideAndBeforeFirstSeparator", text({"", "Intro", "", "", S, "A:", "", "x", "", "y"}),
         text({"Intro", S, "A:", "x", "y"})},
        {"BlankLinesKeptAndKeepTheSeparator", text({S, "A:", "   ", S, "B:", "x", "\t"}),
         text({S, "A:", "   ", "", S, "B:", "x", "\t"})},
        {"EmptySectionsCollapseIntoFirst", text({S, "A:", "", S, "B:", "", "", S, "C:", "c1"}) + CRLF,
         text({S, "A:", "c1"}) + CRLF},
        {"EmptySectionThenSeparatorWithoutLabel", text({S, "A:", "", S, "content", "more"}),
         text({S, "A:", "more"})},
        {"EmptySectionAtEndStays", text({S, "A:", "x", S, "B:", "", ""}) + CRLF,
         text({S, "A:", "x", "", S, "B:"}) + CRLF},
        {"TwoSeparatorsFirst", text({"", "", S, S, "x"}) + CRLF, text({S, sepLabel, "x"}) + CRLF},
        {"TwoSeparatorsLast", text({"Intro", S, S}), text({"Intro", S, sepLabel}) + CRLF},
        {"TwoSeparatorsInTheMiddle", text({"Intro", S, "A:", "x", S, S, "B:", "y"}),
         text({"Intro", S, "A:", "x", "", S, "", S, "B:", "y"})},
        {"SeparatorOnLine1NotSpaced", text({"Intro", S, "A:", "x"}), text({"Intro", S, "A:", "x"})},
        {"SeparatorOnLine2Spaced", text({"Intro", "more", S, "A:"}),
         text({"Intro", "more", "", S, "A:"}) + CRLF},
        {"SeparatorLastLine", text({S, "A:", "x", S}), text({S, "A:", "x", S})},
        {"SeparatorLastLineThenEmptyLines", text({S, "A:", "x", S, "", ""}) + CRLF,
         text({S, "A:", "x", "", S}) + CRLF},
        // The empty line goes in phase 2, so y becomes the label line, replaced as the last line.
        {"EmptyLineBetweenSeparatorAndLabel", text({S, "A:", "x", "", S, "", "y"}),
         text({S, "A:", "x", "", S, "y"}) + CRLF},
        {"DecoratedSeparator", text({"<<" + S + ">>", "Label:", "x"}), text({S, "Label:", "x"})},
        {"SeparatorTwice", text({"ab" + S + "cd" + S + "!", "L:"}), text({S, "L:"}) + CRLF},
        {"NearMissesAreContent", text({S, "A:", "", nearMissSep, "", lowerSep}),
         text({S, "A:", nearMissSep, lowerSep})},
        {"SeparatorBeyondReadLimit", text({S, "A:", "", std::string(4100, 'x') + S, "B:"}) + CRLF,
         text({S, "A:", std::string(4100, 'x') + S, "B:"}) + CRLF},
        {"SeparatorAcrossReadLimit", text({S, "A:", "", std::string(4080, 'x') + S, "B:"}),
         text({S, "A:", std::string(4080, 'x') + S, "B:"})},
        {"SeparatorEndingAtReadLimit", text({S, "A:", "x", std::string(4065, 'x') + S + "tail", "B:"}),
         text({S, "A:", "x", "", S, "B:"}) + CRLF},
        {"LongSeparatorLineCut", text({"Intro", std::string(100, '-') + S + std::string(5000, 'y'), "A:"}),
         text({"Intro", S, "A:"}) + CRLF},
        {"LongLabelLineCut", text({S, std::string(5000, 'b'), "x"}), text({S, std::string(25, 'b') + ":", "x"})},
    };
    return cases;
}

class AnalysisEdgeCase : public ::testing::TestWithParam<std::tuple<Pass, EdgeCase>> {};

TEST_P(AnalysisEdgeCase, GivesExpectedBytes)
{
    const auto& [pass, c] = GetParam();
    EXPECT_EQ(escapeBytes(pass.run(c.before)), escapeBytes(c.after)) << "input: " << escapeBytes(c.before);
}

INSTANTIATE_TEST_SUITE_P(Analysis, AnalysisEdgeCase,
                         ::testing::Combine(::testing::ValuesIn(passes()), ::testing::ValuesIn(edgeCases())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

struct LabelCase {
    std::string before;
    std::string after;
};

void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << '"' << escapeBytes(c.before) << "\" -> \"" << escapeBytes(c.after) << '"';
}

class AnalysisLabelLine : public ::testing::TestWithParam<LabelCase> {};

TEST_P(AnalysisLabelLine, IsNormalised)
{
    const LabelCase& c = GetParam();
    EXPECT_EQ(escapeBytes(normaliseLabelLine(c.before)), escapeBytes(c.after));
    EXPECT_EQ(escapeBytes(test::referenceLabelLine(c.before)), escapeBytes(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Analysis, AnalysisLabelLine,
    ::testing::Values(
        LabelCase{"Cap 3 - a\xE7\xE3o!:", "Capa3aaaaaaoa:"}, LabelCase{"1abc:", "aabc:"},
        LabelCase{"abc", "abc"}, LabelCase{"!", "a"}, LabelCase{"7", "a"}, LabelCase{"\b", "a"},
        LabelCase{"\xE7", "a"}, LabelCase{"Q", "Q"}, LabelCase{"!?", "a?"}, LabelCase{"12", "a2"},
        LabelCase{"::", "a:"}, LabelCase{"a!", "a!"}, LabelCase{"a\b9Z:", "a\b9Z:"},
        LabelCase{"x y\xE7\xC3:", "xayaa:"}, LabelCase{"ab\xE3", "ab\xE3"},
        LabelCase{"abcdefghijklmnopqrstuvwxyz:", "abcdefghijklmnopqrstuvwxy:"},
        LabelCase{"abcdefghijklmnopqrstuvwxy!", "abcdefghijklmnopqrstuvwxy!"},
        LabelCase{"abcdefghijklmnopqrstuvwx!!", "abcdefghijklmnopqrstuvwxa!"},
        LabelCase{"abcdefghijklmnopqrstuvwx!yz", "abcdefghijklmnopqrstuvwxa:"},
        LabelCase{std::string(kSeparador), "aaaaaaaaaaaSeparadoraaaaa:"},
        LabelCase{std::string(4096, '#'), std::string(25, 'a') + ":"}));

// Seeded random markup: the fast passes must leave exactly the bytes the reference leaves.
TEST(AnalysisRandom, FastPassesMatchReference)
{
    constexpr std::uint32_t kFirstSeed = 1;
    constexpr std::uint32_t kCases = 6000;
    int mismatches = 0;
    for (std::uint32_t seed = kFirstSeed; seed < kFirstSeed + kCases && mismatches < 5; ++seed) {
        const std::string input = test::randomMarkup(seed);
        LineBuffer probe;
        probe.replaceAll(input);
        ASSERT_TRUE(ExisteSeparador(probe)) << "seed " << seed << ": \"" << escapeBytes(input) << '"';

        const std::string expected = byReference(input);
        const std::string viaEditor = byAnalisaTexto(input);
        const std::string viaLines = byAnalyseText(input);
        if (viaEditor != expected || viaLines != expected) {
            ++mismatches;
            ADD_FAILURE() << "seed " << seed << " (test::randomMarkup(" << seed << "))\n"
                          << "input:        \"" << escapeBytes(input) << "\"\n"
                          << "reference:    \"" << escapeBytes(expected) << "\"\n"
                          << "AnalisaTexto: \"" << escapeBytes(viaEditor) << "\"\n"
                          << "analyseText:  \"" << escapeBytes(viaLines) << '"';
        }
    }
}

} // namespace
} // namespace quelmaro
