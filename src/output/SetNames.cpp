#include "output/SetNames.h"

#include <algorithm>
#include <charconv>

namespace quelmaro {

std::string numberText(int number)
{
    const std::string digits = std::to_string(number);
    return digits.size() >= 4 ? digits : std::string(4 - digits.size(), '0') + digits;
}

std::string sectionFileName(int number)
{
    return "HP" + numberText(number);
}

int sectionFileNumber(std::string_view name)
{
    int number = -1;
    if (!name.starts_with("HP") || std::from_chars(name.data() + 2, name.data() + name.size(), number).ec != std::errc())
        return -1;
    return number >= 0 && sectionFileName(number) == name ? number : -1;
}

bool isSectionFileName(std::string_view name)
{
    return name.size() >= 6 && name.starts_with("HP") &&
           std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isSetFileName(std::string_view name)
{
    return name == kOriginalFileName || name == kInstallerFileName || isSectionFileName(name);
}

std::string labelEntry(std::string_view labelLine, bool indexing, int number)
{
    std::string entry(labelLine.substr(0, labelLine.empty() ? 0 : labelLine.size() - 1));
    if (indexing)
        entry += "~" + numberText(number);
    return entry;
}

} // namespace quelmaro
