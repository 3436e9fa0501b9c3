#pragma once
// The section markup inside the text: separator lines, each followed by its label line.

#include "document/EditorLines.h"
#include "document/TextLines.h"

#include <string_view>
#include <vector>

namespace quelmaro {

// The separator text; a line that contains it anywhere is a separator line.
inline constexpr std::string_view kSeparador = "$.---->>>> Separador <<<<----.$";

// Whether a line, as reading gives it, is a separator line (exact and case-sensitive).
inline bool isSeparatorLine(std::string_view line)
{
    return line.find(kSeparador) != std::string_view::npos;
}

// Whether each line is a separator line, as reading the line sees it.
std::vector<char> separatorFlags(const TextLines& lines);

// Whether any editor line is a separator line: the guard of the generation and of the analysis.
bool ExisteSeparador(const EditorLines& lines);
bool ExisteSeparador(const TextLines& lines);

// The warning that both guards give when there is no separator line (four lines joined by LF).
inline constexpr std::string_view kAvisoSemSeparador =
    "Não foi encontrado nenhum rótulo identificador...\n"
    "Não será possível continuar...\n"
    "\n"
    "Verifique e tente novamente.";

// Label letters: A to Z and a to z.
inline bool isLabelLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// Label characters: the label letters, the digits and the character of code 8.
inline bool isLabelCharacter(unsigned char c)
{
    return isLabelLetter(c) || (c >= '0' && c <= '9') || c == 8;
}

} // namespace quelmaro
