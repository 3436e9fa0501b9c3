#pragma once
// A text made of lines, as the editor holds it: CR LF between them, and one more at the end when asked.

#include <string>
#include <vector>

namespace quelmaro::test {

inline std::string joinedLines(const std::vector<std::string>& lines, bool finalBreak = false)
{
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k)
        text += (k ? "\r\n" : "") + lines[k];
    return finalBreak && !lines.empty() ? text + "\r\n" : text;
}

} // namespace quelmaro::test
