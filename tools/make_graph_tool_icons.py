#!/usr/bin/env python3
"""Draws the three 16-pixel pictures of the log graph's tool bar that open its dialogs and
writes them as PNG files.

    tools/make_graph_tool_icons.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. drawingpin-16.png: a red drawing pin,
the markers settings; graphedit-16.png: a blue curve on a small chart with a pencil, the
descriptor editor; themeedit-16.png: a painter's palette with four colours, the theme editor.
Drawn with the shapes and the PNG writer of make_icons.py; the same bytes on every run.
"""

import os
import sys

import make_icons as icons

SIZE = 16
DARK = (0.18, 0.18, 0.20)
RED = (0.82, 0.16, 0.14)
BLUE = (0.18, 0.42, 0.82)
GREEN = (0.20, 0.62, 0.28)
YELLOW = (0.96, 0.78, 0.18)
WOOD = (0.86, 0.66, 0.40)
WHITE = (1.0, 1.0, 1.0)
GREY = (0.55, 0.55, 0.58)


def draw(layers):
    """layers: (shape, colour) painted in order on a transparent ground."""
    icons.SIZE = SIZE
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE)] for _ in range(SIZE)]
    for shape, colour in layers:
        icons.over(image, icons.coverage(shape), colour, 1.0)
    return icons.png(image)


def disc(cx, cy, radius):
    return icons.ring(cx, cy, radius / 2.0, radius)


def pictures():
    return {
        "drawingpin-16.png": draw([
            (icons.segment(7.0, 9.0, 2.0, 14.5, 1.2), GREY),
            (icons.polygon((5.0, 7.0), (9.0, 11.0), (11.5, 8.5), (7.5, 4.5)), DARK),
            (icons.polygon((5.8, 7.0), (9.0, 10.2), (10.8, 8.5), (7.5, 5.3)), RED),
            (icons.segment(8.5, 5.5, 11.5, 2.5, 2.6), RED),
            (disc(12.0, 4.0, 3.0), RED),
            (disc(11.3, 3.3, 1.0), WHITE)]),
        "graphedit-16.png": draw([
            (icons.rect(1.0, 1.0, 2.0, 14.0), DARK), (icons.rect(1.0, 13.0, 14.0, 14.0), DARK),
            (icons.segment(2.5, 11.0, 5.5, 6.0, 1.4), BLUE), (icons.segment(5.5, 6.0, 8.0, 9.0, 1.4), BLUE),
            (icons.segment(8.0, 9.0, 11.5, 3.0, 1.4), BLUE),
            (icons.segment(14.5, 5.5, 8.5, 11.5, 2.6), YELLOW),
            (icons.polygon((7.4, 10.4), (9.6, 12.6), (6.6, 13.4)), DARK)]),
        "themeedit-16.png": draw([
            (icons.glyph([disc(8.0, 8.0, 7.0)], [disc(10.5, 11.0, 1.6)]), DARK),
            (icons.glyph([disc(8.0, 8.0, 6.0)], [disc(10.5, 11.0, 2.4)]), WOOD),
            (disc(5.0, 6.0, 1.6), RED), (disc(8.5, 4.5, 1.6), BLUE),
            (disc(11.8, 6.8, 1.6), GREEN), (disc(4.8, 10.0, 1.6), YELLOW)]),
    }


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    os.makedirs(out, exist_ok=True)
    for name, data in pictures().items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
