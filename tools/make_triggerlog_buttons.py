#!/usr/bin/env python3
"""Draws the pictures of the trigger log graph's two export buttons and writes them as PNG files.

    tools/make_triggerlog_buttons.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. Writes savetopng.png (a framed landscape
and the letters PNG) and savetowav.png (a pulse train and the letters WAV), 46 x 12 pixels each,
transparent around the marks. Drawn with the shapes of make_icons.py at sixteen samples per
pixel; the same bytes on every run.
"""

import os
import struct
import sys
import zlib

import make_icons as icons

WIDTH, HEIGHT = 46, 12

# Letters five cells high, one string per row; '#' is ink.
LETTERS = {
    "P": ("###.", "#..#", "###.", "#...", "#..."),
    "N": ("#..#", "##.#", "#.##", "#..#", "#..#"),
    "G": (".###", "#...", "#.##", "#..#", ".###"),
    "W": ("#...#", "#...#", "#.#.#", "#.#.#", ".#.#."),
    "A": (".##.", "#..#", "####", "#..#", "#..#"),
    "V": ("#..#", "#..#", "#..#", ".##.", ".##."),
}


def word(text, left, top, cell):
    """The letters as one shape, each grid cell `cell` pixels square, one empty column between."""
    parts = []
    x0 = left
    for letter in text:
        for row, line in enumerate(LETTERS[letter]):
            for column, mark in enumerate(line):
                if mark == "#":
                    x, y = x0 + column * cell, top + row * cell
                    parts.append(icons.rect(x, y, x + cell, y + cell))
        x0 += (len(LETTERS[letter][0]) + 1) * cell
    return icons.glyph(parts)


def coverage(shape):
    step = 1.0 / icons.SAMPLES
    rows = []
    for py in range(HEIGHT):
        row = []
        for px in range(WIDTH):
            hits = sum(1 for sy in range(icons.SAMPLES) for sx in range(icons.SAMPLES)
                       if shape(px + (sx + 0.5) * step, py + (sy + 0.5) * step))
            row.append(hits / float(icons.SAMPLES * icons.SAMPLES))
        rows.append(row)
    return rows


def layer(image, shape, colour):
    """Paints the shape over the image (premultiplied RGBA floats, 0..1)."""
    for y, row in enumerate(coverage(shape)):
        for x, a in enumerate(row):
            if a <= 0:
                continue
            dst = image[y][x]
            image[y][x] = [colour[0] * a + dst[0] * (1 - a), colour[1] * a + dst[1] * (1 - a),
                           colour[2] * a + dst[2] * (1 - a), a + dst[3] * (1 - a)]


def blank():
    return [[[0.0, 0.0, 0.0, 0.0] for _ in range(WIDTH)] for _ in range(HEIGHT)]


def picture():
    image = blank()
    layer(image, icons.rect(0.5, 0.5, 14.5, 11.5), (0.25, 0.25, 0.25))
    layer(image, icons.rect(1.5, 1.5, 13.5, 10.5), (0.55, 0.78, 0.95))
    layer(image, lambda x, y: (x - 10.5) ** 2 + (y - 4) ** 2 <= 1.6 ** 2, (0.98, 0.85, 0.20))
    layer(image, icons.polygon((1.5, 10.5), (6, 4.5), (9, 8), (10.5, 6.5), (13.5, 10.5)), (0.20, 0.55, 0.20))
    layer(image, word("PNG", 17, 1, 2), (0.12, 0.12, 0.12))
    return image


def pulses():
    image = blank()
    # Two traces, as the graph draws primary and secondary events.
    top = [(0.5, 5.5), (2.5, 5.5), (2.5, 1.5), (4.5, 1.5), (4.5, 5.5), (7.5, 5.5), (7.5, 1.5), (9.5, 1.5),
           (9.5, 5.5), (14.5, 5.5)]
    bottom = [(0.5, 10.5), (5.5, 10.5), (5.5, 7.5), (7.5, 7.5), (7.5, 10.5), (11.5, 10.5), (11.5, 7.5),
              (13.5, 7.5), (13.5, 10.5), (14.5, 10.5)]
    for trace, colour in ((top, (0.85, 0.15, 0.10)), (bottom, (0.10, 0.35, 0.80))):
        layer(image, icons.glyph([icons.segment(*trace[i], *trace[i + 1], 1.0) for i in range(len(trace) - 1)]),
              colour)
    layer(image, word("WAV", 16, 1, 2), (0.12, 0.12, 0.12))
    return image


def png(image):
    raw = bytearray()
    for row in image:
        raw.append(0)
        for r, g, b, a in row:
            if a > 0:
                r, g, b = r / a, g / a, b / a
            raw.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in (r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


PICTURES = (("savetopng.png", picture), ("savetowav.png", pulses))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    os.makedirs(out, exist_ok=True)
    for name, draw in PICTURES:
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(draw()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
