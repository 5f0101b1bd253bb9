#!/usr/bin/env python3
"""Draws the 80-pixel page pictures of the preferences dialog and writes them as PNG files.

    tools/make_preferences_icons.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. preferences-logging.png: a log sheet
with lines of text and a red curve; preferences-connections.png: a control unit whose cable
runs to a plug, with the waves of a receiver above. The dialog shows the page shown in
colour and the others grey, so both keep clear shapes in grey too. Drawn with the shapes and
the PNG writer of make_icons.py; the same bytes on every run.
"""

import os
import sys

import make_icons as icons

SIZE = 80
DARK = (0.16, 0.17, 0.20)
BLUE = (0.18, 0.42, 0.82)
RED = (0.84, 0.18, 0.14)
WHITE = (1.0, 1.0, 1.0)
SHADE = (0.80, 0.84, 0.90)
STEEL = (0.45, 0.50, 0.58)
GOLD = (0.92, 0.70, 0.20)
GREEN = (0.20, 0.62, 0.30)


def draw(layers):
    """layers: (shape, colour, opacity) painted in order on a transparent ground."""
    icons.SIZE = SIZE
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE)] for _ in range(SIZE)]
    for shape, colour, opacity in layers:
        icons.over(image, icons.coverage(shape), colour, opacity)
    return icons.png(image)


def sheet(inset):
    return icons.polygon((14 + inset, 6 + inset), (52 - inset, 6 + inset), (66 - inset, 20 + inset * 0.4),
                         (66 - inset, 74 - inset), (14 + inset, 74 - inset))


def logging():
    curve = [(22, 60), (30, 50), (37, 56), (45, 40), (52, 46), (59, 32)]
    return draw([(icons.polygon((17, 9), (55, 9), (69, 23), (69, 77), (17, 77)), DARK, 0.25),
                 (sheet(0), DARK, 1.0), (sheet(2.5), WHITE, 1.0),
                 (icons.polygon((52, 6), (52, 20), (66, 20)), SHADE, 1.0)]
                + [(icons.rect(21, y, 46 if y < 24 else 59, y + 2.5), BLUE, 1.0) for y in (14, 21, 28)]
                + [(icons.segment(x1, y1, x2, y2, 3.0), RED, 1.0)
                   for (x1, y1), (x2, y2) in zip(curve, curve[1:])]
                + [(icons.rect(20, 66, 60, 67.5), STEEL, 1.0)])


def connections():
    return draw([(icons.rect(6, 44, 40, 72), DARK, 1.0), (icons.rect(9, 47, 37, 69), STEEL, 1.0),
                 (icons.rect(13, 52, 33, 56), GREEN, 1.0)]
                + [(icons.rect(12 + 6 * k, 72, 14 + 6 * k, 76), DARK, 1.0) for k in range(4)]
                + [(icons.segment(40, 58, 52, 58, 4.0), DARK, 1.0),
                   (icons.segment(52, 58, 58, 44, 4.0), DARK, 1.0),
                   (icons.segment(58, 44, 58, 38, 4.0), DARK, 1.0),
                   (icons.rect(50, 22, 66, 38), BLUE, 1.0),
                   (icons.rect(53, 12, 55.5, 22), GOLD, 1.0), (icons.rect(60.5, 12, 63, 22), GOLD, 1.0),
                   (icons.ring(20, 30, 4, 4), RED, 1.0),
                   (icons.ring(20, 30, 10, 3, gap=(-10, 190)), RED, 1.0),
                   (icons.ring(20, 30, 17, 3, gap=(-10, 190)), RED, 1.0)])


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    os.makedirs(out, exist_ok=True)
    for name, data in (("preferences-logging.png", logging()), ("preferences-connections.png", connections())):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
