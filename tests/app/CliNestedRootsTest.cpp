// Two runs that write one folder by different roots (a root inside another, or reached through a
// link) exclude each other: each takes the folder its destination lies in, whatever the root.

#include "document/Markup.h"
#include "support/BackgroundRun.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace quelmaro::test {
namespace {

namespace fs = std::filesystem;

const std::string kText = std::string(kSeparador) + "\r\nA:\r\nx\r\n";

struct Route {
    const char* name;
    const char* root;   // below the test's folder
    const char* folder; // --destino
};

// Every route leads to rn/sub/d.
class NestedRoots : public ::testing::TestWithParam<Route> {
protected:
    NestedRoots()
    {
        fs::create_directories(dir.path() / "rn" / "sub");
        fs::create_directory_symlink(dir.path() / "rn" / "sub", dir.path() / "atalho");
        input = dir.write("entrada.txt", kText);
    }
    TempDir dir;
    fs::path input;
};

TEST_P(NestedRoots, WaitForTheRunThatHoldsTheDestinationsFolder)
{
    const fs::path sub = dir.path() / "rn" / "sub";
    const fs::path errors = dir.path() / "erros";
    std::optional<Background> run;
    {
        const HeldFolder held(sub);
        run.emplace(std::vector<std::string>{"gerar", input.string(), "--raiz", (dir.path() / GetParam().root).string(),
                                             "--destino", GetParam().folder},
                    errors);
        ASSERT_TRUE(run->saysWithin("aguardando outra geração em " + sub.string())) << readFile(errors);
        EXPECT_FALSE(fs::exists(sub / "d" / "instala"));
    }
    EXPECT_EQ(run->wait(), 0) << readFile(errors);
    EXPECT_TRUE(fs::exists(sub / "d" / "instala"));
}

INSTANTIATE_TEST_SUITE_P(Routes, NestedRoots,
                         ::testing::Values(Route{"FromTheOuterRoot", "rn", "sub/d"},
                                           Route{"FromTheOuterRootWithBackslashes", "rn", "sub\\d\\"},
                                           Route{"FromTheInnerRoot", "rn/sub", "d"},
                                           Route{"ThroughALinkToTheInnerRoot", "atalho", "d"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs by the two roots at once, over and over: each ends well, the last set is whole, and nothing
// hidden is left in either folder.
TEST(NestedRootsAtOnce, EachRunEndsWellAndLeavesOneWholeSet)
{
    TempDir dir;
    const fs::path input = dir.write("entrada.txt", kText);
    const fs::path sub = dir.path() / "rn" / "sub";
    fs::create_directories(sub);
    for (int round = 0; round < 6; ++round) {
        std::vector<std::future<CliResult>> runs;
        for (const auto& [root, folder] : {std::pair<fs::path, std::string>{dir.path() / "rn", "sub/d"}, {sub, "d"}})
            runs.push_back(std::async(std::launch::async, [&input, root, folder] {
                return runCli({"gerar", input.string(), "--raiz", root.string(), "--destino", folder});
            }));
        for (auto& run : runs) {
            const CliResult r = run.get();
            EXPECT_EQ(r.status, 0) << r.err;
        }
    }
    std::vector<std::string> names;
    for (const fs::path& folder : {sub, sub / "d"})
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().lexically_relative(sub).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"d", "d/HP0000", "d/Original.txt", "d/instala"}));
}

} // namespace
} // namespace quelmaro::test
