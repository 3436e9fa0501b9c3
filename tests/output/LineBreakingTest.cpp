#include "output/LineBreaking.h"

#include "output/CalculatorImport.h"
#include "support/BrokenLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace quelmaro {
namespace {

using test::breakingFault;

std::vector<std::string> pieces(std::string_view line, char scheme)
{
    std::vector<std::string> out;
    for (std::string_view piece : screenPieces(line, scheme))
        out.emplace_back(piece);
    return out;
}

struct BreakCase {
    const char* what;
    std::string line;
    char scheme; // whose sequences stay whole; '0' as with the mend
    std::vector<std::string> pieces;
};

class Breaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(Breaking, CutsAtWordsIntoScreenLines)
{
    const BreakCase& c = GetParam();
    EXPECT_EQ(pieces(c.line, c.scheme), c.pieces) << c.what;
}

const std::string a22(22, 'a');
const std::string pi10(10, '\x87');
const std::string angle11(11, '\x80');

INSTANTIATE_TEST_SUITE_P(
    Table, Breaking,
    ::testing::Values(
        BreakCase{"an empty line", "", '3', {""}},
        BreakCase{"a line of exactly 22", "Soma de dois vetores!!", '3', {"Soma de dois vetores!!"}},
        BreakCase{"a 23-character word is cut at 22", a22 + "b", '3', {a22, "b"}},
        BreakCase{"the longest start that ends at a word", "Soma de dois vetores e produto escalar", '3',
                  {"Soma de dois vetores e", "produto escalar"}},
        BreakCase{"every space at the cut goes", "aaaaaaaaaa   bbbbbbbbbb   cccc", '3',
                  {"aaaaaaaaaa", "bbbbbbbbbb   cccc"}},
        BreakCase{"a word that ends at 22 with a space after it", a22 + " b", '3', {a22, "b"}},
        BreakCase{"leading spaces stay on the first piece", "    recuo de quatro espacos aqui", '3',
                  {"    recuo de quatro", "espacos aqui"}},
        BreakCase{"more than 22 leading spaces are cut", std::string(25, ' ') + "fim", '3',
                  {std::string(22, ' '), "fim"}},
        BreakCase{"trailing spaces of a long line go", a22 + "   ", '3', {a22}},
        BreakCase{"codes 128 to 159 are one character each", pi10 + " " + angle11 + " z", '3',
                  {pi10 + " " + angle11, "z"}},
        BreakCase{"a long word is cut in pieces of 22", std::string(45, 'c'), '3',
                  {std::string(22, 'c'), std::string(22, 'c'), "c"}},
        BreakCase{"a cut falls before a translated sequence", std::string(20, 'a') + "\\065bc", '3',
                  {std::string(20, 'a'), "\\065bc"}},
        BreakCase{"scheme 1 translates none", std::string(20, 'a') + "\\065bc", '1',
                  {std::string(20, 'a') + "\\0", "65bc"}},
        BreakCase{"with the mend's doubled backslashes nothing is translated", std::string(20, 'a') + "\\065bc", '0',
                  {std::string(20, 'a') + "\\0", "65bc"}},
        BreakCase{"scheme 2 leaves \\200 alone", std::string(20, 'a') + "\\200bc", '2',
                  {std::string(20, 'a') + "\\2", "00bc"}},
        BreakCase{"a doubled backslash stays whole", "b" + std::string(22, '\\'), '3',
                  {"b" + std::string(20, '\\'), "\\\\"}},
        BreakCase{"a letter pair stays whole", std::string(21, 'x') + "\\pi", '3',
                  {std::string(21, 'x'), "\\pi"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Lines as notes hold them: words of any length, runs of spaces, leading spaces, the calculator's
// symbols and backslash sequences.
std::string randomLine(std::mt19937& random)
{
    static const std::vector<std::string> pieces = {"a", "e", "x", "Soma", "\x87", "\x80\x8d", "\\065", "\\pi",
                                                    "\\\\", "\\", "\\<<", "r\xe7", "2", "=", "\""};
    const auto number = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    std::string line(static_cast<std::size_t>(number(0, 3) == 0 ? number(0, 30) : 0), ' ');
    const int words = number(0, 12);
    for (int w = 0; w < words; ++w) {
        const int parts = number(1, number(0, 5) == 0 ? 20 : 4);
        for (int p = 0; p < parts; ++p)
            line += pieces[static_cast<std::size_t>(number(0, static_cast<int>(pieces.size()) - 1))];
        line += std::string(static_cast<std::size_t>(number(1, number(0, 4) == 0 ? 25 : 2)), ' ');
    }
    if (number(0, 1) == 0 && !line.empty() && line.back() == ' ')
        line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

TEST(BreakingProperty, KeepsTheWordsInOrderOnLinesThatFit)
{
    std::mt19937 random(22);
    for (int round = 0; round < 20000; ++round) {
        const std::string line = randomLine(random);
        for (const char scheme : {'0', '1', '2', '3'}) {
            const std::vector<TranslatedSequence> sequences = translatedSequences(line, scheme);
            const auto sequenceAt = [&](std::size_t k) {
                return std::any_of(sequences.begin(), sequences.end(),
                                   [&](const TranslatedSequence& s) { return s.at == k; });
            };
            const std::string fault = breakingFault(line, pieces(line, scheme), kScreenColumns, sequenceAt);
            ASSERT_EQ(fault, "") << "scheme " << scheme << ": \"" << line << "\"";
            // Every sequence is still whole in one piece.
            std::size_t at = 0;
            for (std::string_view piece : screenPieces(line, scheme)) {
                at = line.find(piece, at);
                for (const TranslatedSequence& s : sequences)
                    ASSERT_FALSE(s.at < at + piece.size() && s.at + s.length > at + piece.size())
                        << "a sequence cut in \"" << line << "\"";
                at += piece.size();
            }
        }
    }
}

} // namespace
} // namespace quelmaro
