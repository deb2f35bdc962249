#!/usr/bin/env python3
"""Values of the carrier model for tests/engine/test_material_values.cpp, computed independently
with mpmath at 40 digits: the same model (constants, Varshni gap, densities of states, ionised
impurities), solved for neutrality by bisection to the last digit. Prints the tables' rows.

    python3 tests/engine/make_material_values.py

Needs python3-mpmath (scripts/install-deps); the tests themselves do not.
"""
import mpmath as mp

mp.mp.dps = 40

KB = mp.mpf("1.381e-23")
M0 = mp.mpf("9.109e-31")
H = mp.mpf("6.626e-34")
Q = mp.mpf("1.602e-19")
PI_OF_THE_DENSITIES = mp.mpf("3.141592654")

# Eg0 [eV], alpha [eV/K], beta [K], electron mass per valley, valleys, hole mass [m0]:
# engine/material.h.
MATERIALS = {
    "kSilicon": ("1.12", "4.73e-4", "636", "0.33", 6, "0.55"),
    "kGermanium": ("0.7437", "4.774e-4", "235", "0.22", 4, "0.34"),
    "kGalliumArsenide": ("1.519", "5.405e-4", "204", "0.067", 1, "0.53"),
}


def fermi_dirac_half(eta):
    """F_1/2 normalised so that F(eta) -> exp(eta) for eta -> -inf."""
    return mp.re(-mp.polylog(mp.mpf("1.5"), -mp.exp(eta)))


class Model:
    def __init__(self, material, T, ND, dED, NA, dEA, fermi_dirac):
        Eg0, alpha, beta, me, valleys, mh = MATERIALS[material]
        T = mp.mpf(T)
        self.kT = KB * T
        self.Eg = mp.mpf(Eg0) * Q - mp.mpf(alpha) * T * T / (T + mp.mpf(beta)) * Q
        dos = lambda mass: 2 * (2 * PI_OF_THE_DENSITIES * mp.mpf(mass) * M0 * KB * T / (H * H)) ** mp.mpf("1.5")
        self.NcValleys = dos(me) * valleys
        self.Nv = dos(mh)
        self.ED = self.Eg - mp.mpf(dED) * mp.mpf("0.001") * Q
        self.EA = mp.mpf(dEA) * mp.mpf("0.001") * Q
        self.NDm = mp.mpf(ND) * 10**6
        self.NAm = mp.mpf(NA) * 10**6
        self.occupation = fermi_dirac_half if fermi_dirac else mp.exp

    def densities(self, E):
        n = self.NcValleys * self.occupation((E - self.Eg) / self.kT)
        p = self.Nv * self.occupation(-E / self.kT)
        NDplus = self.NDm / (1 + 2 * mp.exp((E - self.ED) / self.kT))
        NAminus = self.NAm / (1 + 4 * mp.exp((self.EA - E) / self.kT))
        return n, p, NDplus, NAminus

    def neutral_level(self):
        """n + NA- = p + ND+ by bisection; the balance rises with E."""
        low, high = -30 * Q, self.Eg + 30 * Q
        for _ in range(160):  # 60 eV / 2^160: far below any digit printed
            mid = (low + high) / 2
            n, p, NDplus, NAminus = self.densities(mid)
            if n + NAminus >= p + NDplus:
                high = mid
            else:
                low = mid
        return (low + high) / 2


def g(x):
    """17 digits; 0 for a density below the smallest double, which the engine stores as 0."""
    if 0 < abs(x) < mp.mpf("4e-324"):
        return "0"
    return mp.nstr(x, 17, min_fixed=0, max_fixed=0)


def solve_row(material, T, ND, dED, NA, dEA, fermi_dirac):
    m = Model(material, T, ND, dED, NA, dEA, fermi_dirac)
    E = m.neutral_level()
    n, p, _, _ = m.densities(E)
    return "{%s, %s, %s, %s, %s, %s, %s, %s, %s}," % (
        material, T, ND, dED, NA, dEA, g(E / Q), g(n * mp.mpf("1e-6")), g(p * mp.mpf("1e-6")))


def intrinsic_row(material):
    m = Model(material, 300, 0, 0, 0, 0, False)
    ni = mp.sqrt(m.NcValleys * m.Nv) * mp.exp(-m.Eg / (2 * m.kT))
    return "{%s, %s}," % (material, g(ni * mp.mpf("1e-6")))


def main():
    print("// ni(300 K) [cm^-3]")
    for material in MATERIALS:
        print(intrinsic_row(material))

    print("// Maxwell-Boltzmann: material, T, ND, dED, NA, dEA, EF [eV], n, p [cm^-3]")
    for material in ("kGermanium", "kGalliumArsenide"):
        for T in ("50", "300", "1000"):
            print(solve_row(material, T, "1e16", "39", "1e10", "45", False))
        print(solve_row(material, "300", "0", "0", "1e15", "45", False))

    print("// Fermi-Dirac: material, T, ND, dED, NA, dEA, EF [eV], n, p [cm^-3]")
    for T in ("77", "300", "1000"):
        print(solve_row("kGalliumArsenide", T, "1e19", "5.8", "1e10", "31", True))
    for T in ("300", "1000"):
        for N in ("1e20", "1e21"):
            print(solve_row("kSilicon", T, N, "45", "1e10", "45", True))
            print(solve_row("kSilicon", T, "1e10", "45", N, "45", True))
    print(solve_row("kSilicon", "2", "1e21", "45", "1e10", "45", True))
    print(solve_row("kGermanium", "300", "1e20", "10", "1e10", "10", True))


if __name__ == "__main__":
    main()
