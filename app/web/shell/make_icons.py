#!/usr/bin/env python3
"""Writes the page's icons (icon-192.png, icon-512.png) into the folder given: the four lane
arrows of the game, in the lane colours, on the game's night-purple. Plain PNG, no library."""
import struct
import sys
import zlib

BACKGROUND = (27, 16, 48)
LANES = [(150, 80, 230), (60, 140, 240), (60, 200, 110), (235, 70, 80)]  # purple, blue, green, red


def inside_arrow(x, y):
    """An upward arrow in the unit square: a triangle head over a stem."""
    if 0.1 <= y <= 0.55:
        half = (y - 0.1) / 0.45 * 0.42
        return abs(x - 0.5) <= half
    return 0.55 < y <= 0.92 and abs(x - 0.5) <= 0.16


def pixel(size, px, py):
    lane = min(3, px * 4 // size)
    x = (px * 4 / size) - lane  # 0..1 across the lane
    y = py / size
    # Staggered like notes of a chart.
    y = (y + 0.12 * ((lane * 3) % 4) - 0.18) % 1.0
    return LANES[lane] if inside_arrow(0.1 + 0.8 * x, y) else BACKGROUND


def png(size):
    rows = b''.join(b'\x00' + b''.join(bytes(pixel(size, x, y)) for x in range(size)) for y in range(size))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    header = struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')


if __name__ == '__main__':
    for size in (192, 512):
        with open(f'{sys.argv[1]}/icon-{size}.png', 'wb') as out:
            out.write(png(size))
