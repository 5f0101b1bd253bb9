#!/usr/bin/env python3
"""Draws the connector pictures of the pin-out panels and writes them as PNG files.

    tools/make_econoseal.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics. Writes econoseal36.png and econoseal18.png:
a grey connector face with one transparent hole per pin, so the pin colours the panel paints
under the picture show through. The holes sit where the panel puts its pin centres (three
rows, 28 px apart, odd rows shifted by half a pitch, rows 20 px apart from y = 28). Uses only
the standard library and writes the same bytes on every run.
"""

import math
import os
import struct
import sys
import zlib

PITCH = 28.0
ROW_STEP = 20.0
HOLE = 11.0  # just outside the marker outline (radius 10), so outline and fill both show
SAMPLES = 4


def centres(pins, rows):
    per_row = pins // rows
    points = []
    y = 28.0
    for r in range(rows):
        x = PITCH if r % 2 == 0 else 1.5 * PITCH
        for _ in range(per_row):
            points.append((x, y))
            x += PITCH
        y += ROW_STEP
    return points


def picture(pins, rows):
    holes = centres(pins, rows)
    width = int(max(x for x, _ in holes) + PITCH + 0.5)
    height = int(max(y for _, y in holes) + PITCH + 0.5)
    body = (4.0, 6.0, width - 4.0, height - 6.0)  # left, top, right, bottom
    pixels = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            covered = 0
            edge = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    if not (body[0] <= x <= body[2] and body[1] <= y <= body[3]):
                        continue
                    d = min(math.hypot(x - hx, y - hy) for hx, hy in holes)
                    if d <= HOLE:
                        continue
                    covered += 1
                    if d <= HOLE + 1.5 or min(x - body[0], body[2] - x, y - body[1], body[3] - y) < 1.5:
                        edge += 1
            total = SAMPLES * SAMPLES
            alpha = round(255 * covered / total)
            shade = 60 if covered and edge * 2 >= covered else 150
            row += bytes((shade, shade, shade + 10 if shade < 245 else shade, alpha))
        pixels.append(bytes(row))
    return width, height, pixels


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "tree", "graphics")
    os.makedirs(out, exist_ok=True)
    for pins in (36, 18):
        width, height, rows = picture(pins, 3)
        with open(os.path.join(out, "econoseal%d.png" % pins), "wb") as f:
            f.write(png(width, height, rows))


if __name__ == "__main__":
    main()
