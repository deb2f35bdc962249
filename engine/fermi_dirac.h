#pragma once
// The complete Fermi-Dirac integral of order 1/2, normalised so that F(eta) -> exp(eta) for
// eta -> -infinity: F(eta) = (2/sqrt(pi)) integral_0^inf sqrt(x) / (1 + exp(x - eta)) dx.
// n = Nc F((EF - Ec)/kT) and p = Nv F((Ev - EF)/kT) under Fermi-Dirac statistics.
#include "engine/math_routines.h"  // Extended

namespace npc {

// At extended precision, relative error at most 1e-12 for every eta from the extended
// exponential's lower end (about -11355) to +1e4; positive wherever exp(eta) is a positive
// extended number; 0 below that; never a report or an exception.
Extended fermiDiracHalf(Extended eta);

// The integral of order -1/2 (the derivative of the one above), same normalisation, to a few
// digits only: it serves the estimate of how sharply the charge balance changes with the level,
// never a printed number. exp(eta) below eta = -700, where the two agree to every digit.
Extended fermiDiracMinusHalf(Extended eta);

}  // namespace npc
