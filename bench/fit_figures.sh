#!/bin/sh
# The fit of the homework as the user meets it, timed from outside: the whole batch process
# `npcalc --csv --measured FILE --quantity n --fit nd,na,ded` on 40 points (the program's own n of
# silicon with ND 1e15, NA 1e13, ΔED 45 meV, 10 to 400 K every 10 K, times 1 + 0.02 g with g
# Gaussian from a fixed seed), from ND 1e16, NA 1e12, ΔED 30 meV; against `npcalc --version`,
# which only loads the program. Medians of 7 alternating runs, on two cores and on all.
#
# Usage: bench/fit_figures.sh path/to/npcalc
set -eu
npcalc="${1:?usage: $0 path/to/npcalc}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$npcalc" --csv --nd 1e15 --na 1e13 --ded 45 --tstart 10 --tend 400 --tstep 10 2>/dev/null |
  python3 -c '
import csv, random, sys
rows = list(csv.reader(sys.stdin))[1:]
r = random.Random(7)
print("T,n")
for row in rows:
    print("%s,%.6e" % (row[0], float(row[1]) * (1 + 0.02 * r.gauss(0, 1))))
' >"$out/n.csv"
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for cpus in "0,1" "all"; do
  : >"$out/fit.times"
  : >"$out/version.times"
  run=0
  while [ "$run" -lt 7 ]; do
    run=$((run + 1))
    for what in fit version; do
      set -- "$npcalc" --csv --measured "$out/n.csv" --quantity n --fit nd,na,ded --nd 1e16 --na 1e12 --ded 30
      [ "$what" = version ] && set -- "$npcalc" --version
      [ "$cpus" = all ] || set -- taskset -c "$cpus" "$@"
      start=$(date +%s%N)
      "$@" >"$out/$what.out" 2>/dev/null
      end=$(date +%s%N)
      echo $(((end - start) / 1000)) >>"$out/$what.times"
    done
  done
  fit=$(median <"$out/fit.times")
  version=$(median <"$out/version.times")
  echo "fit of 40 points, 3 free, cores $cpus: $((fit / 1000)) ms for the whole process (--version: $((version / 1000)) ms)"
done
grep -E "^(nd|na|ded|iterations|converged)," "$out/fit.out" | tr '\n' ' '
echo
