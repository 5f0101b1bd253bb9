#!/usr/bin/env python3
"""Holds the order of the layers: src/CMakeLists.txt lists the groups lowest first, and each
group's CMakeLists.txt lists its areas lowest first. A file of an area may include only its own
area, the areas before it in its group and the areas of the groups before its group; an area's
USES may name only those too. Includes name a file by its group and area ("group/area/File.h").
Prints each breach as file:line and exits 1 when there is one.

    scripts/check-layers.py [SRC_DIR]      (default: src beside this script)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z0-9_]+)/(?:([A-Za-z0-9_]+)/)?')
SUBDIR = re.compile(r'^\s*add_subdirectory\(\s*([A-Za-z0-9_]+)\s*\)')
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.cc', '.cxx', '.c', '.inl', '.in')


def subdirs(cmake):
    names = []
    with open(cmake, encoding='utf-8') as f:
        for line in f:
            m = SUBDIR.match(line)
            if m:
                names.append(m.group(1))
    return names


def layers(src):
    """The areas lowest first, as (group, area, folder); a group of None for an area that
    stands in src/ itself."""
    found = []
    for name in subdirs(os.path.join(src, 'CMakeLists.txt')):
        cmake = os.path.join(src, name, 'CMakeLists.txt')
        inner = subdirs(cmake) if os.path.isfile(cmake) else []
        if inner:
            for area in inner:
                found.append((name, area, os.path.join(src, name, area)))
        else:
            found.append((None, name, os.path.join(src, name)))
    return found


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


def describe(group, area):
    return f'"{group}/{area}"' if group else f'"{area}"'


def check(src):
    order = layers(src)
    rank = {area: i for i, (_, area, _) in enumerate(order)}
    group_of = {area: group for group, area, _ in order}
    groups = {group for group, _, _ in order if group}
    breaches = []

    def later(area, used):
        g, u = group_of[area], group_of[used]
        if g and u and g != u:
            return f'a later group ("{u}" comes after "{g}")'
        return 'a later area of its group' if g else 'a later area'

    for group, area, root in order:
        cmake = os.path.join(root, 'CMakeLists.txt')
        if os.path.isfile(cmake):
            with open(cmake, encoding='utf-8') as f:
                text = f.read()
            for used in uses_of(text):
                if used in rank and rank[used] >= rank[area]:
                    what = 'itself' if used == area else later(area, used)
                    breaches.append(f'{os.path.relpath(cmake)}: area {describe(group, area)} uses "{used}", '
                                    f'which is {what}')
        for folder, _, files in os.walk(root):
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        first, second = m.group(1), m.group(2)
                        where = f'{os.path.relpath(path)}:{number}: area {describe(group, area)}'
                        if first in groups:
                            if second not in rank or group_of[second] != first:
                                breaches.append(f'{where} includes "{first}/{second}/", which is no area '
                                                f'of the group "{first}"')
                                continue
                            used = second
                            named = f'{first}/{second}/'
                        elif first in rank:
                            used = first
                            named = f'{first}/'
                            if group_of[used]:
                                breaches.append(f'{where} includes "{named}" without its group '
                                                f'"{group_of[used]}/"')
                                continue
                        else:
                            continue
                        if rank[used] > rank[area]:
                            breaches.append(f'{where} includes "{named}", which is {later(area, used)} '
                                            f'in src/CMakeLists.txt')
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
    print('check-layers: every area includes only itself, the areas before it in its group and '
          'the groups before its own')
    return 0


if __name__ == '__main__':
    sys.exit(main())
