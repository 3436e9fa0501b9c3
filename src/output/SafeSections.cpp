#include "output/SafeSections.h"

#include "output/CalculatorImport.h"
#include "output/SetNames.h"

namespace quelmaro {

std::string safeString(std::string_view string, char scheme)
{
    std::string doubled;
    doubled.reserve(string.size());
    for (char c : string) {
        doubled += c;
        if (c == '\\' && translatesBackslashes(scheme))
            doubled += '\\';
    }
    if (scheme != kProgramScheme || doubled.find('"') == std::string::npos)
        return "\"" + doubled + "\"";
    std::string program = "\\<< \"";
    bool first = true;
    std::size_t from = 0;
    while (true) {
        const std::size_t quote = doubled.find('"', from);
        const std::string_view part = std::string_view(doubled).substr(from, quote - from);
        if (first)
            program.append(part).append("\"");
        else
            program.append(" 34 CHR + \"").append(part).append("\" +");
        first = false;
        if (quote == std::string::npos)
            break;
        from = quote + 1;
    }
    return program + " \\>>";
}

} // namespace quelmaro
