#!/bin/sh
# Times npcalc's batch mode against plain solvers of the same model:
# - the SciPy solver (peer_brentq.py), 10 K to 1000 K in steps of 0.01 K (99,001 temperatures),
#   CSV to a file, the best wall time of five runs;
# - on 10 K to 1000 K in steps of 0.001 K (990,001 temperatures), on all processors and on two,
#   the C peers (peer_bisection.c on one thread, peer_bisection_omp.c with OpenMP), the
#   format-only limit, the one-temperature run against --version, Fermi-Dirac against
#   Maxwell-Boltzmann and the exact evaluations per temperature: batch_figures.py, medians of
#   alternating runs;
# - given the benchmark program, the window's run as a user starts it (bench_ui_window_user_run:
#   click to idle, progress dialog showing) against the batch mode, with the exact evaluations per
#   temperature of the window's sweep.
# Prints the times and the ratios.
#
# Usage: bench/compare-peer.sh path/to/npcalc [path/to/bench_ui_window_user_run]
#        (for example build/app/npcalc build/bench/bench_ui_window_user_run); format_limit and
#        bench_batch_counts are taken from the bench folder beside npcalc's.
set -eu
npcalc="${1:?usage: $0 path/to/npcalc [path/to/bench_ui_window_user_run]}"
windowBench="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
benchBuild="$(dirname "$npcalc")/../bench"
python=/usr/bin/python3
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen

# The peers' own needs, said plainly: the runs below keep their error output out of the figures.
if ! "$python" -c 'import scipy' 2>/dev/null; then
  echo "compare-peer.sh: the SciPy peer needs $python with SciPy (scripts/install-deps --bench installs it)" >&2
  exit 1
fi
if ! command -v cc >/dev/null; then
  echo "compare-peer.sh: the plain C peer needs a C compiler as cc (scripts/install-deps installs it)" >&2
  exit 1
fi
if ! printf '#include <omp.h>\nint main(void) { return omp_get_max_threads() < 1; }\n' |
    cc -fopenmp -x c -o "$out/omp-check" - 2>/dev/null; then
  echo "compare-peer.sh: the OpenMP C peer needs cc with OpenMP (libgomp; scripts/install-deps --bench)" >&2
  exit 1
fi
if ! command -v taskset >/dev/null; then
  echo "compare-peer.sh: the two-processor figures need taskset (util-linux; scripts/install-deps --bench)" >&2
  exit 1
fi

# Runs a command $2 times with its stdout to the file $3 (the last run's stays there) and prints
# its wall time in seconds: the least of the runs ($1 = least) or their median ($1 = median). With
# /usr/bin/time, the least processor time (user + system, all threads) of the runs goes to the file
# $3.cpu: on a machine shared with other work it says more than the wall time.
timed_runs() {
  pick="$1"
  runs="$2"
  file="$3"
  shift 3
  times=""
  cpu=""
  run=0
  while [ "$run" -lt "$runs" ]; do
    run=$((run + 1))
    start=$(date +%s%N)
    status=0
    if [ -x /usr/bin/time ]; then
      /usr/bin/time -f "%U %S" -o "$file.time" "$@" >"$file" 2>"$file.err" || status=$?
    else
      "$@" >"$file" 2>"$file.err" || status=$?
    fi
    if [ "$status" -ne 0 ]; then
      # A run that failed gives no figure: its own words instead.
      echo "compare-peer.sh: $* ended with status $status:" >&2
      cat "$file.err" >&2
      exit 1
    fi
    if [ -x /usr/bin/time ]; then
      used=$(awk '{ printf "%.2f", $1 + $2 }' "$file.time")
      if [ -z "$cpu" ] || awk -v a="$used" -v b="$cpu" 'BEGIN { exit !(a < b) }'; then cpu=$used; fi
    fi
    end=$(date +%s%N)
    times="$times $(( end - start ))"
  done
  echo "${cpu:-?}" >"$file.cpu"
  line=1
  if [ "$pick" = median ]; then line=$(( (runs + 1) / 2 )); fi
  echo $times | tr ' ' '\n' | sort -n | sed -n "${line}p" | awk '{ printf "%.3f\n", $1 / 1e9 }'
}

ours=$(timed_runs least 5 "$out/npcalc.csv" "$npcalc" --csv --tstep 0.01 --yes)
peer=$(timed_runs least 5 "$out/peer.csv" "$python" "$here/peer_brentq.py" 10 1000 0.01)

echo "rows: npcalc $(wc -l <"$out/npcalc.csv"), peer $(wc -l <"$out/peer.csv")"
echo "300 K: npcalc $(grep '^300,' "$out/npcalc.csv")"
echo "300 K: peer   $(grep '^300,' "$out/peer.csv")"
echo "npcalc: ${ours} s (best of 5)"
echo "peer:   ${peer} s (best of 5)"
awk -v a="$ours" -v b="$peer" 'BEGIN { printf "peer / npcalc = %.1f\n", b / a }'

# The C peers, the limits and the statistics, on all processors and on two.
counts="$benchBuild/bench_batch_counts"
[ -x "$counts" ] || counts=""
"$python" "$here/batch_figures.py" "$npcalc" "$benchBuild/format_limit" $counts

if [ -n "$windowBench" ]; then
  batch=$(timed_runs median 3 "$out/npcalc990.csv" "$npcalc" --csv --tstep 0.001 --yes)
  echo "990,001 temperatures, the window against the batch mode (median of 3):"
  echo "  batch mode: ${batch} s (processor time, least of 3: $(cat "$out/npcalc990.csv.cpu") s)"
  # The window's benchmark runs its three repetitions itself; its JSON gives the median and the
  # solver counters.
  "$windowBench" --benchmark_filter='WindowRunAsTheUserDoes/990001|ExactEvaluationsOfTheWindowSweep' \
    --benchmark_out="$out/window.json" --benchmark_out_format=json >/dev/null 2>&1
  eval "$("$python" - "$out/window.json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = next(r for r in runs if "WindowRunAsTheUserDoes" in r["name"] and r.get("aggregate_name") == "median")
evals = next(r for r in runs if "ExactEvaluationsOfTheWindowSweep" in r["name"])
scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[median["time_unit"]]
print("window=%.3f" % (median["real_time"] * scale))
print("windowGui=%.3f" % (median["gui_thread_cpu_ms"] / 1000))
print("evals=%.2f" % evals["exact_evals_per_T"])
PY
)"
  echo "  window:     ${window} s, click to idle (its thread's CPU ${windowGui} s)"
  awk -v a="$window" -v b="$batch" 'BEGIN { printf "window / batch = %.2f\n", a / b }'
  echo "exact evaluations per temperature of the window's sweep: ${evals}"
fi
