#!/usr/bin/env python3
"""Draws the frame picture of the digital gauge (vgdBG.png).

    tools/make_digital_gauge_bg.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics. 400 x 200 pixels: a dark bezel with rounded
corners around a transparent window. The corners outside the bezel are the key colour
RGB (100, 0, 0), which the gauge leaves out of its window shape, so they stay hard-edged.
The same bytes on every run.
"""

import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 400, 200
RADIUS = 26.0
BEZEL = 11.0
KEY = (100, 0, 0, 255)


def inside_rounded(x, y, inset, radius):
    """Whether the pixel centre lies inside the rounded rectangle inset from the edges."""
    cx, cy = x + 0.5, y + 0.5
    left, top, right, bottom = inset, inset, WIDTH - inset, HEIGHT - inset
    if not (left <= cx <= right and top <= cy <= bottom):
        return False
    nx = min(max(cx, left + radius), right - radius)
    ny = min(max(cy, top + radius), bottom - radius)
    return (cx - nx) ** 2 + (cy - ny) ** 2 <= radius ** 2


def pixel(x, y):
    if not inside_rounded(x, y, 0.0, RADIUS):
        return KEY
    if inside_rounded(x, y, BEZEL, RADIUS - BEZEL * 0.6):
        return (0, 0, 0, 0)
    # Lit from above: lighter at the top of the bezel, darker at its foot.
    shade = 0.55 - 0.35 * y / (HEIGHT - 1)
    grey = int(round(255 * shade))
    inner_rim = inside_rounded(x, y, BEZEL - 2.0, RADIUS - BEZEL * 0.6 + 2.0)
    if inner_rim:
        grey = max(0, grey - 40)
    return (grey, grey, min(255, grey + 8), 255)


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for p in row:
            raw.extend(p)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics")
    rows = [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "vgdBG.png"), "wb") as f:
        f.write(png(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
