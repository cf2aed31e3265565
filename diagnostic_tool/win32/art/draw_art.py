#!/usr/bin/env python3
"""Draws OrvaneSetup's icon and button bitmaps with the service manager's
drawing helpers: a magnifying glass over the slate-blue server (the icon), the
glass alone (button "检测", bitmap 137) and an amber box with a down arrow
(button "提取日志", bitmap 136), each also at twice its size.

Run from anywhere: python3 draw_art.py  (writes next to this script)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "service_manager", "win32", "art"))
import draw_art as art  # noqa: E402  (the service manager's helpers)

BLUE = (40, 110, 200)
GLASS = (200, 225, 250)
AMBER = art.AMBER
BROWN = (150, 90, 20)


def lens(cx, cy, r):
    return [
        (art.circle(cx, cy, r), BLUE),
        (art.circle(cx, cy, r * 0.72), GLASS),
        # The handle: a thick diagonal from the rim to the lower right.
        (handle(cx, cy, r), art.SLATE),
    ]


def handle(cx, cy, r):
    def inside(x, y):
        # Distance from the segment along the diagonal, beyond the rim.
        t = ((x - cx) + (y - cy)) / 2
        d = abs((x - cx) - (y - cy)) / 2 ** 0.5
        return r * 0.75 < t * 2 ** 0.5 < r * 2.1 and d < r * 0.22
    return inside


ICON = art.server(art.GREEN) + [(art.circle(0.58, 0.58, 0.36), art.WHITE)] + lens(0.58, 0.58, 0.30)
DETECT_BUTTON = lens(0.40, 0.40, 0.30)
EXTRACT_BUTTON = [
    (art.rect(0.12, 0.46, 0.88, 0.92), BROWN),
    (art.rect(0.17, 0.51, 0.83, 0.87), AMBER),
    (art.rect(0.42, 0.06, 0.58, 0.40), art.GREEN),
    (art.triangle((0.24, 0.36), (0.76, 0.36), (0.50, 0.66)), art.GREEN),
]


def main():
    art.write_ico(os.path.join(HERE, "orvane.ico"), ICON)
    art.write_bmp_pair(HERE, "detect_button", 24, DETECT_BUTTON)
    art.write_bmp_pair(HERE, "extract_button", 24, EXTRACT_BUTTON)


if __name__ == "__main__":
    main()
