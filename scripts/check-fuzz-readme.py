#!/usr/bin/env python3
"""Fails, naming each one, when a fuzz target of fuzz/CMakeLists.txt has no row in the table of
fuzz/README.md, when a row names no target, when a target has two rows or a row says nothing of
what it reads. Usage: scripts/check-fuzz-readme.py [FUZZ_DIR] (default: fuzz/ of this tree)."""
import os
import re
import sys

TARGET = re.compile(r'\btunebench_fuzz\(\s*(tb_fuzz_\w+)')
# A table row: "| `tb_fuzz_name` | what it reads |".
ROW = re.compile(r'^\|\s*`(tb_fuzz_\w+)`\s*\|(.*)\|\s*$')


def targets(cmake_text):
    # A commented-out line declares nothing.
    lines = (line.split('#', 1)[0] for line in cmake_text.splitlines())
    return TARGET.findall('\n'.join(lines))


def rows(readme_text):
    found = []
    for number, line in enumerate(readme_text.splitlines(), 1):
        match = ROW.match(line.strip())
        if match:
            found.append((match.group(1), match.group(2).strip(), number))
    return found


def main():
    fuzz = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'fuzz')
    with open(os.path.join(fuzz, 'CMakeLists.txt'), encoding='utf-8') as f:
        built = targets(f.read())
    with open(os.path.join(fuzz, 'README.md'), encoding='utf-8') as f:
        listed = rows(f.read())
    problems = []
    seen = {}
    for name, reads, number in listed:
        if name in seen:
            problems.append(f'README.md:{number}: {name} is listed again (first on line {seen[name]})')
            continue
        seen[name] = number
        if name not in built:
            problems.append(f'README.md:{number}: {name} is no target of CMakeLists.txt')
        if not reads:
            problems.append(f'README.md:{number}: {name} says nothing of what it reads')
    for name in built:
        if name not in seen:
            problems.append(f'README.md: no row for the target {name}')
    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} problems in the list of fuzz targets', file=sys.stderr)
        return 1
    print(f'all {len(built)} fuzz targets are listed in README.md')
    return 0


if __name__ == '__main__':
    sys.exit(main())
