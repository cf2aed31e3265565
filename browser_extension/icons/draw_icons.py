#!/usr/bin/env python3
"""Draws the extension's button icon as PNGs at 16, 32, 48 and 128 pixels.

The service manager's look: a slate-blue rounded square holding a white page
with a green arrow into a tray below it ("save this page"). Shapes are
rasterised with 4x4 supersampling; no imaging library is needed.

Run from anywhere: python3 draw_icons.py  (writes next to this script)
"""
import os
import struct
import zlib

SAMPLES = 4
SIZES = (16, 32, 48, 128)

SLATE = (52, 84, 132)
PAGE = (246, 249, 253)
LINE = (150, 170, 200)
GREEN = (46, 160, 67)


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside


# Back to front: later shapes cover earlier ones.
SHAPES = [
    (rounded_rect(0.02, 0.02, 0.98, 0.98, 0.2), SLATE),
    (rounded_rect(0.22, 0.12, 0.78, 0.72, 0.06), PAGE),
    (rect(0.32, 0.24, 0.68, 0.29), LINE),
    (rect(0.32, 0.35, 0.68, 0.40), LINE),
    (rect(0.43, 0.40, 0.57, 0.66), GREEN),
    (triangle((0.30, 0.60), (0.70, 0.60), (0.50, 0.84)), GREEN),
    (rect(0.22, 0.80, 0.78, 0.88), PAGE),
]


def pixel(px, py, size):
    total = [0.0, 0.0, 0.0, 0.0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES) / size
            y = (py + (sy + 0.5) / SAMPLES) / size
            colour = None
            for inside, fill in SHAPES:
                if inside(x, y):
                    colour = fill
            if colour:
                for i in range(3):
                    total[i] += colour[i]
                total[3] += 255
    n = SAMPLES * SAMPLES
    alpha = total[3] / n
    if alpha == 0:
        return (0, 0, 0, 0)
    covered = total[3] / 255
    return tuple(round(total[i] / covered) for i in range(3)) + (round(alpha),)


def png(size):
    rows = b""
    for py in range(size):
        rows += b"\0" + b"".join(bytes(pixel(px, py, size)) for px in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for size in SIZES:
        with open(os.path.join(here, f"icon{size}.png"), "wb") as out:
            out.write(png(size))
