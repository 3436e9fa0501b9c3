#include "output/OutputCheck.h"

#include "document/Markup.h"
#include "support/JoinedLines.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace quelmaro {
namespace {

using test::joinedLines;

const std::string SEP(kSeparador);

// kind, section, line, column
using Found = std::tuple<ProblemKind, int, int, int>;

std::vector<Found> check(const std::vector<std::string>& lines, char scheme = '3', bool indexing = false)
{
    const std::string bytes = joinedLines(lines);
    const TextLines text = TextLines::split(bytes);
    TransferOptions options;
    options.scheme = scheme;
    std::vector<Found> found;
    for (const OutputProblem& p : checkOutput(text, options, indexing)) {
        EXPECT_FALSE(p.message.empty());
        found.emplace_back(p.kind, p.section, p.line, p.column);
    }
    return found;
}

struct CheckCase {
    const char* what;
    std::vector<std::string> lines;
    char scheme;
    std::vector<Found> found;
};

class Check : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Check, FindsWhatTheCalculatorWouldDo)
{
    EXPECT_EQ(check(GetParam().lines, GetParam().scheme), GetParam().found) << GetParam().what;
}

using K = ProblemKind;

INSTANTIATE_TEST_SUITE_P(
    Table, Check,
    ::testing::Values(
        CheckCase{"a clean text", {"Titulo", SEP, "Vetores:", "Soma", "", SEP, "Matrizes:", "Det"}, '3', {}},
        CheckCase{"a quote pair in the content",
                  {SEP, "Citacao:", "ele disse \"oi\"", ""},
                  '3',
                  {{K::Quote, 0, 2, 10}, {K::Quote, 0, 2, 13}}},
        CheckCase{"one quote leaves the string open",
                  {SEP, "Polegada:", "12\" de tela"},
                  '3',
                  {{K::Quote, 0, 2, 2}, {K::OpenString, 0, 0, -1}}},
        CheckCase{"a quote in the label line",
                  {SEP, "A\"b:", "x"},
                  '3',
                  {{K::InvalidName, 0, 1, -1}, {K::Quote, 0, 1, 1}, {K::OpenString, 0, 0, -1}}},
        CheckCase{"scheme 3 translates digits and letter pairs",
                  {SEP, "Caminho:", "C:\\065 e \\pi"},
                  '3',
                  {{K::Backslash, 0, 2, 2}, {K::Backslash, 0, 2, 9}}},
        CheckCase{"scheme 2 only up to 159", {SEP, "Caminho:", "\\200 \\pi \\<<"}, '2',
                  {{K::InstallerScheme, -1, -1, -1}, {K::Backslash, 0, 2, 5}}},
        CheckCase{"schemes 0 and 1 translate none", {SEP, "Caminho:", "C:\\065 \\pi"}, '1',
                  {{K::InstallerScheme, -1, -1, -1}}},
        CheckCase{"a lone backslash is not translated", {SEP, "Caminho:", "C:\\pasta"}, '3', {}},
        CheckCase{"bytes 128 to 159 in any scheme",
                  {SEP, "Preco:", "10 \x80 \x93ok\x94 \xa0"},
                  '0',
                  {{K::InstallerScheme, -1, -1, -1},
                   {K::CalculatorSymbol, 0, 2, 3},
                   {K::CalculatorSymbol, 0, 2, 5},
                   {K::CalculatorSymbol, 0, 2, 8}}},
        CheckCase{"a line before the separator that is not empty",
                  {SEP, "A:", "um", "dois", SEP, "B:", "tres"},
                  '3',
                  {{K::OutsideString, 0, 3, -1}}},
        CheckCase{"the same label twice", {SEP, "A:", "1", "", SEP, "A:", "2"}, '3',
                  {{K::DuplicateLabel, 1, 5, -1}}},
        CheckCase{"labels that are no names",
                  {SEP, "1a:", "", SEP, "Dois nomes:", "", SEP, "x#:", "", SEP, ":", "", SEP, "IF:", "",
                   SEP, "VerTxt:", "", SEP, "HP0003:", "", SEP, "Fim:"},
                  '3',
                  {{K::InvalidName, 0, 1, -1}, {K::InvalidName, 1, 4, -1}, {K::InvalidName, 2, 7, -1},
                   {K::InvalidName, 3, 10, -1}, {K::InvalidName, 4, 13, -1}, {K::InvalidName, 5, 16, -1},
                   {K::InvalidName, 6, 19, -1}}},
        CheckCase{"a separator on the last line opens no section",
                  {SEP, "A:", "x", "", SEP},
                  '3',
                  {}},
        CheckCase{"a separator alone opens a section with an empty label",
                  {SEP},
                  '3',
                  {{K::InvalidName, 0, 1, -1}}},
        CheckCase{"a separator as the label line is that section's label",
                  {SEP, SEP, "x"},
                  '3',
                  {{K::InvalidName, 0, 1, -1}}},
        CheckCase{"lines above the first separator are in no section",
                  {"\"\\pi\"", SEP, "A:", "x"},
                  '3',
                  {}}));

TEST(CheckIndexing, KeepsEqualLabelsApart)
{
    const std::vector<std::string> lines = {SEP, "A:", "1", "", SEP, "A:", "2"};
    EXPECT_EQ(check(lines, '3', true), std::vector<Found>{});
    EXPECT_EQ(check(lines, '3', false).size(), 1u);
}

TEST(CheckReading, SeesOnlyTheFirst4096Characters)
{
    const std::string longLine = std::string(kLineReadLimit, 'a') + "\"";
    EXPECT_EQ(check({SEP, "A:", longLine}), std::vector<Found>{});
    const std::string inside = std::string(kLineReadLimit - 1, 'a') + "\"";
    EXPECT_EQ(check({SEP, "A:", inside, "\""}),
              (std::vector<Found>{{K::Quote, 0, 2, 4095}, {K::Quote, 0, 3, 0}}));
}

struct Described {
    OutputProblem problem;
    std::string text;
};

TEST(CheckDescription, CountsPlacesFromOne)
{
    const Described cases[] = {
        {{K::Quote, 0, 2, 10, "m"}, "Seção 1, linha 3, coluna 11: m"},
        {{K::DuplicateLabel, 4, 9, -1, "m"}, "Seção 5, linha 10: m"},
        {{K::InstallerScheme, -1, -1, -1, "m"}, "Instalador: m"},
    };
    for (const Described& c : cases)
        EXPECT_EQ(describeProblem(c.problem), c.text);
}

TEST(CheckMessages, ShowTheCharactersAsTheCalculatorDoesInUtf8)
{
    const std::string bytes = joinedLines({SEP, "Pre\xe7o\x87:", "\\pi \\000 \x8d", "", SEP, "Pre\xe7o\x87:", "x"});
    const TextLines text = TextLines::split(bytes);
    std::vector<std::string> messages;
    for (const OutputProblem& p : checkOutput(text, TransferOptions{}, false))
        messages.push_back(p.message);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "o caractere de código 135 aparece na calculadora como \"π\"",
                            "a calculadora troca \"\\pi\" pelo caractere \"π\"",
                            "a calculadora troca \"\\000\" pelo caractere de código 0",
                            "o caractere de código 141 aparece na calculadora como \"→\"",
                            "o rótulo \"Preçoπ\" já é o da seção 1, que esta substitui na calculadora",
                            "o caractere de código 135 aparece na calculadora como \"π\"",
                        }));
}

struct NameCase {
    const char* entry;
    bool valid;
};

TEST(CheckNames, FollowTheCalculatorsRules)
{
    const NameCase cases[] = {
        {"Vetores", true},  {"x2", true},       {"A~0001", true},  {"Ação", true},   {"sin", true},
        {"", false},        {"2x", false},      {"a b", false},    {"a\"", false},  {"a#", false},
        {"a{", false},      {"a'", false},      {"a+b", false},    {"a:", false},   {"a\x80", false},
        {"a\xab", false},   {"THEN", false},    {"LOrigem", false}, {"HP0000", false}, {"HP12", true},
        {"a\t", false},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(nameProblem(c.entry).empty(), c.valid) << c.entry;
}

} // namespace
} // namespace quelmaro
