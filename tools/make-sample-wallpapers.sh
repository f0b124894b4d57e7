#!/usr/bin/env bash
# A few pictures for the Windows wallpaper folder of a fresh Wine prefix, which has none.
# Made from fixed seeds, so every prefix gets the same ones.
set -euo pipefail
folder=$1
convert -size 1280x800 -seed 11 plasma:steelblue-lightyellow -blur 0x2 "$folder/img1.jpg"
convert -size 1280x800 gradient:'#1e3c72-#2a5298' -fill '#ffffff40' -draw 'circle 900,250 960,250' "$folder/img2.jpg"
mkdir -p "$folder/nature"
convert -size 1280x800 -seed 29 plasma:darkgreen-khaki -blur 0x3 "$folder/nature/img3.jpg"
convert -size 640x400 -seed 5 plasma:orange-purple "$folder/nature/img4.bmp"
