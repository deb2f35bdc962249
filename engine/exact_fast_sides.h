#pragma once
// The proofs of the exact solver's fast path (exact_neutral_level.h): from one evaluation of the
// charge balance at a level x, whether every level on one side of x, to the end of the bisection's
// interval, is certain to give the balance the same sign, so that a midpoint there takes its side
// without an evaluation; and where to look for the level in the first place. Internal to the
// engine. Only how many evaluations a temperature takes depends on them, never a result.
//
// The proof. Write the balance as the model's true functions of the level E,
//   B(E) = n(E) - p(E) + NA fA(E) - ND fD(E),
// n and NA fA rising with E, p and ND fD falling. Each term the evaluation computes is within a
// relative error r of its true value: |a| 2^-63 + 6 x 2^-64 for a term whose exponent is a (the
// exponent's two roundings amplified by |a|, the exponential, the fraction's and the product's
// roundings), plus fermiDiracHalfErrorBound under Fermi-Dirac statistics; a dopant in the form
// c - c u carries its error on c u, in the form c f on c f, so on c min(f, u) either way. The
// evaluation's four sums add at most 2^-64 of each partial sum; the constant of the dopants that
// stand whole (NA or 0, minus ND or 0) is exact but for its own rounding. So the evaluation at any
// level E lies below
//   U(E) = n (1 + rn) - p (1 - rp) + NA fA + rA NA min(fA, uA) - ND fD + rD ND min(fD, uD) + K + A,
// with the sums' shares in the r, K = 5 x 2^-64 x the largest constant of the forms met, and A the
// absolute slack of the exponentials' range ends and the subnormal numbers; and above the like
// L(E). Every part of U and L rises with E: r changes by at most 2^-63 a kT (and the Fermi-Dirac
// bound by less than about 1e-12 a kT) while each density changes by a factor e a kT (its logarithm's
// slope is at least about 1.5 kT / (E - Ec) where it is degenerate), and the min(f, u) parts rise
// or fall with the fraction that carries them. So U(x) < 0 proves B < 0 for every level in
// [lower end, x], and L(x) > 0 proves B >= 0 in [x, upper end]; U(x) and L(x) are bounded from the
// evaluation at x with its terms, each taken within its error (twice r: the evaluation's own, and
// the true value's distance from it; and a hundredth more for the bound's own roundings).
#include "engine/exact_charge_balance.h"

namespace npc::exact {

// The bisection's starting bounds.
struct SearchInterval {
  Extended lower, upper;
};

// Whether the proofs hold for the temperature: finite and positive constants, a finite interval.
bool proofsApply(const LevelProblem& m, const SearchInterval& interval);

// The dopants' forms at the ends of the interval, from which the forms a side meets follow (each
// dopant's exponent is monotonic in the level).
struct IntervalForms {
  bool donorsMostlyIonisedAtLower, donorsMostlyIonisedAtUpper;
  bool acceptorsMostlyIonisedAtLower, acceptorsMostlyIonisedAtUpper;
  // The largest |doping constant| of the forms met from the lower end to a level, and from a level
  // to the upper end, by the donors' and the acceptors' form at the level.
  Extended lowerSideConstant[2][2], upperSideConstant[2][2];
  Extended slack;  // A above
};
IntervalForms intervalForms(const LevelProblem& m, const SearchInterval& interval);

// What one evaluation (evaluate's or evaluateBalance's) proves, and the larger of the two bounds
// on the balance's error it was judged with [m^-3].
//
// Under Fermi-Dirac statistics a density from the integral's middle range (GSL's piece, a
// function of eta rounded to double: fermi_dirac.h) carries that piece's error, 4e-15, on every
// side proof. Within its cell, the levels whose eta rounds to the same double, it is the same
// number at every level, and the side proof there needs the other terms' errors alone: the
// proofs "in the cells" hold for the levels of the side that lie in the same cells (a cell of 0:
// the term is not from that piece, and any level will do).
struct SideEvidence {
  bool provesLower = false;  // B < 0 on [lower end, x]
  bool provesUpper = false;  // B >= 0 on [x, upper end]
  Extended errorBound = 0;
  bool provesLowerInCell = false, provesUpperInCell = false;
  double electronCell = 0, holeCell = 0;
};
SideEvidence sideEvidence(const LevelProblem& m, const IntervalForms& forms, const Evaluation& e);
// Whether the level EF lies in the evidence's cells.
bool inCells(const LevelProblem& m, const SideEvidence& evidence, Extended EF);

// The balance's slope dB/dE at the evaluation's level [m^-3 / J], to a few digits: for a Newton
// step, and for the width errorBound / slope within which no sign is certain.
Extended balanceSlope(const LevelProblem& m, const Evaluation& e);

// The neutral level estimated in double precision (Newton's method on the logarithm of the charge
// balance, within the interval), to about 1e-15 of its value; an end of the interval where the
// level lies at or beyond it.
Extended estimatedNeutralLevel(const LevelProblem& m, const SearchInterval& interval);

}  // namespace npc::exact
