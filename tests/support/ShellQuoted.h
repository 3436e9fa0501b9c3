#pragma once
// One argument for the shell, taken literally whatever it holds.

#include <string>

namespace quelmaro::test {

inline std::string shellQuoted(const std::string& arg)
{
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace quelmaro::test
