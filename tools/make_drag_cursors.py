#!/usr/bin/env python3
"""Draws the two 24-pixel cursors of the map gauge and writes them as PNG files.

    tools/make_drag_cursors.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. drag.png is a white four-way arrow with
a black rim (the map can be dragged); drag-down.png is the same arrow around a filled centre
(the map is being dragged). Drawn with the shapes and the PNG writer of make_icons.py; the
same bytes on every run.
"""

import os
import sys

import make_icons as icons

SIZE = 24
C = 11.5


def cross(grow):
    g = grow
    heads = [icons.polygon((C, 0.5 - g), (C + 4.5 + g, 5.0 + g * 0.5), (C - 4.5 - g, 5.0 + g * 0.5)),
             icons.polygon((C, 22.5 + g), (C + 4.5 + g, 18.0 - g * 0.5), (C - 4.5 - g, 18.0 - g * 0.5)),
             icons.polygon((0.5 - g, C), (5.0 + g * 0.5, C - 4.5 - g), (5.0 + g * 0.5, C + 4.5 + g)),
             icons.polygon((22.5 + g, C), (18.0 - g * 0.5, C - 4.5 - g), (18.0 - g * 0.5, C + 4.5 + g))]
    bars = [icons.rect(C - 1.2 - g, 4.0, C + 1.2 + g, 19.0), icons.rect(4.0, C - 1.2 - g, 19.0, C + 1.2 + g)]
    return icons.glyph(heads + bars)


def cursor(pressed):
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE)] for _ in range(SIZE)]
    icons.over(image, icons.coverage(cross(1.2)), (0.0, 0.0, 0.0), 1.0)
    icons.over(image, icons.coverage(cross(0.0)), (1.0, 1.0, 1.0), 1.0)
    if pressed:
        hub = lambda x, y: (x - C) ** 2 + (y - C) ** 2 <= 4.2 ** 2
        icons.over(image, icons.coverage(hub), (0.0, 0.0, 0.0), 1.0)
    return image


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    icons.SIZE = SIZE
    os.makedirs(out, exist_ok=True)
    for name, pressed in (("drag.png", False), ("drag-down.png", True)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(icons.png(cursor(pressed)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
