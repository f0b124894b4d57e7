#!/usr/bin/env bash
# Draws the program icon (a framed landscape under a yellow sun) at the sizes Windows asks for.
set -euo pipefail
out=${1:-"$(dirname "$0")/../res/jingx.ico"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for s in 16 32 48 256; do
  convert -size "${s}x${s}" xc:none \
    -fill '#8080ff' -draw "roundrectangle 0,0 $((s-1)),$((s-1)) $((s/6)),$((s/6))" \
    -fill '#00ffff' -draw "rectangle $((s/8)),$((s/8)) $((s-1-s/8)),$((s-1-s/8))" \
    -fill '#2e8b57' -draw "polygon $((s/8)),$((s-1-s/8)) $((s*3/8)),$((s/2)) $((s*5/8)),$((s*3/4)) $((s*3/4)),$((s*5/8)) $((s-1-s/8)),$((s-1-s/8))" \
    -fill '#ffff00' -draw "circle $((s*2/3)),$((s/3)) $((s*2/3+s/10)),$((s/3))" \
    "$work/icon$s.png"
done
convert "$work"/icon16.png "$work"/icon32.png "$work"/icon48.png "$work"/icon256.png "$out"
