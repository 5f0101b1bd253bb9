#!/usr/bin/env python3
"""Draws the four 48-pixel icons of the program's message box and writes them as PNG files.

    tools/make_dialog_icons.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. info48.png: a blue disc with a white
"i"; error48.png: a red disc with a white cross; warning48.png: an amber triangle with a dark
exclamation mark; question48.png: a green disc with a white question mark. Each has a dark rim
and a soft shadow, drawn with the shapes and the PNG writer of make_icons.py; the same bytes
on every run.
"""

import math
import os
import sys

import make_icons as icons

SIZE = 48
C = 23.5  # centre of the discs


def disc(radius):
    return lambda x, y: (x - C) ** 2 + (y - C) ** 2 <= radius * radius


def vertical_shade(top, bottom):
    return lambda y: tuple(t + (b - t) * y / (SIZE - 1) for t, b in zip(top, bottom))


def question_mark():
    # The hook: most of a ring open at the lower left, then the stem and the dot.
    return icons.glyph([icons.ring(C, 17.5, 7.0, 4.2, gap=(95.0, 180.0)),
                        icons.segment(C, 24.0, C, 28.5, 4.2),
                        lambda x, y: (x - C) ** 2 + (y - 35.5) ** 2 <= 2.7 ** 2])


def disc_icon(rim, top, bottom, mark, mark_colour):
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE)] for _ in range(SIZE)]
    outer = disc(21.5)
    icons.over(image, icons.shifted(icons.coverage(outer), 1, 1), (0.0, 0.0, 0.0), 0.35)
    icons.over(image, icons.coverage(outer), rim, 1.0)
    icons.over(image, icons.coverage(disc(19.5)), None, 1.0, shade=vertical_shade(top, bottom))
    icons.over(image, icons.coverage(mark), mark_colour, 1.0)
    return image


def warning():
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE)] for _ in range(SIZE)]
    top, left, right = (24.0, 4.0), (3.0, 42.0), (45.0, 42.0)
    outline = icons.glyph([icons.polygon(top, left, right),
                           icons.segment(*top, *left, 4.0), icons.segment(*left, *right, 4.0),
                           icons.segment(*right, *top, 4.0)])
    inner = icons.polygon((24.0, 10.0), (8.0, 39.0), (40.0, 39.0))
    mark = icons.glyph([icons.segment(24.0, 17.0, 24.0, 29.0, 4.6),
                        lambda x, y: (x - 24.0) ** 2 + (y - 34.5) ** 2 <= 2.6 ** 2])
    icons.over(image, icons.shifted(icons.coverage(outline), 1, 1), (0.0, 0.0, 0.0), 0.35)
    icons.over(image, icons.coverage(outline), (0.35, 0.24, 0.0), 1.0)
    icons.over(image, icons.coverage(inner), None, 1.0, shade=vertical_shade((1.0, 0.80, 0.10), (1.0, 0.68, 0.10)))
    icons.over(image, icons.coverage(mark), (0.12, 0.10, 0.08), 1.0)
    return image


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    icons.SIZE = SIZE
    white = (1.0, 1.0, 1.0)
    half = 9.0 / math.sqrt(2.0)
    drawn = {
        "info48.png": disc_icon((0.05, 0.20, 0.45), (0.35, 0.62, 0.95), (0.12, 0.38, 0.78),
                                icons.glyph([icons.segment(C, 21.0, C, 34.5, 4.6),
                                             lambda x, y: (x - C) ** 2 + (y - 13.5) ** 2 <= 2.9 ** 2]),
                                white),
        "error48.png": disc_icon((0.40, 0.02, 0.02), (0.95, 0.30, 0.25), (0.75, 0.08, 0.06),
                                 icons.glyph([icons.segment(C - half, C - half, C + half, C + half, 4.8),
                                              icons.segment(C + half, C - half, C - half, C + half, 4.8)]),
                                 white),
        "warning48.png": warning(),
        "question48.png": disc_icon((0.04, 0.30, 0.10), (0.40, 0.82, 0.42), (0.12, 0.58, 0.20),
                                    question_mark(), white),
    }
    os.makedirs(out, exist_ok=True)
    for name, image in drawn.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(icons.png(image))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
