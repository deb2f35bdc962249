#!/usr/bin/python3
"""A plain double-precision solver of npcalc's silicon model, for comparison.

For every temperature of a sweep (10 K to 1000 K in steps of 0.01 K by default) it finds the
Fermi level of charge neutrality with SciPy's brentq, one root search per temperature, and prints
the results grid as CSV with the columns of npcalc's batch mode (T, n and p in cm^-3, EF and Eg in
eV). The doping is npcalc's starting doping: ND 1e16 cm^-3 at 39 meV, NA 1e10 cm^-3 at 45 meV.

The balance is solved through logarithms, ln(n + NA-) - ln(p + ND+), so that no density
overflows or underflows at low temperatures; it rises strictly with EF.

Usage: /usr/bin/python3 peer_brentq.py [TSTART TEND TSTEP]
"""
import math
import sys

from scipy.optimize import brentq

Q = 1.602e-19  # J per eV
KB = 1.381e-23  # J/K
M0 = 9.109e-31  # kg
H = 6.626e-34  # J s
EG0 = 1.12  # eV
ALPHA = 4.73e-4  # eV/K
BETA = 636.0  # K
ELECTRON_DOS_FACTOR = 2 * 3.141592654 * 0.33
HOLE_DOS_FACTOR = 2 * 3.141592654 * 0.55
VALLEYS = 6

ND, DED, NA, DEA = 1e16, 39.0, 1e10, 45.0  # cm^-3, meV


def log_add_exp(a, b):
    """ln(e^a + e^b) without overflow; -inf stands for an absent term."""
    if a < b:
        a, b = b, a
    if b == -math.inf:
        return a
    return a + math.log1p(math.exp(b - a))


def softplus(z):
    """ln(1 + e^z)."""
    return z + math.log1p(math.exp(-z)) if z > 0 else math.log1p(math.exp(z))


def solve(T):
    """The Fermi level [eV], n and p [cm^-3] and the band gap [eV] at temperature T [K]."""
    eg = EG0 - ALPHA * T * T / (T + BETA)
    kt = KB * T / Q  # eV
    nc = 2 * (ELECTRON_DOS_FACTOR * M0 * KB * T / (H * H)) ** 1.5  # m^-3, one valley
    nv = 2 * (HOLE_DOS_FACTOR * M0 * KB * T / (H * H)) ** 1.5
    ed = eg - DED * 0.001
    ea = DEA * 0.001
    ln_nc = math.log(VALLEYS * nc)
    ln_nv = math.log(nv)
    ln_nd = math.log(ND * 1e6) if ND > 0 else -math.inf
    ln_na = math.log(NA * 1e6) if NA > 0 else -math.inf

    def balance(ef):
        ln_n = ln_nc - (eg - ef) / kt
        ln_p = ln_nv - ef / kt
        ln_nd_plus = ln_nd - softplus(math.log(2) + (ef - ed) / kt)
        ln_na_minus = ln_na - softplus(math.log(4) + (ea - ef) / kt)
        return log_add_exp(ln_n, ln_na_minus) - log_add_exp(ln_p, ln_nd_plus)

    ef = brentq(balance, 0.0, eg, xtol=1e-15, rtol=4 * sys.float_info.epsilon)
    n = VALLEYS * nc * math.exp(-(eg - ef) / kt) * 1e-6
    p = nv * math.exp(-ef / kt) * 1e-6
    return ef, n, p, eg


def main(argv):
    start, end, step = (float(a) for a in argv[1:4]) if len(argv) >= 4 else (10.0, 1000.0, 0.01)
    lines = ["温度Ｔ[K],n(T)[cm^-3],p(T)[cm^-3],フェルミ準位EF[eV],禁制帯幅Eg[eV]"]
    T = start
    while T <= end:
        ef, n, p, eg = solve(T)
        lines.append("%.8G,%.7E,%.7E,%.8G,%.8G" % (T, n, p, ef, eg))
        T += step
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv)
