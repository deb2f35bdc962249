#!/bin/sh
# Times npcalc's batch mode against two plain solvers of the same model, CSV to a file, the best
# wall time of five runs counting:
# - the SciPy solver (peer_brentq.py), 10 K to 1000 K in steps of 0.01 K (99,001 temperatures);
# - a plain C program (peer_bisection.c: double precision, 64 halvings a temperature, libm's exp,
#   printf), 10 K to 1000 K in steps of 0.001 K (990,001 temperatures).
# Prints the times and the ratios.
#
# Usage: bench/compare-peer.sh path/to/npcalc     (for example build/app/npcalc)
set -eu
npcalc="${1:?usage: $0 path/to/npcalc}"
here="$(cd "$(dirname "$0")" && pwd)"
python=/usr/bin/python3
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen

# Best wall time of five runs, in seconds; stdout of the last run goes to the file $1. With
# /usr/bin/time, the least processor time (user + system, all threads) of the five goes to the
# file $1.cpu: on a machine shared with other work it says more than the wall time.
best_of_five() {
  file="$1"
  shift
  best=""
  cpu=""
  for run in 1 2 3 4 5; do
    start=$(date +%s%N)
    if [ -x /usr/bin/time ]; then
      /usr/bin/time -f "%U %S" -o "$file.time" "$@" >"$file" 2>/dev/null
      used=$(awk '{ printf "%.2f", $1 + $2 }' "$file.time")
      if [ -z "$cpu" ] || awk -v a="$used" -v b="$cpu" 'BEGIN { exit !(a < b) }'; then cpu=$used; fi
    else
      "$@" >"$file" 2>/dev/null
    fi
    end=$(date +%s%N)
    elapsed=$(( end - start ))
    if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
  done
  echo "${cpu:-?}" >"$file.cpu"
  awk -v ns="$best" 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

ours=$(best_of_five "$out/npcalc.csv" "$npcalc" --csv --tstep 0.01 --yes)
peer=$(best_of_five "$out/peer.csv" "$python" "$here/peer_brentq.py" 10 1000 0.01)

echo "rows: npcalc $(wc -l <"$out/npcalc.csv"), peer $(wc -l <"$out/peer.csv")"
echo "300 K: npcalc $(grep '^300,' "$out/npcalc.csv")"
echo "300 K: peer   $(grep '^300,' "$out/peer.csv")"
echo "npcalc: ${ours} s (best of 5)"
echo "peer:   ${peer} s (best of 5)"
awk -v a="$ours" -v b="$peer" 'BEGIN { printf "peer / npcalc = %.1f\n", b / a }'

# The plain C program, built here with the system's C compiler.
cc -O2 -o "$out/peer_bisection" "$here/peer_bisection.c" -lm
ours990=$(best_of_five "$out/npcalc990.csv" "$npcalc" --csv --tstep 0.001 --yes)
plain=$(best_of_five "$out/plain.csv" "$out/peer_bisection" 10 1000 0.001)
echo "990,001 temperatures: npcalc ${ours990} s, plain C ${plain} s (best of 5)"
echo "processor time (least of 5): npcalc $(cat "$out/npcalc990.csv.cpu") s, plain C $(cat "$out/plain.csv.cpu") s"
awk -v a="$ours990" -v b="$plain" 'BEGIN { printf "plain C / npcalc = %.2f\n", b / a }'
