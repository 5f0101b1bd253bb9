#!/usr/bin/env python3
"""Draws the pictures of the SD-card overview dialog.

    tools/make_sdcard_pictures.py [ICONS_DIR [GRAPHICS_DIR]]

ICONS_DIR defaults to resources/tree/graphics/icons, GRAPHICS_DIR to its parent. Writes
ul-stop-m.png (16 px, a red octagon with a white bar, the mark of a failed search),
reload_sd.png (20 px, a blue circular arrow, the rescan button) and sw.png (24 px, a
stopwatch beside the save times) with the shapes of make_icons.py, and progress.gif in the
graphics folder: the 400 x 20 busy strip, a band of blue stripes that moves along the strip
in 10 frames and repeats. Uses only the standard library; the same bytes on every run.
"""

import math
import os
import sys

import make_icons as icons

STRIP_W = 400
STRIP_H = 20


def octagon(cx, cy, r):
    points = [(cx + r * math.cos(math.radians(22.5 + 45 * i)), cy + r * math.sin(math.radians(22.5 + 45 * i)))
              for i in range(8)]
    return icons.polygon(*points)


def stop_mark():
    icons.SIZE = 16
    shape = octagon(8.0, 8.0, 7.3)
    bar = icons.rect(4.0, 6.8, 12.0, 9.2)
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(16)] for _ in range(16)]
    icons.over(image, icons.shifted(icons.coverage(shape), 1, 1), (0.0, 0.0, 0.0), 0.30)
    icons.over(image, icons.coverage(shape), None, 1.0, shade=lambda y: (0.86 - 0.2 * y / 15, 0.10, 0.10))
    icons.over(image, icons.coverage(bar), (1.0, 1.0, 1.0), 1.0)
    return icons.png(image)


def reload_mark():
    icons.SIZE = 20
    arrow = icons.glyph([icons.ring(10.0, 10.0, 6.5, 2.4, gap=(300.0, 350.0)),
                         icons.arrow_head(10.0, 10.0, 6.5, 300.0, 4.5, 3.6)])
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(20)] for _ in range(20)]
    icons.over(image, icons.shifted(icons.coverage(arrow), 1, 1), (0.0, 0.0, 0.0), 0.25)
    icons.over(image, icons.coverage(arrow), None, 1.0, shade=lambda y: (0.10, 0.40 - 0.1 * y / 19, 0.75))
    return icons.png(image)


def stopwatch_mark():
    icons.SIZE = 24
    face = lambda x, y: (x - 12.0) ** 2 + (y - 13.5) ** 2 <= 8.5 ** 2
    rim = icons.ring(12.0, 13.5, 8.5, 1.6)
    crown = icons.rect(10.5, 2.0, 13.5, 4.8)
    hands = icons.glyph([icons.segment(12.0, 13.5, 12.0, 8.0, 1.4), icons.segment(12.0, 13.5, 15.5, 15.5, 1.4)])
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(24)] for _ in range(24)]
    icons.over(image, icons.coverage(face), (0.97, 0.97, 0.95), 1.0)
    icons.over(image, icons.coverage(icons.glyph([rim, crown])), (0.25, 0.25, 0.28), 1.0)
    icons.over(image, icons.coverage(hands), (0.75, 0.10, 0.10), 1.0)
    return icons.png(image)


def lzw(indices, min_code_size):
    """GIF's LZW code stream, packed into bytes."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bits = 0
    nbits = 0
    size = min_code_size + 1

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    emit(clear)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            next_code = end + 1
            size = min_code_size + 1
        current = (index,)
    if current:
        emit(table[current])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for at in range(0, len(data), 255):
        chunk = data[at:at + 255]
        out.append(len(chunk))
        out.extend(chunk)
    out.append(0)
    return bytes(out)


def progress_gif(frames=10):
    # Palette: the face grey, a light and a dark blue.
    palette = [(0xE0, 0xE0, 0xE0), (0x66, 0x99, 0xCC), (0x00, 0x66, 0x99), (0xFF, 0xFF, 0xFF)]
    gif = bytearray(b"GIF89a")
    gif += STRIP_W.to_bytes(2, "little") + STRIP_H.to_bytes(2, "little")
    gif += bytes([0x80 | 0x01, 0, 0])  # global table of 4 colours
    for colour in palette:
        gif += bytes(colour)
    gif += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # repeat for ever
    for f in range(frames):
        indices = []
        for y in range(STRIP_H):
            for x in range(STRIP_W):
                edge = y in (0, STRIP_H - 1)
                stripe = ((x + y + f * 4) // 10) % 2
                indices.append(2 if edge else 1 + stripe)
        gif += b"\x21\xF9\x04\x00" + (8).to_bytes(2, "little") + b"\x00\x00"  # 80 ms a frame
        gif += b"\x2C" + (0).to_bytes(2, "little") * 2 + STRIP_W.to_bytes(2, "little") + STRIP_H.to_bytes(2, "little")
        gif += b"\x00"
        gif += bytes([2]) + sub_blocks(lzw(indices, 2))
    gif += b"\x3B"
    return bytes(gif)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    icons_dir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "tree", "graphics", "icons")
    graphics_dir = argv[2] if len(argv) > 2 else os.path.dirname(os.path.normpath(icons_dir))
    os.makedirs(icons_dir, exist_ok=True)
    for name, draw in (("ul-stop-m.png", stop_mark), ("reload_sd.png", reload_mark), ("sw.png", stopwatch_mark)):
        with open(os.path.join(icons_dir, name), "wb") as f:
            f.write(draw())
    with open(os.path.join(graphics_dir, "progress.gif"), "wb") as f:
        f.write(progress_gif())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
