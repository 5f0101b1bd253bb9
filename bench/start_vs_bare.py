#!/usr/bin/env python3
"""The start of the built tunebench against a bare wxWidgets frame with a menu bar and a status
bar (tb_bare_frame, built beside it): each is started in turn, on a fresh writable tree with a
port set, and timed from its start to its main window up (the first idle pass with the window
shown, which both report on standard error while TUNEBENCH_START_REPORT is set); their
resident memory is read a while after. Prints the medians and the ratios tunebench / bare.
Run under a display, e.g.

    xvfb-run -a -s "-screen 0 1280x1024x24" bench/start_vs_bare.py --runs 15

--load N keeps N processes spinning meanwhile, for the figures of a loaded machine.
"""
import argparse
import multiprocessing
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPORT = b"start: main window up at "


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def fresh_tree():
    tree = tempfile.mkdtemp(prefix="tb-bare-")
    os.makedirs(os.path.join(tree, "config"))
    # A port no ECU is on: the program starts as it does for a user whose ECU is unplugged.
    with open(os.path.join(tree, "config", "k5gui.cfg"), "w") as cfg:
        cfg.write(f"port={os.path.join(tree, 'no-such-port')}\ntimeout=200\n")
    return tree


def start(program, settle):
    tree = fresh_tree()
    env = dict(os.environ, QUORDIR_RW=tree, TUNEBENCH_START_REPORT="1", NO_AT_BRIDGE="1")
    try:
        began = time.time()
        proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            shown_us = wait_for_report(proc, time.monotonic() + 60)
            # Standard error must keep draining, or a chatty program blocks on it.
            drain = subprocess.Popen(["cat"], stdin=proc.stderr, stdout=subprocess.DEVNULL)
            time.sleep(settle)
            result = {"window_ms": (shown_us / 1e6 - began) * 1000.0, "rss_mb": rss_kb(proc.pid) / 1024.0}
        finally:
            stop(proc)
        drain.wait()
        return result
    finally:
        shutil.rmtree(tree, ignore_errors=True)


def start_again_if_rebuilt(program, settle):
    """A build relinking the program meanwhile takes it away for a moment: that start is made again."""
    for attempt in range(5):
        try:
            return start(program, settle)
        except OSError as error:
            if attempt == 4:
                raise
            print(f"{program} could not be started ({error.strerror}); again in 10 s", file=sys.stderr, flush=True)
            time.sleep(10)


def wait_for_report(proc, deadline):
    buffer = b""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([proc.stderr], [], [], 0.5)
        if not ready:
            if proc.poll() is not None:
                break
            continue
        chunk = os.read(proc.stderr.fileno(), 65536)
        if not chunk:
            break
        buffer += chunk
        for line in buffer.split(b"\n"):
            if line.startswith(REPORT):
                return int(line.split()[5])
    raise RuntimeError(f"{proc.args[0]} never reported its main window")


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(20)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def spin():
    while True:
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--settle", type=float, default=3.0, help="seconds from the window up to reading its memory")
    parser.add_argument("--load", type=int, default=0, help="processes spinning meanwhile")
    args = parser.parse_args()
    programs = {name: os.path.join(args.build, "bin", name) for name in ("tunebench", "tb_bare_frame")}
    for path in programs.values():
        if not os.access(path, os.X_OK):
            sys.exit(f"{path} is not built")
    spinners = [multiprocessing.Process(target=spin, daemon=True) for _ in range(args.load)]
    for spinner in spinners:
        spinner.start()
    try:
        runs = {name: [] for name in programs}
        order = list(programs)
        for run in range(args.runs):
            # Each goes first every other run, so neither always finds the caches the other warmed.
            for name in (order if run % 2 == 0 else reversed(order)):
                runs[name].append(start_again_if_rebuilt(programs[name], args.settle))
    finally:
        for spinner in spinners:
            spinner.terminate()
    medians = {}
    for name, results in runs.items():
        for key in ("window_ms", "rss_mb"):
            values = [r[key] for r in results]
            medians[(name, key)] = statistics.median(values)
            print(f"{name:14s} {key:10s} median {medians[(name, key)]:8.1f}   runs "
                  + " ".join(f"{v:.1f}" for v in values), flush=True)
    load = f" with {args.load} spinning" if args.load else ""
    for key, what in (("window_ms", "start to main window"), ("rss_mb", f"resident {args.settle:g} s after")):
        ratio = medians[("tunebench", key)] / medians[("tb_bare_frame", key)]
        print(f"ratio {what}: {ratio:.2f}{load}", flush=True)


if __name__ == "__main__":
    sys.exit(main())
