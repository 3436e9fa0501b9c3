#include "output/SetNames.h"

#include <algorithm>
#include <charconv>

namespace quelmaro {

namespace {

constexpr std::string_view kSectionFileStart = "HP";
constexpr std::size_t kNumberDigits = 4;

// What follows "HP" in a name that starts so; empty for any other.
std::string_view digitsOf(std::string_view name)
{
    return name.starts_with(kSectionFileStart) ? name.substr(kSectionFileStart.size()) : std::string_view();
}

} // namespace

std::string numberText(int number)
{
    const std::string digits = std::to_string(number);
    return digits.size() >= kNumberDigits ? digits : std::string(kNumberDigits - digits.size(), '0') + digits;
}

std::string sectionFileName(int number)
{
    return std::string(kSectionFileStart) + numberText(number);
}

int sectionFileNumber(std::string_view name)
{
    const std::string_view digits = digitsOf(name);
    int number = -1;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc())
        return -1;
    return number >= 0 && sectionFileName(number) == name ? number : -1;
}

bool isSectionFileName(std::string_view name)
{
    const std::string_view digits = digitsOf(name);
    return digits.size() >= kNumberDigits &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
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

void PurgedNameSearch::add(std::string_view piece)
{
    static constexpr std::string_view purge = " PURGE";
    while (!piece.empty()) {
        const std::size_t newline = piece.find('\n');
        const std::size_t before = line_.size();
        line_.append(piece.substr(0, newline));
        // The latest purge that ends in what was just added: the line up to it, as the whole file's
        // last one would be read.
        const std::size_t from = before < purge.size() ? 0 : before - (purge.size() - 1);
        if (const std::size_t at = std::string_view(line_).substr(from).rfind(purge); at != std::string_view::npos)
            name_ = purgedInstallerName(std::string_view(line_).substr(0, from + at + purge.size()));
        if (newline == std::string_view::npos)
            return;
        line_.clear();
        piece.remove_prefix(newline + 1);
    }
}

std::string labelEntry(std::string_view labelLine, bool indexing, int number)
{
    std::string entry(labelLine.substr(0, labelLine.empty() ? 0 : labelLine.size() - 1));
    if (indexing)
        entry += "~" + numberText(number);
    return entry;
}

} // namespace quelmaro
