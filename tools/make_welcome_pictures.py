#!/usr/bin/env python3
"""Draws the pictures of the "Start here" page and writes them as PNG files.

    tools/make_welcome_pictures.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. Writes the 22-pixel icons of the page's
buttons and file links (logfile-22.png: a sheet with a trace; cfgfile-22.png: a sheet with
setting rows; ecu-22.png: a control unit with its pins; icon_sat-22.png: a satellite), the
48-pixel icons of its headers (open-48.png: a folder; open-48-history.png: the folder with a
clock; open-48-quor.png: the folder with a red ring; laptop-48.png: a laptop) and the page's
banner quortune-banner-black.png (480 x 100, red bands on black). Drawn with the shapes and
the PNG writer of make_icons.py; the same bytes on every run.
"""

import os
import struct
import sys
import zlib

import make_icons as icons


def blank(size):
    icons.SIZE = size
    return [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]


def layer(image, shape, colour, opacity=1.0, shadow=True):
    cover = icons.coverage(shape)
    if shadow:
        icons.over(image, icons.shifted(cover, 1, 1), (0.0, 0.0, 0.0), 0.3)
    icons.over(image, cover, colour, opacity)


def sheet(s):
    """A page with a folded top-right corner, scaled to the icon size s."""
    k = s / 22.0
    return icons.polygon((4 * k, 2 * k), (13 * k, 2 * k), (18 * k, 7 * k), (18 * k, 20 * k), (4 * k, 20 * k))


def sheet_icon(marks, ink):
    image = blank(22)
    layer(image, icons.glyph([sheet(22)]), (0.55, 0.55, 0.55))
    layer(image, icons.polygon((5, 3), (12.5, 3), (17, 7.5), (17, 19), (5, 19)), (0.98, 0.98, 0.96), shadow=False)
    layer(image, icons.polygon((12.5, 3), (17, 7.5), (12.5, 7.5)), (0.75, 0.75, 0.75), shadow=False)
    layer(image, icons.glyph(marks), ink, shadow=False)
    return image


def log_file():
    trace = [icons.segment(6, 15, 8.5, 11, 1.4), icons.segment(8.5, 11, 11, 14, 1.4),
             icons.segment(11, 14, 13.5, 9, 1.4), icons.segment(13.5, 9, 16, 12, 1.4)]
    return sheet_icon(trace, (0.10, 0.30, 0.75))


def config_file():
    rows = [icons.rect(6.5, 9.5, 15.5, 10.5), icons.rect(6.5, 12.5, 15.5, 13.5), icons.rect(6.5, 15.5, 12.5, 16.5)]
    return sheet_icon(rows, (0.10, 0.50, 0.15))


def ecu():
    image = blank(22)
    pins = [icons.rect(5 + 3 * i, 2, 6 + 3 * i, 5) for i in range(5)]
    pins += [icons.rect(5 + 3 * i, 17, 6 + 3 * i, 20) for i in range(5)]
    layer(image, icons.glyph(pins), (0.70, 0.62, 0.30))
    layer(image, icons.rect(3, 5, 19, 17), (0.16, 0.16, 0.18))
    layer(image, icons.rect(5, 7, 17, 15), (0.30, 0.30, 0.34), shadow=False)
    layer(image, icons.rect(6, 8, 9, 10), (0.80, 0.10, 0.10), shadow=False)
    return image


def satellite():
    image = blank(22)
    panels = [icons.polygon((1, 8), (7, 4), (9, 7), (3, 11)), icons.polygon((13, 15), (19, 11), (21, 14), (15, 18))]
    layer(image, icons.glyph(panels), (0.15, 0.30, 0.65))
    layer(image, icons.segment(6, 8, 16, 14, 1.2), (0.5, 0.5, 0.5), shadow=False)
    layer(image, icons.polygon((9, 9), (13, 8), (14, 13), (10, 14)), (0.85, 0.85, 0.80))
    layer(image, icons.ring(15, 6, 3, 1.2, gap=(90.0, 180.0)), (0.35, 0.35, 0.35), shadow=False)
    return image


def folder(image):
    layer(image, icons.polygon((4, 10), (18, 10), (22, 14), (44, 14), (44, 40), (4, 40)), (0.78, 0.55, 0.10))
    layer(image, icons.polygon((4, 18), (44, 18), (44, 40), (4, 40)), (0.98, 0.78, 0.25), shadow=False)
    layer(image, icons.rect(4, 18, 44, 19.5), (1.0, 0.90, 0.55), shadow=False)


def open_folder():
    image = blank(48)
    folder(image)
    return image


def history_folder():
    image = blank(48)
    folder(image)
    layer(image, lambda x, y: (x - 33) ** 2 + (y - 32) ** 2 <= 10 ** 2, (0.97, 0.97, 0.97))
    layer(image, icons.ring(33, 32, 9, 2.0), (0.20, 0.20, 0.20), shadow=False)
    layer(image, icons.glyph([icons.segment(33, 32, 33, 26, 2.0), icons.segment(33, 32, 37, 34, 2.0)]),
          (0.20, 0.20, 0.20), shadow=False)
    return image


def quor_folder():
    image = blank(48)
    folder(image)
    layer(image, icons.ring(33, 31, 7.5, 4.0), (0.75, 0.05, 0.05))
    layer(image, icons.segment(36, 35, 41, 40, 4.0), (0.75, 0.05, 0.05), shadow=False)
    return image


def laptop():
    image = blank(48)
    layer(image, icons.rect(9, 8, 39, 30), (0.20, 0.20, 0.22))
    layer(image, icons.rect(11, 10, 37, 28), (0.35, 0.60, 0.85), shadow=False)
    layer(image, icons.polygon((6, 32), (42, 32), (46, 39), (2, 39)), (0.55, 0.55, 0.58))
    layer(image, icons.rect(19, 35, 29, 36.5), (0.30, 0.30, 0.32), shadow=False)
    return image


BANNER_W, BANNER_H = 480, 100


def banner():
    """Black, with three red bands that lean to the right and a thin grey rule below them."""
    rows = []
    for y in range(BANNER_H):
        row = []
        for x in range(BANNER_W):
            r = g = b = 0.0
            for i, start in enumerate((40, 64, 88)):
                edge = start + (BANNER_H - y) * 0.45
                if edge <= x < edge + 14 - 3 * i and 20 <= y < 72:
                    r, g, b = 0.80 - 0.18 * i, 0.05, 0.05
            if 80 <= y < 82 and 40 <= x < 440:
                r = g = b = 0.30
            row.append((r, g, b))
        rows.append(row)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b in row:
            raw.extend((int(round(r * 255)), int(round(g * 255)), int(round(b * 255)), 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", BANNER_W, BANNER_H, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


PICTURES = (
    ("logfile-22.png", log_file, 22),
    ("cfgfile-22.png", config_file, 22),
    ("ecu-22.png", ecu, 22),
    ("icon_sat-22.png", satellite, 22),
    ("open-48.png", open_folder, 48),
    ("open-48-history.png", history_folder, 48),
    ("open-48-quor.png", quor_folder, 48),
    ("laptop-48.png", laptop, 48),
)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    os.makedirs(out, exist_ok=True)
    for name, draw, size in PICTURES:
        image = draw()
        icons.SIZE = size
        with open(os.path.join(out, name), "wb") as f:
            f.write(icons.png(image))
    with open(os.path.join(out, "quortune-banner-black.png"), "wb") as f:
        f.write(banner())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
