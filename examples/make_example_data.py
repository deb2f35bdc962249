#!/usr/bin/env python3
"""Makes the example measured data files from the program's own model, with noise.

    python3 examples/make_example_data.py build/app/npcalc

si-n-type-n.csv: silicon with ND 1e15 cm^-3, NA 1e13 cm^-3, dED 45 meV, n from 30 to 400 K
every 10 K, each value times exp(g) with g Gaussian (sigma 0.02, seed 1), written as a
spreadsheet in a language with a decimal comma exports it (';' between the cells).
"""
import csv
import io
import math
import random
import subprocess
import sys
from pathlib import Path

npcalc = sys.argv[1] if len(sys.argv) > 1 else "build/app/npcalc"
here = Path(__file__).resolve().parent
out = subprocess.run(
    [npcalc, "--csv", "--nd", "1e15", "--na", "1e13", "--ded", "45", "--tstart", "30", "--tend", "400",
     "--tstep", "10"], check=True, capture_output=True, text=True).stdout
rows = list(csv.reader(io.StringIO(out.lstrip("\ufeff"))))[1:]
noise = random.Random(1)
lines = ["# silicon, ND 1e15 cm^-3, NA 1e13 cm^-3, dED 45 meV: the model's n with 2 % noise",
         "# made by examples/make_example_data.py", "T [K];n [cm^-3]"]
for row in rows:
    T, n = float(row[0]), float(row[1])
    value = n * math.exp(noise.gauss(0, 0.02))
    lines.append(f"{T:g};{value:.4E}".replace(".", ","))
(here / "si-n-type-n.csv").write_text("\n".join(lines) + "\n")
