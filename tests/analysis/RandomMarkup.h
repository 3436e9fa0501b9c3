#pragma once
// Random marked-up texts for comparing implementations of the text analysis.

#include <cstdint>
#include <string>
#include <string_view>

namespace quelmaro::test {

// A text in the editor's form (CR LF breaks only, no NUL), built from `seed` alone, that holds at
// least one separator line within the part of its line that reading sees. It mixes text before
// the first separator, exact and decorated separator lines (also holding the separator twice),
// separators in a row and as the last line, runs of empty lines, lines of blanks, label lines of
// every interesting length and byte, and now and then lines longer than the read limit, some with
// the separator beyond it. About half the texts end with a line break.
std::string randomMarkup(std::uint32_t seed);

// The bytes as the body of a C string literal: printable ASCII as is, the rest as three-digit octal escapes.
std::string escapeBytes(std::string_view bytes);

} // namespace quelmaro::test
