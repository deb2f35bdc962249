#!/usr/bin/env python3
"""Values of the transport quantities for tests/engine/test_transport_values.cpp, computed
independently with mpmath at 40 digits: the neutral level of the carrier model found by bisection
(make_material_values.py), its densities and ionised fractions, then the mobilities of both
models and the conductivity, resistivity and Hall quantities written from their textbook
definitions. Prints the table's rows.

    python3 tests/engine/make_transport_values.py

Needs python3-mpmath (scripts/install-deps); the tests themselves do not.
"""
import mpmath as mp

from make_material_values import KB, M0, Q, Model, g

mp.mp.dps = 40

EPS0 = mp.mpf("8.854e-12")

# mu_L300 [cm^2/Vs], theta, conductivity mass [m0] of electrons and holes; relative permittivity:
# engine/material.h.
TRANSPORT = {
    "kSilicon": (("1450", "2.42", "0.26"), ("480", "2.20", "0.37"), "11.7"),
    "kGermanium": (("3900", "1.66", "0.12"), ("1900", "2.33", "0.25"), "16.2"),
    "kGalliumArsenide": (("8500", "2.1", "0.067"), ("400", "2.1", "0.39"), "12.9"),
}

# Caughey-Thomas fits (mu_max, mu_min, N_ref, lambda, theta1, theta2) of electrons and holes:
# engine/transport.cpp.
CAUGHEY_THOMAS = {
    "kGermanium": (("3900", "0", "1e17", "0.5", "1.66", "3.0"), ("1900", "0", "1e17", "0.5", "2.33", "3.0")),
    "kGalliumArsenide": (("9400", "500", "6e16", "0.394", "2.1", "3.0"),
                         ("491.5", "20", "1.48e17", "0.38", "2.2", "3.0")),
}


def textbook(carrier, eps_r, T, ions):
    """Lattice (mu_L300 (T/300)^-theta) and Conwell-Weisskopf scattering, Matthiessen's rule."""
    mu300, theta, mass = (mp.mpf(x) for x in carrier)
    lattice = mu300 * (T / 300) ** (-theta)
    if ions == 0:
        return lattice
    eps = mp.mpf(eps_r) * EPS0
    kT = KB * T
    m = mass * M0
    b = 12 * mp.pi * eps * kT / (Q**2 * mp.cbrt(ions))
    impurity = 64 * mp.sqrt(mp.pi) * eps**2 * (2 * kT) ** mp.mpf("1.5") / (ions * Q**3 * mp.sqrt(m)) / mp.log(1 + b**2)
    impurity *= 10**4  # m^2/Vs -> cm^2/Vs
    return 1 / (1 / lattice + 1 / impurity)


def arora(mu_min, mu_0, n_ref, T, N):
    Tn = T / 300
    alpha = mp.mpf("0.88") * Tn ** mp.mpf("-0.146")
    return (mp.mpf(mu_min) * Tn ** mp.mpf("-0.57")
            + mp.mpf(mu_0) * Tn ** mp.mpf("-2.33") / (1 + (N / (mp.mpf(n_ref) * Tn ** mp.mpf("2.4"))) ** alpha))


def caughey_thomas(fit, T, N):
    mu_max, mu_min, n_ref, lam, theta1, theta2 = (mp.mpf(x) for x in fit)
    Tn = T / 300
    return mu_min + (mu_max * Tn ** (-theta1) - mu_min) / (1 + (N / (n_ref * Tn**theta2)) ** lam)


def mobilities(material, model, T, ND, NA, donors, acceptors):
    if model == "Empirical":
        N = ND + NA
        if material == "kSilicon":
            return arora("88", "1252", "1.26e17", T, N), arora("54.3", "407", "2.35e17", T, N)
        electrons, holes = CAUGHEY_THOMAS[material]
        return caughey_thomas(electrons, T, N), caughey_thomas(holes, T, N)
    electrons, holes, eps_r = TRANSPORT[material]
    ions = (donors * ND + acceptors * NA) * 10**6
    return textbook(electrons, eps_r, T, ions), textbook(holes, eps_r, T, ions)


def transport_row(material, model, hall_factor, T, ND, dED, NA, dEA):
    m = Model(material, T, ND, dED, NA, dEA, False)
    E = m.neutral_level()
    n, p, _, _ = m.densities(E)
    n, p = n * mp.mpf("1e-6"), p * mp.mpf("1e-6")
    donors = 1 / (1 + 2 * mp.exp((E - m.ED) / m.kT)) if mp.mpf(ND) != 0 else mp.mpf(0)
    acceptors = 1 / (1 + 4 * mp.exp((m.EA - E) / m.kT)) if mp.mpf(NA) != 0 else mp.mpf(0)
    muN, muP = mobilities(material, model, mp.mpf(T), mp.mpf(ND), mp.mpf(NA), donors, acceptors)
    r = 3 * mp.pi / 8 if hall_factor == "LatticeScattering" else mp.mpf(1)
    sigma = Q * (n * muN + p * muP)
    RH = r * (p * muP**2 - n * muN**2) / (Q * (p * muP + n * muN) ** 2)
    return "{%s, MobilityModel::%s, HallFactor::%s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s}," % (
        material, model, hall_factor, T, ND, dED, NA, dEA, g(n), g(p), g(donors), g(acceptors), g(muN), g(muP),
        g(sigma), g(1 / sigma), g(RH), g(abs(RH) * sigma), g(1 / (Q * abs(RH))))


print("// material, model, r_H, T, ND, dED, NA, dEA, n, p [cm^-3], ND+/ND, NA-/NA, muN, muP [cm^2/Vs],")
print("// sigma [S/cm], rho [Ohm cm], RH [cm^3/C], muH [cm^2/Vs], Hall density [cm^-3]")
for material in ("kSilicon", "kGermanium", "kGalliumArsenide"):
    for model in ("Textbook", "Empirical"):
        # n-type from freeze-out through extrinsic to intrinsic; p-type extrinsic and frozen out;
        # a compensated sample. The Hall factor alternates.
        print(transport_row(material, model, "One", "30", "1e16", "45", "1e10", "45"))
        print(transport_row(material, model, "LatticeScattering", "300", "1e16", "45", "1e10", "45"))
        print(transport_row(material, model, "One", "1000", "1e16", "45", "1e10", "45"))
        print(transport_row(material, model, "LatticeScattering", "300", "0", "0", "1e15", "45"))
        print(transport_row(material, model, "One", "77", "0", "0", "1e17", "45"))
        print(transport_row(material, model, "One", "150", "1e17", "45", "5e16", "45"))
# Heavy doping, and none: the intrinsic sample has no ions to scatter from.
print(transport_row("kSilicon", "Textbook", "One", "300", "1e19", "45", "1e10", "45"))
print(transport_row("kGermanium", "Textbook", "One", "300", "0", "0", "0", "0"))
