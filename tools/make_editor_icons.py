#!/usr/bin/env python3
"""Draws the two 16-pixel pictures of the descriptor editors and writes them as PNG files.

    tools/make_editor_icons.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. remove-16.png: a red disc with a white
bar, the button that deletes one row of an editor; colorize16c.png: a disc of six coloured
sectors, the button that opens the colour dialog. Both have a dark rim and a soft shadow,
drawn with the shapes and the PNG writer of make_icons.py; the same bytes on every run.
"""

import math
import os
import sys

import make_icons as icons

SIZE = 16
C = 7.5  # centre of the discs

HUES = ((0.92, 0.16, 0.14), (0.98, 0.62, 0.10), (0.96, 0.90, 0.16),
        (0.20, 0.72, 0.24), (0.18, 0.46, 0.92), (0.62, 0.26, 0.80))


def disc(radius):
    return lambda x, y: (x - C) ** 2 + (y - C) ** 2 <= radius * radius


def sector(index, count, radius):
    """The index-th of count equal slices of a disc, the first starting at the top."""
    def inside(x, y):
        if (x - C) ** 2 + (y - C) ** 2 > radius * radius:
            return False
        angle = (math.degrees(math.atan2(y - C, x - C)) + 90.0) % 360.0
        return int(angle // (360.0 / count)) == index
    return inside


def blank():
    return [[[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE)] for _ in range(SIZE)]


def remove():
    image = blank()
    icons.over(image, icons.shifted(icons.coverage(disc(7.0)), 1, 1), (0.0, 0.0, 0.0), 0.35)
    icons.over(image, icons.coverage(disc(7.0)), (0.40, 0.02, 0.02), 1.0)
    icons.over(image, icons.coverage(disc(6.0)), None, 1.0,
               shade=lambda y: (0.95 - 0.20 * y / (SIZE - 1), 0.30 - 0.22 * y / (SIZE - 1), 0.25 - 0.19 * y / (SIZE - 1)))
    icons.over(image, icons.coverage(icons.segment(4.0, C, 11.0, C, 2.4)), (1.0, 1.0, 1.0), 1.0)
    return image


def colorize():
    image = blank()
    icons.over(image, icons.shifted(icons.coverage(disc(7.0)), 1, 1), (0.0, 0.0, 0.0), 0.35)
    icons.over(image, icons.coverage(disc(7.0)), (0.12, 0.12, 0.14), 1.0)
    for index, hue in enumerate(HUES):
        icons.over(image, icons.coverage(sector(index, len(HUES), 6.0)), hue, 1.0)
    icons.over(image, icons.coverage(disc(1.8)), (1.0, 1.0, 1.0), 1.0)
    return image


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    icons.SIZE = SIZE
    os.makedirs(out, exist_ok=True)
    for name, draw in (("remove-16.png", remove), ("colorize16c.png", colorize)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(icons.png(draw()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
