#!/usr/bin/env python3
"""Draws the state pictures of the main tool bar's tools and writes them as PNG files.

    tools/make_toolbar_icons.py [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/tree/graphics/icons. Each state gets a 48-pixel picture,
and the states that have one a 16-pixel picture: a rounded plate in the state's colour with
a simple white mark. Uses only the standard library and writes the same bytes every run.
"""

import math
import os
import struct
import sys
import zlib

SAMPLES = 4


def png(path, size, pixel):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(data)


def plate(u, v):
    """Inside a rounded square, u and v from 0 to 1."""
    r = 0.18
    dx = max(abs(u - 0.5) - (0.5 - r - 0.04), 0.0)
    dy = max(abs(v - 0.5) - (0.5 - r - 0.04), 0.0)
    return dx * dx + dy * dy <= r * r


# Marks in unit coordinates.
def dot(u, v):
    return (u - 0.5) ** 2 + (v - 0.5) ** 2 <= 0.18 ** 2


def ring(u, v):
    d = math.hypot(u - 0.5, v - 0.5)
    return 0.18 <= d <= 0.28


def cross(u, v):
    return (abs(u - v) < 0.08 or abs(u + v - 1.0) < 0.08) and 0.22 < u < 0.78


def bar(u, v):
    return 0.22 < u < 0.78 and 0.42 < v < 0.58


def lock(u, v):
    body = 0.28 < u < 0.72 and 0.46 < v < 0.78
    d = math.hypot(u - 0.5, v - 0.46)
    shackle = 0.12 <= d <= 0.2 and v <= 0.46
    return body or shackle


def boot(u, v):
    return (0.3 < u < 0.42 and 0.22 < v < 0.78) or (0.42 <= u < 0.7 and (abs(v - 0.36) < 0.12 or abs(v - 0.64) < 0.12) and (u - 0.42) ** 2 < 0.09)


def arrow(u, v):
    return (0.22 < u < 0.6 and 0.42 < v < 0.58) or (0.55 <= u < 0.8 and abs(v - 0.5) < (0.8 - u))


def lines(u, v):
    return 0.24 < u < 0.76 and any(abs(v - c) < 0.05 for c in (0.32, 0.5, 0.68))


def chip(u, v):
    return (0.3 < u < 0.7 and 0.3 < v < 0.7) or ((0.3 < u < 0.7) and any(abs(u - c) < 0.03 for c in (0.38, 0.5, 0.62)) and (0.18 < v < 0.82))


def tick(u, v):
    """A check mark: a short stroke down to the right, a long one up to the right."""
    short = 0.22 < u < 0.44 and abs(v - (0.52 + (u - 0.22))) < 0.07
    long = 0.4 <= u < 0.8 and abs(v - (0.74 - (u - 0.44) * 1.1)) < 0.07
    return short or long


def broken_tick(u, v):
    return tick(u, v) and not (0.5 < u < 0.58)


def down(u, v):
    return (0.42 < u < 0.58 and 0.2 < v < 0.55) or (0.5 <= v < 0.8 and abs(u - 0.5) < (0.8 - v))


def up(u, v):
    return down(u, 1.0 - v)


def flame(u, v):
    return 0.2 < v < 0.8 and abs(u - 0.5) < 0.26 * math.sin(math.pi * (v - 0.2) / 0.6) ** 0.7 and not (v < 0.45 and abs(u - 0.5) < 0.06)


def record(u, v):
    return dot(u, v) or ring(u, v) and v > 0.5


def plain(u, v):
    return False


def play(u, v):
    return 0.32 < u < 0.74 and abs(v - 0.5) < (0.74 - u) * 0.62


def pause_bars(u, v):
    return (0.3 < u < 0.43 or 0.57 < u < 0.7) and 0.28 < v < 0.72


def square(u, v):
    return 0.3 < u < 0.7 and 0.3 < v < 0.7


def chevrons(count):
    """Count play triangles side by side: the speed factor at a glance."""
    def mark(u, v):
        width = 0.56 / count
        for i in range(count):
            left = 0.22 + i * width
            if left < u < left + width * 0.9 and abs(v - 0.5) < (left + width * 0.9 - u) * 0.9:
                return True
        return False
    return mark


def pencil(u, v):
    return abs(u - (1.0 - v)) < 0.08 and 0.22 < u < 0.78


def plug(u, v):
    return (0.4 < u < 0.6 and 0.2 < v < 0.8) or (0.28 < u < 0.72 and 0.38 < v < 0.56)


# name, colour, mark, has a small picture (file names of the small form)
PICTURES = [
    ("tbEcuState48-false.png", "tbEcuState-false.png", (200, 40, 40), cross),
    ("tbEcuState48-offline.png", "tbEcuState-offline.png", (120, 120, 120), bar),
    ("tbEcuState48-boot.png", None, (230, 150, 20), boot),
    ("tbEcuState48-rt.png", None, (40, 170, 60), dot),
    ("tbEcuState48-locked.png", None, (150, 60, 190), lock),
    ("tbDeviceK5_48.png", None, (30, 110, 200), chip),
    ("tbDeviceBrane_48.png", None, (20, 160, 160), chip),
    ("tbDeviceNone_48.png", None, (110, 110, 110), ring),
    ("tbDeviceOrbel_48.png", None, (190, 120, 40), chip),
    ("tbDeviceNoneRed_48.png", None, (210, 30, 60), ring),
    ("tbInputNone48.png", "tbInputNone.png", (100, 100, 100), bar),
    ("tbInputEcu48.png", "tbInputEcu.png", (40, 150, 70), chip),
    ("tbInputHighFile48.png", "tbInputHighFile.png", (60, 90, 200), lines),
    ("tbInputRawFile48.png", "tbInputRawFile.png", (200, 100, 30), arrow),
    ("tbIsLogging48-false.png", "tbIsLogging-false.png", (110, 110, 110), dot),
    ("tbIsLogging48-true.png", "tbIsLogging-true.png", (210, 40, 40), dot),
    ("tbIsLogging48-disabled.png", "tbIsLogging-disabled.png", (190, 190, 190), bar),
    ("tbIsAdvLogging48-false.png", None, (90, 90, 140), record),
    ("tbIsAdvLogging48-true.png", None, (200, 60, 160), record),
    ("tbIsAdvLogging48-disabled.png", None, (185, 185, 200), bar),
    ("tbGPS48-true.png", "tbGPS-true.png", (40, 160, 70), ring),
    ("tbGPS48-warning.png", "tbGPS-warning.png", (220, 160, 20), ring),
    ("tbGPS48-false.png", "tbGPS-false.png", (200, 40, 40), cross),
    ("tbGPS48-offline.png", "tbGPS-offline.png", (120, 120, 120), ring),
    ("check-48-grey.png", None, (130, 130, 130), tick),
    ("check-48-gold.png", None, (210, 170, 30), tick),
    ("check-48-green.png", None, (40, 160, 60), tick),
    ("check-48-red.png", None, (200, 35, 35), tick),
    ("check-48-red-broken.png", None, (150, 20, 20), broken_tick),
    ("tbRead48-active.png", None, (40, 120, 200), down),
    ("tbRead48-inactive.png", None, (150, 150, 150), down),
    ("tbRead48-warning.png", None, (220, 150, 20), down),
    ("tbWrite48-active.png", None, (40, 150, 90), up),
    ("tbWrite48-inactive.png", None, (155, 155, 155), up),
    ("tbWrite48-warning.png", None, (225, 140, 25), up),
    ("tbBurn48-active.png", None, (200, 70, 30), flame),
    ("tbBurn48-inactive.png", None, (160, 160, 160), flame),
    ("tbBurn48-warning.png", None, (230, 170, 20), flame),
    # Gauge-group icons carry their group's name drawn at run time: plain plates, lit and dark.
    ("tbGaugeGroup48-on.png", None, (235, 190, 60), plain),
    ("tbGaugeGroup48-off.png", None, (70, 70, 80), plain),
    ("tbEditMode48-on.png", None, (220, 110, 30), pencil),
    ("tbEditMode48-on-w.png", None, (245, 200, 120), pencil),
    ("tbEditMode48-off.png", None, (120, 120, 120), pencil),
    ("tbPlayActive48.png", None, (40, 160, 70), play),
    ("tbPlayInactive48.png", None, (160, 160, 160), play),
    ("tbPauseActive48.png", None, (40, 120, 200), pause_bars),
    ("tbPauseInactive48.png", None, (165, 165, 165), pause_bars),
    ("tbStopActive48.png", None, (200, 50, 40), square),
    ("tbStopInactive48.png", None, (150, 150, 150), square),
    ("tbPlaySpeedInactive48.png", None, (155, 155, 155), chevrons(1)),
    ("tbPlaySpeed148.png", None, (60, 140, 190), chevrons(1)),
    ("tbPlaySpeed248.png", None, (60, 120, 200), chevrons(2)),
    ("tbPlaySpeed448.png", None, (60, 90, 210), chevrons(3)),
    ("tbRepeatInactive48.png", None, (150, 150, 150), ring),
    ("tbRepeatActive48.png", None, (40, 150, 120), ring),
    ("tbSerialModeOn48.png", "tbSerialModeOn.png", (40, 160, 70), plug),
    ("tbSerialModeOff48.png", "tbSerialModeOff.png", (130, 130, 130), plug),
]


def drawer(size, colour, mark, small):
    def pixel(x, y):
        inside = 0
        marked = 0
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                u = (x + (sx + 0.5) / SAMPLES) / size
                v = (y + (sy + 0.5) / SAMPLES) / size
                if plate(u, v):
                    inside += 1
                    if mark(u, v):
                        marked += 1
        total = SAMPLES * SAMPLES
        if inside == 0:
            return (0, 0, 0, 0)
        t = marked / inside
        # The small form is a shade lighter, so the two can be told apart.
        base = tuple(min(255, c + 25) for c in colour) if small else colour
        rgb = tuple(int(round(c * (1 - t) + 255 * t)) for c in base)
        return rgb + (int(round(255 * inside / total)),)
    return pixel


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "tree", "graphics", "icons")
    os.makedirs(out, exist_ok=True)
    for large, small, colour, mark in PICTURES:
        png(os.path.join(out, large), 48, drawer(48, colour, mark, False))
        if small:
            png(os.path.join(out, small), 16, drawer(16, colour, mark, True))


if __name__ == "__main__":
    main()
