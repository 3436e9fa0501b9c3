#pragma once
// The default destination folder name: the moment as the regional settings' default date-and-time
// text, its date written with numbers, and every character other than a digit replaced by "_".

#include <string>
#include <vector>

namespace quelmaro {

struct LocalDateTime {
    int year, month, day;      // month 1 to 12
    int hour, minute, second;  // 24-hour clock
    int weekday;               // 0 Sunday to 6 Saturday
};

struct RegionalSettings {
    // Short date format: d, dd, ddd, dddd, M, MM, MMM, MMMM, y, yy, yyyy; "/" stands for the date
    // separator; text in single or double quotes is taken literally.
    std::string shortDateFormat = "dd/MM/yyyy";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    bool twelveHour = false;
    bool designatorFirst = false;
    bool leadingZeroHours = true;
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    std::vector<std::string> shortDayNames;   // Sunday first; empty: English names
    std::vector<std::string> longDayNames;
    std::vector<std::string> shortMonthNames; // January first
    std::vector<std::string> longMonthNames;
};

// The short date, then, unless hours, minutes and seconds are all zero, a space and the long time.
std::string dateTimeText(const LocalDateTime& moment, const RegionalSettings& settings);

// FPastaPadrao: dateTimeText with every character but the digits 0 to 9 replaced by "_". A short
// date format that writes the month as a word (or leaves out the day, the month or the year) gives
// way to the numeric date in its order of day, month and year: "d MMM yyyy" is read as "dd/MM/yyyy".
// Under a 12-hour clock the hour is that of the 24-hour clock (the designator stays, as "_"s), so
// that the morning's and the evening's names differ: 2:30 PM gives "..._14_30_00___".
std::string defaultFolderName(const LocalDateTime& moment, const RegionalSettings& settings);

} // namespace quelmaro
