#!/usr/bin/env python3
"""Draws the pictures of the upgrade wizards: the side banners and the ok marks of their steps.

    tools/make_wizard_pictures.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. Writes quortune-banner-dlg.png (the
firmware wizard) and quortune-banner-dlg2.png (the boot-loader wizard), 116 x 320 pixels:
a light vertical band, on which the wizard writes its title upwards, with a strip of the
program's dark red along the outer edge; and ul-ok-l.png (24 px) and ul-ok-m.png (16 px),
a green disc with a white tick, drawn like the other marks (ul-error-*); green_cm.png
(16 px), the same mark for the setup wizard's saved rows. Into the graphics folder beside
it: engine_resized.png, the setup wizard's welcome picture, an in-line four seen from the
front of its block. Uses only the standard library and writes the same bytes on every run.
"""

import os
import struct
import sys
import zlib

import make_icons as icons

BANNER_W = 116
BANNER_H = 320


def png(rows, width, height):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b, a in row:
            raw.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in (r, g, b, a))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def banner(accent):
    rows = []
    for y in range(BANNER_H):
        t = y / (BANNER_H - 1)
        row = []
        for x in range(BANNER_W):
            if x < 10:
                # The accent strip darkens towards the bottom.
                row.append([accent[0] * (1.0 - 0.35 * t), accent[1] * (1.0 - 0.35 * t),
                            accent[2] * (1.0 - 0.35 * t), 1.0])
            elif x < 12:
                row.append([0.55, 0.55, 0.58, 1.0])
            else:
                v = 0.97 - 0.12 * t - 0.04 * (x - 12) / (BANNER_W - 13)
                row.append([v, v, v + 0.01, 1.0])
        rows.append(row)
    return rows


def ok_mark(size):
    icons.SIZE = size
    s = size / 24.0
    disc = lambda x, y: (x - 12.0 * s) ** 2 + (y - 12.0 * s) ** 2 <= (10.5 * s) ** 2
    tick = icons.glyph([icons.segment(6.5 * s, 12.5 * s, 10.5 * s, 16.5 * s, 2.8 * s),
                        icons.segment(10.5 * s, 16.5 * s, 17.5 * s, 8.0 * s, 2.8 * s)])
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]
    icons.over(image, icons.shifted(icons.coverage(disc), 1, 1), (0.0, 0.0, 0.0), 0.30)
    icons.over(image, icons.coverage(disc), None, 1.0,
               shade=lambda y: (0.16, 0.70 - 0.22 * y / (size - 1), 0.22))
    icons.over(image, icons.coverage(tick), (1.0, 1.0, 1.0), 1.0)
    return icons.png(image)


ENGINE_W = 300
ENGINE_H = 170


def engine():
    """Four cylinders with their pistons and rods over a crankshaft, in the block's grey."""
    block = icons.polygon((20, 40), (280, 40), (280, 120), (250, 150), (50, 150), (20, 120))
    head = icons.rect(14, 18, 286, 40)
    bores = [icons.rect(38 + i * 60, 46, 82 + i * 60, 112) for i in range(4)]
    pistons = [icons.rect(40 + i * 60, 58 + (i % 3 == 0) * 22, 80 + i * 60, 78 + (i % 3 == 0) * 22)
               for i in range(4)]
    rods = [icons.segment(60 + i * 60, 70 + (i % 3 == 0) * 22, 60 + i * 60 + (8 if i % 2 else -8), 132, 6)
            for i in range(4)]
    crank = icons.segment(40, 134, 260, 134, 8)
    pulley = icons.ring(30, 134, 14, 5)
    shapes = [
        (icons.glyph([head]), (0.30, 0.32, 0.36)),
        (icons.glyph([block], bores), (0.52, 0.55, 0.60)),
        (icons.glyph(bores), (0.16, 0.17, 0.19)),
        (icons.glyph(pistons), (0.80, 0.80, 0.78)),
        (icons.glyph(rods), (0.62, 0.62, 0.60)),
        (icons.glyph([crank]), (0.40, 0.40, 0.42)),
        (icons.glyph([pulley]), (0.55, 0.05, 0.05)),
    ]
    rows = []
    samples = 3
    for py in range(ENGINE_H):
        row = []
        for px in range(ENGINE_W):
            pixel = [1.0, 1.0, 1.0]
            for shape, colour in shapes:
                hits = sum(shape(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples)
                           for sy in range(samples) for sx in range(samples))
                a = hits / float(samples * samples)
                pixel = [colour[k] * a + pixel[k] * (1 - a) for k in range(3)]
            row.append(pixel + [1.0])
        rows.append(row)
    return rows


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    os.makedirs(out, exist_ok=True)
    for name, accent in (("quortune-banner-dlg.png", (0.55, 0.05, 0.05)),
                         ("quortune-banner-dlg2.png", (0.10, 0.20, 0.45))):
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(banner(accent), BANNER_W, BANNER_H))
    for name, size in (("ul-ok-l.png", 24), ("ul-ok-m.png", 16)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(ok_mark(size))
    with open(os.path.join(out, "green_cm.png"), "wb") as f:
        f.write(ok_mark(16))
    graphics = os.path.join(out, "..")
    with open(os.path.join(graphics, "engine_resized.png"), "wb") as f:
        f.write(png(engine(), ENGINE_W, ENGINE_H))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
