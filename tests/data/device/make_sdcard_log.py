#!/usr/bin/python3
"""Writes one SD-card style .quorlog for the GPS date tests.

Usage: make_sdcard_log.py OUTPUT ITEM...

Items, in the order their packets go into the log:
  rt:N                 N real-time packets (type 7, page 1)
  gps:Y.M.D-h.m.s      a GPS packet (type 7, page 32, 21 payload bytes) with that date
  short:Y.M.D-h.m.s    the same date in a packet of 20 payload bytes
  raw:DATEWORD:TIMEWORD  a GPS packet with the two words as given
The header carries Version, BlockSize=512 and LogVersion=2; frames are packed from each
block start and a block never splits a frame. The CRC-16/MODBUS is computed here, not by
the program under test.
"""

import struct
import sys

HEADER_SIZE = 512
BLOCK_SIZE = 512


def modbus(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


assert modbus(b"123456789") == 0x4B37


def frame(ptype, payload):
    body = bytes([0, ptype, len(payload)]) + bytes(payload)
    return bytes([0x0A]) + body + struct.pack("<H", modbus(body))


def date_words(text):
    day_part, time_part = text.split("-")
    year, month, day = (int(x) for x in day_part.split("."))
    hour, minute, second = (int(x) for x in time_part.split("."))
    return (year - 2000) | month << 7 | day << 11, hour * 1000 + minute * 10 + second // 10


def gps(date_word, time_word, length=21):
    payload = bytes([0, 0, 32]) + struct.pack(">ii", 47123456, 19123456) + bytes(6)
    payload += struct.pack(">HH", date_word, time_word)
    return frame(7, payload[:length] if length < 21 else payload)


def main():
    out = sys.argv[1]
    frames = []
    for item in sys.argv[2:]:
        kind, _, value = item.partition(":")
        if kind == "rt":
            # 256 distinct frames: long logs are written quickly.
            distinct = [frame(7, bytes([0, 0, 1, i, 0x10, 0x20])) for i in range(256)]
            frames += [distinct[i & 0xFF] for i in range(int(value))]
        elif kind == "gps":
            frames.append(gps(*date_words(value)))
        elif kind == "short":
            frames.append(gps(*date_words(value), length=20))
        elif kind == "raw":
            d, t = value.split(":")
            frames.append(gps(int(d), int(t)))
        else:
            raise SystemExit("unknown item " + item)
    header = b"Version=1.1.73\nBlockSize=%d\nLogVersion=2\n" % BLOCK_SIZE
    data = bytearray(header + bytes(HEADER_SIZE - len(header)))
    block = b""
    for f in frames:
        if len(block) + len(f) > BLOCK_SIZE:
            data += block + bytes(BLOCK_SIZE - len(block))
            block = b""
        block += f
    if block:
        data += block + bytes(BLOCK_SIZE - len(block))
    with open(out, "wb") as f:
        f.write(data)


main()
