#include "document/Markup.h"

#include <cstring>

namespace quelmaro {

std::vector<char> separatorFlags(const TextLines& text)
{
    const int n = text.count();
    std::vector<char> flags(static_cast<std::size_t>(n), 0);
    if (n == 0)
        return flags;
    const std::string_view whole = text.splitText();
    if (whole.empty()) {
        for (int i = 0; i < n; ++i)
            flags[static_cast<std::size_t>(i)] = isSeparatorLine(text.line(i));
        return flags;
    }
    // The lines are split's, in order in one text: look for the separator text once over all of it.
    // It is rare, so this is a fast skip from one "$" to the next, and each find is then given to
    // the line that holds it (the separator text holds no line break, so it lies within a line):
    // the last one that starts at or before it.
    const char* at = whole.data();
    const char* const end = at + whole.size();
    int line = 0;
    while (at < end) {
        const auto* dollar = static_cast<const char*>(std::memchr(at, '$', static_cast<std::size_t>(end - at)));
        if (!dollar || end - dollar < static_cast<std::ptrdiff_t>(kSeparador.size()))
            break;
        at = dollar + 1;
        if (std::memcmp(dollar, kSeparador.data(), kSeparador.size()) != 0)
            continue;
        while (line + 1 < n && text.fullLine(line + 1).data() <= dollar)
            ++line;
        const std::string_view seen = text.line(line);
        if (dollar + kSeparador.size() <= seen.data() + seen.size())
            flags[static_cast<std::size_t>(line)] = 1;
    }
    return flags;
}

bool ExisteSeparador(const EditorLines& lines)
{
    return lines.findLine(kSeparador, kLineReadLimit) >= 0;
}

bool ExisteSeparador(const TextLines& lines)
{
    const int n = lines.count();
    for (int i = 0; i < n; ++i)
        if (isSeparatorLine(lines.line(i)))
            return true;
    return false;
}

} // namespace quelmaro
