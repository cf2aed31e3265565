#!/usr/bin/env python3
"""Draws the service manager's icons and bitmaps and writes them as .ico/.bmp.

One look throughout: a slate-blue server box with two drive slots, and a round
status badge at its lower right (green with a play mark: running; red with a
square: stopped; amber with an exclamation mark: a new notice). Shapes are
rasterised with 4x4 supersampling; no imaging library is needed.

Run from anywhere: python3 draw_art.py  (writes next to this script)
"""
import os
import struct

SAMPLES = 4
MAGENTA = (255, 0, 255)      # the bitmap button's transparent key colour
DIALOG_FACE = (240, 240, 240)  # the dialog background the status pictures sit on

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


def write_ico(path, layers, sizes=(16, 32)):
    images = [(size, ico_image(size, rasterise(size, layers))) for size in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def write_bmp(path, size, layers, background):
    """24-bit bottom-up BMP, the image composed over `background`."""
    rows = rasterise(size, layers)
    stride = (size * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b, a in row:
            if background == MAGENTA:
                # A key colour cannot be blended: a pixel is either image or key.
                colour = (r, g, b) if a >= 128 else MAGENTA
            else:
                colour = tuple(round((c * a + k * (255 - a)) / 255) for c, k in zip((r, g, b), background))
            line += bytes((colour[2], colour[1], colour[0]))
        line += bytes(stride - len(line))
        pixels += line
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    with open(path, "wb") as f:
        f.write(file_header + info + bytes(pixels))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write_ico(os.path.join(here, "running.ico"), RUNNING)
    write_ico(os.path.join(here, "stopped.ico"), STOPPED)
    write_ico(os.path.join(here, "blink_notice.ico"), NOTICE, sizes=(16,))
    write_ico(os.path.join(here, "blink_quiet.ico"), QUIET, sizes=(16,))
    write_bmp(os.path.join(here, "stopped_picture.bmp"), 48, STOPPED, DIALOG_FACE)
    write_bmp(os.path.join(here, "running_picture.bmp"), 48, RUNNING, DIALOG_FACE)
    write_bmp(os.path.join(here, "start_button.bmp"), 16, PLAY_BUTTON, MAGENTA)
    write_bmp(os.path.join(here, "stop_button.bmp"), 16, STOP_BUTTON, MAGENTA)


if __name__ == "__main__":
    main()
