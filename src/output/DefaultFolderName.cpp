#include "output/DefaultFolderName.h"

namespace quelmaro {

namespace {

const std::vector<std::string> kShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::vector<std::string> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
const std::vector<std::string> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::vector<std::string> kLongMonths = {"January", "February", "March",     "April",
                                              "May",     "June",     "July",      "August",
                                              "September", "October", "November", "December"};

std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

const std::string& nameAt(const std::vector<std::string>& names,
                          const std::vector<std::string>& fallback, int index)
{
    const auto& list = names.size() == fallback.size() ? names : fallback;
    return list[static_cast<std::size_t>(index) % list.size()];
}

std::string shortDate(const LocalDateTime& t, const RegionalSettings& s)
{
    std::string out;
    const std::string& f = s.shortDateFormat;
    for (std::size_t k = 0; k < f.size();) {
        const char c = f[k];
        if (c == '\'' || c == '"') {
            const std::size_t close = f.find(c, k + 1);
            const std::size_t end = close == std::string::npos ? f.size() : close;
            out += f.substr(k + 1, end - k - 1);
            k = end + 1;
            continue;
        }
        if (c == '/') {
            out += s.dateSeparator;
            ++k;
            continue;
        }
        std::size_t run = 1;
        while (k + run < f.size() && f[k + run] == c)
            ++run;
        switch (c) {
        case 'd':
            if (run == 1) out += std::to_string(t.day);
            else if (run == 2) out += twoDigits(t.day);
            else if (run == 3) out += nameAt(s.shortDayNames, kShortDays, t.weekday);
            else out += nameAt(s.longDayNames, kLongDays, t.weekday);
            break;
        case 'M':
            if (run == 1) out += std::to_string(t.month);
            else if (run == 2) out += twoDigits(t.month);
            else if (run == 3) out += nameAt(s.shortMonthNames, kShortMonths, t.month - 1);
            else out += nameAt(s.longMonthNames, kLongMonths, t.month - 1);
            break;
        case 'y':
            out += run <= 2 ? twoDigits(t.year % 100) : std::to_string(t.year);
            break;
        default:
            out.append(run, c);
        }
        k += run;
    }
    return out;
}

// With `dayHours`, the hour is that of the 24-hour clock even where the settings keep 12.
std::string longTime(const LocalDateTime& t, const RegionalSettings& s, bool dayHours)
{
    std::string out;
    const std::string& designator = t.hour < 12 ? s.amDesignator : s.pmDesignator;
    if (s.twelveHour && s.designatorFirst)
        out += designator + " ";
    int hour = t.hour;
    if (s.twelveHour && !dayHours) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    out += s.leadingZeroHours ? twoDigits(hour) : std::to_string(hour);
    out += s.timeSeparator + twoDigits(t.minute) + s.timeSeparator + twoDigits(t.second);
    if (s.twelveHour && !s.designatorFirst)
        out += " " + designator;
    return out;
}

// The short date format with its day, month and year as numbers, in the order the format gives
// them: "ddd dd-MMM-yy" gives "dd/MM/yy". Empty when the format writes all three as numbers.
std::string numericFormat(const std::string& format)
{
    std::string order; // 'd', 'M' and 'y', as each first comes
    std::string year = "yyyy";
    bool monthNamed = false;
    for (std::size_t k = 0; k < format.size();) {
        const char c = format[k];
        if (c == '\'' || c == '"') {
            const std::size_t close = format.find(c, k + 1);
            k = close == std::string::npos ? format.size() : close + 1;
            continue;
        }
        std::size_t run = 1;
        while (k + run < format.size() && format[k + run] == c)
            ++run;
        k += run;
        // A day's name says nothing that the date does not.
        if ((c != 'd' && c != 'M' && c != 'y') || (c == 'd' && run > 2))
            continue;
        if (order.find(c) == std::string::npos)
            order += c;
        if (c == 'M' && run > 2)
            monthNamed = true;
        if (c == 'y')
            year.assign(run, 'y');
    }
    if (!monthNamed && order.size() == 3)
        return {};
    for (const char c : {'d', 'M', 'y'})
        if (order.find(c) == std::string::npos)
            order += c;
    std::string numeric;
    for (const char c : order) {
        if (!numeric.empty())
            numeric += '/';
        numeric += c == 'd' ? "dd" : c == 'M' ? "MM" : year;
    }
    return numeric;
}

std::string dateTimeText(const LocalDateTime& moment, const RegionalSettings& settings, bool dayHours)
{
    std::string text = shortDate(moment, settings);
    if (moment.hour != 0 || moment.minute != 0 || moment.second != 0)
        text += " " + longTime(moment, settings, dayHours);
    return text;
}

} // namespace

std::string dateTimeText(const LocalDateTime& moment, const RegionalSettings& settings)
{
    return dateTimeText(moment, settings, false);
}

std::string defaultFolderName(const LocalDateTime& moment, const RegionalSettings& settings)
{
    // One "_" per character: the settings' names come as UTF-8, so continuation bytes add none.
    // A month written as a word leaves no digit: the folders of two months would take one name.
    // So would 11:21 and 23:21 under a 12-hour clock, whose designator becomes "_" as any letter:
    // the hour is written as the 24-hour clock has it.
    RegionalSettings numeric = settings;
    if (const std::string format = numericFormat(settings.shortDateFormat); !format.empty())
        numeric.shortDateFormat = format;
    std::string name;
    for (const char c : dateTimeText(moment, numeric, true)) {
        if (c >= '0' && c <= '9')
            name += c;
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            name += '_';
    }
    return name;
}

} // namespace quelmaro
