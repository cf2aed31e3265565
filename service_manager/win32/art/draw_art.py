#!/usr/bin/env python3
"""Draws the service manager's icons and bitmaps and writes them as .ico/.bmp.

One look throughout: a slate-blue server box with two drive slots, and a round
status badge at its lower right (green with a play mark: running; red with a
square: stopped; amber with an exclamation mark: a new notice). Shapes are
rasterised with 4x4 supersampling; no imaging library is needed.

Every picture is drawn at each size it is shown at, so nothing is stretched on
a scaled display: icons at 16 to 48 pixels in the steps of 100 % to 300 %
scaling, 64 and 256 (PNG-compressed), and each bitmap once at its own size and
once at twice it ("_2x"), which the program scales down for the steps between.
Bitmaps are 32-bit with alpha, so their soft edges sit on any background.

Run from anywhere: python3 draw_art.py  (writes next to this script)
"""
import os
import struct
import zlib

SAMPLES = 4
ICON_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)

SLATE = (52, 84, 132)
SLATE_LIGHT = (96, 134, 188)
SLOT = (214, 226, 242)
LAMP_OFF = (150, 160, 175)
GREEN = (46, 160, 67)
RED = (207, 46, 46)
AMBER = (236, 148, 20)
WHITE = (255, 255, 255)


# Shapes take coordinates in the unit square (0..1, y down).
def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rasterise(size, layers):
    """layers: list of (shape, colour). Returns rows of (r, g, b, alpha 0..255)."""
    rows = []
    step = 1.0 / (size * SAMPLES)
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px * SAMPLES + sx + 0.5) * step
                    y = (py * SAMPLES + sy + 0.5) * step
                    colour = None
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = acc[3]
            if n == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(acc[0] / n), round(acc[1] / n), round(acc[2] / n),
                            round(255 * n / (SAMPLES * SAMPLES))))
        rows.append(row)
    return rows


def server(lamp):
    return [
        (rounded_rect(0.14, 0.04, 0.74, 0.92, 0.08), SLATE),
        (rounded_rect(0.18, 0.08, 0.70, 0.88, 0.05), SLATE_LIGHT),
        (rect(0.24, 0.18, 0.64, 0.27), SLOT),
        (rect(0.24, 0.35, 0.64, 0.44), SLOT),
        (circle(0.30, 0.76, 0.05), lamp),
    ]


def badge(colour, mark):
    cx, cy, r = 0.70, 0.70, 0.28
    layers = [(circle(cx, cy, r + 0.04), WHITE), (circle(cx, cy, r), colour)]
    if mark == "play":
        layers.append((triangle((0.61, 0.56), (0.61, 0.84), (0.84, 0.70)), WHITE))
    elif mark == "stop":
        layers.append((rect(0.59, 0.59, 0.81, 0.81), WHITE))
    elif mark == "notice":
        layers.append((rect(0.665, 0.52, 0.735, 0.74), WHITE))
        layers.append((rect(0.665, 0.79, 0.735, 0.86), WHITE))
    return layers


RUNNING = server(GREEN) + badge(GREEN, "play")
STOPPED = server(LAMP_OFF) + badge(RED, "stop")
NOTICE = server(AMBER) + badge(AMBER, "notice")
QUIET = server(LAMP_OFF)

PLAY_BUTTON = [(triangle((0.22, 0.10), (0.22, 0.90), (0.90, 0.50)), GREEN)]
STOP_BUTTON = [(rounded_rect(0.14, 0.14, 0.86, 0.86, 0.08), RED)]


def ico_image(size, rows):
    """One 32-bit image of an .ico: header, bottom-up BGRA, AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + bytes(pixels) + bytes(mask)


def png_image(size, rows):
    """A PNG (RGBA): how .ico files hold their 256-pixel image, small."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_ico(path, layers, sizes=ICON_SIZES):
    images = []
    for size in sizes:
        rows = rasterise(size, layers)
        images.append((size, png_image(size, rows) if size >= 256 else ico_image(size, rows)))
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def write_bmp(path, size, layers):
    """32-bit bottom-up BMP with straight alpha in the fourth byte."""
    rows = rasterise(size, layers)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a)) if a else bytes(4)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 32, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    with open(path, "wb") as f:
        f.write(file_header + info + bytes(pixels))


def write_bmp_pair(folder, name, size, layers):
    """The bitmap at its size and at twice it, as name.bmp and name_2x.bmp."""
    write_bmp(os.path.join(folder, name + ".bmp"), size, layers)
    write_bmp(os.path.join(folder, name + "_2x.bmp"), 2 * size, layers)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write_ico(os.path.join(here, "running.ico"), RUNNING)
    write_ico(os.path.join(here, "stopped.ico"), STOPPED)
    # Tray pictures only: the small icon's sizes.
    write_ico(os.path.join(here, "blink_notice.ico"), NOTICE, sizes=(16, 20, 24, 32, 40, 48))
    write_ico(os.path.join(here, "blink_quiet.ico"), QUIET, sizes=(16, 20, 24, 32, 40, 48))
    write_bmp_pair(here, "stopped_picture", 48, STOPPED)
    write_bmp_pair(here, "running_picture", 48, RUNNING)
    write_bmp_pair(here, "start_button", 16, PLAY_BUTTON)
    write_bmp_pair(here, "stop_button", 16, STOP_BUTTON)


if __name__ == "__main__":
    main()
