#!/usr/bin/env python3
"""Draws the satellite picture that the GPS settings dialogs show once a receiver is found.

    tools/make_satellite_icon.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. Writes icon_sat.png, 32 x 32: a
satellite body with two solar panels, tilted, and two arcs of a signal below it. Uses only
the standard library and writes the same bytes on every run.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 32
SAMPLES = 4
ANGLE = math.radians(-35)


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


def satellite_frame(x, y):
    """The point in the satellite's own frame: centre (0, 0), panels along u."""
    cx, cy = 18.0, 12.0
    dx, dy = x - cx, y - cy
    return (dx * math.cos(ANGLE) + dy * math.sin(ANGLE),
            -dx * math.sin(ANGLE) + dy * math.cos(ANGLE))


PANEL = (0.15, 0.30, 0.75)
PANEL_LINE = (0.70, 0.80, 0.95)
BODY = (0.80, 0.80, 0.82)
SIGNAL = (0.90, 0.45, 0.10)


def colour_at(x, y):
    u, v = satellite_frame(x, y)
    if abs(u) <= 3.5 and abs(v) <= 3.5:
        return BODY
    if 4.5 <= abs(u) <= 13.5 and abs(v) <= 3.0:
        # Cell lines across the panels.
        if abs((abs(u) - 4.5) % 3.0 - 1.5) < 0.35:
            return PANEL_LINE
        return PANEL
    if 3.5 < abs(u) < 4.5 and abs(v) <= 0.6:
        return BODY
    # Two arcs of a signal towards the bottom left.
    d = math.hypot(x - 13.0, y - 17.0)
    towards = (x - 13.0) < 0 and (y - 17.0) > 0 and abs(math.atan2(y - 17.0, 13.0 - x) - math.pi / 4) < 0.6
    if towards and (abs(d - 6.0) < 0.9 or abs(d - 10.0) < 0.9):
        return SIGNAL
    return None


def picture():
    rows = []
    n = SAMPLES * SAMPLES
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            total = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if c:
                        hits += 1
                        for i in range(3):
                            total[i] += c[i]
            if not hits:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(t / hits for t in total) + (hits / n,))
        rows.append(row)
    return rows


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "icon_sat.png"), "wb") as f:
        f.write(png(picture()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
