#!/usr/bin/env python3
"""Draws the program's icon, a few Zotlings on a blob of food, as a 48 x 48 PNG.

Usage: make_icon.py OUT.png
"""
import struct
import sys
import zlib

SIZE = 48
GROUND = (8, 8, 12)
FOOD = (40, 85, 40)
ZOTLINGS = {(14, 20): (243, 134, 81), (26, 14): (243, 186, 174), (30, 30): (202, 162, 243),
            (20, 33): (243, 162, 81), (34, 22): (243, 251, 243)}


def pixel(x, y):
    cell = (x // 3, y // 3)
    for (zx, zy), colour in ZOTLINGS.items():
        if cell == (zx // 3, zy // 3):
            return colour
    dx, dy = x - 24, y - 24
    return FOOD if dx * dx + dy * dy * 1.4 < 19 * 19 else GROUND


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def main():
    rows = b"".join(b"\0" + bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(sys.argv[1], "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
