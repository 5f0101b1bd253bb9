#!/bin/sh
# Makes the tile pictures the map tests load: one small tile per format, a PNG cut short
# and a page that is no picture. Run from this folder; the outputs are committed.
set -e
convert -size 16x12 gradient:red-blue tile.png
convert -size 16x12 gradient:red-blue -quality 90 tile.jpg
convert -size 16x12 xc:green -fill yellow -draw "rectangle 2,2 9,7" tile.gif
convert -size 16x12 xc:white -fill black -draw "rectangle 2,2 9,7" tile.bmp
# Header and the first chunks of a larger picture, without its end.
convert -size 64x64 plasma:fractal big.png
head -c 200 big.png > truncated.png
rm big.png
printf '<html><body>Tile server is busy</body></html>\n' > page.html
