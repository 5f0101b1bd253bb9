#!/usr/bin/env python3
"""Draws the pictures in the head bands of the configuration-switch upload dialog and the
changed-configuration dialog, and writes them as PNG files.

    tools/make_config_pictures.py [GRAPHICS_DIR]

GRAPHICS_DIR defaults to resources/tree/graphics. Into its icons folder: cfg_switch_a.png,
cfg_switch_b.png, cfg_switch_both.png (48 px): two table blocks, A left and B right, with an
arrow down into the block or blocks that the upload fills (filled green, the other one left
hollow grey). Into the folder itself: laptop2ecu-a.png and laptop2ecu-b.png (64 px): a laptop
on the left, an ECU box on the right and an arrow between them, pointing to the ECU (write the
changes) or to the laptop (take the ECU's configuration). Uses the shapes and the PNG writer of
make_icons.py; the same bytes on every run.
"""

import os
import sys

import make_icons as icons

GREEN = (0.15, 0.65, 0.20)
GREY = (0.55, 0.55, 0.55)
DARK = (0.15, 0.15, 0.18)
BLUE = (0.15, 0.40, 0.85)


def blank():
    return [[[0.0, 0.0, 0.0, 0.0] for _ in range(icons.SIZE)] for _ in range(icons.SIZE)]


def frame(x1, y1, x2, y2, width):
    return icons.glyph([icons.rect(x1, y1, x2, y2)], [icons.rect(x1 + width, y1 + width, x2 - width, y2 - width)])


def down_arrow(cx, top, bottom):
    return icons.glyph([icons.segment(cx, top, cx, bottom - 4.0, 2.6),
                        icons.polygon((cx - 5.0, bottom - 6.0), (cx + 5.0, bottom - 6.0), (cx, bottom))])


def switch_picture(fill_a, fill_b):
    icons.SIZE = 48
    image = blank()
    blocks = ((4.0, 22.0, 22.0, 44.0, fill_a), (26.0, 22.0, 44.0, 44.0, fill_b))
    for x1, y1, x2, y2, filled in blocks:
        if filled:
            icons.over(image, icons.coverage(icons.rect(x1, y1, x2, y2)), GREEN, 1.0)
            icons.over(image, icons.coverage(down_arrow((x1 + x2) / 2.0, 2.0, 20.0)), DARK, 1.0)
        icons.over(image, icons.coverage(frame(x1, y1, x2, y2, 2.0)), DARK if filled else GREY, 1.0)
    return image


def laptop_picture(to_ecu):
    icons.SIZE = 64
    image = blank()
    # Laptop: screen above a flat base.
    icons.over(image, icons.coverage(frame(3.0, 18.0, 25.0, 36.0, 2.0)), DARK, 1.0)
    icons.over(image, icons.coverage(icons.rect(5.0, 20.0, 23.0, 34.0)), (0.70, 0.85, 1.0), 1.0)
    icons.over(image, icons.coverage(icons.polygon((1.0, 40.0), (27.0, 40.0), (25.0, 36.0), (3.0, 36.0))), DARK, 1.0)
    # ECU: a box with connector pins on its left side.
    icons.over(image, icons.coverage(icons.rect(42.0, 20.0, 62.0, 40.0)), GREY, 1.0)
    icons.over(image, icons.coverage(frame(42.0, 20.0, 62.0, 40.0, 2.0)), DARK, 1.0)
    for y in (24.0, 29.0, 34.0):
        icons.over(image, icons.coverage(icons.rect(38.0, y, 42.0, y + 2.0)), DARK, 1.0)
    shaft = icons.segment(30.0 if to_ecu else 34.0, 30.0, 32.0 if to_ecu else 36.0, 30.0, 2.6)
    head = (icons.polygon((31.0, 24.0), (31.0, 36.0), (37.0, 30.0)) if to_ecu
            else icons.polygon((35.0, 24.0), (35.0, 36.0), (29.0, 30.0)))
    icons.over(image, icons.coverage(icons.glyph([shaft, head])), BLUE if to_ecu else GREEN, 1.0)
    return image


def write(path, image):
    with open(path, "wb") as f:
        f.write(icons.png(image))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    graphics = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics")
    icon_dir = os.path.join(graphics, "icons")
    os.makedirs(icon_dir, exist_ok=True)
    write(os.path.join(icon_dir, "cfg_switch_a.png"), switch_picture(True, False))
    write(os.path.join(icon_dir, "cfg_switch_b.png"), switch_picture(False, True))
    write(os.path.join(icon_dir, "cfg_switch_both.png"), switch_picture(True, True))
    write(os.path.join(graphics, "laptop2ecu-a.png"), laptop_picture(True))
    write(os.path.join(graphics, "laptop2ecu-b.png"), laptop_picture(False))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
