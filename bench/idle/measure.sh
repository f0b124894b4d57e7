#!/usr/bin/env bash
# What jingx.exe costs while it runs under Wine, beside idle_window.exe, the least program that
# shows the same (a framed box with a picture, a second one sliding across it one pixel every
# 30 ms, both pictures new every 6 s), measured in the same session:
#  1. CPU over one minute of each: the program with rotation of the sample wallpapers and the
#     slide, first with no music, then with a wave file playing; the program's own process, the
#     Wine server and the X server, and the ratios to the reference. A shared machine makes one
#     minute of each vary by a quarter and more, the reference as much as the program, so the
#     three run in turn several times (3 unless a number of rounds is given), the ratio is also
#     taken over the quietest 10 s of each minute, and the median ratios close the list;
#  2. GDI objects and memory of the program after one minute and after a long run (10 minutes
#     unless a number of minutes is given) of rotation, now with a camera-sized bitmap too,
#     slide and music that moves from one short wave file to the next.
# Build first: scripts/build windows:jingx windows:idle_window windows:idle_figures
# Usage: bench/idle/measure.sh [minutes] [rounds]
set -euo pipefail
cd "$(dirname "$0")/../.."
minutes=${1:-10}
rounds=${2:-3}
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
# Silence, 8-bit mono: two pieces of one second, and one that outlasts a measured minute.
for song in a:1 b:1 long:100; do
  python3 -c 'import sys, wave
w = wave.open(sys.argv[1], "wb")
w.setnchannels(1); w.setsampwidth(1); w.setframerate(8000); w.writeframes(bytes([128]) * 8000 * int(sys.argv[2])); w.close()' \
    "$d_folder/songs/${song%%:*}.wav" "${song##*:}"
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
# server over one minute, in percent of one core, then the same three for the quietest 10 s of
# that minute; with a song named, the program plays it.
minute_of() {
  local exe=$1 name=$2 song=${3:-} pid server slice p0 s0 x0 p1 s1 x1 slices=""
  wine "$exe" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    wine "$bin/idle_figures.exe" figures "$name" >/dev/null 2>&1 && break
    sleep 0.3
  done
  if [[ -n $song ]]; then
    wine "$bin/idle_figures.exe" songs 'D:\songs' "$song" >/dev/null 2>&1 || echo "  (the song could not be chosen)" >&2
  fi
  sleep 10
  server=$(wineserver_pid)
  p0=$(cpu_ticks "$pid") s0=$(cpu_ticks "$server") x0=$(cpu_ticks "$JINGX_XVFB_PID")
  for slice in 1 2 3 4 5 6; do
    sleep 10
    p1=$(cpu_ticks "$pid") s1=$(cpu_ticks "$server") x1=$(cpu_ticks "$JINGX_XVFB_PID")
    slices+="$((p1 - p0)) $((s1 - s0)) $((x1 - x0))"$'\n'
    p0=$p1 s0=$s1 x0=$x1
  done
  wine "$bin/idle_figures.exe" close "$name" >/dev/null 2>&1 || true
  wait "$pid" || true
  awk -v hz="$hz" 'NF == 3 {
      p += $1; s += $2; x += $3
      if (!quiet || $1 + $2 + $3 < qp + qs + qx) { quiet = 1; qp = $1; qs = $2; qx = $3 }
    }
    END { printf "%.2f %.2f %.2f %.2f %.2f %.2f\n", 100 * p / hz / 60, 100 * s / hz / 60, 100 * x / hz / 60,
      100 * qp / hz / 10, 100 * qs / hz / 10, 100 * qx / hz / 10 }' <<<"$slices"
}

# One program's line: its minute beside the reference's (r), and the ratios of all three, over the
# minute and over the quietest 10 s of each; both ratios go to the file named last as well.
line() {
  awk -v name="$1" -v all="$2" -v ref="$r" 'BEGIN {
    split(all, m, " "); split(ref, r, " ")
    printf "  %-28s %6.2f %6.2f %6.2f %6.2f", name, m[1], m[2], m[3], m[1] + m[2] + m[3]
    printf "   ratio %.2f, quietest 10 s %.2f\n", (m[1] + m[2] + m[3]) / (r[1] + r[2] + r[3]),
      (m[4] + m[5] + m[6]) / (r[4] + r[5] + r[6]) }'
  awk -v all="$2" -v ref="$r" 'BEGIN { split(all, m, " "); split(ref, r, " ")
    print (m[1] + m[2] + m[3]) / (r[1] + r[2] + r[3]), (m[4] + m[5] + m[6]) / (r[4] + r[5] + r[6]) }' >>"$3"
}
median() {
  cut -d' ' -f"$2" "$1" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR) printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
no_music=$(mktemp) wave=$(mktemp)
echo "CPU over one minute, percent of one core: program, Wine server, X server, all three"
for round in $(seq 1 "$rounds"); do
  r=$(minute_of "$bin/idle_window.exe" idle)
  quiet=$(minute_of "$bin/jingx.exe" jingx)
  playing=$(minute_of "$bin/jingx.exe" jingx long.wav)
  echo " round $round, machine load (1, 5, 15 min) $(cut -d' ' -f1-3 /proc/loadavg):"
  line "idle_window.exe (reference)" "$r" /dev/null
  line "jingx.exe, no music" "$quiet" "$no_music"
  line "jingx.exe, a wave playing" "$playing" "$wave"
done
echo "  median ratios to the reference, over the minute and over the quietest 10 s:"
echo "    no music $(median "$no_music" 1), $(median "$no_music" 2); a wave playing $(median "$wave" 1), $(median "$wave" 2)"
rm -f "$no_music" "$wave"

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
