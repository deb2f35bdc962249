#!/usr/bin/env python3
"""The batch mode's figures against its C peers, in one run (compare-peer.sh calls it).

On the machine's processors and pinned to two of them (taskset -c 0,1):
  - the 990,001-temperature sweep (10 K to 1000 K, step 0.001 K) to a file and to /dev/null;
  - the one-thread C peer (peer_bisection.c) and the OpenMP C peer (peer_bisection_omp.c),
    both built here with -O2 (and -fopenmp), with the ratios to the batch mode;
  - a one-temperature run against `npcalc --version`.
Then: the format-only limit (format_limit: formatting and writing the rows, nothing else, its
output checked byte for byte against the batch mode's) and the ratio to it; the Fermi-Dirac /
Maxwell-Boltzmann ratio of 99,001-temperature sweeps (GaAs ND 1e19, and silicon's starting
doping), pinned to two processors; the exact evaluations per temperature of those sweeps
(bench_batch_counts).

Every figure is the median of alternating runs (NPCALC_BENCH_RUNS, at least 3; one-temperature
runs 5 times as many): the commands of a group take turns, so that a change of the machine's load
falls on all of them alike.

Usage: batch_figures.py NPCALC FORMAT_LIMIT [BENCH_BATCH_COUNTS]
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RUNS = max(3, int(os.environ.get("NPCALC_BENCH_RUNS", "3")))


def wall(command, stdout_path):
    """Seconds of one run of command with its output to stdout_path; stops on a failure."""
    with open(stdout_path, "wb") as out:
        start = time.perf_counter()
        done = subprocess.run(command, stdout=out, stderr=subprocess.PIPE)
        seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("batch_figures.py: %s ended with status %d:\n%s" %
                 (" ".join(command), done.returncode, done.stderr.decode(errors="replace")))
    return seconds


def alternating(commands, runs=RUNS):
    """{name: median seconds} of commands {name: (argv, stdout path)}, run in turns."""
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, (argv, path) in commands.items():
            times[name].append(wall(argv, path))
    return {name: statistics.median(t) for name, t in times.items()}


def pinned(argv, cpus):
    return (["taskset", "-c", cpus] if cpus else []) + argv


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    npcalc, format_limit = sys.argv[1], sys.argv[2]
    counts = sys.argv[3] if len(sys.argv) > 3 else None
    work = tempfile.mkdtemp(prefix="npcalc-bench-")
    try:
        run(npcalc, format_limit, counts, work)
    finally:
        shutil.rmtree(work)


def run(npcalc, format_limit, counts, work):
    plain = os.path.join(work, "peer_bisection")
    omp = os.path.join(work, "peer_bisection_omp")
    subprocess.run(["cc", "-O2", "-o", plain, os.path.join(HERE, "peer_bisection.c"), "-lm"], check=True)
    subprocess.run(["cc", "-O2", "-fopenmp", "-o", omp, os.path.join(HERE, "peer_bisection_omp.c"), "-lm"],
                   check=True)
    sweep = ["--csv", "--tstep", "0.001", "--yes"]
    file_out = os.path.join(work, "npcalc990.csv")
    processors = len(os.sched_getaffinity(0))
    print("990,001 temperatures, medians of %d alternating runs:" % RUNS)
    for cpus, label in ((None, "all %d processors" % processors), ("0,1", "2 processors (taskset -c 0,1)")):
        t = alternating({
            "batch to a file": (pinned([npcalc] + sweep, cpus), file_out),
            "batch to /dev/null": (pinned([npcalc] + sweep, cpus), os.devnull),
            "C, one thread": (pinned([plain, "10", "1000", "0.001"], cpus), os.path.join(work, "plain.csv")),
            "C, OpenMP": (pinned([omp, "10", "1000", "0.001"], cpus), os.path.join(work, "omp.csv")),
        })
        print("  on %s:" % label)
        for name, seconds in t.items():
            print("    %-20s %7.3f s" % (name, seconds))
        print("    OpenMP C / batch: %.2f to a file, %.2f to /dev/null; one-thread C / batch: %.2f" %
              (t["C, OpenMP"] / t["batch to a file"], t["C, OpenMP"] / t["batch to /dev/null"],
               t["C, one thread"] / t["batch to a file"]))
        if cpus == "0,1":
            two_core_file = t["batch to a file"]
        one = alternating({
            "one temperature": (pinned([npcalc, "--csv", "--tstart", "300", "--tend", "300"], cpus),
                                os.path.join(work, "one.csv")),
            "--version": (pinned([npcalc, "--version"], cpus), os.path.join(work, "version.txt")),
        }, runs=5 * RUNS)
        print("    one-temperature run %.1f ms, --version %.1f ms: %.1f ms more" %
              (one["one temperature"] * 1e3, one["--version"] * 1e3,
               (one["one temperature"] - one["--version"]) * 1e3))

    # The output's limit, on the batch mode's own rows.
    limit_out = os.path.join(work, "limit.csv")
    limits = []
    for _ in range(RUNS):
        with open(limit_out, "wb") as out:
            done = subprocess.run([format_limit, file_out], stdout=out, stderr=subprocess.PIPE, check=True)
        limits.append(float(done.stderr.decode().split()[0]))
    same = subprocess.run(["cmp", "-s", file_out, limit_out]).returncode == 0
    limit = statistics.median(limits)
    print("format only (format_limit, one thread, to a file): %.3f s (median of %d)%s" %
          (limit, RUNS, "" if same else "  -- ITS OUTPUT DIFFERS FROM THE BATCH MODE'S"))
    print("  batch (2 processors, to a file) / format only: %.2f" % (two_core_file / limit))

    # Fermi-Dirac against Maxwell-Boltzmann, 99,001 temperatures, on two processors.
    print("Fermi-Dirac / Maxwell-Boltzmann, 99,001 temperatures, 2 processors:")
    for label, options in (("GaAs ND 1e19", ["--material", "gaas", "--nd", "1e19"]), ("Si default", [])):
        base = [npcalc, "--csv", "--tstep", "0.01", "--yes"] + options
        t = alternating({
            "mb": (pinned(base + ["--statistics", "mb"], "0,1"), os.devnull),
            "fd": (pinned(base + ["--statistics", "fd"], "0,1"), os.devnull),
        })
        print("  %-13s MB %.3f s, FD %.3f s: FD / MB = %.2f" % (label, t["mb"], t["fd"], t["fd"] / t["mb"]))

    if counts:
        out = os.path.join(work, "counts.json")
        subprocess.run([counts, "--benchmark_out=" + out, "--benchmark_out_format=json"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        print("exact evaluations per temperature (99,001 temperatures):")
        for bench in json.load(open(out))["benchmarks"]:
            name = "/".join(bench["name"].split("/")[1:3])
            print("  %-40s %6.2f" % (name, bench["exact_evals_per_T"]))


if __name__ == "__main__":
    main()
