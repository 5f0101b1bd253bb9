#!/usr/bin/env python3
"""The row text of a display value, written from the rule alone, for a grid of values.

Prints one line per case: value (repr), row (top or bottom), dot position, text.
"""
import math

LETTERS = "0123456789AbcdEF"


def digits(v, top):
    neg = v < 0
    a = -v if neg else v
    if top:
        if neg:
            if a <= 99:
                return "-%02d" % a
            if a // 10 <= 15:
                return "-" + LETTERS[a // 10] + LETTERS[a % 10]
            return "-FU"
        if a <= 999:
            return "%03d" % a
        if a // 100 <= 15:
            return LETTERS[a // 100] + "%02d" % (a % 100)
        return "FFU"
    if neg:
        if a <= 999:
            return "-%03d" % a
        if a // 100 <= 15:
            return "-" + LETTERS[a // 100] + "%02d" % (a % 100)
        return "-FFU"
    if a <= 9999:
        return "%04d" % a
    if a // 1000 <= 15:
        return LETTERS[a // 1000] + "%03d" % (a % 1000)
    return "FFFU"


def text(value, top, dot):
    s = digits(int(math.trunc(value)), top)
    if s.endswith("U"):
        return s
    before = {0: 2, 1: 1}.get(dot) if top else {0: 3, 1: 2, 2: 1}.get(dot)
    if before is None:
        return s
    return s[:before] + "." + s[before:]


def values():
    out = set()
    for v in range(-2000, 2001):
        out.add(float(v))
    for v in range(-20000, 20001, 7):
        out.add(float(v))
    for edge in (99, 100, 159, 160, 999, 1000, 1599, 1600, 9999, 10000, 15999, 16000):
        for d in (-0.99, -0.5, 0.0, 0.5, 0.99):
            out.add(edge + d)
            out.add(-edge + d)
    return sorted(out)


for v in values():
    for top in (True, False):
        for dot in (-1, 0, 1, 2, 3, 4):
            print("%r %s %d %s" % (v, "top" if top else "bottom", dot, text(v, top, dot)))
