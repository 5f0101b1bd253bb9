#!/usr/bin/env python3
"""The script that turns a test program's list of cases into one CTest test per suite, on a
stand-in program: the suites and cases are counted, a disabled suite is left out, and runs
started together on one list all succeed and leave a whole list."""
import os
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support', 'list_suites.cmake')

LISTING = '''Alpha.
  First
  Second
Values/Beta.  # TypeParam = int
  Case/0  # GetParam() = [1; 2]
  DISABLED_Later
DISABLED_Gamma.
  Never
'''

EXPECTED_FIRST_LINE = '# 2 suites, 3 cases'


class ListSuitesTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.program = os.path.join(self.tmp.name, 'tb_test_standin')
        with open(self.program, 'w', encoding='utf-8') as f:
            f.write('#!/bin/sh\ncat <<\'EOF\'\n' + LISTING + 'EOF\n')
        os.chmod(self.program, 0o755)
        self.list = os.path.join(self.tmp.name, 'tb_test_standin[1]_suites.cmake')

    def tearDown(self):
        self.tmp.cleanup()

    def start(self):
        return subprocess.Popen(['cmake', '-DEXECUTABLE=' + self.program, '-DEXECUTOR=',
                                 '-DWORKING_DIR=' + self.tmp.name, '-DCTEST_FILE=' + self.list,
                                 '-DPROPERTIES=TIMEOUT;1500', '-P', SCRIPT],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)

    def check_list(self):
        with open(self.list, encoding='utf-8') as f:
            text = f.read()
        lines = text.splitlines()
        self.assertEqual(lines[0], EXPECTED_FIRST_LINE)
        tests = [line for line in lines if line.startswith('add_test(')]
        self.assertEqual(len(tests), 2, text)
        self.assertIn('tb_test_standin:Alpha ', tests[0])
        self.assertIn('--gtest_filter=Alpha.*', tests[0])
        self.assertIn('tb_test_standin:Values/Beta ', tests[1])
        self.assertNotIn('Gamma', text)

    def test_the_suites_and_their_cases_are_listed(self):
        run = self.start()
        output, _ = run.communicate(timeout=60)
        self.assertEqual(run.returncode, 0, output)
        self.check_list()
        self.assertEqual([name for name in os.listdir(self.tmp.name) if name.endswith('.new')], [])

    def test_runs_started_together_all_succeed_and_leave_a_whole_list(self):
        runs = [self.start() for _ in range(12)]
        for run in runs:
            output, _ = run.communicate(timeout=60)
            self.assertEqual(run.returncode, 0, output)
        self.check_list()
        self.assertEqual([name for name in os.listdir(self.tmp.name) if name.endswith('.new')], [])


if __name__ == '__main__':
    unittest.main()
