#!/usr/bin/env python3
"""Start figures of the windowed program: time from the program's start to its main window
(the first idle pass with the window up, which the program reports on standard error when
TUNEBENCH_START_REPORT is set), resident memory a while after, and, connected to the
simulated K5, memory and CPU share over a stretch of live data. Each start gets a writable
tree of its own. Run under a display, e.g.

    xvfb-run -a -s "-screen 0 1600x1000x24" bench/start_figures.py --runs 7

Cases: "port" a fresh tree with only a port set (no ECU on it); "again" the second start of
such a tree; "question" a fresh tree without a port, whose first start asks for one (the
box is closed unanswered); "connected" a fresh tree whose port is the simulator's
pseudo-terminal at the line's rate (19200 baud); "tcp" the same over a loopback TCP port, with
the polls paced as on the line. In both connected cases the first start's question for the
ECU's name is answered as a user does, and the figures count only when the main window's
gauges are seen to move (before the stretch, every five minutes of it and after it).

The connected cases also print how often each thread of the program woke up a second over
the stretch (its context switches), the busiest first, and the resident memory's slope;
--connected-seconds 1800 gives the long run. --profile DIR records the stretch with perf and
writes its report there. A window manager (openbox) is started on the display when there is
one to start, as on a desktop; --no-window-manager leaves the display bare.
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
ECU_NAME = "bench"
# A gauge shows a move as changed pixels in a few tiles of the window's grid.
TILES_X, TILES_Y = 16, 12
MOVING_TILES = 3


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


def thread_switches(pid):
    """Context switches of every thread by thread id: (name, voluntary + involuntary)."""
    threads = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            name, count = "?", 0
            with open(f"/proc/{pid}/task/{tid}/status") as status:
                for line in status:
                    if line.startswith("Name:"):
                        name = line.split(None, 1)[1].strip()
                    elif line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        count += int(line.split()[1])
            threads[tid] = (name, count)
        except OSError:
            pass  # the thread ended meanwhile
    return threads


def write_settings(tree, text):
    os.makedirs(os.path.join(tree, "config"), exist_ok=True)
    with open(os.path.join(tree, "config", "k5gui.cfg"), "w") as cfg:
        cfg.write(text)


def write_port(tree, port):
    write_settings(tree, f"port={port}\ntimeout=200\n")


def window_ids(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                           capture_output=True, text=True)
    return found.stdout.split()


def wait_window(name, deadline):
    while time.monotonic() < deadline:
        ids = window_ids(name)
        if ids:
            return ids[0]
        time.sleep(0.05)
    return None


def answer_port_question(deadline):
    """Closes the first start's port box as Cancel does, which leaves the port unset."""
    box = wait_window("Serial Port Setup", deadline)
    if box is None:
        return False
    time.sleep(0.2)
    subprocess.run(["xdotool", "windowfocus", "--sync", box], capture_output=True)
    subprocess.run(["xdotool", "key", "Escape"], capture_output=True)
    return True


def answer_name_question(deadline):
    """Names the newly connected ECU in the first start's box, typed and confirmed with Return."""
    box = wait_window("ECU name", deadline)
    if box is None:
        return False
    time.sleep(0.3)
    subprocess.run(["xdotool", "windowactivate", "--sync", box], capture_output=True)
    subprocess.run(["xdotool", "windowfocus", "--sync", box], capture_output=True)
    subprocess.run(["xdotool", "type", "--delay", "20", ECU_NAME], capture_output=True)
    subprocess.run(["xdotool", "key", "Return"], capture_output=True)
    while time.monotonic() < deadline and window_ids("ECU name"):
        time.sleep(0.05)
    return not window_ids("ECU name")


def window_pixels(window):
    """The window's picture as (width, height, RGB bytes), read from the X server."""
    shot = subprocess.run(["import", "-silent", "-window", window, "-depth", "8", "ppm:-"],
                          capture_output=True)
    data = shot.stdout
    if not data.startswith(b"P6"):
        return None
    fields, at = [], 2
    while len(fields) < 3:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(int(data[at:end]))
        at = end
    width, height = fields[0], fields[1]
    return width, height, data[at + 1:at + 1 + width * height * 3]


def changed_tiles(first, second):
    if first is None or second is None or first[:2] != second[:2]:
        return 0
    width, height = first[:2]
    changed = set()
    row = width * 3
    for y in range(height):
        a = first[2][y * row:(y + 1) * row]
        b = second[2][y * row:(y + 1) * row]
        if a == b:
            continue
        ty = y * TILES_Y // height
        for tx in range(TILES_X):
            x0, x1 = tx * width // TILES_X * 3, (tx + 1) * width // TILES_X * 3
            if (tx, ty) not in changed and a[x0:x1] != b[x0:x1]:
                changed.add((tx, ty))
    return len(changed)


def moving_tiles(window, seconds=1.0):
    """How many tiles of the window change over a second: gauges that follow live values."""
    most = 0
    first = window_pixels(window)
    for _ in range(3):
        time.sleep(seconds / 3)
        second = window_pixels(window)
        most = max(most, changed_tiles(first, second))
        first = second
    return most


class Drain(threading.Thread):
    """Keeps reading the program's standard error, so a chatty program never blocks on it."""

    def __init__(self, stream):
        super().__init__(daemon=True)
        self.stream = stream

    def run(self):
        while os.read(self.stream.fileno(), 65536):
            pass


def wait_main_window(proc, deadline):
    buffer = b""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([proc.stderr], [], [], 0.5)
        if not ready:
            if proc.poll() is not None:
                return None
            continue
        chunk = os.read(proc.stderr.fileno(), 65536)
        if not chunk:
            return None
        buffer += chunk
        for line in buffer.split(b"\n"):
            if line.startswith(b"start: main window up at "):
                return int(line.split()[5])
    return None


def measure_connected(proc, window, seconds, profile):
    """CPU share, memory and thread wake-ups over the stretch; the gauges checked as it goes."""
    hz = os.sysconf("SC_CLK_TCK")
    moves = [moving_tiles(window)]
    perf = None
    if profile:
        perf = subprocess.Popen(["perf", "record", "-q", "--call-graph", "dwarf,16384", "-F", "499", "-p", str(proc.pid),
                                 "-o", profile + ".data"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
    rss = []
    switches = thread_switches(proc.pid)
    ticks, t0 = cpu_ticks(proc.pid), time.monotonic()
    next_check = t0 + 300
    while True:
        now = time.monotonic()
        if now >= t0 + seconds:
            break
        time.sleep(min(1.0, t0 + seconds - now))
        rss.append((time.monotonic() - t0, rss_kb(proc.pid)))
        # Long runs look at the gauges now and then, between two samples of memory.
        if time.monotonic() >= next_check and time.monotonic() + 2 < t0 + seconds:
            moves.append(moving_tiles(window))
            next_check += 300
    ticks, t1 = cpu_ticks(proc.pid) - ticks, time.monotonic()
    after = thread_switches(proc.pid)
    if perf:
        perf.send_signal(signal.SIGINT)
        perf.wait()
    moves.append(moving_tiles(window))
    elapsed = t1 - t0
    wakeups = []
    for tid, (name, count) in after.items():
        before = switches.get(tid, (name, 0))[1]
        wakeups.append(((count - before) / elapsed, name, tid))
    wakeups.sort(reverse=True)
    # Memory's slope over the stretch by least squares, in kB a minute.
    slope = 0.0
    if len(rss) > 2:
        mt = statistics.mean(t for t, _ in rss)
        mk = statistics.mean(k for _, k in rss)
        var = sum((t - mt) ** 2 for t, _ in rss)
        slope = 60.0 * sum((t - mt) * (k - mk) for t, k in rss) / var if var else 0.0
    result = {
        "cpu_pct": 100.0 * ticks / hz / elapsed,
        "rss_after_mb": rss[-1][1] / 1024.0 if rss else rss_kb(proc.pid) / 1024.0,
        "rss_max_mb": max(k for _, k in rss) / 1024.0 if rss else 0.0,
        "rss_kb_per_min": slope,
        "wakeups_per_s": sum(w for w, _, _ in wakeups),
        "least_moving": min(moves),
    }
    return result, wakeups, moves


def start(program, tree, question=False, settle=3.0, connected_seconds=0.0, profile=None):
    env = dict(os.environ, QUORDIR_RW=tree, TUNEBENCH_START_REPORT="1", NO_AT_BRIDGE="1")
    began = time.time()
    proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    answered = None
    deadline = time.monotonic() + 60
    try:
        if question:
            if not answer_port_question(deadline):
                raise RuntimeError("the port question never came")
            answered = time.time()
        shown_us = wait_main_window(proc, deadline)
        if shown_us is None:
            raise RuntimeError("the program never reported its main window")
        Drain(proc.stderr).start()
        result = {"window_ms": (shown_us / 1e6 - began) * 1000.0}
        if answered is not None:
            result["after_answer_ms"] = (shown_us / 1e6 - answered) * 1000.0
        details = None
        if connected_seconds > 0:
            window = wait_window("QuorTune", deadline)
            if window is None:
                raise RuntimeError("no main window titled QuorTune is on the screen")
            if not answer_name_question(time.monotonic() + 60):
                raise RuntimeError("the ECU name question never came or did not close")
            time.sleep(settle)
            result["rss_mb"] = rss_kb(proc.pid) / 1024.0
            figures, wakeups, moves = measure_connected(proc, window, connected_seconds, profile)
            if min(moves) < MOVING_TILES:
                raise RuntimeError(f"the gauges did not move (changed tiles per check: {moves})")
            result.update(figures)
            details = wakeups
        else:
            time.sleep(settle)
            result["rss_mb"] = rss_kb(proc.pid) / 1024.0
        return result, details
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(20)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def simulator(build, tree, tcp=False):
    state = os.path.join(tree, "simulator")
    os.makedirs(state, exist_ok=True)
    link = ["--tcp"] if tcp else ["--pty"]
    sim = subprocess.Popen([os.path.join(build, "bin", "tb_ecusim")] + link +
                           ["--state", os.path.join(state, "k5-state.bin")],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for line in sim.stdout:
        if line.startswith(("pty ", "tcp ")):
            threading.Thread(target=lambda: [None for _ in sim.stdout], daemon=True).start()
            return sim, line.split()[1]
    raise RuntimeError("the simulator gave no port")


def profile_report(profile):
    """The recorded stretch as text: the threads' shares, then the busiest symbols."""
    data = profile + ".data"
    with open(profile + ".txt", "w") as out:
        for sort in ("pid", "dso,symbol"):
            report = subprocess.run(["perf", "report", "-i", data, "--no-children", "--stdio",
                                     "--sort", sort, "--percent-limit", "0.5", "-g", "none"],
                                    capture_output=True, text=True)
            out.write(report.stdout)
    return profile + ".txt"


def run_case(case, build, program, seconds, profile=None):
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
            write_settings(tree, f"port={pty}\ntimeout=200\n[communication/serial]\nbaudrate=19200\n")
            return start(program, tree, settle=5.0, connected_seconds=seconds, profile=profile)
        if case == "tcp":
            sim, address = simulator(build, tree, tcp=True)
            write_settings(tree, "port=COM2\ntimeout=200\n[communication]\nmode=TCP\n"
                           f"[communication/tcp]\nip={address}\ntimeout=200\n")
            return start(program, tree, settle=5.0, connected_seconds=seconds, profile=profile)
        raise ValueError(case)
    finally:
        if sim:
            sim.terminate()
            sim.wait()
        shutil.rmtree(tree, ignore_errors=True)


def start_window_manager():
    """openbox on the bench's display, as a desktop has one; None when there is none to start."""
    if not shutil.which("openbox"):
        return None
    manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    return manager if manager.poll() is None else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cases", default="port,again,question,connected,tcp")
    parser.add_argument("--connected-seconds", type=float, default=20.0)
    parser.add_argument("--profile", metavar="DIR",
                        help="record each connected stretch with perf and write its report in DIR")
    parser.add_argument("--threads", type=int, default=8,
                        help="how many of the most wakeful threads a connected run lists")
    parser.add_argument("--no-window-manager", action="store_true")
    # Two builds of the program in the same folder are compared start by start, so that a
    # machine whose speed drifts weighs on both alike.
    parser.add_argument("--programs", default="tunebench",
                        help="comma-separated program names in the build's bin folder, started in turn")
    args = parser.parse_args()
    if "DISPLAY" not in os.environ:
        parser.error("no display: run it under xvfb-run or a desktop session")
    manager = None if args.no_window_manager else start_window_manager()
    if args.profile:
        os.makedirs(args.profile, exist_ok=True)
    programs = args.programs.split(",")
    try:
        for case in args.cases.split(","):
            runs = {name: [] for name in programs}
            for run in range(args.runs):
                for name in programs:
                    profile = None
                    if args.profile and case in ("connected", "tcp"):
                        profile = os.path.join(os.path.abspath(args.profile), f"{case}-{name}-{run + 1}")
                    result, wakeups = run_case(case, args.build, os.path.join(args.build, "bin", name),
                                               args.connected_seconds, profile)
                    runs[name].append(result)
                    if wakeups:
                        label = case if len(programs) == 1 else f"{case} {name}"
                        print(f"{label} run {run + 1}: wake-ups a second, busiest threads: " +
                              ", ".join(f"{n}[{tid}] {w:.1f}" for w, n, tid in wakeups[:args.threads]),
                              flush=True)
                    if profile:
                        print(f"{case} run {run + 1}: profile in {profile_report(profile)}", flush=True)
            for name in programs:
                label = case if len(programs) == 1 else f"{case} {name}"
                for key in runs[name][0]:
                    values = [r[key] for r in runs[name]]
                    print(f"{label:10s} {key:15s} median {statistics.median(values):8.1f}   runs "
                          + " ".join(f"{v:.1f}" for v in values), flush=True)
    finally:
        if manager:
            manager.terminate()
            manager.wait()


if __name__ == "__main__":
    sys.exit(main())
