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


# The list of a fuzz build: name, program, corpus and longest input, one target a line.
BUILT = 'tb_fuzz_alpha\t/b/alpha\t/c/alpha\t\ntb_fuzz_beta\t/b/beta\t/c/beta\t65536\n'

# The list written at the end of the file; a target declared after it is never run.
WRITE = 'file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/targets.txt" CONTENT "${targets}")\n'


def run(cmake, readme, built=None):
    with tempfile.TemporaryDirectory() as fuzz:
        files = [('CMakeLists.txt', cmake), ('README.md', readme)]
        if built is not None:
            files.append(('targets.txt', built))
        for name, text in files:
            with open(os.path.join(fuzz, name), 'w', encoding='utf-8') as f:
                f.write(text)
        command = [sys.executable, CHECK, fuzz]
        if built is not None:
            command.append(os.path.join(fuzz, 'targets.txt'))
        return subprocess.run(command, capture_output=True, text=True, timeout=60)


class CheckFuzzReadmeTest(unittest.TestCase):
    def test_a_complete_list_passes(self):
        result = run(CMAKE, README)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn('all 2 fuzz targets', result.stdout)

    def test_a_complete_build_list_and_a_deferred_write_pass(self):
        for name, cmake in (('written last', CMAKE + WRITE),
                            ('deferred', 'cmake_language(DEFER CALL write_list)\n' + WRITE + CMAKE)):
            with self.subTest(name):
                result = run(cmake, README, BUILT)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_fault_fails_naming_the_target(self):
        cases = [
            ('a target without a row', CMAKE + 'tunebench_fuzz(tb_fuzz_gamma SOURCES G.cpp)\n', README,
             'no row for the target tb_fuzz_gamma'),
            ('a row without a target', CMAKE, README + '| `tb_fuzz_gone` | what it read |\n',
             'tb_fuzz_gone is no target'),
            ('a target listed twice', CMAKE, README + '| `tb_fuzz_alpha` | again |\n', 'tb_fuzz_alpha is listed again'),
            ('a row that says nothing', CMAKE, README.replace('the beta stream', ' '),
             'tb_fuzz_beta says nothing'),
            ('a target declared after the list is written', CMAKE.replace('tunebench_fuzz(\n', WRITE + 'tunebench_fuzz(\n'), README,
             'tb_fuzz_beta is declared after targets.txt'),
            ('a target the build list leaves out', CMAKE, README, 'tb_fuzz_beta is not in the list run-all.sh runs',
             BUILT.splitlines(True)[0]),
            ('a build list target without a row', CMAKE, README, 'tb_fuzz_old runs but README.md has no row',
             BUILT + 'tb_fuzz_old\t/b/old\t/c/old\t\n'),
        ]
        for name, cmake, readme, expected, *built in cases:
            with self.subTest(name):
                result = run(cmake, readme, *built)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stdout)
                self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)


if __name__ == '__main__':
    unittest.main()
