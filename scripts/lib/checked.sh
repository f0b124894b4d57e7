# shellcheck shell=bash
# Runs a function or command with errexit in force and its output in a log, and leaves its status
# in checked_status.
#
#   run_checked <log> <command> [arguments...]
#
# Bash turns errexit off for everything a tested command runs (`step || ...`, `if step`), subshells
# and `set -e` inside them included: every line would need its own `|| return 1`. So this is never
# tested itself; it always succeeds, and the caller looks at checked_status.
checked_status=0
run_checked() {
  local log=$1 had_errexit=
  shift
  [[ $- == *e* ]] && had_errexit=1
  set +e
  (
    set -e
    "$@"
  ) >>"$log" 2>&1
  checked_status=$?
  [[ -n $had_errexit ]] && set -e
  return 0
}
