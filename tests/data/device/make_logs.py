#!/usr/bin/python3
"""Writes the .quorlog fixtures of the log reader and log buffer tests.

Usage: make_logs.py [output directory]   (default: the directory of this script)

The CRCs come from crcmod (Debian: python3-crcmod), not from the program, so the fixtures
check the reader against an independent CRC-16/MODBUS. The output is deterministic; the
reader test runs this script again and compares its output with the committed files.
"""

import os
import struct
import sys

import crcmod.predefined

MODBUS = crcmod.predefined.mkCrcFun("modbus")
assert MODBUS(b"123456789") == 0x4B37, "crcmod's MODBUS CRC is not the one the ECU uses"

HEADER_SIZE = 512


def header(lines, size=HEADER_SIZE):
    """Key=value lines (bytes or str), each ended by LF, padded with zero bytes."""
    text = b"".join((l.encode("latin-1") if isinstance(l, str) else l) + b"\n" for l in lines)
    assert len(text) <= size, "header too long"
    return text + bytes(size - len(text))


def frame(address, ptype, payload, bad_crc=False):
    body = bytes([address, ptype, len(payload)]) + bytes(payload)
    crc = MODBUS(body)
    if bad_crc:
        crc ^= 0x5555
    return bytes([0x0A]) + body + struct.pack("<H", crc)


def rt(page, payload_rest):
    """A real-time packet of type 7: 0, 0, page, then the frame bytes."""
    return frame(0, 7, bytes([0, 0, page]) + bytes(payload_rest))


def block(frames, size=512, filler=0):
    data = b"".join(frames)
    assert len(data) <= size, "block overflow"
    return data + bytes([filler]) * (size - len(data))


def gps_payload(raw_lat, raw_lon, extra=b""):
    """Page-32 payload: 0, 0, 32, latitude and longitude big-endian signed, then the rest."""
    return bytes([0, 0, 32]) + struct.pack(">ii", raw_lat, raw_lon) + extra


def v2_header(version=2, block_size=512, extra=()):
    return header(["# Quor Log Header, 512 byte", "BlockSize=%d" % block_size, "LogVersion=%d" % version]
                  + list(extra))


def write(directory, name, data):
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def make(directory):
    os.makedirs(directory, exist_ok=True)
    one_frame = block([rt(1, [7, 1, 2, 3])])

    # Header lines: comment, CR before LF, '=' inside and at the end, empty key, no '=',
    # key with '=' alone, a later duplicate that wins, a Latin-1 value.
    write(directory, "header_lines.quorlog", header([
        "# a comment=with an equals sign",
        b"BlockSize=512\r",
        "LogVersion=2",
        "",
        "a=b=c",
        "b=b=",
        "=x",
        "c=",
        "no equals here",
        "dup=first",
        "dup=second",
        b"latin=caf\xe9",
        "Creator=QuorTune 0.20.46 (2011.05.27)",
    ]) + one_frame)

    # Result codes of the header check.
    write(directory, "short.quorlog", b"BlockSize=512\nLogVersion=2\n" + bytes(100 - 27))
    write(directory, "no_entries.quorlog", header(["# only a comment", "nothing"]) + one_frame)
    write(directory, "no_blocksize.quorlog", header(["LogVersion=2"]) + one_frame)
    write(directory, "blocksize_zero.quorlog", header(["BlockSize=0", "LogVersion=2"]) + one_frame)
    write(directory, "blocksize_negative.quorlog", header(["BlockSize=-512", "LogVersion=2"]) + one_frame)
    write(directory, "v1_no_datalength.quorlog", header(["BlockSize=512"]) + bytes(512))
    write(directory, "v1_datalength_zero.quorlog", header(["BlockSize=512", "DataLength=0"]) + bytes(512))
    write(directory, "v1_datalength_253.quorlog", header(["BlockSize=512", "DataLength=253"]) + bytes(512))
    write(directory, "v1_no_room.quorlog",
          header(["BlockSize=64", "DataLength=50", "GPSDataLength=14"]) + bytes(64))
    write(directory, "v1_record_below_gps.quorlog",
          header(["BlockSize=512", "DataLength=10", "GPSDataLength=14"]) + bytes(512))
    write(directory, "v1_gps_negative.quorlog",
          header(["BlockSize=512", "DataLength=16", "GPSDataLength=-4"]) + bytes(512))

    # Versions: 3 is framed; 4, abc and no key are version 1 (records of 16 bytes).
    write(directory, "version3.quorlog", v2_header(3) + block([
        rt(1, [1]), frame(0, 7, [0, 0, 1, 2], bad_crc=True), rt(1, [3])]) + block([rt(1, [4])]))
    v1_block = bytes(range(16)) * 32
    for name, value in (("version4", "4"), ("version_abc", "abc"), ("version_none", None)):
        lines = ["BlockSize=512", "DataLength=16"] + ([] if value is None else ["LogVersion=" + value])
        write(directory, name + ".quorlog", header(lines) + v1_block)

    # Version 1, B512 R30 G14: r = 2, GPS area at 480, 16 records (offsets 0 to 450); the
    # GPS index byte is the last of the area (493). Record k of block b is filled with
    # 16 * b + k; the unused bytes are 0xEE.
    blocks = b""
    fixes = [(47301234, 19030000, 5), (47301300, 19030100, -1)]
    for b, (lat, lon, index) in enumerate(fixes):
        data = bytearray(b"\xEE" * 512)
        for k in range(16):
            data[30 * k:30 * k + 30] = bytes([16 * b + k]) * 30
        data[480:488] = struct.pack(">ii", lat, lon)
        data[488:493] = bytes([0xA0 + b] * 5)
        data[493] = index & 0xFF
        blocks += bytes(data)
    write(directory, "v1_b512_r30_g14.quorlog",
          header(["BlockSize=512", "DataLength=30", "GPSDataLength=14"]) + blocks)

    # Version 1, B512 R16 G0: 31 records per block; the 32nd slot (496) holds 0xEE.
    blocks = b""
    for b in range(2):
        data = bytearray()
        for k in range(31):
            data += bytes([32 * b + k]) * 16
        data += b"\xEE" * 16
        blocks += bytes(data)
    write(directory, "v1_b512_r16_g0.quorlog", header(["BlockSize=512", "DataLength=16"]) + blocks)

    # Version 2: a frame that straddles the block end is lost with it; the decoding starts
    # afresh in the next block, whose first bytes are the cut frame's tail.
    cut = rt(1, [3] * 40)
    head, tail = cut[:20], cut[20:]
    assert 0x0A not in tail
    first = rt(1, [1, 0, 0]) + rt(1, [2, 0, 0])
    first += bytes(512 - len(first) - len(head)) + head
    write(directory, "v2_straddle.quorlog", v2_header() + first + block([tail, rt(1, [4, 0, 0])]))

    # Version 2: a CRC error costs the rest of its block; the next block's first frame follows.
    a = rt(1, [1, 0])
    bad = frame(0, 7, [0, 0, 1, 2, 0], bad_crc=True)
    write(directory, "v2_crc_error.quorlog", v2_header() + block([a, bad, rt(1, [3, 0])])
          + block([rt(1, [4, 0])]))

    # Seeking: 40 blocks of 512 bytes in the file (the header and 39 data blocks), one frame
    # each with its data block index in payload byte 3.
    write(directory, "v2_40_blocks.quorlog",
          v2_header() + b"".join(block([rt(1, [i, 0xAA, 0x55])]) for i in range(39)))
    # Blocks of 100 bytes after the 512-byte header: seeks land on data blocks all the same.
    write(directory, "v2_block100.quorlog", v2_header(block_size=100)
          + b"".join(block([rt(1, [i, 0])], size=100) for i in range(10)))

    # The buffer's load: one of each kind, a record of no kind, and a refused 0/0 fix.
    mix = [
        frame(0, 146, [2]),
        frame(0, 5, [3, 10, 11, 12]),
        frame(0, 13, [1, 2, 3]),
        frame(0, 146, [3]),
        rt(1, [5, 0]),
        frame(0, 7, gps_payload(47301234, 19030000, bytes(3))),
        rt(1, [5, 0]),
        rt(3, [9, 9]),
        frame(0, 7, gps_payload(0, 0, bytes(3))),
        rt(4, [1, 1]),
        frame(0, 65, [0, 0, 0, 6, 1, 2]),
        frame(0, 149, []),
        frame(0, 99, [1]),
        frame(0, 5, [3, 20, 21, 22]),
        rt(1, [6, 0]),
    ]
    write(directory, "buffer_mix.quorlog", v2_header() + block(mix[:8]) + block(mix[8:]))


if __name__ == "__main__":
    make(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
