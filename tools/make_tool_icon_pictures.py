#!/usr/bin/env python3
"""Draws the pictures of the owner-drawn tool icons and writes them as PNG files.

    tools/make_tool_icon_pictures.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. Every picture is 32 x 32: a light or a
rounded plate with a simple mark; each one that an icon shows pressed also gets a "-down"
form, darker and one pixel lower and further right. The lights stay plain in the middle so
that the icon's label written on them can be read. Standard library only; the same bytes
every run.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 32
SAMPLES = 4


def write_png(path, rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw.extend(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(data)


def light(u, v):
    return (u - 0.5) ** 2 + (v - 0.5) ** 2 <= 0.47 ** 2


def plate(u, v):
    r = 0.16
    dx = max(abs(u - 0.5) - (0.5 - r - 0.03), 0.0)
    dy = max(abs(v - 0.5) - (0.5 - r - 0.03), 0.0)
    return dx * dx + dy * dy <= r * r


def nothing(u, v):
    return False


def page(u, v):
    return 0.3 < u < 0.7 and 0.2 < v < 0.8 and not (u > 0.58 and v < 0.32 and (u - 0.58) > (v - 0.2))


def plug(u, v):
    return (0.3 < u < 0.7 and 0.35 < v < 0.65) or (0.7 <= u < 0.85 and abs(v - 0.5) < 0.05) or \
        (0.18 < u <= 0.3 and any(abs(v - c) < 0.04 for c in (0.42, 0.58)))


def chip(u, v):
    body = 0.3 < u < 0.7 and 0.3 < v < 0.7
    legs = (0.3 < u < 0.7 and any(abs(u - c) < 0.035 for c in (0.38, 0.5, 0.62)) and 0.18 < v < 0.82)
    return body or legs


def cross(u, v):
    return (abs(u - v) < 0.07 or abs(u + v - 1.0) < 0.07) and 0.25 < u < 0.75


def power(u, v):
    d = math.hypot(u - 0.5, v - 0.53)
    ring = 0.19 <= d <= 0.27 and not (abs(u - 0.5) < 0.1 and v < 0.5)
    stem = abs(u - 0.5) < 0.04 and 0.18 < v < 0.5
    return ring or stem


def minimise(u, v):
    return 0.25 < u < 0.75 and 0.66 < v < 0.76


def screen(u, v):
    frame = 0.2 < u < 0.8 and 0.25 < v < 0.68 and not (0.26 < u < 0.74 and 0.31 < v < 0.62)
    foot = 0.4 < u < 0.6 and 0.68 <= v < 0.78
    return frame or foot


def query(u, v):
    d = math.hypot(u - 0.5, v - 0.38)
    hook = 0.1 <= d <= 0.17 and not (u < 0.5 and v > 0.38)
    stem = abs(u - 0.5) < 0.04 and 0.5 < v < 0.62
    point = abs(u - 0.5) < 0.04 and 0.68 < v < 0.75
    return hook or stem or point


def drawer(shape, colour, mark, pressed):
    shade = 0.7 if pressed else 1.0
    shift = 1.0 / SIZE if pressed else 0.0
    body = tuple(int(c * shade) for c in colour)
    white = tuple(int(255 * shade) for _ in range(3))

    def pixel(x, y):
        r = g = b = a = 0.0
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                u = (x + (sx + 0.5) / SAMPLES) / SIZE - shift
                v = (y + (sy + 0.5) / SAMPLES) / SIZE - shift
                if not shape(u, v):
                    continue
                c = white if mark(u, v) else body
                r += c[0]
                g += c[1]
                b += c[2]
                a += 255
        total = SAMPLES * SAMPLES
        if a == 0:
            return bytes((0, 0, 0, 0))
        covered = a / 255
        return bytes((int(r / covered), int(g / covered), int(b / covered), int(a / total)))

    return [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]


# name, outline, colour, mark, has a pressed form
PICTURES = [
    ("state-red", light, (210, 40, 40), nothing, True),
    ("state-green", light, (40, 190, 60), nothing, True),
    ("state-yellow", light, (235, 200, 30), nothing, True),
    ("state-white", light, (235, 235, 235), nothing, True),
    ("file", plate, (70, 110, 170), page, True),
    ("input", plate, (90, 90, 110), plug, True),
    ("inputFile", plate, (70, 110, 170), page, False),
    ("inputECU", plate, (30, 110, 200), chip, False),
    ("inputNone", plate, (120, 120, 120), cross, False),
    ("ECUconn", plate, (40, 170, 60), chip, False),
    ("ECUnotconn", plate, (200, 40, 40), chip, False),
    ("ECUonlog", plate, (230, 150, 20), chip, False),
    ("officon", plate, (170, 40, 40), power, True),
    ("hide", plate, (90, 90, 110), minimise, True),
    ("screen", plate, (90, 90, 110), screen, True),
    ("default", plate, (120, 120, 120), query, False),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "tree", "graphics", "icons")
    os.makedirs(out, exist_ok=True)
    for name, shape, colour, mark, has_down in PICTURES:
        write_png(os.path.join(out, name + ".png"), drawer(shape, colour, mark, False))
        if has_down:
            write_png(os.path.join(out, name + "-down.png"), drawer(shape, colour, mark, True))


if __name__ == "__main__":
    main()
