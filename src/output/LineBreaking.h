#pragma once
// "Quebrar linhas para a tela": a content line cut into lines that fit the calculator's screen, so
// that it reads without scrolling sideways. The calculator's editor and screen show kScreenColumns
// characters a line; the text is one byte a character (codes 128 to 159 included).
//
// - A line of at most kScreenColumns bytes stays as it is.
// - A longer one is cut greedily: each piece is the longest start of what is left, at most
//   kScreenColumns bytes, that ends at the end of a word (the next byte is a space); the spaces at
//   a cut, and those that end the line, are dropped. The first piece keeps the leading spaces.
// - Where no word ends in time (a word longer than the width, or one that the leading spaces push
//   past it), the piece is the first kScreenColumns bytes, cut before a backslash sequence that the
//   scheme translates rather than inside it, so the sequence still gives its one character.

#include <string>
#include <string_view>
#include <vector>

namespace quelmaro {

// The calculator's screen: 22 characters a line in the normal font.
inline constexpr int kScreenColumns = 22;

// The pieces of the line, views into it. `scheme` is the one whose backslash sequences must stay
// whole: the transfer's, or '0' when the mend doubles every backslash and none is translated.
std::vector<std::string_view> screenPieces(std::string_view line, char scheme);

} // namespace quelmaro
