#include "document/Utf8Conversion.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace quelmaro {

namespace {

// The Latin-1 letters as a letter and a combining accent, the form in which some systems write
// them (decomposed): "a" and a combining tilde is "ã".
constexpr CalculatorSymbol kComposedLetters[] = {
    {U'A', U'\u0300', 0xC0}, {U'A', U'\u0301', 0xC1}, {U'A', U'\u0302', 0xC2}, {U'A', U'\u0303', 0xC3},
    {U'A', U'\u0308', 0xC4}, {U'A', U'\u030A', 0xC5}, {U'C', U'\u0327', 0xC7}, {U'E', U'\u0300', 0xC8},
    {U'E', U'\u0301', 0xC9}, {U'E', U'\u0302', 0xCA}, {U'E', U'\u0308', 0xCB}, {U'I', U'\u0300', 0xCC},
    {U'I', U'\u0301', 0xCD}, {U'I', U'\u0302', 0xCE}, {U'I', U'\u0308', 0xCF}, {U'N', U'\u0303', 0xD1},
    {U'O', U'\u0300', 0xD2}, {U'O', U'\u0301', 0xD3}, {U'O', U'\u0302', 0xD4}, {U'O', U'\u0303', 0xD5},
    {U'O', U'\u0308', 0xD6}, {U'U', U'\u0300', 0xD9}, {U'U', U'\u0301', 0xDA}, {U'U', U'\u0302', 0xDB},
    {U'U', U'\u0308', 0xDC}, {U'Y', U'\u0301', 0xDD},
    {U'a', U'\u0300', 0xE0}, {U'a', U'\u0301', 0xE1}, {U'a', U'\u0302', 0xE2}, {U'a', U'\u0303', 0xE3},
    {U'a', U'\u0308', 0xE4}, {U'a', U'\u030A', 0xE5}, {U'c', U'\u0327', 0xE7}, {U'e', U'\u0300', 0xE8},
    {U'e', U'\u0301', 0xE9}, {U'e', U'\u0302', 0xEA}, {U'e', U'\u0308', 0xEB}, {U'i', U'\u0300', 0xEC},
    {U'i', U'\u0301', 0xED}, {U'i', U'\u0302', 0xEE}, {U'i', U'\u0308', 0xEF}, {U'n', U'\u0303', 0xF1},
    {U'o', U'\u0300', 0xF2}, {U'o', U'\u0301', 0xF3}, {U'o', U'\u0302', 0xF4}, {U'o', U'\u0303', 0xF5},
    {U'o', U'\u0308', 0xF6}, {U'u', U'\u0300', 0xF9}, {U'u', U'\u0301', 0xFA}, {U'u', U'\u0302', 0xFB},
    {U'u', U'\u0308', 0xFC}, {U'y', U'\u0301', 0xFD}, {U'y', U'\u0308', 0xFF},
};

constexpr char32_t kByteOrderMark = U'\uFEFF';

// One character of the text: its code point and the number of bytes it takes; 0 bytes for a byte
// that does not start a valid sequence.
struct Decoded {
    char32_t character = 0;
    std::size_t length = 0;
};

Decoded decode(std::string_view bytes, std::size_t at)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length;
    char32_t character;
    char32_t smallest;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {};
    }
    if (bytes.size() - at < length)
        return {};
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(at + k);
        if ((next & 0xC0) != 0x80)
            return {};
        character = (character << 6) | (next & 0x3F);
    }
    if (character < smallest || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return {};
    return {character, length};
}

bool isCombiningMark(char32_t c)
{
    return c >= 0x0300 && c <= 0x036F;
}

// The code of a letter and the combining mark after it, or 0 when they make no calculator character.
unsigned char pairCode(char32_t base, char32_t mark)
{
    const auto is = [&](const CalculatorSymbol& s) { return s.character == base && s.mark == mark; };
    if (const auto* s = std::find_if(std::begin(kCalculatorSymbols), std::end(kCalculatorSymbols), is);
        s != std::end(kCalculatorSymbols))
        return s->code;
    if (const auto* s = std::find_if(std::begin(kComposedLetters), std::end(kComposedLetters), is);
        s != std::end(kComposedLetters))
        return s->code;
    return 0;
}

// Appends the calculator's form of one character that is neither ASCII nor Latin-1; false when
// there is none.
bool appendOther(std::string& out, char32_t c)
{
    if (c == kByteOrderMark)
        return true;
    const auto single = [&](const CalculatorSymbol& s) { return s.character == c && s.mark == 0; };
    if (const auto* s = std::find_if(std::begin(kCalculatorSymbols), std::end(kCalculatorSymbols), single);
        s != std::end(kCalculatorSymbols)) {
        out.push_back(static_cast<char>(s->code));
        return true;
    }
    if (const auto* s = std::find_if(std::begin(kCalculatorSymbolVariants),
                                     std::end(kCalculatorSymbolVariants), single);
        s != std::end(kCalculatorSymbolVariants)) {
        out.push_back(static_cast<char>(s->code));
        return true;
    }
    const auto* look = std::find_if(std::begin(kLookAlikes), std::end(kLookAlikes),
                                    [&](const LookAlike& l) { return l.character == c; });
    if (look == std::end(kLookAlikes))
        return false;
    out += look->lookAlike;
    return true;
}

constexpr char32_t kInvalidByteBase = 0xDC00;

// Notes a character that became "?": counted, and listed when it is one of the first different ones.
class UnmappedNotes {
public:
    explicit UnmappedNotes(CalculatorText& text) : text_(text) {}
    void add(char32_t character, std::size_t line)
    {
        ++text_.unmapped;
        if (!different_.insert(character).second)
            return;
        ++text_.differentUnmapped;
        if (text_.firstUnmapped.size() < kListedUnmapped)
            text_.firstUnmapped.push_back({character, line});
    }

private:
    CalculatorText& text_;
    std::unordered_set<char32_t> different_;
};

// Characters that show nothing by themselves: controls, and accents with no letter to sit on.
bool showsNothing(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || isCombiningMark(c);
}

std::string describeUnmapped(const UnmappedCharacter& u)
{
    const std::string line = " na linha " + std::to_string(u.line);
    char code[16];
    if (u.character >= kInvalidByteBase && u.character <= kInvalidByteBase + 0xFF) {
        std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(u.character - kInvalidByteBase));
        return std::string("o byte ") + code + ", que não é UTF-8," + line;
    }
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(u.character));
    if (showsNothing(u.character))
        return code + line;
    std::string text = "\"";
    appendUtf8(text, u.character);
    return text + "\" (" + code + ")" + line;
}

} // namespace

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool isValidUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const Decoded d = decode(bytes, at);
        if (d.length == 0)
            return false;
        at += d.length;
    }
    return true;
}

bool looksLikeUtf8(std::string_view bytes)
{
    const bool multiByte = std::any_of(bytes.begin(), bytes.end(),
                                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return multiByte && isValidUtf8(bytes);
}

CalculatorText utf8ToCalculator(std::string_view utf8)
{
    CalculatorText result;
    UnmappedNotes unmapped(result);
    std::string& out = result.bytes;
    out.reserve(utf8.size());
    std::size_t line = 1;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (lead < 0x80) {
            // Every form of line break ends a line, as loading counts them.
            if (lead == '\n' || (lead == '\r' && (at + 1 == utf8.size() || utf8[at + 1] != '\n')))
                ++line;
            // A letter may take the combining mark after it (U+0300 to U+036F: bytes CC and CD first).
            if (at + 1 < utf8.size()) {
                const auto next = static_cast<unsigned char>(utf8[at + 1]);
                if (next == 0xCC || next == 0xCD) {
                    const Decoded mark = decode(utf8, at + 1);
                    const unsigned char code =
                        mark.length > 0 && isCombiningMark(mark.character) ? pairCode(lead, mark.character) : 0;
                    if (code != 0) {
                        out.push_back(static_cast<char>(code));
                        at += 1 + mark.length;
                        continue;
                    }
                }
            }
            out.push_back(static_cast<char>(lead));
            ++at;
            continue;
        }
        const Decoded d = decode(utf8, at);
        if (d.length == 0) {
            out.push_back('?');
            unmapped.add(kInvalidByteBase + lead, line);
            ++at;
            continue;
        }
        at += d.length;
        if (d.character >= 0xA0 && d.character <= 0xFF) {
            out.push_back(static_cast<char>(d.character));
        } else if (!appendOther(out, d.character)) {
            out.push_back('?');
            unmapped.add(d.character, line);
        }
    }
    return result;
}

std::string unmappedMessage(std::size_t count)
{
    if (count == 1)
        return "1 caractere sem equivalente na calculadora virou \"?\"";
    return std::to_string(count) + " caracteres sem equivalente na calculadora viraram \"?\"";
}

std::vector<std::string> unmappedDetails(const CalculatorText& text)
{
    std::vector<std::string> lines;
    for (const UnmappedCharacter& u : text.firstUnmapped)
        lines.push_back(describeUnmapped(u));
    const std::size_t others = text.differentUnmapped - text.firstUnmapped.size();
    if (others == 1)
        lines.emplace_back("e mais 1 caractere diferente");
    else if (others > 1)
        lines.push_back("e mais " + std::to_string(others) + " caracteres diferentes");
    return lines;
}

} // namespace quelmaro
