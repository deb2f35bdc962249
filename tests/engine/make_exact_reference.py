#!/usr/bin/python3
"""Writes exact_reference_table.h: the neutral level of every mode but silicon with Boltzmann
statistics (germanium, gallium arsenide, user-defined materials, silicon's own numbers typed as a
user-defined material, and Fermi-Dirac statistics for each, silicon's included), computed exactly
from the model's double inputs with mpmath, and printed as the program prints it.

    /usr/bin/python3 tests/engine/make_exact_reference.py > tests/engine/exact_reference_table.h

Needs Debian's python3-mpmath (scripts/install-deps); python3-gmpy2, where installed, makes it
several times faster. It runs on four processes and takes about ten minutes (the Fermi-Dirac cases
of degenerate doping at 1-4 K, whose working precision runs to thousands of digits, take most of
it). The tests themselves need neither.

The exact model. Every input is a double, taken at its exact binary value (kB, m0, h, q, the
material's parameters and the doubles engine/material.h forms from them, T, ND, dED, NA, dEA).
Where the model stores a double the exact value is rounded to the nearest double: the Varshni gap
Eg, x = (2 pi m* m0 kB T / h^2) and Nc, Nv = 2 x^1.5, ED = Eg - dED 0.001 q, EA = dEA 0.001 q.
Then, exactly: n = Nc valleys E((EF - Eg)/kT), p = Nv E(-EF/kT), E = exp (Maxwell-Boltzmann) or
F_1/2 normalised so that F(eta) -> exp(eta) (Fermi-Dirac); ND+ = ND/(1 + 2 exp((EF - ED)/kT)),
NA- = NA/(1 + 4 exp((EA - EF)/kT)); the neutral level is the root of the balance
B = n + NA- - p - ND+ in [0, exact Varshni gap] (Boltzmann) or [-X, gap + X] (Fermi-Dirac,
X = fermiDiracReach of engine/fermi_solver.cpp), or an end of that interval where B does not
change sign there ("pinned").

How the precision is checked. The balance is summed in the form that does not cancel, the
program's: each dopant as its ionised share while at most half of it is ionised, else as its
density less its neutral share (uD, uA), the densities standing whole collected in one constant,
(NA or 0) - (ND or 0), so that exact compensation cancels exactly. The working precision of a
case is at least log10(largest term / smallest term) + 20 digits over the balance's terms and the
four charges at the solved level, and at least log10(L / (|B'| kT)) + 45, L the largest term of
the balance: the root is then certain to 1e-40 kT. The level is first found by bisection at a
precision that resolves it, then proven at the working precision by the sign of B on both sides
of it (r -+ 1e-40 kT, narrower where |EF| is smaller than kT), or at a pinned end by the sign of B
there. Every case is computed a second time at twice the digits, from the setup on, and every
emitted text (values, flags, the level's kind) must come out identical, or the script stops.
F_1/2 and its derivative F_-1/2 come from their series below eta = -1, from Jonquiere's
inversion formula through the Hurwitz zeta function above 1, and from mpmath's polylog between;
at the start they are checked against mpmath's polylog and against the integral by quadrature
(up to eta = 1000), and the script stops on a difference.

What the program must match (tests/engine/test_exact_reference.cpp). The stored doubles as
hexadecimal literals: the program forms them with extended intermediate roundings, so in rare
cases one of them differs from the exact rounding by a unit; the script forms them that way too
(each operation rounded to a 64-bit significand, the power x^1.5 within 2^-62 of its exact
value) and leaves out a case where they differ or where x^1.5 lies too near a boundary between
two doubles. Then, as 25 significant digits: n and p [cm^-3], EF [eV], Ei [eV], ni [cm^-3],
ND+/ND and NA-/NA (0 without that dopant), each with two flags. nearBoundary: its rounding to 8
significant digits lies within 2^-60 of a rounding boundary, relatively, or within what the
program's own roundings and the level's uncertainty at 64 bits may move it (the double it stores,
an exponent rounded to double under Boltzmann statistics, the width W below): the test then
takes one unit either way in the 8th digit. subnormalOrZero: the value lies below the smallest
normal double, where the program has fewer digits or prints 0: the test compares the doubles.

Not neutral: pinned with |B| at the pin above 1 % of its largest charge, or a root that the
balance cannot place at 64 bits: W = 2^-62 L / |B'| (the width where the sign of B written with
64-bit terms in that form is uncertain, L its largest term), notNeutral when W/kT > 1e-8. Left out, as no fair test: a root with
|log10(W/kT) + 8| < 1, a pinned level whose imbalance is within a factor 2 of 1 %, and a case
whose compared values the level at 64 bits cannot decide to the 8th digit (W/|EF| above 2e-9 with
EF near 0). The script says on stderr what it left out, and why.
"""
import math
import random
import sys
from multiprocessing import Pool

import mpmath as mp

from make_material_values import fermi_dirac_half as polylog_fermi_dirac_half

# The model's constants (engine/carrier_model.h, engine/material.h) as the doubles it holds.
KB = 1.381e-23
M0 = 9.109e-31
H = 6.626e-34
Q = 1.602e-19
TWO_PI_OF_THE_DENSITIES = 2 * 3.141592654  # the double product, as material.h forms it
MILLI = 0.001

# fermiDiracReach's constants (engine/fermi_solver.cpp): the density its reach holds at 0 K
# [m^-3], the thermal margin and pi as the extended literal 3.141592653589793238463L.
REACH_DENSITY = 2 * 10**21 * 10**6
REACH_IN_KT = 40
PI_LITERAL = "3.141592653589793238463"

DBL_MIN = 2.2250738585072014e-308
BOUNDARY_TOLERANCE = mp.mpf(2) ** -60
NOT_NEUTRAL_WIDTH = mp.mpf("1e-8")  # W/kT
PIN_IMBALANCE = mp.mpf("0.01")
UNDECIDED_SHOWN = mp.mpf("2e-9")    # a relative uncertainty the 8th digit's allowance may not cover

# Materials: the kind and the six parameter texts (Eg0, alpha, beta, me, valleys, mh), as a user
# types them; the built-in ones as engine/material.h holds them (silicon's alpha is the double
# product 4.73 x 0.0001, whose shortest text is this).
SILICON_TEXTS = ("1.12", repr(4.73 * 0.0001), "636", "0.33", "6", "0.55")
MATERIALS = {
    "Ge": ("Germanium", ("0.7437", "0.0004774", "235", "0.22", "4", "0.34")),
    "GaAs": ("GalliumArsenide", ("1.519", "0.0005405", "204", "0.067", "1", "0.53")),
    "Si": ("Silicon", SILICON_TEXTS),
    # Silicon's six numbers typed as a user-defined material: a mode of its own.
    "SiUser": ("UserDefined", ("1.120",) + SILICON_TEXTS[1:]),
    # A narrow gap with one light valley.
    "User": ("UserDefined", ("0.36", "0.000276", "93", "0.023", "1", "0.41")),
    # A gap of 0.01 eV, nearly constant.
    "TinyGap": ("UserDefined", ("0.01", "1e-6", "100", "0.05", "2", "0.3")),
}
MODES = [(m, s) for m in ("Ge", "GaAs", "User", "SiUser", "TinyGap") for s in ("MB", "FD")] + [("Si", "FD")]
STATISTICS = {"MB": "MaxwellBoltzmann", "FD": "FermiDirac"}

# --- Roundings -----------------------------------------------------------------------------------


def rounded(x, bits):
    """x rounded to nearest (ties to even) with a `bits`-bit significand."""
    with mp.workprec(bits):
        return +x


def to_double(x):
    if x == 0:
        return 0.0
    value = float(rounded(x, 53))
    assert abs(value) >= DBL_MIN, "a stored quantity below the normal doubles"
    return value


def extended(x):
    return rounded(x, 64)


def exact(x):
    return mp.mpf(x)  # a double's exact value at any precision of at least 53 bits


# --- The stored doubles ----------------------------------------------------------------------------


class Setup:
    """The doubles the model stores for a case: exactly rounded, and as the program forms them."""

    def __init__(self, case):
        Eg0, alpha, beta, me, valleys, mh = (float(t) for t in MATERIALS[case.material][1])
        self.valleys, self.me, self.mh = valleys, me, mh
        self.alpha, self.beta = alpha, beta
        self.bandGap0Joule = Eg0 * Q
        factors = (TWO_PI_OF_THE_DENSITIES * me, TWO_PI_OF_THE_DENSITIES * mh)
        T = case.T
        with mp.workdps(120):
            self.Eg = to_double(self.exact_gap(T))
            self.Nc, self.Nv = (to_double(2 * mp.power(exact(self.exact_x(f, T)), mp.mpf(1.5))) for f in factors)
            self.ED = to_double(exact(self.Eg) - exact(case.dED) * exact(MILLI) * exact(Q))
            self.EA = to_double(exact(case.dEA) * exact(MILLI) * exact(Q))
            self.mismatch = self.program_mismatch(case, factors)

    def exact_gap(self, T):
        T = exact(T)
        return exact(self.bandGap0Joule) - exact(self.alpha) * T * T / (T + exact(self.beta)) * exact(Q)

    @staticmethod
    def exact_x(factor, T):
        return to_double(exact(factor) * exact(M0) * exact(KB) * exact(T) / (exact(H) * exact(H)))

    def program_mismatch(self, case, factors):
        """Why the program's stored doubles (extended intermediates) may differ, or None."""
        T = exact(case.T)
        shrink = extended(extended(extended(extended(exact(self.alpha) * T) * T) / extended(T + exact(self.beta)))
                          * exact(Q))
        if to_double(extended(exact(self.bandGap0Joule) - shrink)) != self.Eg:
            return "Eg"
        for name, factor, stored in (("Nc", factors[0], self.Nc), ("Nv", factors[1], self.Nv)):
            numerator = extended(extended(extended(exact(factor) * exact(M0)) * exact(KB)) * T)
            x = to_double(extended(numerator / extended(exact(H) * exact(H))))
            if x != self.exact_x(factor, T):
                return name + " (x)"
            power = 2 * mp.power(exact(x), mp.mpf(1.5))
            if {to_double(power * (1 - mp.mpf(2) ** -62)), to_double(power * (1 + mp.mpf(2) ** -62))} != {stored}:
                return name + " (near a boundary between doubles)"
        if to_double(extended(exact(self.Eg) - extended(extended(exact(case.dED) * exact(MILLI)) * exact(Q)))) != self.ED:
            return "ED"
        if to_double(extended(extended(exact(case.dEA) * exact(MILLI)) * exact(Q))) != self.EA:
            return "EA"
        return None


# --- The Fermi-Dirac integrals -----------------------------------------------------------------------


def fermi_dirac_series(s, eta):
    """-Li_s(-e^eta) = sum_k (-1)^(k+1) e^(k eta) / k^s for eta <= 0: summed as it stands below
    -2, and by the Cohen-Villegas-Zagier acceleration above (its terms are a moment sequence
    there, so n terms leave an error below 2 (3 + sqrt 8)^-n of the sum)."""
    x = mp.exp(eta)
    eps = mp.mpf(10) ** -(mp.mp.dps + 5)
    if eta < -2:
        total, power, k = x, x, 1
        while True:
            k += 1
            power *= x
            term = power / mp.power(k, s)
            total += term if k % 2 else -term
            if term < eps * total:
                return total
    with mp.workdps(mp.mp.dps + 10):
        n = int((mp.mp.dps + 5) / mp.log10(3 + mp.sqrt(8))) + 2
        d = (3 + mp.sqrt(8)) ** n
        d = (d + 1 / d) / 2
        b, c, total, power = mp.mpf(-1), -d, mp.mpf(0), mp.mpf(1)
        for k in range(n):
            power *= x
            c = b - c
            total += c * power / mp.power(k + 1, s)
            b = (k + n) * (k - n) * b / ((k + mp.mpf(0.5)) * (k + 1))
        value = total / d
    return +value


def fermi_dirac(s, eta):
    """-Li_s(-e^eta): s = 3/2 gives F_1/2 (normalised so that F(eta) -> e^eta), s = 1/2 its derivative."""
    s = mp.mpf(s)
    if eta <= 0:
        return fermi_dirac_series(s, eta)
    # Jonquiere: Li_s(-e^eta) = (2 pi)^s / Gamma(s) e^(i pi s/2) zeta(1 - s, 1/2 - i eta/(2 pi))
    #                           + e^(i pi s) F_s(-eta), real part (cos(pi s) = 0 for s = 3/2, 1/2).
    with mp.workdps(mp.mp.dps + 20):
        a = mp.mpf(0.5) - 1j * eta / (2 * mp.pi)
        value = -mp.re((2 * mp.pi) ** s / mp.gamma(s) * mp.expjpi(s / 2) * mp.zeta(1 - s, a))
        if mp.cospi(s) != 0:
            value -= mp.cospi(s) * fermi_dirac_series(s, -eta)
    return +value


def check_fermi_dirac():
    """Stops unless F_1/2 and F_-1/2 agree with mpmath's polylog and with the integrals."""
    for eta in ("-60", "-3", "-2", "-1.5", "-0.5", "-0.01", "0", "0.01", "0.7", "1.5", "4", "29", "50", "300", "1000"):
        with mp.workdps(40):
            eta = mp.mpf(eta)
            F, dF = fermi_dirac(1.5, eta), fermi_dirac(0.5, eta)
            by_polylog = polylog_fermi_dirac_half(eta)
        with mp.workdps(60):
            # With x = u^2 both integrands are smooth: F_1/2 = (2/sqrt(pi)) int 2 u^2 / (1 + e^(u^2 - eta)) du,
            # and F_-1/2 = dF/deta = (1/sqrt(pi)) int x^-1/2 / (1 + e^(x - eta)) dx
            #            = (2/sqrt(pi)) int 1 / (1 + e^(u^2 - eta)) du;
            # split every 10 in x across the step of the occupation, and beyond.
            steps = [x for x in range(int(eta) - 30, int(eta) + 70, 10) if x > 0]
            cut = [mp.mpf(0)] + [mp.sqrt(x) for x in steps] + [mp.inf]
            by_quadrature = 2 / mp.sqrt(mp.pi) * mp.quad(lambda u: 2 * u * u / (1 + mp.exp(u * u - eta)), cut)
            derivative = 2 / mp.sqrt(mp.pi) * mp.quad(lambda u: 1 / (1 + mp.exp(u * u - eta)), cut)
        for name, a, b in (("polylog", F, by_polylog), ("quadrature", F, by_quadrature), ("F_-1/2", dF, derivative)):
            if abs(a - b) > mp.mpf("1e-35") * abs(b):
                sys.exit("F at eta = %s differs from the %s: %s, %s" % (eta, name, a, b))


# --- The model at one working precision --------------------------------------------------------------


class Case:
    def __init__(self, name, material, statistics, T, ND, dED, NA, dEA):
        self.name, self.material, self.statistics = name, material, statistics
        self.T, self.ND, self.dED, self.NA, self.dEA = (float(v) for v in (T, ND, dED, NA, dEA))


class Model:
    """The exact model of a case at the current working precision."""

    def __init__(self, case, setup):
        self.case, self.setup = case, setup
        self.fd = case.statistics == "FD"
        self.kT = exact(KB) * exact(case.T)
        self.Eg, self.Nv, self.ED, self.EA = (exact(v) for v in (setup.Eg, setup.Nv, setup.ED, setup.EA))
        self.NcValleys = exact(setup.Nc) * exact(setup.valleys)
        self.NDm = exact(case.ND) * 10**6
        self.NAm = exact(case.NA) * 10**6
        gap = setup.exact_gap(case.T)
        if self.fd:
            reach = self.reach()
            self.lower, self.upper = -reach, gap + reach
        else:
            self.lower, self.upper = mp.mpf(0), gap

    def reach(self):
        """fermiDiracReach: the larger 0 K Fermi energy of 2e21 cm^-3 in either band, plus 40 kT."""
        pi = rounded(mp.mpf(PI_LITERAL), 64)

        def zero_kelvin_fermi_energy(mass, valleys):
            root = mp.cbrt(3 * mp.mpf(REACH_DENSITY) / (8 * pi * valleys))
            return exact(H) * exact(H) / (2 * exact(mass) * exact(M0)) * root * root

        electrons = zero_kelvin_fermi_energy(self.setup.me, exact(self.setup.valleys))
        holes = zero_kelvin_fermi_energy(self.setup.mh, 1)
        return max(electrons, holes) + REACH_IN_KT * self.kT

    def occupation(self, eta):
        return fermi_dirac(1.5, eta) if self.fd else mp.exp(eta)

    def occupation_slope(self, eta):
        return fermi_dirac(0.5, eta) if self.fd else mp.exp(eta)

    def reduced_levels(self, EF):
        return (EF - self.Eg) / self.kT, -EF / self.kT

    def terms(self, EF):
        """The balance's five terms (NA - ND), ND uD, -NA uA, n, -p [m^-3], with the charges."""
        etaN, etaP = self.reduced_levels(EF)
        n = self.NcValleys * self.occupation(etaN)
        p = self.Nv * self.occupation(etaP)
        uD = 1 / (1 + mp.exp((self.ED - EF) / self.kT) / 2)
        uA = 1 / (1 + mp.exp((EF - self.EA) / self.kT) / 4)
        NDplus = self.NDm / (1 + 2 * mp.exp((EF - self.ED) / self.kT))
        NAminus = self.NAm / (1 + 4 * mp.exp((self.EA - EF) / self.kT))
        # Each dopant as its ionised share while at most half is ionised, else as its density less
        # its neutral share (the program's form, engine/exact_neutral_level.cpp).
        donors_mostly_ionised = (EF - self.ED) / self.kT < -mp.log(2)
        acceptors_mostly_ionised = (self.EA - EF) / self.kT < -mp.log(4)
        constant = (self.NAm if acceptors_mostly_ionised else 0) - (self.NDm if donors_mostly_ionised else 0)
        donor_term = self.NDm * uD if donors_mostly_ionised else -NDplus
        acceptor_term = -self.NAm * uA if acceptors_mostly_ionised else NAminus
        five = (mp.mpf(constant), donor_term, acceptor_term, n, -p)
        return five, (n, p, NDplus, NAminus)

    def balance(self, EF):
        return mp.fsum(self.terms(EF)[0])

    def slope(self, EF):
        """dB/dEF: every charge moves the balance the same way as the level rises."""
        etaN, etaP = self.reduced_levels(EF)
        a = mp.exp((EF - self.ED) / self.kT)
        b = mp.exp((self.EA - EF) / self.kT)
        return (self.NcValleys * self.occupation_slope(etaN) + self.Nv * self.occupation_slope(etaP)
                + self.NDm * 2 * a / (1 + 2 * a) ** 2 + self.NAm * 4 * b / (1 + 4 * b) ** 2) / self.kT

    def conditioning(self, EF):
        """L / (|B'| kT): how far the level moves, in kT, per relative change of the balance."""
        five, _ = self.terms(EF)
        return max(abs(t) for t in five) / (abs(self.slope(EF)) * self.kT)

    def proof_width(self, EF):
        width = mp.mpf("1e-40") * self.kT
        if EF != 0:
            width = min(width, mp.mpf("1e-32") * abs(EF))
        return width

    def solve(self, hint=None, prove=True):
        """(kind, EF): pinned at an end where B keeps its sign, or the root, proven by the signs
        of B on both sides of it (around hint, or where the search finds it)."""
        if self.sign_at(self.lower) >= 0:
            return "Lower", self.lower
        if self.sign_at(self.upper) < 0:
            return "Upper", self.upper
        if hint is not None and self.proven(hint):
            return "None", hint
        root = self.search()
        if prove and not self.proven(root):
            raise RuntimeError("%s: no change of sign around the level found" % self.case.name)
        return "None", root

    def sign_at(self, EF):
        """The sign of B at an end of the interval: from 60 digits where they settle it (far
        from the root the balance is a sizeable part of its largest term), else at full precision."""
        with mp.workdps(60):
            five, _ = self.terms(EF)
            balance = mp.fsum(five)
            if abs(balance) > mp.mpf("1e-40") * max(abs(t) for t in five):
                return mp.sign(balance)
        return mp.sign(self.balance(EF))

    def proven(self, root):
        """Whether B changes its sign within proof_width of root."""
        width = self.proof_width(root)
        return self.balance(root - width) < 0 <= self.balance(root + width)

    def search(self):
        """Bisection, with Newton's steps once the bracket is a few kT wide."""
        low, high = self.lower, self.upper
        x = None
        while True:
            if x is None or not low < x < high:
                x = (low + high) / 2
            if high - low < self.proof_width(x) / 4 or x in (low, high):
                return x
            b = self.balance(x)
            if b >= 0:
                high = x
            else:
                low = x
            step = None
            if high - low < 50 * self.kT:
                step = -b / self.slope(x)
                if abs(step) < self.proof_width(x) / 8:
                    return x + step
            x = x + step if step is not None and abs(step) < (high - low) / 2 else None


# --- Printed values and their flags ------------------------------------------------------------------


def digits25(x):
    if x == 0:
        return "0"
    return mp.nstr(x, 25, min_fixed=1, max_fixed=0, strip_zeros=False)


def near_rounding_boundary(x, tolerance):
    """Whether x's rounding to 8 significant digits lies within `tolerance` (relative) of a tie."""
    if x == 0:
        return False
    x = abs(x)
    unit = mp.mpf(10) ** (int(mp.floor(mp.log10(x))) - 7)
    scaled = x / unit
    return abs(scaled - mp.floor(scaled) - mp.mpf(0.5)) * unit < tolerance * x


def shown(x, tolerance):
    subnormal = x != 0 and abs(x) < DBL_MIN
    near = not subnormal and near_rounding_boundary(x, max(BOUNDARY_TOLERANCE, tolerance))
    return (digits25(x), near, subnormal)


def outcome(case, setup, digits, hint, prove=True):
    """Everything the table says of the case, at `digits` working digits."""
    with mp.workdps(digits):
        model = Model(case, setup)
        pinned, EF = model.solve(hint, prove)
        five, charges = model.terms(EF)
        n, p, NDplus, NAminus = charges
        kT = model.kT
        largest = max(abs(t) for t in five)
        slope = abs(model.slope(EF))
        width = mp.mpf(2) ** -62 * largest / slope
        log10_width = mp.log10(width / kT)
        imbalance = abs(mp.fsum(five)) / max(charges) if pinned != "None" else mp.mpf(0)
        not_neutral = imbalance > PIN_IMBALANCE if pinned != "None" else width / kT > NOT_NEUTRAL_WIDTH

        # What the level at 64 bits may be off by: W at a root, and the level's own rounding.
        level_width = (width if pinned == "None" else 0) + abs(EF) * mp.mpf(2) ** -63
        etaN, etaP = model.reduced_levels(EF)
        double_exponent = 0 if case.statistics == "FD" else 1  # Boltzmann rounds the exponent to double
        stored = mp.mpf(2) ** -52

        def density_tolerance(eta):
            return stored * (1 + double_exponent * abs(eta)) + mp.mpf(2) ** -62 * abs(eta) + level_width / kT

        Ei = (model.Eg / 2 + kT / 2 * mp.log(model.Nv / model.NcValleys))
        ni = mp.sqrt(model.NcValleys * model.Nv) * mp.exp(-model.Eg / (2 * kT))
        fD = 1 / (1 + 2 * mp.exp((EF - model.ED) / kT)) if case.ND else mp.mpf(0)
        fA = 1 / (1 + 4 * mp.exp((model.EA - EF) / kT)) if case.NA else mp.mpf(0)
        micro = mp.mpf(10) ** -6
        q = exact(Q)
        tolerances = {
            "n": density_tolerance(etaN),
            "p": density_tolerance(etaP),
            "EF": mp.mpf(2) ** -62 + (level_width / abs(EF) if EF else 0),
            "Ei": stored * (model.Eg / 2 + abs(Ei - model.Eg / 2)) / abs(Ei) + mp.mpf(2) ** -62,
            "ni": stored + mp.mpf(2) ** -62 * model.Eg / (2 * kT),
            "fD": stored + mp.mpf(2) ** -62 * abs(EF - model.ED) / kT + level_width / kT,
            "fA": stored + mp.mpf(2) ** -62 * abs(model.EA - EF) / kT + level_width / kT,
        }
        values = {"n": n * micro, "p": p * micro, "EF": EF / q, "Ei": Ei / q, "ni": ni * micro, "fD": fD, "fA": fA}
        printed = {k: shown(v, tolerances[k]) for k, v in values.items()}
        # The values the level decides are compared only where it is decided: pinned, or neutral.
        decided = pinned != "None" or not not_neutral
        undecided = [k for k in ("n", "p", "EF", "fD", "fA")
                     if decided and not printed[k][2] and values[k] != 0 and tolerances[k] > UNDECIDED_SHOWN]
        magnitudes = [abs(t) for t in list(five) + list(charges) if t != 0]
        return {
            "pinned": pinned,
            "EF": EF,
            "notNeutral": bool(not_neutral),
            "printed": printed,
            "log10WidthInKT": float(log10_width),
            "imbalance": float(imbalance),
            "undecided": undecided,
            "digitsNeeded": int(mp.ceil(mp.log10(max(magnitudes) / min(magnitudes)))) + 20,
            "conditioning": model.conditioning(EF),
            "spanInKT": (model.upper - model.lower) / kT,
        }


def solve_case(case):
    """(row text, None) or (None, why the case is left out)."""
    setup = Setup(case)
    if setup.mismatch:
        return None, "the program stores %s otherwise" % setup.mismatch
    # A first level at a modest precision, then again at one that resolves its root.
    first = outcome(case, setup, 60, None, prove=False)
    resolving = 70 + int(mp.log10(max(first["conditioning"], 1))) + int(mp.log10(first["spanInKT"]))
    if resolving > 60 and first["pinned"] == "None":
        first = outcome(case, setup, resolving, None, prove=False)
    digits = max(40, first["digitsNeeded"], 45 + int(mp.log10(max(first["conditioning"], 1))) + 1)
    result = outcome(case, setup, digits, first["EF"])
    again = outcome(case, setup, 2 * digits, result["EF"])
    for key in ("pinned", "notNeutral", "printed", "undecided"):
        if result[key] != again[key]:
            raise RuntimeError("%s: %s differs at %d and %d digits" % (case.name, key, digits, 2 * digits))
    if "%.3f" % result["log10WidthInKT"] != "%.3f" % again["log10WidthInKT"]:
        raise RuntimeError("%s: W differs at %d and %d digits" % (case.name, digits, 2 * digits))

    if result["pinned"] == "None" and abs(result["log10WidthInKT"] + 8) < 1:
        return None, "W/kT = 1e%.2f, too near the threshold 1e-8" % result["log10WidthInKT"]
    if result["pinned"] != "None" and 0.005 < result["imbalance"] < 0.02:
        return None, "pinned with an imbalance of %.4f, too near 1 %%" % result["imbalance"]
    if result["undecided"]:
        return None, "the level at 64 bits leaves the 8th digit of %s open" % ", ".join(result["undecided"])
    return row_text(case, setup, result, digits), None


def row_text(case, setup, r, digits):
    kind, texts = MATERIALS[case.material]
    value = lambda k: '{"%s", %s, %s}' % (r["printed"][k][0], str(r["printed"][k][1]).lower(),
                                         str(r["printed"][k][2]).lower())
    return ('    {"%s", MaterialKind::%s, {%s}, Statistics::%s, %r, %r, %r, %r, %r,\n'
            '     %s, %s, %s, %s, %s,\n'
            '     %s,\n     %s,\n     %s,\n     %s, %s, %s, %s,\n'
            '     Pinned::%s, %s, %.3f, %.4g},  // %d digits\n') % (
        case.name, kind, ", ".join('"%s"' % t for t in texts), STATISTICS[case.statistics],
        case.T, case.ND, case.dED, case.NA, case.dEA,
        setup.Eg.hex(), setup.Nc.hex(), setup.Nv.hex(), setup.ED.hex(), setup.EA.hex(),
        value("n"), value("p"), value("EF"), value("Ei"), value("ni"), value("fD"), value("fA"),
        r["pinned"], str(r["notNeutral"]).lower(),
        r["log10WidthInKT"] if r["pinned"] == "None" else 0.0, r["imbalance"], digits)


# --- The cases -----------------------------------------------------------------------------------


def named_cases():
    cases = []

    def add(name, material, statistics, T, ND, dED, NA, dEA):
        cases.append(Case("%s%s_%s" % (material, statistics, name), material, statistics, T, ND, dED, NA, dEA))

    for material, statistics in MODES:
        for T in (50, 150):
            add("Intrinsic%dK" % T, material, statistics, T, 0, 0, 0, 0)
        # Freeze-out: a deep enough donor at a few kelvin leaves a tiny ionised fraction.
        add("FreezeOut6K", material, statistics, 6, 1e21, 40, 0, 0)
        add("FreezeOutCompensated20K", material, statistics, 20, 1e18, 40, 1e15, 45)
        # Deep levels at heavy doping.
        add("DeepDonors300K", material, statistics, 300, 1e20, 200, 1e17, 45)
        add("DeepAcceptors77K", material, statistics, 77, 1e10, 45, 1e20, 180)
        # Degenerate doping in either band, from liquid helium to room temperature.
        for T in (4, 77, 300):
            add("DegenerateDonors%dK" % T, material, statistics, T, 1e21, 10, 1e10, 45)
            add("DegenerateAcceptors%dK" % T, material, statistics, T, 1e10, 45, 1e20, 10)
        add("DegenerateDonors1e19At30K", material, statistics, 30, 1e19, 5.8, 0, 0)
        # Levels at the band edges: the carriers they give may fill a band even at a few kelvin.
        for T in (1, 4):
            add("EdgeDonors%dK" % T, material, statistics, T, 1e21, 0, 1e10, 45)
            add("EdgeAcceptors%dK" % T, material, statistics, T, 1e10, 45, 1e21, 0)
        # A few kelvin.
        for T in (1, 3, 10):
            add("Cold%dK" % T, material, statistics, T, 1e16, 10, 1e12, 30)
        add("ColdAcceptors2K", material, statistics, 2, 0, 0, 1e15, 10)
        # Compensated doping: exactly, and to a part in 1e12.
        add("Compensated50K", material, statistics, 50, 1e16, 5.8, 1e16, 31)
        add("NearlyCompensated50K", material, statistics, 50, 1e16, 5.8, 1e16 * (1 + 1e-12), 31)
        add("NearlyCompensated300K", material, statistics, 300, 1e16 * (1 + 1e-12), 45, 1e16, 45)
        add("Hot1000K", material, statistics, 1000, 1e15, 45, 1e13, 45)
        if statistics == "MB":
            # Boltzmann statistics stop at the band edges: the level is pinned there.
            add("PinnedAtValenceBand50K", material, statistics, 50, 0, 0, 1e21, 10)
            add("PinnedAtConductionBand100K", material, statistics, 100, 1e21, 1, 0, 0)
        else:
            # Beyond 1e21 cm^-3 the Fermi-Dirac interval may hold no root.
            add("PinnedBelow300K", material, statistics, 300, 0, 0, 1e24, 10)
            add("PinnedAbove300K", material, statistics, 300, 1e24, 1, 0, 0)
    add("PinnedAtConductionBand", "GaAs", "MB", 100, 1e19, 5.8, 0, 0)
    for T in (10, 300, 1000):
        add("SmallGapNType%dK" % T, "TinyGap", "MB", T, 1e17, 5, 1e16, 5)
        add("SmallGapNType%dK" % T, "TinyGap", "FD", T, 1e17, 5, 1e16, 5)
    return cases


def random_cases(count=300, seed=20240611):
    rng = random.Random(seed)

    def density():
        return 0.0 if rng.random() < 0.15 else float("%.3g" % 10 ** rng.uniform(10, 21))

    cases = []
    for i in range(count):
        material, statistics = rng.choice(MODES)
        T = float("%.4g" % 10 ** rng.uniform(0, 3))
        ND, NA = density(), density()
        dED, dEA = (float("%.3g" % rng.uniform(0, 200)) for _ in range(2))
        cases.append(Case("Random%03d_%s%s" % (i, material, statistics), material, statistics, T, ND, dED, NA, dEA))
    return cases


HEADER = """\
// Generated by make_exact_reference.py (beside this file): the neutral level of every mode but
// silicon with Boltzmann statistics, computed exactly from the model's double inputs with mpmath,
// and the values the program prints from it. Do not edit; regenerate.
#pragma once
#include "engine/material.h"

namespace npc::testing {

enum class Pinned { None, Lower, Upper };

// A printed value: 25 significant digits of the exact value; nearBoundary: its rounding to 8
// digits is too near a tie for the program's roundings to decide (one unit either way in the 8th
// digit is right); subnormalOrZero: below the smallest normal double (compared as doubles).
struct ReferenceValue {
  const char* digits;
  bool nearBoundary;
  bool subnormalOrZero;
};

struct ExactReferenceCase {
  const char* name;
  MaterialKind kind;
  const char* materialTexts[6];  // Eg0, alpha, beta, me, valleys, mh, as typed
  Statistics statistics;
  double T, ND, dED, NA, dEA;
  double Eg, Nc, Nv, ED, EA;  // the stored doubles [J, m^-3]
  ReferenceValue n, p;        // [cm^-3]
  ReferenceValue EF;          // [eV]
  ReferenceValue Ei, ni, donorsIonised, acceptorsIonised;
  Pinned pinned;
  bool notNeutral;
  double log10WidthInKT;  // at a root: log10(W/kT), W the width 64-bit terms leave open; else 0
  double pinImbalance;    // pinned: |B| over the largest charge there; else 0
};

inline const ExactReferenceCase kExactReferenceCases[] = {
"""

FOOTER = """\
};

}  // namespace npc::testing
"""


def main():
    check_fermi_dirac()
    cases = named_cases() + random_cases()
    assert len({c.name for c in cases}) == len(cases)
    with Pool(4) as pool:
        results = pool.map(solve_case, cases, chunksize=1)
    rows = []
    for case, (row, why) in zip(cases, results):
        if row:
            rows.append(row)
        else:
            print("left out %s: %s" % (case.name, why), file=sys.stderr)
    print("%d cases, %d left out" % (len(rows), len(cases) - len(rows)), file=sys.stderr)
    sys.stdout.write(HEADER + "".join(rows) + FOOTER)


if __name__ == "__main__":
    main()
