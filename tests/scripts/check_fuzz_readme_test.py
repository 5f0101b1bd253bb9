#!/usr/bin/env python3
"""The check that fuzz/README.md lists every fuzz target, on small planted fuzz folders: a
complete list passes, and a missing, stale, doubled or empty row fails, naming the target."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'check-fuzz-readme.py')

CMAKE = '''tunebench_fuzz(tb_fuzz_alpha SOURCES A.cpp USES common CORPUS alpha)
tunebench_fuzz(
  tb_fuzz_beta SOURCES B.cpp USES common CORPUS beta)
# tunebench_fuzz(tb_fuzz_retired SOURCES R.cpp)
'''

README = '''# Fuzz targets

| target | reads |
| --- | --- |
| `tb_fuzz_alpha` | the alpha file |
| `tb_fuzz_beta` | the beta stream |
'''


def run(cmake, readme):
    with tempfile.TemporaryDirectory() as fuzz:
        for name, text in (('CMakeLists.txt', cmake), ('README.md', readme)):
            with open(os.path.join(fuzz, name), 'w', encoding='utf-8') as f:
                f.write(text)
        return subprocess.run([sys.executable, CHECK, fuzz], capture_output=True, text=True, timeout=60)


class CheckFuzzReadmeTest(unittest.TestCase):
    def test_a_complete_list_passes(self):
        result = run(CMAKE, README)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn('all 2 fuzz targets', result.stdout)

    def test_each_fault_fails_naming_the_target(self):
        cases = [
            ('a target without a row', CMAKE + 'tunebench_fuzz(tb_fuzz_gamma SOURCES G.cpp)\n', README,
             'no row for the target tb_fuzz_gamma'),
            ('a row without a target', CMAKE, README + '| `tb_fuzz_gone` | what it read |\n',
             'tb_fuzz_gone is no target'),
            ('a target listed twice', CMAKE, README + '| `tb_fuzz_alpha` | again |\n', 'tb_fuzz_alpha is listed again'),
            ('a row that says nothing', CMAKE, README.replace('the beta stream', ' '),
             'tb_fuzz_beta says nothing'),
        ]
        for name, cmake, readme, expected in cases:
            with self.subTest(name):
                result = run(cmake, readme)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stdout)
                self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)


if __name__ == '__main__':
    unittest.main()
