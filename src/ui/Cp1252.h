#pragma once
// The document's bytes and Qt's text meet here: every byte is read as Windows-1252. The five bytes
// that Windows-1252 leaves undefined map to the control characters of the same code, so all 256
// values go there and back unchanged.

#include <QString>

#include <string>
#include <string_view>

namespace quelmaro {

QString fromCp1252(std::string_view bytes);
QChar cp1252Char(unsigned char byte);
// The byte of one character, "?" for a character outside Windows-1252.
char cp1252Byte(char16_t unit);
// A character outside Windows-1252 becomes "?".
std::string toCp1252(const QString& text);

} // namespace quelmaro
