#!/usr/bin/env python3
"""Draws the header pictures of the report dialog and writes them as PNG files.

    tools/make_report_pictures.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics. Writes quor-errorrep.png (an amber warning
sign with an exclamation mark, then rows of lines as of a written report) and
quor-sharingcenter.png (three green nodes joined by lines, then the same rows), both
420 x 64 on a transparent ground, so that the header's own colour shows around them. Drawn
with the shapes of make_icons.py; the same bytes on every run.
"""

import os
import struct
import sys
import zlib

import make_icons as icons

WIDTH = 420
HEIGHT = 64
SAMPLES = 4

AMBER = (0.96, 0.72, 0.10)
GREEN = (0.55, 0.85, 0.45)
INK = (0.12, 0.10, 0.08)
PALE = (1.0, 1.0, 1.0)


def blank():
    return [[[0.0, 0.0, 0.0, 0.0] for _ in range(WIDTH)] for _ in range(HEIGHT)]


def paint(image, shape, colour, opacity=1.0, box=(0, 0, WIDTH, HEIGHT)):
    """Covers the shape inside the box (x1, y1, x2, y2) with the colour, premultiplied."""
    x1, y1, x2, y2 = box
    step = 1.0 / SAMPLES
    for py in range(max(0, y1), min(HEIGHT, y2)):
        for px in range(max(0, x1), min(WIDTH, x2)):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if shape(px + (sx + 0.5) * step, py + (sy + 0.5) * step):
                        hits += 1
            a = hits / float(SAMPLES * SAMPLES) * opacity
            if a <= 0:
                continue
            dst = image[py][px]
            image[py][px] = [colour[0] * a + dst[0] * (1 - a), colour[1] * a + dst[1] * (1 - a),
                             colour[2] * a + dst[2] * (1 - a), a + dst[3] * (1 - a)]


def report_lines(image):
    """Rows of rounded lines right of the emblem, as of a written page."""
    for i, length in enumerate((300, 260, 320, 180)):
        y = 14 + i * 12
        paint(image, icons.segment(84, y, 84 + length, y, 5.0), PALE, 0.55, (78, y - 4, 90 + length, y + 4))


def error_report():
    image = blank()
    paint(image, icons.polygon((32, 5), (59, 57), (5, 57)), INK, 0.6, (0, 0, 64, 64))
    paint(image, icons.polygon((32, 8), (56, 55), (8, 55)), AMBER, 1.0, (0, 0, 64, 64))
    paint(image, icons.glyph([icons.segment(32, 22, 32, 38, 5.0), icons.ring(32, 47, 1.5, 3.0)]), INK, 1.0,
          (0, 0, 64, 64))
    report_lines(image)
    return image


def sharing_center():
    image = blank()
    nodes = ((14, 32), (48, 13), (48, 51))
    for a, b in ((0, 1), (0, 2), (1, 2)):
        (ax, ay), (bx, by) = nodes[a], nodes[b]
        paint(image, icons.segment(ax, ay, bx, by, 3.0), PALE, 0.85, (0, 0, 64, 64))
    for cx, cy in nodes:
        paint(image, icons.ring(cx, cy, 5.0, 10.0), GREEN, 1.0, (cx - 11, cy - 11, cx + 12, cy + 12))
        paint(image, icons.ring(cx, cy, 10.0, 1.5), INK, 0.5, (cx - 12, cy - 12, cx + 13, cy + 13))
    report_lines(image)
    return image


def png(image):
    raw = bytearray()
    for row in image:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            if a > 0:
                r, g, b = r / a, g / a, b / a
            raw.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in (r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


PICTURES = (
    ("quor-errorrep.png", error_report),
    ("quor-sharingcenter.png", sharing_center),
)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics")
    os.makedirs(out, exist_ok=True)
    for name, draw in PICTURES:
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(draw()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
