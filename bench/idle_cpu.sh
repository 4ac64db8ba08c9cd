#!/usr/bin/env bash
# How busy the program keeps a core while it waits for the user: starts it
# in its window (on $DISPLAY, or on a private Xvfb when there is none),
# closes the about box with a key, then reads its CPU time from /proc over
# SECONDS seconds (default 10). Prints the share of one core in per cent.
#   bench/idle_cpu.sh [SECONDS]      needs xdotool; Xvfb when there is no display
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
program=$root/build/plexo2
[ -x "$program" ] || { echo "build the program first (./run or ./test)" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:77
  Xvfb "$DISPLAY" -screen 0 1366x768x24 >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  sleep 1
fi
home=$(mktemp -d)
PLEXO2_HOME=$home "$program" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$home"; [ -n "${xvfb:-}" ] && kill $xvfb 2>/dev/null || true' EXIT
sleep 2
xdotool search --sync --onlyvisible --name PlexoII windowactivate --sync key Escape >/dev/null 2>&1 || true
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v d=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "idle: %.1f%% of one core over %d s\n", 100 * d / hz / s, s }'
