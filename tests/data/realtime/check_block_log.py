#!/usr/bin/python3
"""Checks a block log independently of the program: check_block_log.py FILE RECORDS RECORD_SIZE.
Record k of the log is RECORD_SIZE bytes of the value (k + 1) & 0xFF."""
import struct
import sys

BLOCK = 512


def fail(text):
    print("block log: " + text)
    sys.exit(1)


def main():
    path, records, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    data = open(path, "rb").read()
    per_block = BLOCK // size
    data_blocks = (records + per_block - 1) // per_block
    if len(data) != BLOCK * (1 + data_blocks):
        fail("%d bytes, expected %d" % (len(data), BLOCK * (1 + data_blocks)))
    blocks = [data[i:i + BLOCK] for i in range(0, len(data), BLOCK)]
    for index, block in enumerate(blocks):
        (last,) = struct.unpack_from("B", block, BLOCK - 1)
        if last != 0x0A:
            fail("block %d ends in 0x%02X" % (index, last))
    header = blocks[0]
    title = b"# Quor Log Header, 512 byte\n"
    if not header.startswith(title):
        fail("header title missing")
    text = header[:header.index(b"\0")].decode("ascii")
    entries = dict(line.split("=", 1) for line in text.split("\n")[1:] if line)
    for key, value in (("BlockSize", str(BLOCK)), ("DataLength", str(size)), ("GPSDataLength", "0")):
        if entries.get(key) != value:
            fail("header %s=%r" % (key, entries.get(key)))
    if any(header[len(text):BLOCK - 1]):
        fail("header padding not zero")
    k = 0
    for index, block in enumerate(blocks[1:], 1):
        count = min(per_block, records - k)
        for r in range(count):
            fields = struct.unpack_from("%dB" % size, block, r * size)
            if any(b != ((k + 1) & 0xFF) for b in fields):
                fail("record %d in block %d" % (k, index))
            k += 1
        if any(block[count * size:BLOCK - 1]):
            fail("block %d not zero after its %d records" % (index, count))
    print("block log ok: %d records in %d blocks" % (k, data_blocks))


main()
