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

// The same, keeping the middle range's value (a function of eta rounded to double) for the next
// call with the same double: the bisection's last midpoints share it.
struct FermiDiracMemo {
  double argument = __builtin_nan("");
  Extended value = 0;
};
Extended fermiDiracHalf(Extended eta, FermiDiracMemo& memo);

// The integral of order -1/2 (the derivative of the one above), same normalisation, to a few
// digits only: it serves the estimate of how sharply the charge balance changes with the level,
// never a printed number. exp(eta) below eta = -700, where the two agree to every digit.
Extended fermiDiracMinusHalf(Extended eta);

// A bound on the relative error of fermiDiracHalf(eta) against F(eta) at the extended eta it is
// given (its rounding of eta to double in the middle range included), for the proofs of the exact
// solver's fast path (exact_fast_sides.h). The measured errors of each piece (above, and the
// tests' table) with a margin of about 2 to 30; between the pieces it changes along a ramp 1/64
// of a unit of eta long, never by more than about 1e-12 per unit, so that a density bounded with
// it stays monotonic in the level (its logarithm changes by far more).
Extended fermiDiracHalfErrorBound(Extended eta);

// ln F(eta) and its slope d ln F / d eta = F_-1/2(eta) / F_1/2(eta), in double precision for an
// estimate of the neutral level (a few units of 1e-16 in the value; the slope to about 1e-15).
struct LogFermiDirac {
  double value;
  double slope;
};
LogFermiDirac logFermiDiracHalf(double eta);

}  // namespace npc
