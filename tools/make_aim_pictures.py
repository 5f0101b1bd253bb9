#!/usr/bin/env python3
"""Draws the status pictures of the AiM port settings window.

    tools/make_aim_pictures.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics. Writes four 48 x 48 pictures, each a
shaded disc with a white sign: aimunknown.png (grey, a ring: not tested), aimtesting.png
(amber, three dots: waiting for frames), aimdata.png (green, a tick: frames arrive) and
noaim.png (red, a cross: nothing arrived). Uses only the standard library and writes the
same bytes on every run.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 48
SAMPLES = 4


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in (r, g, b, a))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def near_segment(x, y, x1, y1, x2, y2, width):
    dx, dy = x2 - x1, y2 - y1
    t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)) <= width / 2


def sign_of(kind):
    c = SIZE / 2
    if kind == "ring":
        return lambda x, y: 8 <= math.hypot(x - c, y - c) <= 12
    if kind == "dots":
        return lambda x, y: any(math.hypot(x - (c + d), y - c) <= 3.5 for d in (-10, 0, 10))
    if kind == "tick":
        return lambda x, y: (near_segment(x, y, 14, 25, 21, 32, 5.5)
                             or near_segment(x, y, 21, 32, 34, 16, 5.5))
    return lambda x, y: (near_segment(x, y, 16, 16, 32, 32, 5.5)
                         or near_segment(x, y, 32, 16, 16, 32, 5.5))


def picture(colour, kind):
    sign = sign_of(kind)
    c = SIZE / 2
    radius = SIZE / 2 - 2
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            disc = mark = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    if math.hypot(x - c, y - c) <= radius:
                        disc += 1
                        if sign(x, y):
                            mark += 1
            n = SAMPLES * SAMPLES
            if not disc:
                row.append((0, 0, 0, 0))
                continue
            # Lighter towards the top left, as if lit from there.
            shade = 1.15 - 0.35 * (px + py) / (2 * SIZE)
            base = [min(1.0, v * shade) for v in colour]
            m = mark / disc
            row.append(tuple(b * (1 - m) + m for b in base) + (disc / n,))
        rows.append(row)
    return rows


PICTURES = {
    "aimunknown.png": ((0.55, 0.56, 0.60), "ring"),
    "aimtesting.png": ((0.93, 0.65, 0.10), "dots"),
    "aimdata.png": ((0.20, 0.66, 0.25), "tick"),
    "noaim.png": ((0.80, 0.16, 0.14), "cross"),
}


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics")
    os.makedirs(out, exist_ok=True)
    for name, (colour, kind) in PICTURES.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(picture(colour, kind)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
