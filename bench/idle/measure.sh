#!/usr/bin/env bash
# What jingx.exe costs while it runs under Wine, beside idle_window.exe, a bare window with the
# same 30 ms timer, measured in the same session:
#  1. CPU over one minute of each, with rotation of the sample wallpapers, slide and status
#     polling on, no music: the program's own process, the Wine server and the X server, and
#     the program's share as a ratio;
#  2. GDI objects and memory of the program after one minute and after a long run (10 minutes
#     unless a number of minutes is given) of rotation, now with a camera-sized bitmap too,
#     slide and music that moves from one short wave file to the next.
# Build first: scripts/build windows:jingx windows:idle_window windows:idle_figures
# Usage: bench/idle/measure.sh [minutes]
set -euo pipefail
cd "$(dirname "$0")/../.."
minutes=${1:-10}
bin=$PWD/build/windows/bin
for program in jingx.exe idle_window.exe idle_figures.exe idle_figures_probe.dll; do
  [[ -f $bin/$program ]] || { echo "missing $bin/$program: run scripts/build" >&2; exit 1; }
done

source scripts/lib/wine.sh
source scripts/lib/pulse.sh
wine_env_common
ensure_display
d_folder=$(mktemp -d /tmp/jingx-idle-d.XXXXXX)
trap 'wine_stop || true; stop_display || true; pulse_stop || true; rm -rf "$d_folder"' EXIT
pulse_start
wine_template_prefix "$PWD/build/wine/template"
wine_fresh_prefix "$PWD/build/wine/template" "$PWD/build/wine/idle" "$d_folder"

wallpapers=$WINEPREFIX/drive_c/windows/Web/Wallpaper
mkdir -p "$wallpapers"
tools/make-sample-wallpapers.sh "$wallpapers"
mkdir -p "$d_folder/songs"
for name in a b; do
  # One second of silence, 8-bit mono.
  python3 -c 'import sys, wave
w = wave.open(sys.argv[1], "wb")
w.setnchannels(1); w.setsampwidth(1); w.setframerate(8000); w.writeframes(bytes([128]) * 8000); w.close()' \
    "$d_folder/songs/$name.wav"
done

hz=$(getconf CLK_TCK)
# User and system CPU of a process in clock ticks; the name in field 2 may hold spaces.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  awk '{print $12 + $13}' <<<"$stat"
}
wineserver_pid() {
  local p
  for p in /proc/[0-9]*; do
    [[ $(readlink "$p/exe" 2>/dev/null) == */wineserver* ]] || continue
    tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "${p#/proc/}"; return; }
  done
}
figures() { wine "$bin/idle_figures.exe" figures "$1" 2>/dev/null | tr -d '\r'; }
rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

# Starts a program, lets it settle, and prints the CPU share of it, the Wine server and the X
# server over one minute, in percent of one core.
minute_of() {
  local exe=$1 name=$2 pid server p0 s0 x0 p1 s1 x1
  wine "$exe" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    wine "$bin/idle_figures.exe" figures "$name" >/dev/null 2>&1 && break
    sleep 0.3
  done
  sleep 10
  server=$(wineserver_pid)
  p0=$(cpu_ticks "$pid") s0=$(cpu_ticks "$server") x0=$(cpu_ticks "$JINGX_XVFB_PID")
  sleep 60
  p1=$(cpu_ticks "$pid") s1=$(cpu_ticks "$server") x1=$(cpu_ticks "$JINGX_XVFB_PID")
  wine "$bin/idle_figures.exe" close "$name" >/dev/null 2>&1 || true
  wait "$pid" || true
  awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v x=$((x1 - x0)) -v hz="$hz" \
    'BEGIN { printf "%.2f %.2f %.2f\n", 100 * p / hz / 60, 100 * s / hz / 60, 100 * x / hz / 60 }'
}

echo "CPU over one minute, percent of one core: program, Wine server, X server"
read -r jp js jx < <(minute_of "$bin/jingx.exe" jingx)
read -r ip is ix < <(minute_of "$bin/idle_window.exe" idle)
printf '  jingx.exe       %6s %6s %6s\n' "$jp" "$js" "$jx"
printf '  idle_window.exe %6s %6s %6s\n' "$ip" "$is" "$ix"
awk -v a="$jp" -v b="$ip" 'BEGIN { if (b > 0) printf "  ratio, program process: %.1f\n", a / b }'
awk -v a="$jp" -v b="$js" -v c="$jx" -v d="$ip" -v e="$is" -v f="$ix" \
  'BEGIN { if (d + e + f > 0) printf "  ratio, all three: %.1f\n", (a + b + c) / (d + e + f) }'

# A camera-sized bitmap among the pictures for the long run: each box then shows far fewer pixels
# than the file holds, and the file's bytes are kept while it is shown.
convert -size 6000x4000 gradient:'#203040-#e0c080' -type TrueColor "BMP3:$wallpapers/nature/camera.bmp"
echo "Rotation (with a 6000 x 4000 bitmap), slide and music from two one-second wave files, $minutes minutes"
wine "$bin/jingx.exe" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  wine "$bin/idle_figures.exe" figures jingx >/dev/null 2>&1 && break
  sleep 0.3
done
wine "$bin/idle_figures.exe" songs 'D:\songs' a.wav b.wav >/dev/null 2>&1 || echo "  (the songs could not be chosen)"
sleep 60
echo "  after 1 minute:"
figures jingx | sed 's/^/    /'
echo "    linux_rss_kib $(rss_kib "$pid")"
sleep $((60 * (minutes - 1)))
echo "  after $minutes minutes:"
figures jingx | sed 's/^/    /'
echo "    linux_rss_kib $(rss_kib "$pid")"
wine "$bin/idle_figures.exe" close jingx >/dev/null 2>&1 || true
wait "$pid" || true
