#!/usr/bin/env python3
"""Values of the teaching quantities for tests/engine/test_teaching_quantities.cpp, computed
independently with mpmath at 40 digits: the textbook definitions at the neutral level that
make_material_values.py finds (the same model, solved by bisection to the last digit). Prints the
table's rows.

    python3 tests/engine/make_teaching_values.py

Needs python3-mpmath (scripts/install-deps); the tests themselves do not.
"""
import mpmath as mp

from make_material_values import MATERIALS, Model, Q, g

mp.mp.dps = 40


def regime(ni, ND, NA, donors, acceptors):
    if ni >= abs(ND - NA):
        return "Regime::Intrinsic"
    majority = donors if ND > NA else acceptors
    return "Regime::FreezeOut" if majority < mp.mpf("0.9") else "Regime::Extrinsic"


def teaching_row(material, statistics, T, ND, dED, NA, dEA):
    fermi_dirac = statistics == "FermiDirac"
    m = Model(material, T, ND, dED, NA, dEA, fermi_dirac)
    E = m.neutral_level()
    Ei = m.Eg / 2 + m.kT / 2 * mp.log(m.Nv / m.NcValleys)
    ni = mp.sqrt(m.NcValleys * m.Nv) * mp.exp(-m.Eg / (2 * m.kT)) * mp.mpf("1e-6")
    donors = 1 / (1 + 2 * mp.exp((E - m.ED) / m.kT)) if mp.mpf(ND) != 0 else mp.mpf(0)
    acceptors = 1 / (1 + 4 * mp.exp((m.EA - E) / m.kT)) if mp.mpf(NA) != 0 else mp.mpf(0)
    return "{%s, Statistics::%s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s}," % (
        material, statistics, T, ND, dED, NA, dEA, g(Ei / Q), g(m.ED / Q), g(ni), g(donors), g(acceptors),
        regime(ni, mp.mpf(ND), mp.mpf(NA), donors, acceptors))


print("// material, statistics, T, ND, dED, NA, dEA, Ei [eV], ED [eV], ni [cm^-3], ND+/ND, NA-/NA, regime")
for material in MATERIALS:
    for statistics in ("MaxwellBoltzmann", "FermiDirac"):
        # n-type through freeze-out, extrinsic and intrinsic; p-type compensated; p-type only.
        for T in ("30", "300", "1000"):
            print(teaching_row(material, statistics, T, "1e16", "45", "1e10", "45"))
        print(teaching_row(material, statistics, "300", "1e14", "45", "1e15", "45"))
        print(teaching_row(material, statistics, "77", "0", "0", "1e17", "45"))
# Degenerate doping, where the two statistics differ most.
print(teaching_row("kGalliumArsenide", "FermiDirac", "77", "1e19", "5.8", "1e10", "31"))
print(teaching_row("kSilicon", "FermiDirac", "300", "1e10", "45", "1e20", "45"))
# Equal doping: intrinsic at every temperature, even where the carriers freeze out.
print(teaching_row("kSilicon", "MaxwellBoltzmann", "30", "1e16", "45", "1e16", "45"))
