#pragma once
// Texts written in UTF-8 brought to the calculator's character set, one byte a character.
//
// - ASCII and U+00A0 to U+00FF keep their code: the calculator's codes 160 to 255 are Latin-1.
// - The calculator's own symbols, codes 128 to 159 (∠ x̄ ∇ √ ∫ Σ ▶ π ...), get their code.
// - The Windows-1252 characters of codes 128 to 159 (typographic quotes, dashes, "€", ...), which the
//   calculator would show as its symbols, become look-alikes: ASCII ones, and for the double quotes
//   the guillemets « » (171 and 187), since a '"' would end the section's string.
// - A letter followed by a combining accent that makes a Latin-1 letter becomes that letter.
// - A byte-order mark is dropped; every other character becomes "?" and is counted.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quelmaro {

// One of the calculator's symbols: its Unicode character, the combining mark that follows it (0 for
// none) and its code.
struct CalculatorSymbol {
    char32_t character;
    char32_t mark;
    unsigned char code;
};

// Codes 128 to 159, in order: how the calculator shows them.
inline constexpr CalculatorSymbol kCalculatorSymbols[] = {
    {U'\u2220', 0, 128},      // ∠
    {U'x', U'\u0304', 129},   // x̄, x and a combining macron
    {U'\u2207', 0, 130},      // ∇
    {U'\u221A', 0, 131},      // √
    {U'\u222B', 0, 132},      // ∫
    {U'\u03A3', 0, 133},      // Σ
    {U'\u25B6', 0, 134},      // ▶
    {U'\u03C0', 0, 135},      // π
    {U'\u2202', 0, 136},      // ∂
    {U'\u2264', 0, 137},      // ≤
    {U'\u2265', 0, 138},      // ≥
    {U'\u2260', 0, 139},      // ≠
    {U'\u03B1', 0, 140},      // α
    {U'\u2192', 0, 141},      // →
    {U'\u2190', 0, 142},      // ←
    {U'\u2193', 0, 143},      // ↓
    {U'\u2191', 0, 144},      // ↑
    {U'\u03B3', 0, 145},      // γ
    {U'\u03B4', 0, 146},      // δ
    {U'\u03B5', 0, 147},      // ε
    {U'\u03B7', 0, 148},      // η
    {U'\u03B8', 0, 149},      // θ
    {U'\u03BB', 0, 150},      // λ
    {U'\u03C1', 0, 151},      // ρ
    {U'\u03C3', 0, 152},      // σ
    {U'\u03C4', 0, 153},      // τ
    {U'\u03C9', 0, 154},      // ω
    {U'\u0394', 0, 155},      // Δ
    {U'\u03A0', 0, 156},      // Π
    {U'\u03A9', 0, 157},      // Ω
    {U'\u25A0', 0, 158},      // ■
    {U'\u221E', 0, 159},      // ∞
};

// Other Unicode characters for the same symbols: the mathematical forms of the Greek letters, and
// the Greek mu for the micro sign (181, as in Latin-1).
inline constexpr CalculatorSymbol kCalculatorSymbolVariants[] = {
    {U'\u2211', 0, 133}, // ∑ n-ary summation
    {U'\u220F', 0, 156}, // ∏ n-ary product
    {U'\u2206', 0, 155}, // ∆ increment
    {U'\u2126', 0, 157}, // Ω ohm sign
    {U'\u03BC', 0, 181}, // μ Greek small mu
};

// A character that the calculator lacks and the look-alike that stands for it.
struct LookAlike {
    char32_t character;
    std::string_view lookAlike;
};

// The Windows-1252 characters of codes 128 to 159, and the minus sign. The double quotes become
// guillemets, which the calculator shows and which, unlike '"', end no string: the rest of the
// section stays text.
inline constexpr LookAlike kLookAlikes[] = {
    {U'\u20AC', "EUR"},  // €
    {U'\u201A', "'"},    // ‚
    {U'\u0192', "f"},    // ƒ
    {U'\u201E', "\xAB"}, // „ opens: «
    {U'\u2026', "..."},  // …
    {U'\u2020', "+"},    // †
    {U'\u2021', "++"},   // ‡
    {U'\u02C6', "^"},    // ˆ
    {U'\u2030', "o/oo"}, // ‰
    {U'\u0160', "S"},    // Š
    {U'\u2039', "<"},    // ‹
    {U'\u0152', "OE"},   // Œ
    {U'\u017D', "Z"},    // Ž
    {U'\u2018', "'"},    // ‘
    {U'\u2019', "'"},    // ’
    {U'\u201C', "\xAB"}, // “ opens: «
    {U'\u201D', "\xBB"}, // ” closes: »
    {U'\u2022', "*"},    // •
    {U'\u2013', "-"},    // –
    {U'\u2014', "-"},    // —
    {U'\u02DC', "~"},    // ˜
    {U'\u2122', "(TM)"}, // ™
    {U'\u0161', "s"},    // š
    {U'\u203A', ">"},    // ›
    {U'\u0153', "oe"},   // œ
    {U'\u017E', "z"},    // ž
    {U'\u0178', "Y"},    // Ÿ
    {U'\u2212', "-"},    // − minus sign
};

// Appends the UTF-8 form of a character (up to U+10FFFF).
void appendUtf8(std::string& out, char32_t c);

// Whether the bytes are valid UTF-8: no stray or missing continuation byte, no overlong form, no
// surrogate, nothing past U+10FFFF.
bool isValidUtf8(std::string_view bytes);
// Whether the bytes are valid UTF-8 and hold at least one multi-byte sequence (a byte-order mark
// is one): a text that reads the same in every code page (plain ASCII) or that is not UTF-8 gives
// false.
bool looksLikeUtf8(std::string_view bytes);

// A character that became "?" and the line (from 1) where it first did. A byte that starts no valid
// sequence stands as U+DC00 plus the byte: no decoded character is a surrogate.
struct UnmappedCharacter {
    char32_t character;
    std::size_t line;
    bool operator==(const UnmappedCharacter&) const = default;
};

struct CalculatorText {
    std::string bytes;
    // How many characters became "?"; each byte of an invalid sequence counts as one.
    std::size_t unmapped = 0;
    // Which: the first kListedUnmapped different ones, in the order they first appear, and how many
    // different ones there are in all.
    std::vector<UnmappedCharacter> firstUnmapped;
    std::size_t differentUnmapped = 0;
};

inline constexpr std::size_t kListedUnmapped = 10;

// The calculator's bytes for a UTF-8 text. Line breaks and every other ASCII byte stay as they are.
CalculatorText utf8ToCalculator(std::string_view utf8);

// What the user is told when `count` characters (1 or more) became "?", without a final stop:
// "3 caracteres sem equivalente na calculadora viraram \"?\"".
std::string unmappedMessage(std::size_t count);

// Which characters became "?", one line each without a final stop: the listed ones with their code
// and the line of the first ("\"😀\" (U+1F600) na linha 3"), then how many other different ones
// there are ("e mais 4 caracteres diferentes").
std::vector<std::string> unmappedDetails(const CalculatorText& text);

} // namespace quelmaro
