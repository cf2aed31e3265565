#!/usr/bin/env python3
"""Draws QuenloSetup's icon (32-bit with alpha, at every size a scaled
display asks for: 16 to 48 pixels, 64, and 256 PNG-compressed) and writes it
as quenlo.ico: a blue globe with a white meridian and an orange arrow, the
program that routes the web application through a proxy."""
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def pixel(x, y, size):
    c = (size - 1) / 2.0
    dx, dy = x - c, y - c
    r = size / 2.0 - 0.5
    d = (dx * dx + dy * dy) ** 0.5
    # Orange arrow in the lower right quarter: a shaft and a head.
    ax, ay = x / size, y / size
    shaft = 0.45 < ax < 0.80 and 0.62 < ay < 0.78
    head = 0.80 <= ax < 0.98 and abs(ay - 0.70) < 0.98 - ax
    if shaft or head:
        return (0x20, 0x90, 0xF0, 0xFF)  # BGRA orange
    if d > r:
        return (0, 0, 0, 0)
    if d > r - max(1.0, size / 16):
        return (0x60, 0x30, 0x10, 0xFF)  # dark blue rim
    if abs(dx) < size / 20 or abs(dy) < size / 20 or abs(d - r * 0.55) < size / 28:
        return (0xFF, 0xFF, 0xFF, 0xFF)  # white meridian, equator, parallel
    return (0xD0, 0x80, 0x30, 0xFF)  # blue


def png(size):
    """The 256-pixel image as a PNG (RGBA), as .ico files hold it."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b""
    for y in range(size):
        raw += b"\0"
        for x in range(size):
            b, g, r, a = pixel(x, y, size)
            raw += bytes((r, g, b, a))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def image(size):
    if size >= 256:
        return png(size)
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up
        rows.append(b"".join(bytes(pixel(x, y, size)) for x in range(size)))
    xor = b"".join(rows)
    mask_row = ((size + 31) // 32) * 4
    and_mask = b"\0" * (mask_row * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask


def main(path):
    images = [image(size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "quenlo.ico")
