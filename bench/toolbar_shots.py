#!/usr/bin/env python3
"""Screenshots of the main window's top (menu bar and tool bars) of two builds, compared byte
for byte: each program is started in turn on a fresh writable tree and a display of its own,
and the window's top rows are taken a moment after it is up and again once it has settled.
Prints whether each pair is identical; exits 1 when one differs. Needs Xvfb, xdotool and
ImageMagick's import. E.g.

    bench/toolbar_shots.py --programs build/bin/tunebench-old,build/bin/tunebench --runs 3
"""
import argparse
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from start_vs_bare import stop  # noqa: E402

REPORT = b"start: main window up at "


def window_geometry(pid, env):
    ids = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)], env=env,
                         capture_output=True, text=True, timeout=20).stdout.split()
    best = None
    for wid in ids:
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=env, capture_output=True,
                               text=True, timeout=10).stdout
        geometry = dict(line.split("=", 1) for line in shell.split() if "=" in line)
        size = int(geometry.get("WIDTH", 0)) * int(geometry.get("HEIGHT", 0))
        if best is None or size > best[0]:
            best = (size, geometry)
    if best is None:
        raise RuntimeError("no window of the program")
    return best[1]


def shots(program, display, delays, rows):
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    tree = tempfile.mkdtemp(prefix="tb-shots-")
    try:
        time.sleep(1.0)
        os.makedirs(os.path.join(tree, "config"))
        with open(os.path.join(tree, "config", "k5gui.cfg"), "w") as cfg:
            cfg.write(f"port={os.path.join(tree, 'no-such-port')}\ntimeout=200\n")
        env = dict(os.environ, DISPLAY=display, QUORDIR_RW=tree, TUNEBENCH_START_REPORT="1", NO_AT_BRIDGE="1")
        proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            buffer = b""
            deadline = time.monotonic() + 60
            while REPORT not in buffer:
                if time.monotonic() > deadline:
                    raise RuntimeError(f"{program} never reported its main window")
                ready, _, _ = select.select([proc.stderr], [], [], 0.5)
                if ready:
                    chunk = os.read(proc.stderr.fileno(), 65536)
                    if not chunk:
                        raise RuntimeError(f"{program} ended before its main window")
                    buffer += chunk
            up = time.monotonic()
            drain = subprocess.Popen(["cat"], stdin=proc.stderr, stdout=subprocess.DEVNULL)
            taken = []
            geometry = None
            for delay in delays:
                time.sleep(max(0.0, up + delay - time.monotonic()))
                if geometry is None:
                    geometry = window_geometry(proc.pid, env)
                crop = f"{geometry['WIDTH']}x{rows}+{geometry['X']}+{geometry['Y']}"
                taken.append(subprocess.run(["import", "-display", display, "-window", "root", "-crop", crop, "ppm:-"],
                                            env=env, capture_output=True, check=True, timeout=20).stdout)
        finally:
            stop(proc)
        drain.wait()
        return taken
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(tree, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--programs", required=True, help="two programs, comma-separated")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--rows", type=int, default=140, help="rows from the window's top")
    parser.add_argument("--delays", default="0.3,2.5", help="seconds after the window is up")
    parser.add_argument("--display", default=":87")
    parser.add_argument("--keep", metavar="DIR", help="write the shots there")
    args = parser.parse_args()
    programs = args.programs.split(",")
    delays = [float(d) for d in args.delays.split(",")]
    differing = 0
    for run in range(args.runs):
        taken = [shots(program, args.display, delays, args.rows) for program in programs]
        for index, delay in enumerate(delays):
            same = taken[0][index] == taken[1][index]
            differing += 0 if same else 1
            print(f"run {run + 1} at {delay:g} s: {'identical' if same else 'DIFFERENT'} "
                  f"({len(taken[0][index])} and {len(taken[1][index])} bytes)", flush=True)
            if args.keep:
                os.makedirs(args.keep, exist_ok=True)
                for which, shot in zip(("a", "b"), (taken[0][index], taken[1][index])):
                    with open(os.path.join(args.keep, f"run{run + 1}-{delay:g}s-{which}.ppm"), "wb") as out:
                        out.write(shot)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
