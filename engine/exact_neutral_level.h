#pragma once
// The neutral level to the precision of the extended format: the rules of every mode but the
// long-standing one (silicon with Maxwell-Boltzmann statistics keeps its own, fermi_solver.h).
//
// The long-standing model stops its bisection once the charges balance to 0.001 cm^-3, forms the
// donors' ionised fraction as 1 - 1/(1 + e/2) (absolute precision 2^-64), rounds the exponents of
// n and p to doubles for exp() (0 at or below -708.4) and, when the level runs into the valence
// band, ends on the smallest extended number above 0. Where the densities are small, or a fraction
// is, that leaves a level that is not the neutral one. Here instead:
// - the charge balance is written with the un-ionised fractions,
//     B = (NA - ND) + ND uD - NA uA + n - p      [m^-3, extended],
//   uD = 1/(1 + e^((ED - EF)/kT)/2), uA = 1/(1 + e^((EF - EA)/kT)/4), so that exact compensation
//   cancels exactly and no term is a difference of two nearly equal numbers; B rises with EF;
// - every exponential is the extended one (range about +-11355), n and p are extended until they
//   are stored (a density below the doubles' range stores as 0, one in their subnormal range with
//   the digits it has), and the ionised fractions are 1/(1 + 2e^((EF - ED)/kT)) and
//   1/(1 + 4e^((EA - EF)/kT)), each with its full relative precision;
// - the bisection runs until the interval cannot be halved any further. A level outside the
//   interval is found at once: B >= 0 at its lower end, or B < 0 at its upper end, pins the level
//   to that end, which it then is exactly (0 at Ev under Maxwell-Boltzmann statistics).
// No math reports are shown (as under Fermi-Dirac statistics): an exponential beyond the extended
// range is 0 or +inf, the limit the fractions and densities take there.
#include "engine/fermi_solver.h"

namespace npc {

// Whether the temperature follows the long-standing model's rules: silicon (the built-in material,
// not one typed with its numbers) with Maxwell-Boltzmann statistics.
inline bool longStandingRules(const EngineState& s) { return s.choices.isDefault(); }

// Solves the neutral level of state.T from the bounds startTemperature set, by the rules above;
// leaves the quantities of the level found (n, p, NDplus, NAminus, the charges, EF in J) and
// state.notNeutral. Returns the number of bisection steps (the two ends' checks included); the
// evaluations at extended precision go to *exactEvaluations.
int bisectToNeutralLevel(EngineState& state, int* exactEvaluations = nullptr);
// The same bits with a few evaluations at extended precision: Newton steps from an estimate of
// the level (the level `guess` [J] where one is given, e.g. from the neighbouring temperatures;
// else estimated in double precision) place evaluations on both sides of the level that prove
// every level beyond them to give its side's sign (exact_fast_sides.h), so that the bisection
// evaluates only the midpoints between them and, where its last level was not one, the last
// (for the quantities kept). Where the proofs do not apply, a double-precision sign filter with
// a rigorous error bound settles what it can under Maxwell-Boltzmann statistics.
int bisectToNeutralLevelFast(EngineState& state, int* exactEvaluations = nullptr, const Extended* guess = nullptr);

// A row is not neutral when its level is pinned at an end of the interval with the balance off by
// more than this share of the largest of the four charges (n, p, ND+, NA-).
inline constexpr Extended kNotNeutralShare = 0.01L;
// Or when the sign of the balance cannot be resolved at the extended format's precision over more
// than this many kT around the level: W = 2^-62 x (largest term) / |dB/dEF|.
inline constexpr Extended kUnresolvedWidthInKT = 1e-8L;

}  // namespace npc
