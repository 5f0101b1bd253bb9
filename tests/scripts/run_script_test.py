#!/usr/bin/env python3
"""scripts/run.sh in a planted tree: its build step and the programs are stand-ins, the
simulator is the real one. A tree without a port gets the simulator's pty in its settings and
a program that can talk to it; a port the user set is never touched; the simulator is gone
once the program has ended.

usage: run_script_test.py <tb_ecusim>"""
import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'run.sh')
SIMULATOR = None

# The program's stand-in: it reports its arguments, the settings it was started with, and the
# answer of the device on the configured port to the detection probe.
PROGRAM = r'''#!/usr/bin/env python3
import json, os, re, select, sys, termios, time, tty
rw = os.environ['QUORDIR_RW']
settings = os.path.join(rw, 'config', 'k5gui.cfg')
text = open(settings).read() if os.path.exists(settings) else None
port = None
if text is not None:
    for line in text.splitlines():
        if line.startswith('['):
            break
        if line.startswith('port='):
            port = line[5:]
answer = ''
if port and port.startswith('/dev/pts/'):
    fd = os.open(port, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    os.write(fd, b'Smxc.')
    end = time.time() + 5
    data = b''
    while time.time() < end and len(data) < 15:
        r, _, _ = select.select([fd], [], [], 0.2)
        if r:
            data += os.read(fd, 64)
    os.close(fd)
    answer = data.decode('latin-1')
# The simulator processes of this tree while the program runs, by their state file.
state = os.path.join(rw, 'simulator', 'k5-state.bin').encode()
simulators = []
for pid in filter(str.isdigit, os.listdir('/proc')):
    try:
        with open('/proc/%s/cmdline' % pid, 'rb') as f:
            if state in f.read().split(b'\0'):
                simulators.append(int(pid))
    except OSError:
        pass
json.dump({'argv': sys.argv[1:], 'settings': text, 'port': port, 'answer': answer, 'simulators': simulators},
          open(os.path.join(rw, 'report.json'), 'w'))
'''


def write(path, text, executable=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
    if executable:
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)


class RunScriptTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.rw = os.path.join(root, 'rw')
        self.build = os.path.join(root, 'tree', 'build')
        os.makedirs(os.path.join(root, 'tree', 'scripts'))
        shutil.copy(SCRIPT, os.path.join(root, 'tree', 'scripts', 'run.sh'))
        self.script = os.path.join(root, 'tree', 'scripts', 'run.sh')
        write(os.path.join(root, 'tree', 'scripts', 'build.sh'), '#!/bin/sh\nexit 0\n', True)
        for name in ('tunebench', 'tunebench-console'):
            write(os.path.join(self.build, 'bin', name), PROGRAM, True)
        os.symlink(SIMULATOR, os.path.join(self.build, 'bin', 'tb_ecusim'))
        self.settings = os.path.join(self.rw, 'config', 'k5gui.cfg')

    def tearDown(self):
        self.tmp.cleanup()

    def simulators(self, pids=None):
        """The processes still running the simulator on this tree's state file, among pids
        (all processes when None). A pid given anew to another program does not count."""
        state = os.path.join(self.rw, 'simulator', 'k5-state.bin')
        found = []
        for pid in pids if pids is not None else [int(p) for p in filter(str.isdigit, os.listdir('/proc'))]:
            try:
                with open('/proc/%d/cmdline' % pid, 'rb') as f:
                    args = f.read().split(b'\0')
            except OSError:
                continue
            if state.encode() in args:
                found.append(pid)
        return found

    def run_script(self, *args):
        env = dict(os.environ, QUORDIR_RW=self.rw, TUNEBENCH_BUILD_DIR=self.build)
        result = subprocess.run(['bash', self.script, *args], env=env, capture_output=True, text=True,
                                timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(self.rw, 'report.json')) as f:
            return json.load(f), result

    def test_a_fresh_tree_talks_to_the_simulator_which_stops_with_the_program(self):
        report, result = self.run_script('-play', 'log.quorlog')
        self.assertEqual(report['argv'], ['-play', 'log.quorlog'])
        self.assertTrue(report['port'].startswith('/dev/pts/'), report)
        self.assertIn('QUOR', report['answer'])
        self.assertIn('timeout=200', report['settings'].splitlines())
        # Made by the script, the file ends as the program ends one it saved whole: its first
        # start takes it as whole, and the keys stand before that end.
        self.assertTrue(report['settings'].endswith('\n[file_end]\nwritten_whole=1\n'), report['settings'])
        self.assertLess(report['settings'].index('timeout=200'), report['settings'].index('[file_end]'))
        # By its process: the pty's number may already be another test's. The program saw the
        # simulator's process while it ran, so the look for it afterwards can find one.
        self.assertEqual(len(report['simulators']), 1, report)
        self.assertEqual(self.simulators(report['simulators']), [], 'the simulator outlived the program')
        self.assertEqual(self.simulators(), [], 'a simulator of this tree outlived the program')
        self.assertIn(report['port'], result.stdout)

    def test_the_port_the_script_wrote_is_replaced_on_the_next_start(self):
        first, _ = self.run_script()
        os.remove(os.path.join(self.rw, 'report.json'))
        second, _ = self.run_script()
        self.assertIn('QUOR', second['answer'])
        self.assertEqual(second['settings'].count('port='), 1, second['settings'])
        self.assertEqual(first['settings'].count('timeout='), 1)

    def test_the_port_goes_among_the_root_keys_and_other_settings_stay(self):
        text = 'rterrorcount=3\n[communication]\nmode=SERIAL\n[gps]\nport=/dev/ttyUSB7\n'
        write(self.settings, text)
        report, _ = self.run_script('--console')
        lines = report['settings'].splitlines()
        root_keys = lines[:lines.index('[communication]')]
        self.assertTrue(any(l.startswith('port=/dev/pts/') for l in root_keys), lines)
        self.assertEqual([l for l in lines if l not in root_keys or l == 'rterrorcount=3'], text.splitlines())
        self.assertIn('QUOR', report['answer'])

    def test_a_connection_the_user_set_is_never_touched(self):
        cases = [
            'port=/dev/ttyUSB0\ntimeout=50\n',
            'port=COM3\n',
            '[communication]\nmode=TCP\n[communication/tcp]\nip=127.0.0.1:5555\n',
        ]
        for text in cases:
            with self.subTest(settings=text):
                write(self.settings, text)
                report, result = self.run_script()
                self.assertEqual(report['settings'], text)
                self.assertEqual(report['answer'], '')
                self.assertNotIn('simulated K5', result.stdout)
                self.assertFalse(os.path.exists(os.path.join(self.rw, 'simulator', 'port')))

    def test_without_the_simulator_nothing_is_written(self):
        report, result = self.run_script('--no-simulator', 'a.quorcfg')
        self.assertEqual(report['argv'], ['a.quorcfg'])
        self.assertIsNone(report['settings'])
        self.assertFalse(os.path.exists(os.path.join(self.rw, 'simulator')))


if __name__ == '__main__':
    SIMULATOR = os.path.abspath(sys.argv.pop(1))
    unittest.main()
