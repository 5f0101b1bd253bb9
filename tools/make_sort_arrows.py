#!/usr/bin/env python3
"""Draws the sort marks of list headers: icon_up.png (sorted ascending, a triangle pointing
up) and icon_down.png (descending, pointing down), 16 x 16, a dark grey triangle with a
light edge below it on a transparent ground.

    tools/make_sort_arrows.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. Uses only the standard library and
writes the same bytes on every run.
"""

import os
import sys

import make_icons as icons


def arrow(up):
    icons.SIZE = 16
    if up:
        shape = icons.polygon((8.0, 4.5), (12.5, 11.0), (3.5, 11.0))
    else:
        shape = icons.polygon((3.5, 5.0), (12.5, 5.0), (8.0, 11.5))
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(16)] for _ in range(16)]
    cover = icons.coverage(shape)
    icons.over(image, icons.shifted(cover, 0, 1), (1.0, 1.0, 1.0), 0.6)
    icons.over(image, cover, (0.25, 0.25, 0.25), 1.0)
    return icons.png(image)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    os.makedirs(out, exist_ok=True)
    for name, up in (("icon_up.png", True), ("icon_down.png", False)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(arrow(up))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
