#!/usr/bin/env python3
"""Draws the program's small button icons and writes them as PNG files.

    tools/make_icons.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons/sets. Every icon is drawn from a few
geometric shapes at sixteen samples per pixel, then painted in each of the three sets:
graven-black and graven-grey (a dark glyph with a light edge below, as if cut into the
surface) and raised-white (a white glyph over a soft shadow). Uses only the standard library,
and writes the same bytes on every run, so the PNG files can be kept in the repository.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 16
SAMPLES = 4  # per axis


# Shapes: each is a function (x, y) -> bool in pixel coordinates, (0, 0) the top-left corner.

def segment(x1, y1, x2, y2, width):
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
        px, py = x1 + t * dx - x, y1 + t * dy - y
        return px * px + py * py <= (width / 2.0) ** 2
    return inside


def ring(cx, cy, radius, width, gap=None):
    """A circle line; gap = (from, to) in degrees, y pointing down, leaves an opening."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - radius) > width / 2.0:
            return False
        if gap:
            a = math.degrees(math.atan2(y - cy, x - cx))
            if gap[0] <= a <= gap[1]:
                return False
        return True
    return inside


def polygon(*points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def rect(x1, y1, x2, y2):
    return lambda x, y: x1 <= x <= x2 and y1 <= y <= y2


def glyph(added, removed=()):
    return lambda x, y: any(s(x, y) for s in added) and not any(s(x, y) for s in removed)


def arrow_head(cx, cy, radius, angle_deg, length, half_width):
    """A triangle on a circle at the angle, pointing along the circle clockwise."""
    a = math.radians(angle_deg)
    px, py = cx + radius * math.cos(a), cy + radius * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)   # clockwise on screen
    rx, ry = math.cos(a), math.sin(a)
    return polygon((px + rx * half_width, py + ry * half_width),
                   (px + tx * length, py + ty * length),
                   (px - rx * half_width, py - ry * half_width))


ICONS = {
    "refresh": glyph([ring(7.5, 8.0, 4.6, 2.0, gap=(-85.0, -20.0)),
                      arrow_head(7.5, 8.0, 4.6, -88.0, 3.6, 2.6)]),
    "left": glyph([segment(5.0, 8.0, 13.5, 8.0, 2.4),
                   polygon((1.5, 8.0), (7.5, 2.5), (7.5, 13.5))]),
    "right": glyph([segment(2.5, 8.0, 11.0, 8.0, 2.4),
                    polygon((14.5, 8.0), (8.5, 2.5), (8.5, 13.5))]),
    "home": glyph([segment(1.8, 8.2, 8.0, 2.2, 2.0), segment(8.0, 2.2, 14.2, 8.2, 2.0),
                   rect(3.6, 7.4, 12.4, 14.2), rect(10.2, 2.2, 12.2, 5.0)],
                  [rect(6.8, 9.8, 9.2, 14.5)]),
    "search": glyph([ring(6.5, 6.5, 4.0, 2.0), segment(9.6, 9.6, 14.0, 14.0, 2.8)]),
    "folder": glyph([polygon((1.5, 3.0), (6.0, 3.0), (7.5, 4.6), (14.5, 4.6), (14.5, 13.5),
                             (1.5, 13.5))],
                    [segment(2.6, 6.6, 13.4, 6.6, 1.0)]),
    "x": glyph([segment(3.2, 3.2, 12.8, 12.8, 2.6), segment(12.8, 3.2, 3.2, 12.8, 2.6)]),
    "recycle-empty": glyph([segment(2.4, 3.6, 13.6, 3.6, 1.6), rect(6.0, 1.2, 10.0, 3.6),
                            polygon((3.4, 5.2), (12.6, 5.2), (11.6, 14.6), (4.4, 14.6))],
                           [rect(7.0, 2.0, 9.0, 2.8),
                            segment(6.0, 7.2, 6.3, 12.8, 1.0), segment(8.0, 7.2, 8.0, 12.8, 1.0),
                            segment(10.0, 7.2, 9.7, 12.8, 1.0)]),
}


def coverage(shape):
    """Fraction of each pixel that the shape covers, row by row."""
    step = 1.0 / SAMPLES
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if shape(px + (sx + 0.5) * step, py + (sy + 0.5) * step):
                        hits += 1
            row.append(hits / float(SAMPLES * SAMPLES))
        rows.append(row)
    return rows


def shifted(cover, dx, dy):
    return [[cover[y - dy][x - dx] if 0 <= y - dy < SIZE and 0 <= x - dx < SIZE else 0.0
             for x in range(SIZE)] for y in range(SIZE)]


def over(image, cover, colour, opacity, shade=None):
    """Paints a layer onto the image (premultiplied RGBA floats, 0..1)."""
    for y in range(SIZE):
        for x in range(SIZE):
            a = cover[y][x] * opacity
            if a <= 0:
                continue
            r, g, b = shade(y) if shade else colour
            dst = image[y][x]
            image[y][x] = [r * a + dst[0] * (1 - a), g * a + dst[1] * (1 - a),
                           b * a + dst[2] * (1 - a), a + dst[3] * (1 - a)]


def paint(cover, style):
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE)] for _ in range(SIZE)]
    if style in ("graven-black", "graven-grey"):
        ink = (0.11, 0.11, 0.11) if style == "graven-black" else (0.45, 0.45, 0.45)
        over(image, shifted(cover, 0, 1), (1.0, 1.0, 1.0), 0.55)
        over(image, cover, ink, 1.0)
    else:
        over(image, shifted(cover, 1, 1), (0.15, 0.15, 0.15), 0.65)
        # Lit from above: white at the top fading to a light grey at the bottom.
        over(image, cover, None, 1.0,
             shade=lambda y: (1.0 - 0.16 * y / (SIZE - 1),) * 3)
    return image


def to_bytes(image):
    raw = bytearray()
    for row in image:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            if a > 0:
                r, g, b = r / a, g / a, b / a
            raw.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in (r, g, b, a))
    return bytes(raw)


def png(image):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(to_bytes(image), 9)) + chunk(b"IEND", b""))


STYLES = ("graven-black", "graven-grey", "raised-white")


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics",
                                                     "icons", "sets")
    covers = {name: coverage(shape) for name, shape in ICONS.items()}
    for style in STYLES:
        folder = os.path.join(out, style, str(SIZE))
        os.makedirs(folder, exist_ok=True)
        for name, cover in covers.items():
            with open(os.path.join(folder, name + ".png"), "wb") as f:
                f.write(png(paint(cover, style)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
