# shellcheck shell=bash
# A PulseAudio server of our own with one null sink, so that Wine finds an audio output on a
# machine without a sound card: wave pieces then play in real time and end, as on a desktop.
# Without one, Wine's "waveaudio" device reports "stopped" the moment it starts.
#
# Meant to be sourced by scripts running under `set -euo pipefail`. The server lives in a
# runtime folder of its own; only the clients started after pulse_start find it.

JINGX_PULSE_DIR=${JINGX_PULSE_DIR:-}

_jingx_pulse_say() { printf 'pulse.sh: %s\n' "$*" >&2; }

pulse_start() {
  if ! command -v pulseaudio >/dev/null 2>&1; then
    _jingx_pulse_say "pulseaudio is missing (run scripts/install-packages)"
    return 1
  fi
  local dir tries
  dir=$(mktemp -d "${TMPDIR:-/tmp}/jingx-pulse.XXXXXX")
  # Its own runtime and configuration folders: no user session, cookie or D-Bus is needed, and
  # nothing of the user's own sound setup is touched.
  if ! XDG_RUNTIME_DIR=$dir XDG_CONFIG_HOME=$dir/config \
    pulseaudio --daemonize=yes --exit-idle-time=-1 -n --load=module-null-sink \
    --load=module-native-protocol-unix --log-target="file:$dir/log" </dev/null; then
    _jingx_pulse_say "the server did not start; log follows"
    cat -- "$dir/log" >&2 || true
    rm -rf -- "$dir"
    return 1
  fi
  JINGX_PULSE_DIR=$dir
  for ((tries = 0; tries < 100; tries++)); do
    [[ -S $dir/pulse/native && -s $dir/pulse/pid ]] && break
    sleep 0.1
  done
  if [[ ! -S $dir/pulse/native ]]; then
    _jingx_pulse_say "the server never opened its socket; log follows"
    cat -- "$dir/log" >&2 || true
    pulse_stop
    return 1
  fi
  export PULSE_SERVER=unix:$dir/pulse/native
}

# Safe to call from an EXIT trap whether or not pulse_start ran.
pulse_stop() {
  local dir=${JINGX_PULSE_DIR:-} pid tries
  [[ -n $dir ]] || return 0
  JINGX_PULSE_DIR=
  unset PULSE_SERVER
  pid=$(tr -dc 0-9 <"$dir/pulse/pid" 2>/dev/null || true)
  if [[ -n $pid ]] && kill "$pid" 2>/dev/null; then
    for ((tries = 0; tries < 50; tries++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -rf -- "$dir"
}
