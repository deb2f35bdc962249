#!/bin/sh
# The exploration slider's update as the user meets it, timed from outside (slider_latency.c): the
# real program under Xvfb at its starting size, from a key press on the ND slider to the window's
# last drawing request, for 100, 991, 9,901 and 99,001 temperatures (10 K to 1000 K in steps of
# 10, 1, 0.1 and 0.01 K), on two cores (taskset -c 0,1) and on all. Each figure is the median of
# three starts of the program, each start's own figure the median of its timed moves.
#
# Usage: bench/slider_latency.sh path/to/npcalc [moves per start]
# Needs Xvfb, the Xlib and XTest headers and a C compiler (scripts/install-deps --bench).
set -eu
npcalc="${1:?usage: $0 path/to/npcalc [moves per start]}"
moves="${2:-7}"
here="$(cd "$(dirname "$0")" && pwd)"
out="$(mktemp -d)"
xvfb=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$out"
}
trap cleanup EXIT

if ! command -v Xvfb >/dev/null; then
  echo "slider_latency.sh: needs Xvfb (scripts/install-deps --bench installs it)" >&2
  exit 1
fi
cc -O2 -o "$out/slider_latency" "$here/slider_latency.c" -lXtst -lX11

# A server of our own on the first free display.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.err" &
xvfb=$!
tries=0
while [ ! -s "$out/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ]; then echo "slider_latency.sh: Xvfb did not start" >&2; cat "$out/xvfb.err" >&2; exit 1; fi
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$out/display")"
export DISPLAY
export QT_QPA_PLATFORM=xcb

# One start of the program on the cores $1 ("all" or a taskset list) with the parameter file $2:
# prints the median of its timed moves in ms.
one_start() {
  if [ "$1" = all ]; then
    "$npcalc" "$2" >"$out/npcalc.out" 2>&1 &
  else
    taskset -c "$1" "$npcalc" "$2" >"$out/npcalc.out" 2>&1 &
  fi
  program=$!
  if ! "$out/slider_latency" --moves "$moves" >"$out/moves" 2>"$out/moves.err"; then
    echo "slider_latency.sh: $(cat "$out/moves.err")" >&2
    cat "$out/npcalc.out" >&2
    exit 1
  fi
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=""
  awk '/^median_ms/ { print $3 }' "$out/moves"
}

median_of_three() { printf '%s\n%s\n%s\n' "$1" "$2" "$3" | sort -n | sed -n 2p; }

printf '%-14s %10s %10s\n' "temperatures" "2 cores" "all cores"
for step in 10 1 0.1 0.01; do
  "$npcalc" --csv --tstep "$step" --yes --save "$out/sweep.n_p" >/dev/null 2>&1
  count=$(awk -v s="$step" 'BEGIN { printf "%d", 990 / s + 1.5 }')
  line=""
  for cores in 0,1 all; do
    a=$(one_start "$cores" "$out/sweep.n_p")
    b=$(one_start "$cores" "$out/sweep.n_p")
    c=$(one_start "$cores" "$out/sweep.n_p")
    line="$line $(median_of_three "$a" "$b" "$c")"
  done
  # shellcheck disable=SC2086
  printf '%-14s %10s %10s   (ms, key to last drawing request)\n' "$count" $line
done
