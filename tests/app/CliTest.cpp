// quelmaro-cli run as a separate program, as a user or a script runs it.

#include "document/Markup.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include <sys/wait.h>

namespace quelmaro {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string SEP(kSeparador);
const std::string kWarning = std::string(kAvisoSemSeparador) + "\n";

std::string quoted(const std::string& arg)
{
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Result {
    int status;
    std::string out;
    std::string err;
};

class Cli : public ::testing::Test {
protected:
    Result run(const std::vector<std::string>& args, const std::string& stdinFile = "")
    {
        std::string command = "HOME=" + quoted(home().string()) + " " + quoted(QUELMARO_CLI);
        for (const auto& arg : args)
            command += " " + quoted(arg);
        command += " >" + quoted((dir.path() / "stdout").string()) + " 2>" +
                   quoted((dir.path() / "stderr").string());
        command += " <" + quoted(stdinFile.empty() ? "/dev/null" : stdinFile);
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir.path() / "stdout"),
                readFile(dir.path() / "stderr")};
    }
    fs::path home() const { return dir.path() / "home"; }
    std::string input(const std::string& bytes) const { return dir.write("entrada.txt", bytes).string(); }
    fs::path root() const { return dir.path() / "raiz"; }

    TempDir dir;
};

const std::string kExample = "Lista de exercicios\r\n" + SEP + "\r\nVetores:\r\nSoma de dois vetores\r\n"
                             "Produto escalar\r\n\r\n" + SEP + "\r\nMatrizes:\r\nDeterminante 2x2";

TEST_F(Cli, VersionAndHelp)
{
    const Result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quelmaro-cli 1.6b\n");

    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"analisar", "gerar", "-o", "--raiz", "--destino", "--analisar",
                               "--esquema", "--angulo", "--fracao", "--indexar", "--sem-ordenar"})
        EXPECT_THAT(help.out, HasSubstr(option));
}

class CliUsage : public Cli, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(CliUsage, ErrorsGiveTheUsageAndStatus2)
{
    const Result r = run(GetParam());
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("uso: quelmaro-cli analisar ENTRADA"));
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsage,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"limpar", "x"},
                      std::vector<std::string>{"gerar"}, std::vector<std::string>{"analisar", "a", "b"},
                      std::vector<std::string>{"gerar", "a", "--esquema", "4"},
                      std::vector<std::string>{"gerar", "a", "--angulo", "X"},
                      std::vector<std::string>{"gerar", "a", "--fracao", ";"},
                      std::vector<std::string>{"gerar", "a", "--raiz"},
                      std::vector<std::string>{"gerar", "a", "-o", "b"},
                      std::vector<std::string>{"analisar", "a", "--indexar"},
                      std::vector<std::string>{"--version", "x"}));

TEST_F(Cli, AnalysisGoesToStandardOutputOrToAFile)
{
    const std::string text = "Meu resumo\r\n\r\n" + SEP + "\r\nFisica 1:\r\n\r\n\r\n" + SEP +
                             "\r\nDuplicado:\r\nF = m.a\r\n\r\nE = m.c2\r\n--" + SEP +
                             "--\r\n2a Lei de Newton - A\xE7\xE3o e Rea\xE7\xE3o:\r\n"
                             "Toda a\xE7\xE3o tem\r\numa rea\xE7\xE3o.\r\n\r\n";
    const std::string expected = "Meu resumo\r\n" + SEP + "\r\nFisicaa1:\r\nF = m.a\r\nE = m.c2\r\n\r\n" +
                                 SEP + "\r\naaaLeiadeaNewtonaaaAaaoae:\r\nToda a\xE7\xE3o tem\r\n"
                                 "uma rea\xE7\xE3o.\r\n";
    const Result r = run({"analisar", input(text)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);

    const fs::path out = dir.path() / "saida.txt";
    EXPECT_EQ(run({"analisar", input(text), "-o", out.string()}).status, 0);
    EXPECT_EQ(readFile(out), expected);
}

TEST_F(Cli, ReadsStandardInputAndConvertsLineBreaks)
{
    const std::string file = input("x\n" + SEP + "\nL:\nc\n");
    const Result r = run({"analisar", "-"}, file);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "x\r\n" + SEP + "\r\nL:\r\nc\r\n");
}

TEST_F(Cli, GenerationWritesTheFilesAndPrintsTheFolder)
{
    const Result r = run({"gerar", input(kExample), "--raiz", root().string(), "--destino", "a\\b"});
    EXPECT_EQ(r.status, 0) << r.err;
    const fs::path destination = root() / "a" / "b";
    EXPECT_EQ(r.out, destination.string() + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(destination / "HP0001"), "%%HP: T(3)A(D)F(.);\r\n\"Matrizes:\r\nDeterminante 2x2\"");
    EXPECT_EQ(readFile(destination / "HP0000").size(), 72u);
    EXPECT_EQ(readFile(destination / "instala").size(), 363u);
    EXPECT_EQ(readFile(destination / "Original.txt"), kExample);
}

TEST_F(Cli, GenerationOptionsReachTheFiles)
{
    const Result r = run({"gerar", input(kExample), "--raiz", root().string(), "--destino", "d",
                          "--esquema", "0", "--angulo=G", "--fracao", ",", "--indexar",
                          "--sem-ordenar"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(root() / "d" / "HP0000").substr(0, 21), "%%HP: T(0)A(G)F(,);\r\n");
    EXPECT_THAT(readFile(root() / "d" / "instala"),
                HasSubstr("{\r\nVetores~0000\r\nMatrizes~0001\r\n } 1 CHOOSE"));
}

TEST_F(Cli, GenerationCanAnalyseFirst)
{
    const std::string text = SEP + "\r\nA:\r\n\r\n\r\n" + SEP + "\r\nB:\r\nx\r\n";
    ASSERT_EQ(run({"gerar", input(text), "--raiz", root().string(), "--destino", "d", "--analisar"})
                  .status,
              0);
    EXPECT_EQ(readFile(root() / "d" / "Original.txt"), SEP + "\r\nA:\r\nx\r\n");
    EXPECT_FALSE(fs::exists(root() / "d" / "HP0001"));
}

TEST_F(Cli, DefaultsAreTheHomeFolderAndTheDateAndTime)
{
    const Result r = run({"gerar", input(kExample)});
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path destination(r.out.substr(0, r.out.size() - 1));
    EXPECT_EQ(destination.parent_path(), home() / "SaidaHP");
    EXPECT_TRUE(std::regex_match(destination.filename().string(), std::regex("[0-9_]+")))
        << destination;
    EXPECT_TRUE(fs::exists(destination / "instala"));
}

TEST_F(Cli, TextWithoutSeparatorIsRefusedWithTheWarning)
{
    const Result generated = run({"gerar", input("a\r\nb\r\n"), "--raiz", root().string()});
    EXPECT_EQ(generated.status, 1);
    EXPECT_EQ(generated.err, kWarning);
    EXPECT_EQ(generated.out, "");

    const Result analysed = run({"analisar", input("a\r\nb\r\n")});
    EXPECT_EQ(analysed.status, 1);
    EXPECT_EQ(analysed.err, kWarning);
    EXPECT_EQ(analysed.out, "");

    EXPECT_EQ(run({"gerar", input(""), "--analisar", "--raiz", root().string()}).status, 1);
    EXPECT_FALSE(fs::exists(root()));
}

TEST_F(Cli, FailuresNameTheFileAndGiveStatus3)
{
    const std::string missing = (dir.path() / "nada.txt").string();
    const Result r = run({"analisar", missing});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "quelmaro-cli: Cannot open file " + missing + ".\n");

    const Result nul = run({"gerar", input(std::string("a\0b", 3)), "--raiz", root().string()});
    EXPECT_EQ(nul.status, 3);
    EXPECT_THAT(nul.err, HasSubstr("entrada.txt"));
    EXPECT_FALSE(fs::exists(root()));

    const Result leaving = run({"gerar", input(kExample), "--raiz", root().string(), "--destino", "../fora"});
    EXPECT_EQ(leaving.status, 3);
    EXPECT_THAT(leaving.err, HasSubstr("../fora"));
    EXPECT_FALSE(fs::exists(root()));
    EXPECT_FALSE(fs::exists(dir.path() / "fora"));
}

} // namespace
} // namespace quelmaro
