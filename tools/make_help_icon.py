#!/usr/bin/env python3
"""Draws the 32-pixel help icon that dialogs show beside a field and writes it as a PNG file.

    tools/make_help_icon.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons; the file is icon_help32.png: a blue disc
with a dark rim, a soft shadow and a white question mark, drawn with the shapes and the PNG
writer of make_icons.py; the same bytes on every run.
"""

import os
import sys

import make_icons as icons

SIZE = 32
C = 15.5  # centre of the disc


def disc(radius):
    return lambda x, y: (x - C) ** 2 + (y - C) ** 2 <= radius * radius


def vertical_shade(top, bottom):
    return lambda y: tuple(t + (b - t) * y / (SIZE - 1) for t, b in zip(top, bottom))


def question_mark():
    # The hook: most of a ring open at the lower left, then the stem and the dot.
    return icons.glyph([icons.ring(C, 11.5, 4.8, 3.0, gap=(95.0, 180.0)),
                        icons.segment(C, 16.0, C, 19.0, 3.0),
                        lambda x, y: (x - C) ** 2 + (y - 23.8) ** 2 <= 1.9 ** 2])


def help_icon():
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE)] for _ in range(SIZE)]
    outer = disc(14.5)
    icons.over(image, icons.shifted(icons.coverage(outer), 1, 1), (0.0, 0.0, 0.0), 0.35)
    icons.over(image, icons.coverage(outer), (0.05, 0.20, 0.45), 1.0)
    icons.over(image, icons.coverage(disc(13.0)), None, 1.0,
               shade=vertical_shade((0.35, 0.62, 0.95), (0.12, 0.38, 0.78)))
    icons.over(image, icons.coverage(question_mark()), (1.0, 1.0, 1.0), 1.0)
    return image


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    icons.SIZE = SIZE
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "icon_help32.png"), "wb") as f:
        f.write(icons.png(help_icon()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
