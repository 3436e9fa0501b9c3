#pragma once
// The calculator's type: one glyph a byte, 5 columns by 8 rows, in a cell of 6 x 8 pixels. The
// rows go from the top of the cell, the descenders' row last; bit 4 of a row is its left column.

#include <array>
#include <cstdint>

namespace quelmaro {

inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 8;

using GlyphRows = std::array<std::uint8_t, kGlyphRows>;

const GlyphRows& calculatorGlyph(unsigned char byte);

inline bool glyphInks(const GlyphRows& rows, int column, int row)
{
    return (rows[static_cast<std::size_t>(row)] >> (kGlyphColumns - 1 - column)) & 1;
}

} // namespace quelmaro
