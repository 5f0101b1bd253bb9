#!/usr/bin/env python3
"""fuzz/run-all.sh on a planted fuzz build of shell scripts standing in for the targets: a
finding fails the run and shows in its log, the run's end signals only runs still going, and a
target that ran clean is run again only once its program or corpus changed."""
import os
import signal
import stat
import subprocess
import tempfile
import textwrap
import time
import unittest

RUN_ALL = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'fuzz', 'run-all.sh')


def plant(build, targets):
    """Writes each (name, script body) as an executable and the build's list of targets."""
    os.makedirs(os.path.join(build, 'fuzz'))
    rows = []
    for name, body in targets:
        program = os.path.join(build, name)
        with open(program, 'w', encoding='utf-8') as f:
            f.write('#!/usr/bin/env bash\n' + textwrap.dedent(body))
        os.chmod(program, os.stat(program).st_mode | stat.S_IXUSR)
        rows.append(f'{name}\t{program}\t{build}/no-corpus\t\n')
    with open(os.path.join(build, 'fuzz', 'targets.txt'), 'w', encoding='utf-8') as f:
        f.writelines(rows)


def run_all(build, env=None):
    return subprocess.run(['bash', RUN_ALL, build, '1', '2'], capture_output=True, text=True, timeout=120,
                          env=dict(os.environ, **(env or {})))


class FuzzRunAllTest(unittest.TestCase):
    def test_clean_targets_pass_and_a_finding_fails_with_its_input_in_the_log(self):
        with tempfile.TemporaryDirectory() as build:
            plant(build, [('tb_fuzz_clean', 'exit 0\n'),
                          ('tb_fuzz_finds', '''\
                              for a in "$@"; do case $a in -artifact_prefix=*) prefix=${a#*=};; esac; done
                              printf 'AB' > "${prefix}crash-1"
                              echo "deadly signal"
                              exit 77
                              ''')])
            result = run_all(build)
            self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
            self.assertIn('ok      tb_fuzz_clean', result.stdout)
            self.assertIn('FAILED  tb_fuzz_finds  (exit 77)', result.stdout)
            self.assertIn('deadly signal', result.stdout)
            self.assertIn('crash-1, 2 bytes, in hex', result.stdout)
            self.assertIn('41 42', result.stdout)

    def test_a_clean_target_runs_again_only_once_its_program_or_corpus_changed_or_when_asked(self):
        with tempfile.TemporaryDirectory() as build:
            runs = os.path.join(build, 'runs.txt')
            plant(build, [('tb_fuzz_counted', f'echo run >> {runs}\nexit 0\n'),
                          ('tb_fuzz_finds', 'exit 77\n')])
            corpus = os.path.join(build, 'no-corpus')

            def run_count():
                with open(runs, encoding='utf-8') as f:
                    return len(f.readlines())

            steps = [
                ('first run', None, {}, 1, False),
                ('nothing changed', None, {}, 1, True),
                ('program rebuilt', 'program', {}, 2, False),
                ('seed corpus grew', 'corpus', {}, 3, False),
                ('nothing changed again', None, {}, 3, True),
                ('asked to run again', None, {'TUNEBENCH_FUZZ_AGAIN': '1'}, 4, False),
            ]
            for what, change, env, expected_runs, kept in steps:
                with self.subTest(what):
                    if change == 'program':
                        program = os.path.join(build, 'tb_fuzz_counted')
                        later = os.stat(program).st_mtime + 10
                        os.utime(program, (later, later))
                    elif change == 'corpus':
                        os.makedirs(corpus, exist_ok=True)
                        with open(os.path.join(corpus, 'seed'), 'w', encoding='utf-8') as f:
                            f.write('x')
                    result = run_all(build, env)
                    self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                    self.assertEqual(run_count(), expected_runs, result.stdout)
                    self.assertEqual('as before tb_fuzz_counted' in result.stdout, kept, result.stdout)
                    # A target with a finding never counts as clean.
                    self.assertIn('FAILED  tb_fuzz_finds  (exit 77)', result.stdout)

    def test_a_finished_runs_old_pid_is_never_signalled_at_the_end(self):
        # The machine reuses process numbers: a run's number, once it has ended, can belong to
        # any other process, such as a test beside the fuzzing. A stand-in for such a process
        # is put under the number that the first, finished run left behind.
        bystander = subprocess.Popen(['sleep', '60'])
        try:
            with tempfile.TemporaryDirectory() as build:
                plant(build, [('tb_fuzz_first', 'exit 0\n'),
                              ('tb_fuzz_second', '''\
                                  first="$PWD/../tb_fuzz_first"
                                  for i in $(seq 200); do [[ -f $first/status ]] && break; sleep 0.05; done
                                  echo "$BYSTANDER" > "$first/pid"
                                  exit 0
                                  ''')])
                result = run_all(build, {'BYSTANDER': str(bystander.pid)})
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            time.sleep(0.2)
            self.assertIsNone(bystander.poll(), 'the process under the finished run\'s old number was signalled')
        finally:
            bystander.send_signal(signal.SIGKILL)
            bystander.wait()


if __name__ == '__main__':
    unittest.main()
