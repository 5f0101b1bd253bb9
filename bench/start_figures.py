#!/usr/bin/env python3
"""Start figures of the windowed program: time from the program's start to its main window
(the first idle pass with the window up, which the program reports on standard error when
TUNEBENCH_START_REPORT is set), resident memory a while after, and, connected to the
simulated K5, memory and CPU share over a stretch of live data. Each start gets a writable
tree of its own. Run under a display, e.g.

    xvfb-run -a -s "-screen 0 1280x1024x24" bench/start_figures.py --runs 7

Cases: "port" a fresh tree with only a port set (no ECU on it); "again" the second start of
such a tree; "question" a fresh tree without a port, whose first start asks for one (the
box is closed unanswered); "connected" a fresh tree whose port is the simulator's.
"""
import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def write_port(tree, port):
    os.makedirs(os.path.join(tree, "config"), exist_ok=True)
    with open(os.path.join(tree, "config", "k5gui.cfg"), "w") as cfg:
        cfg.write(f"port={port}\ntimeout=200\n")


def answer_port_question(deadline):
    """Closes the first start's port box as Cancel does, which leaves the port unset."""
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--name", "Serial Port Setup"],
                               capture_output=True, text=True)
        ids = found.stdout.split()
        if ids:
            time.sleep(0.2)
            subprocess.run(["xdotool", "windowfocus", "--sync", ids[0]], capture_output=True)
            subprocess.run(["xdotool", "key", "Escape"], capture_output=True)
            return True
        time.sleep(0.05)
    return False


def start(program, tree, question=False, settle=3.0, connected_seconds=0.0):
    env = dict(os.environ, QUORDIR_RW=tree, TUNEBENCH_START_REPORT="1", NO_AT_BRIDGE="1")
    began = time.time()
    proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    shown_us = None
    answered = None
    deadline = time.monotonic() + 60
    buffer = b""
    if question:
        if not answer_port_question(deadline):
            proc.kill()
            raise RuntimeError("the port question never came")
        answered = time.time()
    while shown_us is None and time.monotonic() < deadline:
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
            if line.startswith(b"start: main window up at "):
                shown_us = int(line.split()[5])
    if shown_us is None:
        proc.kill()
        raise RuntimeError("the program never reported its main window")
    # Standard error must keep draining, or a chatty program blocks on it.
    drain = subprocess.Popen(["cat"], stdin=proc.stderr, stdout=subprocess.DEVNULL)
    result = {"window_ms": (shown_us / 1e6 - began) * 1000.0}
    if answered is not None:
        result["after_answer_ms"] = (shown_us / 1e6 - answered) * 1000.0
    time.sleep(settle)
    result["rss_mb"] = rss_kb(proc.pid) / 1024.0
    if connected_seconds > 0:
        hz = os.sysconf("SC_CLK_TCK")
        ticks, t0 = cpu_ticks(proc.pid), time.monotonic()
        time.sleep(connected_seconds)
        ticks, t1 = cpu_ticks(proc.pid) - ticks, time.monotonic()
        result["cpu_pct"] = 100.0 * ticks / hz / (t1 - t0)
        result["rss_after_mb"] = rss_kb(proc.pid) / 1024.0
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(20)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    drain.wait()
    return result


def simulator(build, tree):
    state = os.path.join(tree, "simulator")
    os.makedirs(state, exist_ok=True)
    sim = subprocess.Popen([os.path.join(build, "bin", "tb_ecusim"), "--pty", "--state",
                            os.path.join(state, "k5-state.bin")],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for line in sim.stdout:
        if line.startswith("pty "):
            threading.Thread(target=lambda: [None for _ in sim.stdout], daemon=True).start()
            return sim, line.split()[1]
    raise RuntimeError("the simulator gave no pty")


def run_case(case, build, program, seconds):
    tree = tempfile.mkdtemp(prefix="tb-start-")
    sim = None
    try:
        if case == "port":
            write_port(tree, os.path.join(tree, "no-such-port"))
            return start(program, tree)
        if case == "again":
            write_port(tree, os.path.join(tree, "no-such-port"))
            start(program, tree, settle=0.5)
            return start(program, tree)
        if case == "question":
            return start(program, tree, question=True)
        if case == "connected":
            sim, pty = simulator(build, tree)
            write_port(tree, pty)
            return start(program, tree, settle=5.0, connected_seconds=seconds)
        raise ValueError(case)
    finally:
        if sim:
            sim.terminate()
            sim.wait()
        shutil.rmtree(tree, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cases", default="port,again,question,connected")
    parser.add_argument("--connected-seconds", type=float, default=20.0)
    # Two builds of the program in the same folder are compared start by start, so that a
    # machine whose speed drifts weighs on both alike.
    parser.add_argument("--programs", default="tunebench",
                        help="comma-separated program names in the build's bin folder, started in turn")
    args = parser.parse_args()
    programs = args.programs.split(",")
    for case in args.cases.split(","):
        runs = {name: [] for name in programs}
        for _ in range(args.runs):
            for name in programs:
                runs[name].append(run_case(case, args.build, os.path.join(args.build, "bin", name),
                                           args.connected_seconds))
        for name in programs:
            label = case if len(programs) == 1 else f"{case} {name}"
            for key in runs[name][0]:
                values = [r[key] for r in runs[name]]
                print(f"{label:10s} {key:15s} median {statistics.median(values):8.1f}   runs "
                      + " ".join(f"{v:.1f}" for v in values), flush=True)

if __name__ == "__main__":
    sys.exit(main())
