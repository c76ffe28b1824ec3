#!/usr/bin/env python3
"""Draws the home-screen icon: a few lit cells of the game's grid on its night-blue backdrop.

    make_icon.py SIZE OUT.png

The picture fills the whole square (so it also serves as a maskable icon) and keeps its cells
inside the middle 60 %, the part every launcher's mask shows. Plain Python: no imaging library.
"""
import struct
import sys
import zlib

BACKGROUND = (27, 36, 64)
EMPTY = (46, 59, 102)
# (column, row) of the lit cells in a 4 x 4 grid and their colours.
LIT = {(0, 3): (255, 196, 41), (1, 3): (255, 196, 41), (2, 3): (255, 196, 41),
       (1, 2): (255, 196, 41), (3, 0): (74, 157, 255), (3, 1): (74, 157, 255),
       (2, 0): (74, 157, 255), (0, 1): (255, 92, 120)}


def pixel(size, x, y):
    cells = 4
    span = size * 0.6
    origin = (size - span) / 2
    step = span / cells
    gap = step * 0.1
    cx, cy = (x - origin) / step, (y - origin) / step
    col, row = int(cx // 1), int(cy // 1)
    if not (0 <= cx < cells and 0 <= cy < cells):
        return BACKGROUND
    fx, fy = (cx - col) * step, (cy - row) * step
    if not (gap / 2 <= fx < step - gap / 2 and gap / 2 <= fy < step - gap / 2):
        return BACKGROUND
    colour = LIT.get((col, row), EMPTY)
    if (col, row) in LIT:
        # A lighter top edge and a darker bottom edge, as the game's lit cells.
        edge = step * 0.14
        if fy < gap / 2 + edge:
            return tuple(min(255, c + 40) for c in colour)
        if fy > step - gap / 2 - edge:
            return tuple(max(0, c - 45) for c in colour)
    return colour


def main():
    size, out = int(sys.argv[1]), sys.argv[2]
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel(size, x + 0.5, y + 0.5))

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))

    png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)) +
           chunk(b'IDAT', zlib.compress(bytes(rows), 9)) + chunk(b'IEND', b''))
    with open(out, 'wb') as f:
        f.write(png)


if __name__ == '__main__':
    main()
