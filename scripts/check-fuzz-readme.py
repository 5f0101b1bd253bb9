#!/usr/bin/env python3
"""Fails, naming each one, when a fuzz target of fuzz/CMakeLists.txt has no row in the table of
fuzz/README.md, when a row names no target, when a target has two rows or a row says nothing of
what it reads, and when a target is declared after the list that run-all.sh runs is written.
Given the targets.txt of a fuzz build, it also fails for a target that the list leaves out or
that the README does not name.
Usage: scripts/check-fuzz-readme.py [FUZZ_DIR [TARGETS_TXT]] (default: fuzz/ of this tree)."""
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


# The write of the list; declarations after it, unless the write is deferred to the end of
# the file, never reach the list.
LIST_WRITE = re.compile(r'targets\.txt')
DEFERRED = re.compile(r'cmake_language\(\s*DEFER\b')


def declared_after_list(cmake_text):
    lines = [line.split('#', 1)[0] for line in cmake_text.splitlines()]
    text = '\n'.join(lines)
    if DEFERRED.search(text):
        return []
    write = LIST_WRITE.search(text)
    if not write:
        return []
    return TARGET.findall(text[write.end():])


def listed_in_build(targets_text):
    return [line.split('\t', 1)[0] for line in targets_text.splitlines() if line.strip()]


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
        cmake = f.read()
    built = targets(cmake)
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
    for name in declared_after_list(cmake):
        problems.append(f'CMakeLists.txt: {name} is declared after targets.txt is written, so run-all.sh never runs it')
    if len(sys.argv) > 2:
        with open(sys.argv[2], encoding='utf-8') as f:
            run = listed_in_build(f.read())
        for name in built:
            if name not in run:
                problems.append(f'{sys.argv[2]}: {name} is not in the list run-all.sh runs')
        for name in run:
            if name not in seen:
                problems.append(f'{sys.argv[2]}: {name} runs but README.md has no row for it')
    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} problems in the list of fuzz targets', file=sys.stderr)
        return 1
    print(f'all {len(built)} fuzz targets are listed in README.md')
    return 0


if __name__ == '__main__':
    sys.exit(main())
