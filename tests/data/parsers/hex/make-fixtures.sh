#!/bin/sh
# Rebuilds the Intel HEX fixtures from image.bin with srecord's srec_cat.
set -e
cd "$(dirname "$0")"
python3 -c "open('image.bin','wb').write(bytes(((i*7+3)&0xFF) for i in range(0x200)))"
srec_cat image.bin -binary -o small.hex -intel -obs=16
srec_cat image.bin -binary -offset 0x1FF80 -o linear.hex -intel -obs=16
srec_cat image.bin -binary -offset 0x1FF80 -o segment.hex -intel --address-length=3 -obs=16
srec_cat image.bin -binary -offset 0xF8 -crop 0xF8 0x108 -o cross.hex -intel -obs=16
