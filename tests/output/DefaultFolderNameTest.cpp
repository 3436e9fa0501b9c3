#include "output/DefaultFolderName.h"

#include <gtest/gtest.h>

namespace quelmaro {
namespace {

RegionalSettings brazilian()
{
    return {};
}

RegionalSettings american()
{
    RegionalSettings s;
    s.shortDateFormat = "M/d/yyyy";
    s.twelveHour = true;
    s.leadingZeroHours = false;
    return s;
}

struct NameCase {
    const char* name;
    RegionalSettings settings;
    LocalDateTime moment;
    const char* text;
    const char* folder;
};

class DefaultFolderNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DefaultFolderNames, KeepOnlyTheDigitsOfTheDateAndTime)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(dateTimeText(c.moment, c.settings), c.text);
    EXPECT_EQ(defaultFolderName(c.moment, c.settings), c.folder);
}

// 21 December 2023 was a Thursday.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultFolderNames,
    ::testing::Values(
        NameCase{"Morning", brazilian(), {2023, 12, 21, 2, 3, 4, 4}, "21/12/2023 02:03:04",
                 "21_12_2023_02_03_04"},
        NameCase{"Afternoon", brazilian(), {2023, 12, 21, 14, 30, 0, 4}, "21/12/2023 14:30:00",
                 "21_12_2023_14_30_00"},
        NameCase{"Midnight", brazilian(), {2023, 12, 21, 0, 0, 0, 4}, "21/12/2023", "21_12_2023"},
        NameCase{"TwelveHourClock", american(), {2023, 12, 21, 2, 3, 4, 4}, "12/21/2023 2:03:04 AM",
                 "12_21_2023_2_03_04___"},
        // The designator turns into "_"s: the folder keeps the 24-hour clock's hour, so that 2:30 AM
        // and 2:30 PM are two folders.
        NameCase{"TwelveHourAfternoon", american(), {2023, 12, 21, 14, 30, 0, 4},
                 "12/21/2023 2:30:00 PM", "12_21_2023_14_30_00___"},
        NameCase{"MidnightHourIsTwelveInTheText", american(), {2024, 1, 5, 0, 5, 0, 5},
                 "1/5/2024 12:05:00 AM", "1_5_2024_0_05_00___"},
        NameCase{"NoonStaysTwelve", american(), {2024, 1, 5, 12, 5, 0, 5}, "1/5/2024 12:05:00 PM",
                 "1_5_2024_12_05_00___"},
        NameCase{"DesignatorFirst",
                 [] {
                     RegionalSettings s = american();
                     s.designatorFirst = true;
                     s.amDesignator = "午前";
                     return s;
                 }(),
                 {2023, 12, 21, 9, 0, 1, 4}, "12/21/2023 午前 9:00:01", "12_21_2023____9_00_01"},
        // A month written as a word: the date's numbers stand for it, in the format's order.
        NameCase{"MonthAsAWord",
                 [] {
                     RegionalSettings s;
                     s.shortDateFormat = "d MMM yyyy";
                     return s;
                 }(),
                 {2026, 12, 22, 8, 45, 5, 2}, "22 Dec 2026 08:45:05", "22_12_2026_08_45_05"},
        NameCase{"LongMonthFirstAndLiteralText",
                 [] {
                     RegionalSettings s = american();
                     s.shortDateFormat = "MMMM 'the' d, yyyy";
                     s.longMonthNames = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                                         "agosto", "setembro", "outubro", "novembro", "dezembro"};
                     return s;
                 }(),
                 {2023, 11, 5, 0, 0, 0, 0}, "novembro the 5, 2023", "11_05_2023"},
        NameCase{"NoYear",
                 [] {
                     RegionalSettings s;
                     s.shortDateFormat = "dd/MM";
                     return s;
                 }(),
                 {2023, 11, 5, 0, 0, 0, 0}, "05/11", "05_11_2023"},
        NameCase{"OtherSeparatorsAndNames",
                 [] {
                     RegionalSettings s;
                     s.shortDateFormat = "ddd dd-MMM-yy";
                     s.dateSeparator = ".";
                     s.timeSeparator = ".";
                     return s;
                 }(),
                 {2023, 12, 21, 8, 9, 10, 4}, "Thu 21-Dec-23 08.09.10", "21_12_23_08_09_10"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quelmaro
