// Where quelmaro-cli's output cannot go: a full standard output, a folder named as the result file.
// Each is a failure with status 3 and a message, never a silent success.

#include "document/Markup.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace quelmaro::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const std::string kText = std::string(kSeparador) + "\r\nVetores:\r\nSoma\r\n";

// Runs quelmaro-cli in `dir` with `args` (the input is "entrada.txt" there) and standard output
// where `setup` sends it.
CliResult run(const TempDir& dir, const std::vector<std::string>& args, CliSetup setup)
{
    dir.write("entrada.txt", kText);
    setup.folder = dir.path();
    return runCli(args, setup);
}

struct StandardOutputCase {
    const char* name;
    std::vector<std::string> args;
};

class FullStandardOutput : public ::testing::TestWithParam<StandardOutputCase> {};

TEST_P(FullStandardOutput, IsAFailureWithAMessage)
{
    TempDir dir;
    const CliResult r = run(dir, GetParam().args, {.output = "/dev/full"});
    EXPECT_EQ(r.status, 3);
    EXPECT_THAT(r.err, HasSubstr("quelmaro-cli: (saída padrão): Disk full."));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FullStandardOutput,
    ::testing::Values(StandardOutputCase{"Help", {"--help"}}, StandardOutputCase{"Version", {"--version"}},
                      StandardOutputCase{"Generation", {"gerar", "entrada.txt", "--raiz", "raiz", "--destino", "d"}},
                      StandardOutputCase{"Analysis", {"analisar", "entrada.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClosedStandardOutput, IsAFailureOnlyWhenSomethingWasToGoThere)
{
    TempDir dir;
    const CliResult version = run(dir, {"--version"}, {.outputClosed = true});
    EXPECT_EQ(version.status, 3);
    EXPECT_THAT(version.err, HasSubstr("(saída padrão)"));

    const CliResult analysis = run(dir, {"analisar", "entrada.txt", "-o", "saida.txt"}, {.outputClosed = true});
    EXPECT_EQ(analysis.status, 0) << analysis.err;
    EXPECT_EQ(readFile(dir.path() / "saida.txt"), kText);
}

class FolderAsResult : public ::testing::TestWithParam<const char*> {};

// Named with a "/" at its end, or the name of a folder that exists.
TEST_P(FolderAsResult, IsRefusedAsAFolder)
{
    TempDir dir;
    fs::create_directory(dir.path() / "pasta");
    const CliResult r = run(dir, {"analisar", "entrada.txt", "-o", GetParam()}, {});
    EXPECT_EQ(r.status, 3);
    EXPECT_THAT(r.err, HasSubstr(std::string("O resultado não pode ser gravado em ") + GetParam() +
                                 ": é o nome de uma pasta, não de um arquivo."));
    EXPECT_TRUE(fs::is_empty(dir.path() / "pasta"));
}

INSTANTIATE_TEST_SUITE_P(Names, FolderAsResult, ::testing::Values("pasta/", "pasta", "nova/"));

} // namespace
} // namespace quelmaro::test
