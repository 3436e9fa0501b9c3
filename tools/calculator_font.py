#!/usr/bin/env python3
"""Writes the glyph table of src/ui/preview/CalculatorFont.cpp from X11's public-domain misc-fixed
5x8 font (Debian's xfonts-base, as BDF: `zcat /usr/share/fonts/X11/misc/5x8.pcf.gz > 5x8.pcf;
pcf2bdf -o 5x8.bdf 5x8.pcf`). Usage: calculator_font.py 5x8.bdf > table.inc"""
import re
import sys

# Bytes 128 to 159 as the calculator shows them; None where the font has no such character.
SYMBOLS = [0x2220, None, 0x2207, 0x221A, 0x222B, 0x03A3, 0x25B6, 0x03C0, 0x2202, 0x2264, 0x2265,
           0x2260, 0x03B1, 0x2192, 0x2190, 0x2193, 0x2191, 0x03B3, 0x03B4, 0x03B5, 0x03B7, 0x03B8,
           0x03BB, 0x03C1, 0x03C3, 0x03C4, 0x03C9, 0x0394, 0x03A0, 0x03A9, 0x25A0, 0x221E]
ASCENT = 7
CONTROL = [0x00, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x00]  # a box, as for a control code


def glyphs(bdf):
    found = {}
    pattern = r"ENCODING (\d+)\n.*?BBX (-?\d+) (-?\d+) (-?\d+) (-?\d+)\nBITMAP\n(.*?)ENDCHAR"
    for m in re.finditer(pattern, bdf, re.S):
        code, _, height, x, y = map(int, m.groups()[:5])
        rows = [0] * 8
        for k, row in enumerate(m.group(6).split()):
            at = ASCENT - (height + y) + k
            bits = (int(row, 16) >> 3) >> x  # five columns, left first
            if not 0 <= at < 8 and bits:
                sys.exit(f"U+{code:04X} does not fit in 8 rows")
            if 0 <= at < 8:
                rows[at] = bits
        found[code] = rows
    return found


def main():
    font = glyphs(open(sys.argv[1]).read())
    for byte in range(256):
        if byte < 32 or byte == 127:
            rows, name = CONTROL, "control"
        elif byte == 129:  # x with a macron
            rows, name = list(font[ord("x")]), "x\u0304"
            rows[1] = 0x1E
        else:
            code = SYMBOLS[byte - 128] if 128 <= byte < 160 else byte
            rows, name = font[code], chr(code)
        hexes = ", ".join(f"0x{r:02X}" for r in rows)
        label = name if name.isprintable() and name not in " \\" else f"U+{ord(name):04X}" if len(name) == 1 else name
        print(f"    {{{hexes}}}, // {byte} {label}")


main()
