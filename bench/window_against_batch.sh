#!/bin/sh
# The window's 990,001-temperature sweep as the user meets it (bench_ui_window_user_run: 0.001
# typed as the step, 実行, OK, the progress dialog showing, until idle) against the batch mode's
# same sweep to a file, on two cores (taskset -c 0,1) and on all: medians of three runs each, the
# two programs alternating.
#
# Usage: bench/window_against_batch.sh path/to/npcalc path/to/bench_ui_window_user_run
set -eu
npcalc="${1:?usage: $0 path/to/npcalc path/to/bench_ui_window_user_run}"
window="${2:?usage: $0 path/to/npcalc path/to/bench_ui_window_user_run}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

median_of_three() { printf '%s\n%s\n%s\n' "$1" "$2" "$3" | sort -n | sed -n 2p; }

# Wall seconds of one batch run on the cores $1 ("all" or a taskset list).
batch_run() {
  pin=""
  [ "$1" = all ] || pin="taskset -c $1"
  start=$(date +%s%N)
  $pin "$npcalc" --csv --tstep 0.001 --yes >"$out/batch.csv" 2>/dev/null
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}

# Wall seconds of one window run (click to idle) on the cores $1.
window_run() {
  pin=""
  [ "$1" = all ] || pin="taskset -c $1"
  $pin "$window" --benchmark_filter='WindowRunAsTheUserDoes/990001' --benchmark_repetitions=1 \
    --benchmark_format=csv 2>/dev/null >"$out/window.csv"
  awk -F, '/WindowRunAsTheUserDoes\/990001/ && !/_mean|_median|_stddev|_cv/ {
    unit = $5; gsub(/"/, "", unit); scale = unit == "ms" ? 1e-3 : unit == "us" ? 1e-6 : unit == "ns" ? 1e-9 : 1
    printf "%.3f", $3 * scale; exit }' "$out/window.csv"
}

printf '%-10s %10s %10s %8s\n' cores "batch s" "window s" ratio
for cores in 0,1 all; do
  b1=$(batch_run "$cores"); w1=$(window_run "$cores")
  b2=$(batch_run "$cores"); w2=$(window_run "$cores")
  b3=$(batch_run "$cores"); w3=$(window_run "$cores")
  b=$(median_of_three "$b1" "$b2" "$b3")
  w=$(median_of_three "$w1" "$w2" "$w3")
  label="$cores"; [ "$cores" = 0,1 ] && label="2 (0,1)"
  awk -v l="$label" -v b="$b" -v w="$w" 'BEGIN { printf "%-10s %10.3f %10.3f %8.2f\n", l, b, w, w / b }'
done
