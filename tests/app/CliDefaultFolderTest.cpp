// The folder that `gerar` proposes under real locales: the date and time in digits, the month
// among them whatever way the locale writes it.

#include "document/Markup.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <future>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace quelmaro::test {
namespace {

namespace fs = std::filesystem;
using ::testing::MatchesRegex;

struct LocaleCase {
    const char* name;
    const char* locale;
    const char* folder; // the folder name, as a regular expression
};

class DefaultFolder : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DefaultFolder, HoldsTheDateAndTimeInDigits)
{
    TempDir dir;
    const fs::path input = dir.write("entrada.txt", std::string(kSeparador) + "\r\nA:\r\nx\r\n");
    const auto r = runCli({"gerar", input.string(), "--raiz", (dir.path() / "raiz").string()},
                          {.environment = {{"LC_ALL", GetParam().locale}}});
    ASSERT_EQ(r.status, 0);
    std::string printed = r.out;
    ASSERT_FALSE(printed.empty());
    printed.pop_back(); // the line break
    EXPECT_THAT(fs::path(printed).filename().string(), MatchesRegex(GetParam().folder));
}

// At midnight the time is left out. Under a 12-hour clock the hour is that of the 24-hour clock.
INSTANTIATE_TEST_SUITE_P(
    Locales, DefaultFolder,
    ::testing::Values(
        LocaleCase{"C", "C", "[0-3][0-9]_[01][0-9]_20[0-9][0-9](_[0-9][0-9]_[0-9][0-9]_[0-9][0-9])?"},
        LocaleCase{"Brazilian", "pt_BR.UTF-8", "[0-3][0-9]_[01][0-9]_20[0-9][0-9](_[0-9][0-9]_[0-9][0-9]_[0-9][0-9])?"},
        LocaleCase{"American", "en_US.UTF-8",
                   "1?[0-9]_[1-3]?[0-9]_[0-9][0-9](_[12]?[0-9]_[0-9][0-9]_[0-9][0-9]___)?"}),
    [](const auto& info) { return std::string(info.param.name); });

// The default name as the C locale writes the moment `t` (at midnight, the date alone).
std::string defaultNameAt(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text,
                  local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0 ? "%d_%m_%Y" : "%d_%m_%Y_%H_%M_%S",
                  &local);
    return text;
}

// The hour of the 24-hour clock in the American default name: its fourth number.
int hourOf(const std::string& name)
{
    std::smatch parts;
    if (!std::regex_match(name, parts, std::regex("[0-9]+_[0-9]+_[0-9]+_([0-9]+)_[0-9]+_[0-9]+___")))
        return 0; // midnight: the date alone
    return std::stoi(parts[1]);
}

std::string printedFolder(const CliResult& r)
{
    return r.out.empty() ? std::string() : fs::path(r.out.substr(0, r.out.size() - 1)).filename().string();
}

TEST(DefaultFolderUnderATwelveHourClock, KeepsTheHourOfTheDay)
{
    TempDir dir;
    const fs::path input = dir.write("entrada.txt", std::string(kSeparador) + "\r\nA:\r\nx\r\n");
    const std::time_t before = std::time(nullptr);
    const auto r = runCli({"gerar", input.string(), "--raiz", (dir.path() / "raiz").string()},
                          {.environment = {{"LC_ALL", "en_US.UTF-8"}}});
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(r.status, 0) << r.err;
    std::tm early{};
    std::tm late{};
    localtime_r(&before, &early);
    localtime_r(&after, &late);
    EXPECT_THAT(hourOf(printedFolder(r)), ::testing::AnyOf(early.tm_hour, late.tm_hour)) << r.out;
}

// A default name already taken, by a folder or a file, is never written over: the run takes the
// next free name. Every name of the next minute is taken once, and some twice.
TEST(DefaultFolderTaken, GetsTheNextNumberAndLeavesTheOtherAlone)
{
    TempDir dir;
    const fs::path input = dir.write("entrada.txt", std::string(kSeparador) + "\r\nA:\r\nx\r\n");
    const fs::path root = dir.path() / "raiz";
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> taken;
    for (std::time_t t = now - 2; t < now + 60; ++t) {
        const std::string name = defaultNameAt(t);
        fs::create_directories(root / name);
        dir.write("raiz/" + name + "/meu.txt", "do usuário");
        if (t % 2 == 0)
            dir.write("raiz/" + name + "_2", "um arquivo");
        taken.push_back(name);
    }
    const auto r = runCli({"gerar", input.string(), "--raiz", root.string()}, {.environment = {{"LC_ALL", "C"}}});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string folder = printedFolder(r);
    EXPECT_THAT(folder, MatchesRegex(".*_[23]")) << r.out;
    const std::string base = folder.substr(0, folder.rfind('_'));
    EXPECT_THAT(taken, ::testing::Contains(base));
    EXPECT_EQ(folder, base + (fs::exists(root / (base + "_2")) && !fs::is_directory(root / (base + "_2")) ? "_3" : "_2"));
    EXPECT_TRUE(fs::exists(root / folder / "instala"));
    for (const std::string& name : taken) {
        EXPECT_EQ(readFile(root / name / "meu.txt"), "do usuário");
        EXPECT_EQ(fs::directory_iterator(root / name)->path().filename(), "meu.txt");
    }
}

// Runs started at once take one name each: no run's set replaces another's.
TEST(DefaultFolderTaken, RunsInTheSameSecondTakeANameEach)
{
    TempDir dir;
    const fs::path input = dir.write("entrada.txt", std::string(kSeparador) + "\r\nA:\r\nx\r\n");
    const fs::path root = dir.path() / "raiz";
    std::vector<std::future<CliResult>> runs;
    for (int k = 0; k < 4; ++k)
        runs.push_back(std::async(std::launch::async, [&] { return runCli({"gerar", input.string(), "--raiz", root.string()}); }));
    std::set<std::string> folders;
    for (auto& run : runs) {
        const CliResult r = run.get();
        ASSERT_EQ(r.status, 0) << r.err;
        folders.insert(printedFolder(r));
    }
    EXPECT_EQ(folders.size(), 4u);
    for (const std::string& folder : folders)
        EXPECT_TRUE(fs::exists(root / folder / "instala")) << folder;
}

} // namespace
} // namespace quelmaro::test
