/*
 * Converts between Windows-1252 bytes and UTF-16, one byte to one unit. Decoding indexes a
 * 32-entry table for the high bytes that differ from Latin-1; encoding looks the character up in a
 * map built from that same table, so the two directions agree. The string functions apply the
 * single-character conversions in a loop.
 */
#include "ui/Cp1252.h"

#include <array>
#include <unordered_map>

namespace quelmaro {

namespace {

// Bytes 128 to 159; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t toUnicode(unsigned char b)
{
    // Byte 0x85 reads entry 5, the ellipsis U+2026; 0x41 and 0xE9 pass through as their own codes.
    return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t{b};
}

const std::unordered_map<char16_t, char>& reverseHigh()
{
    static const auto map = [] {
        std::unordered_map<char16_t, char> m;
        for (std::size_t k = 0; k < kHigh.size(); ++k)
            m.emplace(kHigh[k], static_cast<char>(0x80 + k));
        return m;
    }();
    return map;
}

} // namespace

QChar cp1252Char(unsigned char byte)
{
    return QChar(toUnicode(byte));
}

char cp1252Byte(char16_t u)
{
    // Codes 0x80 to 0x9F must go through the map: U+0081 is found there as itself, but U+0085 is
    // not and becomes "?".
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    const auto& high = reverseHigh();
    const auto it = high.find(u);
    return it != high.end() ? it->second : '?';
}

QString fromCp1252(std::string_view bytes)
{
    // The units start uninitialized, so the loop has to write every one of them.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t k = 0; k < bytes.size(); ++k)
        out[k] = QChar(toUnicode(static_cast<unsigned char>(bytes[k])));
    return text;
}

std::string toCp1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const QChar* in = text.constData();
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t u = in[k].unicode();
        // A character beyond the first plane is two UTF-16 units and becomes one "?".
        if (in[k].isHighSurrogate() && k + 1 < text.size() && in[k + 1].isLowSurrogate())
            ++k;
        bytes.push_back(cp1252Byte(u));
    }
    return bytes;
}

} // namespace quelmaro
