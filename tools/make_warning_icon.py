#!/usr/bin/env python3
"""Draws the large warning sign of the program's message dialogs (ul-warning-xxl.png).

    tools/make_warning_icon.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. An amber triangle with rounded corners,
a dark rim and a dark exclamation mark, 48 x 48 pixels, drawn with the shapes and the PNG
writer of make_icons.py; the same bytes on every run.
"""

import os
import sys

import make_icons as icons

SIZE = 48


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    icons.SIZE = SIZE
    top, left, right = (24.0, 4.0), (3.0, 42.0), (45.0, 42.0)
    outline = icons.glyph([icons.polygon(top, left, right),
                           icons.segment(*top, *left, 4.0), icons.segment(*left, *right, 4.0),
                           icons.segment(*right, *top, 4.0)])
    inner = icons.polygon((24.0, 10.0), (8.0, 39.0), (40.0, 39.0))
    mark = icons.glyph([icons.segment(24.0, 17.0, 24.0, 29.0, 4.6),
                        lambda x, y: (x - 24.0) ** 2 + (y - 34.5) ** 2 <= 2.6 ** 2])
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE)] for _ in range(SIZE)]
    icons.over(image, icons.shifted(icons.coverage(outline), 1, 1), (0.0, 0.0, 0.0), 0.35)
    icons.over(image, icons.coverage(outline), (0.35, 0.24, 0.0), 1.0)
    icons.over(image, icons.coverage(inner), None, 1.0,
               shade=lambda y: (1.0, 0.80 - 0.12 * y / (SIZE - 1), 0.10))
    icons.over(image, icons.coverage(mark), (0.12, 0.10, 0.08), 1.0)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "ul-warning-xxl.png"), "wb") as f:
        f.write(icons.png(image))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
