#!/usr/bin/python3
"""Reads a generated trigger WAV file on its own, with wave and struct, and checks it:

check_trigger_wav.py FILE FRAMES                  header: 2 x 16 bit at 44100, FRAMES frames,
                                                  RIFF and data sizes
check_trigger_wav.py FILE FRAMES gap RPM          a 60-2 primary at a constant RPM: 58 rising
                                                  edges a turn and one gap of about 2.5 pitches
check_trigger_wav.py FILE FRAMES spacing RPM N    primary pulses N to an engine cycle, evenly
                                                  spaced at RPM
check_trigger_wav.py FILE FRAMES edges FROM TO RATE  rising primary edges a second between the
                                                  fractions FROM and TO of the file
"""
import array
import struct
import sys
import wave

RATE = 44100


def fail(text):
    print("trigger wav: " + text)
    sys.exit(1)


def read(path, frames):
    raw = open(path, "rb").read()
    if len(raw) != 44 + 4 * frames:
        fail("%d bytes, expected %d" % (len(raw), 44 + 4 * frames))
    riff, size, kind = struct.unpack_from("<4sI4s", raw, 0)
    data_tag, data_size = struct.unpack_from("<4sI", raw, 36)
    if riff != b"RIFF" or kind != b"WAVE" or data_tag != b"data":
        fail("not a RIFF/WAVE file with its data chunk at 36")
    if size != 4 * frames + 36 or data_size != 4 * frames:
        fail("sizes %d and %d for %d frames" % (size, data_size, frames))
    with wave.open(path, "rb") as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (2, 2, RATE):
            fail("format %r" % ((w.getnchannels(), w.getsampwidth(), w.getframerate()),))
        if w.getnframes() != frames:
            fail("wave counts %d frames" % w.getnframes())
        samples = array.array("h")
        samples.frombytes(w.readframes(frames))
    if sys.byteorder != "little":
        samples.byteswap()
    return samples[0::2], samples[1::2]


def rising(channel, level=0):
    return [i for i in range(1, len(channel)) if channel[i - 1] <= level < channel[i]]


def check_gap(left, rpm):
    turn = RATE * 60.0 / rpm
    first = int(turn)
    edges = [e for e in rising(left) if first <= e < first + int(turn)]
    if len(edges) != 58:
        fail("%d rising edges in one turn, expected 58" % len(edges))
    steps = sorted(b - a for a, b in zip(edges, edges[1:]))
    pitch = turn / 60
    normal = steps[len(steps) // 2]
    if abs(normal - pitch) > 1.5:
        fail("tooth pitch %d frames, expected %.1f" % (normal, pitch))
    # Measured over the whole file: the longest step between edges is the gap.
    all_steps = [b - a for a, b in zip(rising(left), rising(left)[1:])]
    gap = max(all_steps)
    if abs(gap - 3 * pitch) > 2:
        fail("gap step %d frames, expected %.1f" % (gap, 3 * pitch))
    lows = 0
    run = 0
    for v in left:
        run = run + 1 if v < 0 else 0
        lows = max(lows, run)
    if abs(lows - 2.5 * pitch) > 2:
        fail("longest low run %d frames, expected %.1f" % (lows, 2.5 * pitch))


def check_spacing(left, rpm, pulses):
    starts = rising(left, 16000)
    if len(starts) < 3:
        fail("only %d pulses" % len(starts))
    expected = RATE * 120.0 / rpm / pulses
    for a, b in zip(starts, starts[1:]):
        if abs((b - a) - expected) > 2:
            fail("pulses %d frames apart, expected %.1f" % (b - a, expected))


def check_edges(left, start, end, rate):
    lo, hi = int(len(left) * start), int(len(left) * end)
    seconds = (hi - lo) / float(RATE)
    count = len(rising(left[lo:hi]))
    if abs(count / seconds - rate) > rate * 0.01:
        fail("%.1f rising edges a second, expected %.1f" % (count / seconds, rate))


def main():
    path, frames = sys.argv[1], int(sys.argv[2])
    left, right = read(path, frames)
    mode = sys.argv[3] if len(sys.argv) > 3 else ""
    if mode == "gap":
        check_gap(left, float(sys.argv[4]))
    elif mode == "spacing":
        check_spacing(left, float(sys.argv[4]), int(sys.argv[5]))
    elif mode == "edges":
        check_edges(left, float(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6]))
    elif mode:
        fail("unknown check " + mode)


main()
