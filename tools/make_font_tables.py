#!/usr/bin/env python3
"""Turns Debian's console fonts into C++ glyph tables indexed by code page 852 bytes.

Usage: make_font_tables.py FONT8x8.psf.gz FONT8x14.psf.gz OUT.cpp

Bytes 1 to 31 and 127 take the PC glyphs (smiling face, heart, arrows, house ...), the
other bytes their code page 852 characters. A byte whose character the font lacks stops
the build, so a missing glyph never turns into a blank on screen.
"""
import gzip
import struct
import sys

PC_GLYPHS = {
    1: 0x263A, 2: 0x263B, 3: 0x2665, 4: 0x2666, 5: 0x2663, 6: 0x2660, 7: 0x2022,
    8: 0x25D8, 9: 0x25CB, 10: 0x25D9, 11: 0x2642, 12: 0x2640, 13: 0x266A, 14: 0x266B,
    15: 0x263C, 16: 0x25BA, 17: 0x25C4, 18: 0x2195, 19: 0x203C, 20: 0x00B6, 21: 0x00A7,
    22: 0x25AC, 23: 0x21A8, 24: 0x2191, 25: 0x2193, 26: 0x2192, 27: 0x2190, 28: 0x221F,
    29: 0x2194, 30: 0x25B2, 31: 0x25BC, 127: 0x2302,
}
# Glyphs that some fonts file under a neighbouring code point.
ALTERNATIVES = {0x25BA: [0x25B6], 0x25C4: [0x25C0], 0x2302: [0x007F]}


def code_point(byte):
    if byte == 0:
        return 0x20
    if byte in PC_GLYPHS:
        return PC_GLYPHS[byte]
    return ord(bytes([byte]).decode("cp852"))


def read_psf1(path):
    data = gzip.open(path).read()
    magic, mode, height = struct.unpack_from("<HBB", data, 0)
    if magic != 0x0436:
        sys.exit(f"{path}: not a PSF1 font")
    count = 512 if mode & 1 else 256
    glyphs = [data[4 + i * height: 4 + (i + 1) * height] for i in range(count)]
    table = {}
    if mode & 2:
        pos = 4 + count * height
        for glyph in range(count):
            while True:
                (value,) = struct.unpack_from("<H", data, pos)
                pos += 2
                if value == 0xFFFF:
                    break
                if value == 0xFFFE:  # sequences follow; single code points are enough here
                    while True:
                        (value,) = struct.unpack_from("<H", data, pos)
                        pos += 2
                        if value == 0xFFFF:
                            break
                    break
                table.setdefault(value, glyph)
    else:
        table = {i: i for i in range(count)}
    return height, glyphs, table


def glyph_rows(path):
    height, glyphs, table = read_psf1(path)
    rows = []
    for byte in range(256):
        cp = code_point(byte)
        candidates = [cp] + ALTERNATIVES.get(cp, [])
        found = next((table[c] for c in candidates if c in table), None)
        if found is None:
            sys.exit(f"{path}: no glyph for byte {byte} (U+{cp:04X})")
        rows.append(glyphs[found])
    return height, rows


def main():
    font8, font14, out = sys.argv[1:4]
    h8, rows8 = glyph_rows(font8)
    h14, rows14 = glyph_rows(font14)
    if h8 != 8 or h14 != 14:
        sys.exit("unexpected font heights")
    lines = ["// Generated at build time from Debian's console fonts. Do not edit.",
             "#include \"gfx/fonts.h\"", "", "namespace zot {", ""]
    for name, height, rows in (("kFont8x8", 8, rows8), ("kFont8x14", 14, rows14)):
        lines.append(f"const std::uint8_t {name}[256][{height}] = {{")
        for byte, glyph in enumerate(rows):
            lines.append("    {" + ", ".join(f"0x{b:02X}" for b in glyph) + f"}},  // {byte}")
        lines.append("};")
        lines.append("")
    lines.append("const char32_t kCp852Glyphs[256] = {")
    for byte in range(256):
        lines.append(f"    0x{code_point(byte):04X},  // {byte}")
    lines.append("};")
    lines.append("")
    lines.append("}  // namespace zot")
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
