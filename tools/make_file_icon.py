#!/usr/bin/env python3
"""Draws the 16-pixel page icon that the browser window shows before its address box.

    tools/make_file_icon.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons; the file is file16.png: a white sheet
with a dark outline, its upper right corner folded and three grey text lines, drawn with the
shapes and the PNG writer of make_icons.py; the same bytes on every run. Beside it wFile.png,
the status bar's sign that a marker went into the running log: the same sheet with a red flag
over its lower right corner.
"""

import os
import sys

import make_icons as icons

SIZE = 16


def sheet():
    # The sheet with its corner cut off.
    return icons.polygon((2.5, 1.5), (10.0, 1.5), (13.5, 5.0), (13.5, 14.5), (2.5, 14.5))


def inner():
    return icons.polygon((3.5, 2.5), (9.5, 2.5), (12.5, 5.5), (12.5, 13.5), (3.5, 13.5))


def file_icon():
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE)] for _ in range(SIZE)]
    icons.over(image, icons.coverage(sheet()), (0.25, 0.27, 0.32), 1.0)
    icons.over(image, icons.coverage(inner()), (1.0, 1.0, 1.0), 1.0)
    icons.over(image, icons.coverage(icons.polygon((9.5, 2.5), (9.5, 5.5), (12.5, 5.5))), (0.72, 0.75, 0.80), 1.0)
    for y in (7.5, 9.5, 11.5):
        icons.over(image, icons.coverage(icons.rect(4.5, y - 0.5, 11.5, y + 0.5)), (0.55, 0.58, 0.64), 1.0)
    return image


def marked_file_icon():
    image = file_icon()
    icons.over(image, icons.coverage(icons.rect(8.5, 8.5, 9.5, 15.5)), (0.25, 0.27, 0.32), 1.0)
    icons.over(image, icons.coverage(icons.polygon((9.5, 8.5), (15.5, 10.5), (9.5, 12.5))), (0.85, 0.12, 0.10), 1.0)
    return image


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    icons.SIZE = SIZE
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "file16.png"), "wb") as f:
        f.write(icons.png(file_icon()))
    with open(os.path.join(out, "wFile.png"), "wb") as f:
        f.write(icons.png(marked_file_icon()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
