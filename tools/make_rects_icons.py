#!/usr/bin/env python3
"""Draws the eight pictures of a widget's "Duplicate to..." menu and writes them as PNG files.

    tools/make_rects_icons.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. Each 16-pixel picture is a 3 x 3 grid of
cells: the widget as a grey square in the middle and its copy as a blue square in the cell of
the side it goes to (rects_right.png, rects_left-top.png, ...), both with a dark edge. Drawn
with the shapes and the PNG writer of make_icons.py; the same bytes on every run.
"""

import os
import sys

import make_icons as icons

SIZE = 16
CELL = 5.0
MARGIN = 0.5

SIDES = {
    "right": (1, 0), "bottom": (0, 1), "left": (-1, 0), "top": (0, -1),
    "left-top": (-1, -1), "left-bottom": (-1, 1), "right-top": (1, -1), "right-bottom": (1, 1),
}


def square(column, row, inset):
    left = MARGIN + (column + 1) * CELL + inset
    top = MARGIN + (row + 1) * CELL + inset
    right = left + CELL - 2 * inset
    bottom = top + CELL - 2 * inset
    return icons.polygon((left, top), (right, top), (right, bottom), (left, bottom))


def picture(dx, dy):
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE)] for _ in range(SIZE)]
    for (column, row), fill in (((0, 0), (0.62, 0.62, 0.62)), ((dx, dy), (0.20, 0.50, 0.90))):
        icons.over(image, icons.coverage(square(column, row, 0.0)), (0.10, 0.10, 0.12), 1.0)
        icons.over(image, icons.coverage(square(column, row, 1.0)), fill, 1.0)
    return image


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    icons.SIZE = SIZE
    os.makedirs(out, exist_ok=True)
    for name, (dx, dy) in SIDES.items():
        with open(os.path.join(out, "rects_" + name + ".png"), "wb") as f:
            f.write(icons.png(picture(dx, dy)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
