// The folder that `gerar` proposes under real locales: the date and time in digits, the month
// among them whatever way the locale writes it.

#include "document/Markup.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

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

// At midnight the time is left out.
INSTANTIATE_TEST_SUITE_P(
    Locales, DefaultFolder,
    ::testing::Values(
        LocaleCase{"C", "C", "[0-3][0-9]_[01][0-9]_20[0-9][0-9](_[0-9][0-9]_[0-9][0-9]_[0-9][0-9])?"},
        LocaleCase{"Brazilian", "pt_BR.UTF-8", "[0-3][0-9]_[01][0-9]_20[0-9][0-9](_[0-9][0-9]_[0-9][0-9]_[0-9][0-9])?"},
        LocaleCase{"American", "en_US.UTF-8",
                   "1?[0-9]_[1-3]?[0-9]_[0-9][0-9](_1?[0-9]_[0-9][0-9]_[0-9][0-9]___)?"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quelmaro::test
