#!/usr/bin/env bash
# How long jingx.exe leaves its window's messages unanswered under Wine while the rotation passes
# 24-megapixel pictures of every kind it reads (baseline and progressive JPEG, and PNG, TIFF and
# BMP under ".jpg" names, BMP also under its own), and while the user steps through them by hand,
# one click every two seconds. Another process sends the window a message every 10 ms and notes
# each wait. The same run measures jingx_unprepared.exe, the program built without previews made
# ahead, beside it. The first stretch of rotation is the first pass through the pictures, in which
# the program's memory for picture bytes grows to the largest file; the second, a later pass.
# Build first: scripts/build native:make_photo windows:jingx windows:jingx_unprepared windows:message_waits
# Usage: bench/responsiveness/measure.sh [rotation-seconds] [clicks]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-45}
clicks=${2:-15}
bin=$PWD/build/windows/bin
for program in "$bin/jingx.exe" "$bin/jingx_unprepared.exe" "$bin/message_waits.exe" build/native/bin/make_photo; do
  [[ -f $program ]] || { echo "missing $program: run scripts/build" >&2; exit 1; }
done

# Made once and kept, some 260 MB.
pictures=$PWD/build/bench/responsiveness
if [[ ! -f $pictures/done ]]; then
  mkdir -p "$pictures"
  build/native/bin/make_photo "$pictures/a.jpg" 6000 4000
  djpeg -pnm "$pictures/a.jpg" >"$pictures/photo.ppm"
  cjpeg -progressive -quality 90 "$pictures/photo.ppm" >"$pictures/b.jpg"
  convert "$pictures/photo.ppm" "png:$pictures/c.jpg"
  convert "$pictures/photo.ppm" -compress lzw "tiff:$pictures/d.jpg"
  convert "$pictures/photo.ppm" "bmp3:$pictures/e.jpg"
  cp "$pictures/e.jpg" "$pictures/f.bmp"
  rm "$pictures/photo.ppm"
  touch "$pictures/done"
fi

source scripts/lib/wine.sh
wine_env_common
ensure_display
d_folder=$(mktemp -d /tmp/jingx-responsive-d.XXXXXX)
trap 'wine_stop || true; stop_display || true; rm -rf "$d_folder"' EXIT
wine_template_prefix "$PWD/build/wine/template"
wine_fresh_prefix "$PWD/build/wine/template" "$PWD/build/wine/responsive" "$d_folder"
wallpapers=$WINEPREFIX/drive_c/windows/Web/Wallpaper
mkdir -p "$wallpapers"
cp "$pictures"/*.jpg "$pictures"/*.bmp "$wallpapers/"

probe() { wine "$bin/message_waits.exe" "$@" 2>/dev/null | tr -d '\r'; }

# Runs one build of the program: two stretches of rotation, then the stepping; prints the three
# figures of each.
measure() {
  local pid
  wine "$1" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    probe rotation 0 >/dev/null && break
    sleep 0.3
  done
  # The first tick comes at once and makes its previews itself: nothing can be ready that early.
  sleep 8
  echo "$(probe rotation "$seconds") $(probe rotation "$seconds") $(probe steps "$clicks")"
  probe close >/dev/null || true
  wait "$pid" || true
}

row() {
  printf '  %-22s %6s %5s %6s    %6s %5s %6s    %6s %5s %6s\n' "$@"
}

echo "Longest wait for an answer (ms), waits over 100 ms, and messages sent, one every 10 ms:"
read -r -a with < <(measure "$bin/jingx.exe")
read -r -a without < <(measure "$bin/jingx_unprepared.exe")
printf '  %-22s  %-22s %-22s %s\n' "" "rotation, first ${seconds} s" "rotation, next ${seconds} s" "${clicks} steps, 2 s apart"
row "previews made ahead" "${with[@]}"
row "jingx_unprepared.exe" "${without[@]}"
echo "  machine load (1, 5, 15 min) at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
