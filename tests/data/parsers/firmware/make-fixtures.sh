#!/bin/sh
# Rebuilds the firmware image fixtures with srecord's srec_cat: three pages from address 0,
# and two pages at 0x1FE00 (pages 510 and 511 of the K5, above 64 KB).
set -e
cd "$(dirname "$0")"
python3 -c "open('pages.bin','wb').write(bytes(((i*13+5)&0xFF) for i in range(0x300)))"
srec_cat pages.bin -binary -o low.hex -intel -obs=16
srec_cat pages.bin -binary -crop 0 0x200 -offset 0x1FE00 -o high.hex -intel -obs=16
