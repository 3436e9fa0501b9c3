// `gerar --analisar` run as a user runs it: the same files and warnings as `analisar` into a file
// followed by `gerar` of that file, whatever other options go with it.

#include "document/Markup.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quelmaro::test {
namespace {

namespace fs = std::filesystem;

const std::string SEP(kSeparador);

struct AnalysedCase {
    const char* name;
    std::string text;
    std::vector<std::string> options; // for both runs of gerar
    std::vector<std::string> reading; // how the input is read (--codificacao), for the first reading only
};

void PrintTo(const AnalysedCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliAnalysedGeneration : public ::testing::TestWithParam<AnalysedCase> {
protected:
    CliResult run(const std::vector<std::string>& args)
    {
        return runCli(args, {.environment = {{"HOME", (dir.path() / "home").string()}}});
    }

    // Every file of the folder and its bytes.
    static std::map<std::string, std::string> filesOf(const fs::path& folder)
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = readFile(entry.path());
        return files;
    }

    TempDir dir;
};

TEST_P(CliAnalysedGeneration, GivesWhatAnalysingFirstGives)
{
    const AnalysedCase& c = GetParam();
    const std::string input = dir.write("t.txt", c.text).string();
    const std::string root = (dir.path() / "R").string();
    const std::string analysed = (dir.path() / "analisado.txt").string();

    std::vector<std::string> together = {"gerar", input, "--analisar", "--raiz", root, "--destino", "junto"};
    together.insert(together.end(), c.options.begin(), c.options.end());
    together.insert(together.end(), c.reading.begin(), c.reading.end());
    const CliResult one = run(together);

    std::vector<std::string> analyse = {"analisar", input, "-o", analysed};
    analyse.insert(analyse.end(), c.reading.begin(), c.reading.end());
    ASSERT_EQ(run(analyse).status, 0);
    std::vector<std::string> generate = {"gerar", analysed, "--raiz", root, "--destino", "depois"};
    generate.insert(generate.end(), c.options.begin(), c.options.end());
    const CliResult two = run(generate);

    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(two.status, one.status);
    EXPECT_EQ(one.err, two.err);
    ASSERT_TRUE(fs::is_directory(fs::path(root) / "junto"));
    const auto files = filesOf(fs::path(root) / "junto");
    EXPECT_EQ(files, filesOf(fs::path(root) / "depois"));
    EXPECT_TRUE(files.count("instala") && files.count("Original.txt") && files.count("HP0000"));
}

// The separator line that the analysis cuts down to the separator text, alone and among sections
// that get an empty line put in, labels rewritten, and quotes and backslashes that the check finds.
const std::string kCutSeparator = "x" + SEP + "\nAbc:\n";
const std::string kMixed = "topo\n" + SEP + " fim\r\n9 r\xF3tulo!:\r\ndisse \"oi\" \\pi\r\n\r\n\r\n" + SEP +
                           "\rB:\rlinha\r" + SEP + "x\nC:\n";

INSTANTIATE_TEST_SUITE_P(
    Options, CliAnalysedGeneration,
    ::testing::Values(AnalysedCase{"cut_separator", kCutSeparator, {}, {}},
                      AnalysedCase{"cut_separator_strict", kCutSeparator, {"--estrito"}, {}},
                      AnalysedCase{"cut_separator_safe", kCutSeparator, {"--seguro"}, {}},
                      AnalysedCase{"cut_separator_utf8", kCutSeparator, {}, {"--codificacao", "utf8"}},
                      AnalysedCase{"mixed", kMixed, {}, {}},
                      AnalysedCase{"mixed_safe_indexed", kMixed, {"--seguro", "--indexar"}, {}},
                      AnalysedCase{"mixed_scheme_2_unsorted", kMixed, {"--esquema", "2", "--sem-ordenar"}, {}},
                      AnalysedCase{"mixed_safe_scheme_0", kMixed, {"--seguro", "--esquema", "0"}, {}}),
    [](const ::testing::TestParamInfo<AnalysedCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quelmaro::test
