#include "output/MenuSort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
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

// The menu's quicksort as written: the left part sorted "by recursion" (here a list of ranges still to
// do, so that a deep one needs no stack), a loop over the right one. The parts are disjoint, so the
// order they are done in does not change the result.
template <class T, class Compare> void literalQuickSort(std::vector<T>& list, Compare compare)
{
    std::vector<std::pair<int, int>> ranges = {{0, static_cast<int>(list.size()) - 1}};
    while (!ranges.empty()) {
        auto [l, r] = ranges.back();
        ranges.pop_back();
        while (l < r) {
            int i = l;
            int j = r;
            const T p = list[static_cast<std::size_t>((l + r) / 2)];
            do {
                while (compare(list[static_cast<std::size_t>(i)], p) < 0)
                    ++i;
                while (compare(list[static_cast<std::size_t>(j)], p) > 0)
                    --j;
                if (i <= j) {
                    std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
                    ++i;
                    --j;
                }
            } while (i <= j);
            if (l < j)
                ranges.emplace_back(l, j);
            l = i;
        }
    }
}

std::vector<std::string> randomCaseVariants(std::mt19937& random, std::size_t size)
{
    std::vector<std::string> menu(size);
    for (auto& entry : menu) {
        const std::size_t length = random() % 4;
        for (std::size_t k = 0; k < length; ++k)
            entry += "aAbBc"[random() % 5];
    }
    return menu;
}

TEST(MenuSort, GivesTheQuicksortsOrderOfEqualEntriesExactly)
{
    std::mt19937 random(11);
    for (int round = 0; round < 500; ++round) {
        std::vector<std::string> menu = randomCaseVariants(random, 2 + random() % 60);
        std::vector<std::string> expected = menu;
        literalQuickSort(expected, ignoringCase);
        sortMenu(menu, ignoringCase);
        ASSERT_EQ(menu, expected);
    }
}

// An input on which the quicksort takes its pivot from the smallest or largest entries again and
// again, made by letting the comparison decide the values only as the sort asks for them.
std::vector<int> quicksortAdversary(int n)
{
    const int gas = n;
    std::vector<int> value(static_cast<std::size_t>(n), gas);
    int solid = 0;
    int candidate = -1;
    auto compare = [&](int x, int y) {
        int& vx = value[static_cast<std::size_t>(x)];
        int& vy = value[static_cast<std::size_t>(y)];
        if (vx == gas && vy == gas) {
            if (x == candidate)
                vx = solid++;
            else
                vy = solid++;
        }
        if (vx == gas)
            candidate = x;
        else if (vy == gas)
            candidate = y;
        return vx - vy;
    };
    // The sort's own steps over item numbers.
    std::vector<int> item(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        item[static_cast<std::size_t>(k)] = k;
    literalQuickSort(item, compare);
    for (int& v : value)
        if (v == gas)
            v = solid++;
    return value;
}

std::string labelOf(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "L%06d", value);
    return text;
}

struct AdversaryCase {
    int sections;
    bool caseVariants; // entries 2k and 2k + 1 of the order differ only in letter case
};

class MenuSortAdversary : public ::testing::TestWithParam<AdversaryCase> {};

// A menu of many sections in an order that sends the quicksort as deep as it goes: sorted, with
// about n log n comparisons of entries, and without exhausting the stack.
TEST_P(MenuSortAdversary, SortsInFewComparisons)
{
    const AdversaryCase c = GetParam();
    std::vector<std::string> menu;
    for (int v : quicksortAdversary(c.sections)) {
        std::string label = labelOf(c.caseVariants ? v / 2 : v);
        if (c.caseVariants && v % 2 == 1)
            label[0] = 'l';
        menu.push_back(label);
    }
    std::vector<std::string> all = menu;
    long long comparisons = 0;
    auto counting = [&](std::string_view a, std::string_view b) {
        ++comparisons;
        return ignoringCase(a, b);
    };
    sortMenu(menu, counting);
    ASSERT_TRUE(std::is_sorted(menu.begin(), menu.end(),
                               [](const auto& a, const auto& b) { return ignoringCase(a, b) < 0; }));
    std::sort(all.begin(), all.end());
    std::vector<std::string> got = menu;
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got, all);
    const double n = static_cast<double>(menu.size());
    EXPECT_LT(static_cast<double>(comparisons), 4 * n * std::log2(n));
}

INSTANTIATE_TEST_SUITE_P(, MenuSortAdversary,
                         ::testing::Values(AdversaryCase{20000, false}, AdversaryCase{20000, true}),
                         [](const auto& info) { return info.param.caseVariants ? "CaseVariants" : "Distinct"; });

TEST(MenuSort, AdversaryDrivesTheLiteralQuicksortQuadratic)
{
    // The adversary is what the tests above claim it is: the quicksort as written needs about n^2/4
    // comparisons on it.
    const int n = 2000;
    const std::vector<int> values = quicksortAdversary(n);
    std::vector<std::string> menu;
    for (int v : values)
        menu.push_back(labelOf(v));
    long long comparisons = 0;
    literalQuickSort(menu, [&](std::string_view a, std::string_view b) {
        ++comparisons;
        return a.compare(b);
    });
    EXPECT_GT(comparisons, static_cast<long long>(n) * n / 8);
}

} // namespace
} // namespace quelmaro
