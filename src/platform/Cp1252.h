#pragma once
// The document's bytes and Qt's text meet here, through one of two character tables:
//
// - Windows-1252, the default: every byte as Windows-1252. The five bytes that Windows-1252 leaves
//   undefined map to the control characters of the same code, so all 256 values go there and back
//   unchanged.
// - The calculator's: bytes 128 to 159 as the calculator's symbols (∠ x̄ ∇ √ ∫ Σ ▶ π ...), the others
//   as Latin-1, which is what the calculator shows for them. For a text converted to the
//   calculator's character set.

#include <QString>

#include <string>
#include <string_view>

namespace quelmaro {

enum class CharacterTable { Windows1252, Calculator };

QString fromBytes(std::string_view bytes, CharacterTable table);
// The same into `text`, which keeps its room: converting many texts one after the other into the
// same string allocates nothing once it is large enough.
void assignBytes(QString& text, std::string_view bytes, CharacterTable table);
QChar tableChar(unsigned char byte, CharacterTable table);
// The byte of one character, "?" for a character outside the table.
char tableByte(char16_t unit, CharacterTable table);
// A character outside the table becomes "?".
std::string toBytes(const QString& text, CharacterTable table);

// Typed or pasted characters in the bytes of a table, and those that became "?": how many, and the
// different ones in the order they came, the first ten. Windows-1252 takes them as toBytes does; the
// calculator's brings any text to its character set as a UTF-8 file is (see Utf8Conversion.h), and
// the characters that its table shows go back to their byte.
struct TypedBytes {
    std::string bytes;
    std::size_t unmapped = 0;
    QString unmappedCharacters;
};
TypedBytes toTypedBytes(const QString& text, CharacterTable table);

inline QString fromCp1252(std::string_view bytes)
{
    return fromBytes(bytes, CharacterTable::Windows1252);
}
inline QChar cp1252Char(unsigned char byte)
{
    return tableChar(byte, CharacterTable::Windows1252);
}
inline std::string toCp1252(const QString& text)
{
    return toBytes(text, CharacterTable::Windows1252);
}

} // namespace quelmaro
