#!/usr/bin/env python3
"""Writes fermi_dirac_half_table.h: F_1/2(eta) to 25 digits at arguments chosen for the tests.

F_1/2(eta) = (2/sqrt(pi)) integral_0^inf sqrt(x) / (1 + exp(x - eta)) dx = -Li_3/2(-e^eta), from
mpmath at 50 digits (Debian python3-mpmath; scripts/install-deps installs it). Every value is
checked against a second way: the integral by quadrature (-40 <= eta <= 1e4), the series
sum_k (-1)^(k+1) e^(k eta) / k^1.5 (eta < -40), or the Sommerfeld expansion (eta >= 1e3, where
its remainder is far below 1e-40; beyond 1e4 the expansion is the reference).

Arguments are extended (64-bit significand) numbers, written exactly as hexadecimal literals:
the switch points of engine/fermi_dirac.cpp with their neighbours in extended and in double,
the ends of the range, and random arguments with a fixed seed (uniform over a bisection's range,
log-uniform over the deep negative and the large positive ones).

  python3 tests/engine/make_fermi_dirac_table.py > tests/engine/fermi_dirac_half_table.h
  python3 tests/engine/make_fermi_dirac_table.py --coefficients   # the expansion's a_k
"""
import math
import random
import sys

from mpmath import mp, mpf, polylog, exp, quad, sqrt, pi, zeta, gamma, inf, nstr, fsum, ldexp

mp.dps = 50

EXT_MANT = 64
EXT_MIN_NORMAL_EXP = -16382           # smallest normal: 2^-16382
EXT_MIN_SUBNORMAL = mpf(2) ** -16445  # smallest subnormal
EXT_MAX = (2 - mpf(2) ** -63) * mpf(2) ** 16383


def sommerfeld_coefficient(k):
    """a_k = 2 (1 - 2^(1-2k)) zeta(2k) Gamma(5/2) / Gamma(5/2 - 2k); a_0 = 1."""
    if k == 0:
        return mpf(1)
    return 2 * (1 - mpf(2) ** (1 - 2 * k)) * zeta(2 * k) * gamma(mpf(5) / 2) / gamma(mpf(5) / 2 - 2 * k)


def sommerfeld(eta, terms=None):
    """(4/(3 sqrt(pi))) eta^1.5 sum_k a_k eta^-2k, summed until the terms stop falling."""
    eta = mpf(eta)
    t = 1 / (eta * eta)
    total, previous = mpf(1), None
    k = 1
    while terms is None or k <= terms:
        term = sommerfeld_coefficient(k) * t ** k
        if terms is None and (abs(term) < mpf(10) ** -(mp.dps + 5) or
                              (previous is not None and abs(term) > abs(previous))):
            break
        total += term
        previous = term
        k += 1
    return 4 / (3 * sqrt(pi)) * eta * sqrt(eta) * total


def by_polylog(eta):
    return (-polylog(mpf(1.5), -exp(mpf(eta)))).real


def by_quadrature(eta):
    eta = mpf(eta)
    f = lambda x: sqrt(x) / (1 + exp(x - eta))
    if eta > 0:
        points = [0, eta / 2, eta, eta + 10, eta + 40, eta + 200, inf]
    else:
        points = [0, 1, 10, 40, 200, inf]
    return 2 / sqrt(pi) * quad(f, points)


def by_series(eta):
    x = exp(mpf(eta))
    terms, k = [], 1
    while True:
        term = (-1) ** (k + 1) * x ** k / mpf(k) ** 1.5
        terms.append(term)
        if abs(term) < abs(terms[0]) * mpf(10) ** -(mp.dps + 5):
            return fsum(terms)
        k += 1


def reference(eta):
    """F_1/2(eta) and the relative difference of the second way."""
    if eta > 10000:
        return sommerfeld(eta), None
    value = by_polylog(eta)
    if eta < -40:
        check = by_series(eta)
    elif eta >= 1000:
        check = sommerfeld(eta)
    else:
        check = by_quadrature(eta)
    return value, abs((check - value) / value)


def extended(x):
    """x rounded to an extended number (64-bit significand; arguments are never subnormal)."""
    with mp.workprec(EXT_MANT):
        return +mpf(x)


def neighbours(x, count=1):
    """The extended numbers within count steps of x (x itself included)."""
    x = extended(x)
    out = [x]
    for direction in (-1, 1):
        y = x
        for _ in range(count):
            mant, exp2 = mp.frexp(y)  # y = mant 2^exp2, 0.5 <= |mant| < 1
            ulp = ldexp(mpf(1), exp2 - EXT_MANT)
            if direction < 0 and abs(mant) == mpf(0.5) and y > 0:
                ulp /= 2
            if direction > 0 and abs(mant) == mpf(0.5) and y < 0:
                ulp /= 2
            y = y + direction * ulp
            out.append(y)
    return out


def double_neighbours(x, count=1):
    out = []
    for direction in (-1, 1):
        y = float(x)
        for _ in range(count):
            y = math.nextafter(y, direction * math.inf)
            out.append(mpf(y))
    return out


def hex_literal(x):
    """An exact C++ hexadecimal literal for the extended number x."""
    if x == 0:
        return "0.0L"
    sign = "-" if x < 0 else ""
    mant, exp2 = mp.frexp(abs(x))
    m = int(ldexp(mant, EXT_MANT))
    e = exp2 - EXT_MANT
    while m % 2 == 0:
        m //= 2
        e += 1
    assert ldexp(mpf(m), e) == abs(x)
    return "%s0x%xp%+dL" % (sign, m, e)


def value_literal(v):
    if v > EXT_MAX:
        return "kInfinity"
    if v < EXT_MIN_SUBNORMAL / 2:
        return "0.0L"
    return nstr(v, 25, min_fixed=1, max_fixed=0, strip_zeros=False) + "L"


def arguments():
    """(eta, why) pairs."""
    points = []

    def add(values, why):
        for v in values:
            points.append((extended(v), why))

    # Below and at the extended exponential's lower end; the subnormal results.
    add(["-12000", "-11400.5", "-11399.9", "-11399.5", "-11399", "-11390", "-11370", "-11360",
         "-11356", "-11355.5", "-11355.2", "-11355.1375", "-11355.137", "-11355.1"],
        "subnormal or 0")
    add(neighbours(-11355, 2), "kExplLowerBound")
    add(["-11354", "-11000", "-8000", "-5000", "-2000", "-1000", "-745.2", "-745.1", "-745",
         "-709", "-708.4", "-708", "-500", "-200", "-100", "-60", "-50"], "deep negative")
    add(neighbours(-45, 2), "series: one term below")
    add(["-44", "-40", "-30", "-20", "-10", "-5", "-3", "-2.5", "-2.1"], "series")
    add(neighbours(-2, 3) + double_neighbours(-2, 2), "switch series/GSL")
    add(["-1.9", "-1.5", "-1.1"], "GSL series")
    for b in (-1, 1, 4, 10):
        add(neighbours(b, 2) + double_neighbours(b, 2), "GSL switch")
    add(["-0.5", "-0.1", "0", "0.1", "0.5", "1.5", "2", "3", "5", "7.5", "15", "20", "25", "29.5"],
        "GSL")
    # Extended numbers just below 30 that round to 30 as doubles.
    add(neighbours(30, 3) + double_neighbours(30, 2) + [mpf(30) - mpf(2) ** -49], "switch GSL/asymptotic")
    add(["30.5", "31", "32", "35", "40", "50", "100", "1000", "10000"], "asymptotic")
    add(neighbours(10000, 1), "upper end")
    add(["1e5", "1e8", "1e12", "1e20", "1e100", "1e1000", "1e3200", "1.35e3288", "1.36e3288"],
        "beyond the range")
    add(neighbours(mpf("1e10"), 1), "leading term from 1e10")
    add(neighbours(mpf("1e3000"), 1), "scaled from 1e3000")

    rng = random.Random(20240611)

    def random_extended(lo, hi):
        return extended(mpf(lo) + (mpf(hi) - mpf(lo)) * mpf(rng.getrandbits(80)) / mpf(2) ** 80)

    for _ in range(200):
        points.append((random_extended(-100, 50), "random, a bisection's range"))
    for _ in range(40):
        points.append((random_extended(-2, 30), "random, GSL"))
    for _ in range(60):
        points.append((-extended(exp(random_extended(mp.log(100), mp.log(11355)))), "random, deep negative"))
    for _ in range(40):
        points.append((extended(exp(random_extended(mp.log(50), mp.log(10000)))), "random, large"))

    seen, unique = set(), []
    for eta, why in points:
        if eta not in seen:
            seen.add(eta)
            unique.append((eta, why))
    unique.sort(key=lambda p: p[0])
    return unique


def print_coefficients():
    print("%s  // 4 / (3 sqrt(pi))" % nstr(4 / (3 * sqrt(pi)), 25))
    for k in range(16):
        print("    %sL,  // a%d" % (nstr(sommerfeld_coefficient(k), 25, min_fixed=1, max_fixed=0), k))


def main():
    if sys.argv[1:] == ["--coefficients"]:
        print_coefficients()
        return
    rows, worst = [], mpf(0)
    for eta, why in arguments():
        value, check = reference(eta)
        if check is not None:
            worst = max(worst, check)
            if check > mpf(10) ** -30:
                sys.exit("make_fermi_dirac_table: eta = %s: the two ways differ by %s" % (nstr(eta, 20), nstr(check, 3)))
        rows.append("    {%s, %s},  // %s: %s" % (hex_literal(eta), value_literal(value), nstr(eta, 12), why))
    print("// Generated by tests/engine/make_fermi_dirac_table.py (mpmath, 50 digits): do not edit.")
    print("// F_1/2(eta) = -Li_3/2(-e^eta) to 25 digits at %d extended arguments, written exactly;" % len(rows))
    print("// each value agrees with a second way of computing it (quadrature, series or the")
    print("// Sommerfeld expansion) to %s relative." % nstr(worst, 2))
    print("#pragma once")
    print("#include <limits>")
    print("")
    print('#include "engine/math_routines.h"  // Extended')
    print("")
    print("namespace npc::test {")
    print("")
    print("struct FermiDiracHalfReference {")
    print("  Extended eta;")
    print("  Extended value;  // rounded to extended; 0 below its smallest subnormal, inf above its range")
    print("};")
    print("")
    print("inline constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();")
    print("")
    print("inline constexpr FermiDiracHalfReference kFermiDiracHalfTable[] = {")
    for row in rows:
        print(row)
    print("};")
    print("")
    print("}  // namespace npc::test")


if __name__ == "__main__":
    main()
