#include "output/SafeSections.h"

#include "output/OutputCheck.h"

#include "analysis/RandomMarkup.h"
#include "document/Markup.h"
#include "output/GenerationRun.h"
#include "output/RecordingHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <string>
#include <vector>

namespace quelmaro {
namespace {

using test::readFile;
using test::RecordingHost;
using test::TempDir;

const std::string SEP(kSeparador);

struct SafeCase {
    const char* string;
    char scheme;
    const char* written;
};

class Safe : public ::testing::TestWithParam<SafeCase> {};

TEST_P(Safe, WritesTheStringSoTheCalculatorHoldsIt)
{
    EXPECT_EQ(safeString(GetParam().string, GetParam().scheme), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Safe,
    ::testing::Values(
        SafeCase{"A:\r\nnada", '3', "\"A:\r\nnada\""},
        SafeCase{"C:\\065 \\pi", '3', "\"C:\\\\065 \\\\pi\""},
        SafeCase{"C:\\065", '2', "\"C:\\\\065\""},
        // Schemes 0 and 1 translate nothing: the backslash stays one.
        SafeCase{"C:\\065", '1', "\"C:\\065\""}, SafeCase{"C:\\065", '0', "\"C:\\065\""},
        SafeCase{"A:\r\ndisse \"oi\"", '3', "\\<< \"A:\r\ndisse \" 34 CHR + \"oi\" + 34 CHR + \"\" + \\>>"},
        SafeCase{"12\" de \\tela", '3', "\\<< \"12\" 34 CHR + \" de \\\\tela\" + \\>>"},
        SafeCase{"\"", '3', "\\<< \"\" 34 CHR + \"\" + \\>>"},
        // The program needs scheme 3: under the others the quotes stay.
        SafeCase{"12\" \\x", '2', "\"12\" \\\\x\""}, SafeCase{"12\"", '0', "\"12\"\""}));

std::vector<ProblemKind> kindsAfterMend(const std::vector<std::string>& lines, char scheme)
{
    std::string bytes;
    for (std::size_t k = 0; k < lines.size(); ++k)
        bytes += (k ? "\r\n" : "") + lines[k];
    const TextLines text = TextLines::split(bytes);
    CheckSettings settings;
    settings.options.transfer.scheme = scheme;
    settings.options.safe = true;
    std::vector<ProblemKind> kinds;
    for (const OutputProblem& p : checkOutput(text, settings))
        kinds.push_back(p.kind);
    return kinds;
}

TEST(SafeProblems, GoWhereTheMendRemovesThem)
{
    using K = ProblemKind;
    const std::vector<std::string> text = {SEP, "A:", "12\" \\065 \x87", "", SEP, "B", "x", "y \"\\pi\"", SEP, "C:"};
    // Scheme 3: the quotes, the open string, the sequences, the line after the closing quote and the
    // label without its colon go; the symbol stays, a notice.
    EXPECT_EQ(kindsAfterMend(text, '3'), (std::vector<K>{K::CalculatorSymbol}));
    // Scheme 2: the installer does not load; the quotes stay, since the program that rebuilds them
    // needs scheme 3.
    EXPECT_EQ(kindsAfterMend(text, '2'),
              (std::vector<K>{K::InstallerScheme, K::Quote, K::CalculatorSymbol, K::OpenString, K::Quote, K::Quote}));
}

// A text of the bytes the check and the mend care about, with separator lines among them.
std::string randomCheckedText(std::mt19937& random)
{
    static const std::string alphabet = "\"\\0165pi<>\x87 A:=#{}\x8d\xe7.'";
    std::string bytes;
    const int lines = std::uniform_int_distribution(1, 12)(random);
    for (int k = 0; k < lines; ++k) {
        if (k > 0)
            bytes += "\r\n";
        if (std::uniform_int_distribution(0, 3)(random) == 0) {
            bytes += SEP;
            continue;
        }
        const int length = std::uniform_int_distribution(0, 8)(random);
        for (int j = 0; j < length; ++j)
            bytes += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    return bytes;
}

TEST(SafeProblems, UnderScheme3LeaveNoErrorInAnyText)
{
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        const std::string bytes = randomCheckedText(random);
        const TextLines text = TextLines::split(bytes);
        for (const bool indexing : {false, true}) {
            CheckSettings settings;
            settings.options.indexing = indexing;
            settings.options.safe = true;
            for (const OutputProblem& p : checkOutput(text, settings))
                ASSERT_EQ(p.severity(), Severity::Notice) << describeProblem(p) << " in " << test::escapeBytes(bytes);
        }
    }
}

TEST(SafeRun, WritesTheMendedBytesAndTheSameInstaller)
{
    const std::string bytes = SEP + "\r\nCitacao:\r\nele disse \"oi\" em C:\\065\r\n\r\n" + SEP +
                              "\r\nLimpo:\r\nnada\r\nfora";
    const std::string H = "%%HP: T(3)A(D)F(.);\r\n";
    TempDir plain;
    TempDir mended;
    RecordingHost plainHost;
    RecordingHost mendedHost;
    mendedHost.value.safe = true;
    TextLines a = TextLines::split(bytes);
    TextLines b = TextLines::split(bytes);
    ASSERT_EQ(GerarArquivos(a, plain.path(), plainHost).result, GenerationResult::Written);
    ASSERT_EQ(GerarArquivos(b, mended.path(), mendedHost).result, GenerationResult::Written);

    const auto out = [](const TempDir& dir, const char* name) { return readFile(dir.path() / "saida" / name); };
    EXPECT_EQ(out(plain, "HP0000"), H + "\"Citacao:\r\nele disse \"oi\" em C:\\065\"\r\n");
    EXPECT_EQ(out(mended, "HP0000"),
              H + "\\<< \"Citacao:\r\nele disse \" 34 CHR + \"oi\" + 34 CHR + \" em C:\\\\065\" + \\>>\r\n");
    EXPECT_EQ(out(plain, "HP0001"), H + "\"Limpo:\r\nnada\r\nfora\"");
    EXPECT_EQ(out(mended, "HP0001"), out(plain, "HP0001"));
    // The installer quotes the names it stores to and purges itself as the transfer names it.
    std::string installer = out(plain, "instala");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{" VerTxt STO", " 'VerTxt' STO"},
                                   {"} LDestino STO", "} 'LDestino' STO"},
                                   {"} LOrigem STO", "} 'LOrigem' STO"},
                                   {"LDestino INSTALA }", "LDestino instala }"}}) {
        const std::size_t at = installer.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        installer.replace(at, from.size(), to);
    }
    EXPECT_EQ(out(mended, "instala"), installer);
    EXPECT_EQ(out(mended, "Original.txt"), bytes);
    EXPECT_EQ(mendedHost.calls, plainHost.calls);
}

TEST(SafeRun, PutsTheLinesAfterTheClosingQuoteInsideTheString)
{
    const std::string bytes = SEP + "\r\nA:\r\num \\pi\r\ndois \\pi\r\n" + SEP + "\r\nB:\r\nx";
    TempDir dir;
    RecordingHost host;
    host.value.safe = true;
    TextLines text = TextLines::split(bytes);
    ASSERT_EQ(GerarArquivos(text, dir.path(), host).result, GenerationResult::Written);
    EXPECT_EQ(readFile(dir.path() / "saida" / "HP0000"), "%%HP: T(3)A(D)F(.);\r\n\"A:\r\num \\\\pi\r\ndois \\\\pi\"");
}

TEST(SafeRun, WritesAnInstallerOfCalculatorNames)
{
    const std::string bytes = SEP + "\r\nF\xedsica\r\nV = R I\r\n\r\n" + SEP + "\r\nLei de Ohm:\r\nx\r\n\r\n" + SEP +
                              "\r\nDUP:\r\ny\r\n\r\n" + SEP + "\r\n2Grau:\r\nz\r\n\r\n" + SEP + "\r\nLei de Ohm:\r\nw";
    TempDir dir;
    RecordingHost host;
    host.value.safe = true;
    host.value.sorting = false;
    TextLines text = TextLines::split(bytes);
    ASSERT_EQ(GerarArquivos(text, dir.path(), host).result, GenerationResult::Written);
    EXPECT_EQ(readFile(dir.path() / "saida" / "instala"),
              "%%HP: T(3)A(D)F(.);\r\n"
              "\\<< CLLCD\r\n"
              "\"Instalando...\" 3 DISP \r\n"
              "{ \\<< CLLCD \"Escolha\" {\r\n"
              "Fisica\r\nLeiDeOhm\r\nDUP~1\r\nS2Grau\r\nLeiDeOhm~2\r\n"
              " } 1 CHOOSE\r\n"
              "IF 1 == THEN EVAL END \\>> } OBJ\\-> DROP 'VerTxt' STO {"
              "Fisica\r\nLeiDeOhm\r\nDUP~1\r\nS2Grau\r\nLeiDeOhm~2\r\n"
              "} 'LDestino' STO {\r\n"
              "HP0000\r\nHP0001\r\nHP0002\r\nHP0003\r\nHP0004\r\n"
              "} 'LOrigem' STO\r\n"
              "1 5\r\n"
              "FOR I LOrigem I GET DUP\r\n"
              "EVAL SWAP PURGE\r\n"
              "LDestino I GET STO\r\n"
              "NEXT { VerTxt } ORDER\r\n"
              "{ LOrigem LDestino instala } PURGE\r\n"
              "\\>>");
    // The string starts with the label line as typed.
    EXPECT_EQ(readFile(dir.path() / "saida" / "HP0000"), "%%HP: T(3)A(D)F(.);\r\n\"F\xedsica\r\nV = R I\"\r\n");
}

TEST(SafeRun, WithoutSectionsInstallsNothing)
{
    const std::string bytes = "texto\r\n" + SEP;
    TempDir dir;
    RecordingHost host;
    host.value.safe = true;
    TextLines text = TextLines::split(bytes);
    ASSERT_EQ(GerarArquivos(text, dir.path(), host).result, GenerationResult::Written);
    EXPECT_EQ(readFile(dir.path() / "saida" / "instala"),
              "%%HP: T(3)A(D)F(.);\r\n\\<< CLLCD\r\n\"Nada a instalar\" 3 DISP\r\n'instala' PURGE\r\n\\>>");
}

} // namespace
} // namespace quelmaro
