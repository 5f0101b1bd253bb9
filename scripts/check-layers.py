#!/usr/bin/env python3
"""Holds the order of the areas: src/CMakeLists.txt lists them lowest first, and a file of an
area may include only its own area and those listed before it; an area's USES may name only
earlier areas. Prints each breach as file:line and exits 1 when there is one.

    scripts/check-layers.py [SRC_DIR]      (default: src beside this script)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z0-9_]+)/')
SUBDIR = re.compile(r'^\s*add_subdirectory\(\s*([A-Za-z0-9_]+)\s*\)')
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.cc', '.cxx', '.c', '.inl', '.in')


def area_order(src):
    order = []
    with open(os.path.join(src, 'CMakeLists.txt'), encoding='utf-8') as f:
        for line in f:
            m = SUBDIR.match(line)
            if m:
                order.append(m.group(1))
    return order


def uses_of(cmake_text):
    """The area names after USES in every tunebench_area call, up to the next keyword."""
    names = []
    for call in re.findall(r'tunebench_area\((.*?)\)', cmake_text, re.S):
        words = re.sub(r'#.*', '', call).split()
        taking = False
        for w in words:
            if w in ('SOURCES', 'LIBS', 'GUI'):
                taking = False
            elif w == 'USES':
                taking = True
            elif taking:
                names.append(w)
    return names


def check(src):
    order = area_order(src)
    rank = {name: i for i, name in enumerate(order)}
    breaches = []
    for area in order:
        root = os.path.join(src, area)
        cmake = os.path.join(root, 'CMakeLists.txt')
        if os.path.isfile(cmake):
            with open(cmake, encoding='utf-8') as f:
                text = f.read()
            for used in uses_of(text):
                if used in rank and rank[used] >= rank[area]:
                    breaches.append(f'{os.path.relpath(cmake)}: area "{area}" uses "{used}", '
                                    f'which is not listed before it')
        for folder, _, files in os.walk(root):
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and m.group(1) in rank and rank[m.group(1)] > rank[area]:
                            breaches.append(f'{os.path.relpath(path)}:{number}: area "{area}" includes '
                                            f'"{m.group(1)}/", which comes later in src/CMakeLists.txt')
    return breaches


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'src')
    if not os.path.isfile(os.path.join(src, 'CMakeLists.txt')):
        print(f'check-layers: no CMakeLists.txt in {src}', file=sys.stderr)
        return 2
    breaches = check(src)
    for b in breaches:
        print(b)
    if breaches:
        print(f'check-layers: {len(breaches)} include(s) or use(s) of a later area', file=sys.stderr)
        return 1
    print('check-layers: every area includes only itself and the areas before it')
    return 0


if __name__ == '__main__':
    sys.exit(main())
