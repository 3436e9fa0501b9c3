#include "output/InstallerFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>

namespace quelmaro {
namespace {

using ::testing::ElementsAre;

int ignoringCase(std::string_view a, std::string_view b)
{
    std::string x(a), y(b);
    for (char& c : x)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : y)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return x.compare(y);
}

TEST(MenuSort, EqualEntriesEndInTheOrderTheExchangesLeave)
{
    std::vector<std::string> menu = {"b", "A", "a"};
    sortMenu(menu, ignoringCase);
    EXPECT_THAT(menu, ElementsAre("a", "A", "b"));
}

TEST(MenuSort, ShortListsAreNotCompared)
{
    int comparisons = 0;
    auto counting = [&](std::string_view a, std::string_view b) {
        ++comparisons;
        return ignoringCase(a, b);
    };
    std::vector<std::string> none;
    std::vector<std::string> one = {"x"};
    sortMenu(none, counting);
    sortMenu(one, counting);
    EXPECT_EQ(comparisons, 0);
    EXPECT_THAT(one, ElementsAre("x"));
}

TEST(MenuSort, SortsRandomListsWithRepeats)
{
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> menu(random() % 40);
        for (auto& entry : menu) {
            const std::size_t length = random() % 4;
            for (std::size_t k = 0; k < length; ++k)
                entry += "aAbBc"[random() % 5];
        }
        std::vector<std::string> expected = menu;
        sortMenu(menu, ignoringCase);
        ASSERT_TRUE(std::is_sorted(menu.begin(), menu.end(), [](const auto& a, const auto& b) {
            return ignoringCase(a, b) < 0;
        }));
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> got = menu;
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, expected) << "entries lost or duplicated";
    }
}

} // namespace
} // namespace quelmaro
