#!/usr/bin/env python3
"""The layer check on small planted trees: it passes a tree that keeps the order and fails,
naming file and line, on an include or a use of a later area, of a later group, or of an area
named under the wrong group or none."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'check-layers.py')


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w', encoding='utf-8') as f:
        f.write(text)


def plant(root, files):
    write(root, 'CMakeLists.txt', 'add_subdirectory(low)\nadd_subdirectory(mid)\nadd_subdirectory(high)\n')
    write(root, 'low/CMakeLists.txt', 'tunebench_area(low SOURCES A.cpp)\n')
    write(root, 'mid/CMakeLists.txt', 'tunebench_area(mid GUI\n  SOURCES B.cpp\n  USES low)\n')
    write(root, 'high/CMakeLists.txt', 'tunebench_area(high SOURCES C.cpp USES mid low LIBS x)\n')
    write(root, 'low/A.cpp', '#include "low/A.h"\n#include <vector>\n')
    write(root, 'mid/B.cpp', '#include "low/A.h"\n#include "mid/B.h"\n')
    write(root, 'high/C.cpp', '#include "mid/B.h"\n#include "low/A.h"\n#include "other/D.h"\n')
    for path, text in files.items():
        write(root, path, text)


def plant_groups(root, files):
    write(root, 'CMakeLists.txt', 'add_subdirectory(base)\nadd_subdirectory(top)\n')
    write(root, 'base/CMakeLists.txt', '# the lowest group\nadd_subdirectory(low)\nadd_subdirectory(mid)\n')
    write(root, 'top/CMakeLists.txt', 'add_subdirectory(high)\n')
    write(root, 'base/low/CMakeLists.txt', 'tunebench_area(low SOURCES A.cpp)\n')
    write(root, 'base/mid/CMakeLists.txt', 'tunebench_area(mid GUI\n  SOURCES B.cpp\n  USES low)\n')
    write(root, 'top/high/CMakeLists.txt', 'tunebench_area(high SOURCES C.cpp USES mid low LIBS x)\n')
    write(root, 'base/low/A.cpp', '#include "base/low/A.h"\n#include <vector>\n')
    write(root, 'base/mid/B.cpp', '#include "base/low/A.h"\n#include "base/mid/B.h"\n')
    write(root, 'top/high/C.cpp', '#include "base/mid/B.h"\n#include "top/high/C.h"\n#include "other/D.h"\n')
    for path, text in files.items():
        write(root, path, text)


def run(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True, timeout=60)


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_in_order_passes(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, {})
            result = run(root)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_breaches_fail_naming_file_and_line(self):
        cases = [
            ('a lower area includes a higher one', {'low/A.cpp': '#include <map>\n\n#include "high/C.h"\n'},
             'low/A.cpp:3:', '"high/"'),
            ('an include of the next area in a header', {'mid/B.h': '#pragma once\n  #  include "high/C.h"\n'},
             'mid/B.h:2:', '"high/"'),
            ('a use of a later area', {'low/CMakeLists.txt': 'tunebench_area(low SOURCES A.cpp USES mid)\n'},
             'low/CMakeLists.txt', '"mid"'),
            ('an area that uses itself', {'mid/CMakeLists.txt': 'tunebench_area(mid SOURCES B.cpp USES mid low)\n'},
             'mid/CMakeLists.txt', '"mid"'),
        ]
        for name, files, where, what in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                plant(root, files)
                result = run(root)
                self.assertEqual(result.returncode, 1, result.stdout)
                line = next((l for l in result.stdout.splitlines() if where in l), None)
                self.assertIsNotNone(line, result.stdout)
                self.assertIn(what, line)

    def test_a_grouped_tree_in_order_passes(self):
        with tempfile.TemporaryDirectory() as root:
            plant_groups(root, {})
            result = run(root)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_grouped_breaches_fail_naming_file_and_line(self):
        cases = [
            ('an include of a later group', {'base/low/A.cpp': '#include "top/high/C.h"\n'},
             'base/low/A.cpp:1:', 'a later group'),
            ('an include of a later area of the same group', {'base/low/A.h': '#pragma once\n#include "base/mid/B.h"\n'},
             'base/low/A.h:2:', 'a later area of its group'),
            ('an area named under the wrong group', {'top/high/C.cpp': '#include "top/mid/B.h"\n'},
             'top/high/C.cpp:1:', 'no area of the group "top"'),
            ('an area named without its group', {'top/high/C.cpp': '#include "mid/B.h"\n'},
             'top/high/C.cpp:1:', 'without its group "base/"'),
            ('a use of a later group', {'base/mid/CMakeLists.txt': 'tunebench_area(mid SOURCES B.cpp USES high)\n'},
             'base/mid/CMakeLists.txt', 'a later group'),
        ]
        for name, files, where, what in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                plant_groups(root, files)
                result = run(root)
                self.assertEqual(result.returncode, 1, result.stdout)
                line = next((l for l in result.stdout.splitlines() if where in l), None)
                self.assertIsNotNone(line, result.stdout)
                self.assertIn(what, line)

    def test_a_tree_without_an_area_list_is_an_error(self):
        with tempfile.TemporaryDirectory() as root:
            self.assertEqual(run(root).returncode, 2)


if __name__ == '__main__':
    unittest.main()
