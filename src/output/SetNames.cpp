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
    return name == kOriginalFile || name == kInstallerFile || isSectionFileName(name);
}

std::string_view purgedInstallerName(std::string_view installer)
{
    // The last line that purges: "{ LOrigem LDestino INSTALA } PURGE", or "'instala' PURGE" in a
    // mended installer of an empty text.
    const std::size_t purge = installer.rfind(" PURGE");
    if (purge == std::string_view::npos)
        return {};
    const std::size_t newline = installer.find_last_of('\n', purge);
    const std::size_t begin = newline == std::string_view::npos ? 0 : newline + 1;
    const std::string_view line = installer.substr(begin, purge - begin);
    for (const bool safe : {true, false}) {
        const std::string_view name = installerSelfName(safe);
        const std::size_t at = line.find(name);
        const auto boundary = [&](std::size_t i) {
            return i >= line.size() || line[i] == ' ' || line[i] == '\'' || line[i] == '}';
        };
        if (at != std::string_view::npos && (at == 0 || boundary(at - 1)) && boundary(at + name.size()))
            return name;
    }
    return {};
}

std::string labelEntry(std::string_view labelLine, bool indexing, int number)
{
    std::string entry(labelLine.substr(0, labelLine.empty() ? 0 : labelLine.size() - 1));
    if (indexing)
        entry += "~" + numberText(number);
    return entry;
}

} // namespace quelmaro
