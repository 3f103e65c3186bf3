#!/bin/sh
# Idle wake-ups: context switches of all of a program's threads over 10 s,
# focused (the caret blinking where there is one) and unfocused, for the
# calculator (calculator region only) and a bare Qt 6 window of 30 buttons.
# Run under an X server with a window manager, after make bench:
#   DISPLAY=:1 bench/idle_wakeups.sh [build-bench]
set -eu
B=${1:-build-bench}
SECONDS_IDLE=${SECONDS_IDLE:-10}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
switches() {  # the sum over every thread of process $1
  total=0
  for s in /proc/$1/task/*/status; do
    n=$(awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {t += $2} END {print t}' "$s")
    total=$((total + n))
  done
  echo $total
}
measure() {  # name, then the command
  name=$1; shift
  XDG_CONFIG_HOME=$tmp/config VARNEX_PROBE_STAY=1 "$@" >/dev/null 2>&1 &
  pid=$!
  sleep 3
  win=$(xdotool search --sync --pid $pid --onlyvisible 2>/dev/null | head -n 1)
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
  sleep 1
  a=$(switches $pid); sleep "$SECONDS_IDLE"; b=$(switches $pid)
  focused=$(( (b - a) ))
  # Away from it: another window takes the focus.
  XDG_CONFIG_HOME=$tmp/config VARNEX_PROBE_STAY=1 "$B/startup_probe" bare >/dev/null 2>&1 &
  other=$!
  sleep 2
  xdotool windowactivate --sync "$(xdotool search --sync --pid $other --onlyvisible | head -n 1)"
  sleep 1
  a=$(switches $pid); sleep "$SECONDS_IDLE"; b=$(switches $pid)
  unfocused=$(( (b - a) ))
  kill $pid $other
  wait $pid $other 2>/dev/null || true
  echo "$name: $focused switches in ${SECONDS_IDLE} s focused, $unfocused unfocused"
}
mkdir -p "$tmp/state"
measure "bare Qt window, 30 buttons" "$B/startup_probe" bare
measure "calculator" "$B/startup_probe" varnex "$tmp/state"
