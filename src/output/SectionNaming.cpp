#include "output/SectionNaming.h"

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

std::string labelEntry(std::string_view labelLine, bool indexing, int number)
{
    std::string entry(labelLine.substr(0, labelLine.empty() ? 0 : labelLine.size() - 1));
    if (indexing)
        entry += "~" + numberText(number);
    return entry;
}

} // namespace quelmaro
