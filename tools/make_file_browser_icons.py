#!/usr/bin/env python3
"""Draws the file browser's icons that the tree did not have yet: the tool bar pictures
(parent folder, analyse, search, GPS export, route, rename by date, clean-up), the folder and
configuration marks of the list, and the small magnifier of the look-in box.

    tools/make_file_browser_icons.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. Every picture is a few coloured shapes
at sixteen samples per pixel on a transparent ground. Uses only the standard library and
writes the same bytes on every run. calendar_32.png is drawn at 32 x 32, so the browser
scales it down; the others are drawn at the size the browser asks for.
"""

import os
import sys

import make_icons as icons

FOLDER = (0.93, 0.74, 0.27)
DARK = (0.22, 0.22, 0.25)
BLUE = (0.20, 0.42, 0.78)
GREEN = (0.22, 0.60, 0.30)
RED = (0.80, 0.22, 0.18)
WHITE = (1.0, 1.0, 1.0)
BROWN = (0.55, 0.36, 0.18)


def scaled(points, k):
    return [(x * k, y * k) for x, y in points]


def folder_shape(k):
    return icons.polygon(*scaled([(1.5, 3.0), (6.0, 3.0), (7.5, 4.6), (14.5, 4.6), (14.5, 13.5),
                                  (1.5, 13.5)], k))


def draw(size, layers):
    """layers: (shape, colour, opacity) painted in order."""
    icons.SIZE = size
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]
    for shape, colour, opacity in layers:
        icons.over(image, icons.coverage(shape), colour, opacity)
    return icons.png(image)


def magnifier(k, ring_colour):
    return [(icons.ring(6.5 * k, 6.5 * k, 4.0 * k, 2.0 * k), ring_colour, 1.0),
            (icons.segment(9.6 * k, 9.6 * k, 14.0 * k, 14.0 * k, 2.8 * k), DARK, 1.0)]


def pictures():
    k18 = 18 / 16.0
    k14 = 14 / 16.0
    k32 = 2.0
    return {
        "icon_parent_folder.png": draw(18, [
            (folder_shape(k18), FOLDER, 1.0),
            (icons.segment(9.0, 14.0, 9.0, 8.5, 2.0), DARK, 1.0),
            (icons.polygon((9.0, 5.5), (12.5, 9.5), (5.5, 9.5)), DARK, 1.0)]),
        "icon_folder.png": draw(16, [(folder_shape(1.0), FOLDER, 1.0),
                                     (icons.segment(2.6, 6.6, 13.4, 6.6, 1.0), WHITE, 0.5)]),
        "icon_nfile.png": draw(16, [
            (icons.polygon((3.0, 1.5), (10.0, 1.5), (13.0, 4.5), (13.0, 14.5), (3.0, 14.5)), DARK, 1.0),
            (icons.polygon((4.0, 2.5), (9.5, 2.5), (12.0, 5.0), (12.0, 13.5), (4.0, 13.5)), WHITE, 1.0),
            (icons.rect(5.5, 6.0, 10.5, 7.0), BLUE, 1.0), (icons.rect(5.5, 8.5, 10.5, 9.5), BLUE, 1.0),
            (icons.rect(5.5, 11.0, 9.0, 12.0), BLUE, 1.0)]),
        "icon_analyze.png": draw(18, [
            (icons.rect(2.0, 10.0, 5.0, 16.0), BLUE, 1.0), (icons.rect(7.5, 6.0, 10.5, 16.0), GREEN, 1.0),
            (icons.rect(13.0, 2.0, 16.0, 16.0), RED, 1.0), (icons.rect(1.0, 16.0, 17.0, 17.0), DARK, 1.0)]),
        "icon_search.png": draw(18, magnifier(k18, BLUE)),
        "icon-search.png": draw(14, magnifier(k14, DARK)),
        "icon_compass.png": draw(18, [
            (icons.ring(9.0, 9.0, 7.0, 1.6), DARK, 1.0),
            (icons.polygon((9.0, 2.5), (11.0, 9.0), (7.0, 9.0)), RED, 1.0),
            (icons.polygon((9.0, 15.5), (11.0, 9.0), (7.0, 9.0)), BLUE, 1.0)]),
        "icon_sat2.png": draw(18, [
            (icons.rect(6.5, 6.5, 11.5, 11.5), DARK, 1.0),
            (icons.polygon((1.0, 4.0), (5.5, 8.5), (3.5, 10.5), (-1.0, 6.0)), BLUE, 1.0),
            (icons.polygon((17.0, 14.0), (12.5, 9.5), (14.5, 7.5), (19.0, 12.0)), BLUE, 1.0),
            (icons.segment(4.5, 9.5, 6.5, 8.5, 1.0), DARK, 1.0),
            (icons.segment(11.5, 9.5, 13.5, 8.5, 1.0), DARK, 1.0)]),
        "calendar_32.png": draw(32, [
            (icons.rect(3.0, 5.0, 29.0, 29.0), DARK, 1.0), (icons.rect(4.5, 11.0, 27.5, 27.5), WHITE, 1.0),
            (icons.rect(4.5, 6.5, 27.5, 10.0), RED, 1.0),
            (icons.rect(9.0, 2.0, 11.0, 8.0), DARK, 1.0), (icons.rect(21.0, 2.0, 23.0, 8.0), DARK, 1.0)]
            + [(icons.rect(7.0 + 5.0 * c, 13.5 + 4.5 * r, 10.0 + 5.0 * c, 16.0 + 4.5 * r), BLUE, 1.0)
               for r in range(3) for c in range(4)]),
        "icon_broom.png": draw(18, [
            (icons.segment(15.5, 1.5, 8.0, 9.0, 1.8), BROWN, 1.0),
            (icons.polygon((6.0, 7.5), (10.5, 12.0), (6.5, 17.0), (1.0, 11.5)), FOLDER, 1.0),
            (icons.segment(5.0, 10.5, 7.5, 13.0, 0.8), BROWN, 1.0)]),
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
