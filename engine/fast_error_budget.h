#pragma once
// The error budget of the fast solver (engine/fast_solver.h): every error bound, slack and range
// limit its proofs rely on, named once. Internal to the engine.
//
// The reference evaluation rounds each result to extended precision (unit 2^-64) and stores p, n,
// NDplus, NAminus and the charge sums as doubles (unit 2^-53); the exponents of p and n are
// rounded to double before exp. Measured against the exact mathematical functions of the same
// constants (kT, Eg, ED, EA, Nc, Nv, ND, NA as the evaluation holds them), every component it
// computes is within a relative error made of those roundings, the error of the exponential, and
// the exponent's rounding amplified by |x| (exp(x + dx) = exp(x) (1 + ~dx)). Our own evaluation
// of the same functions carries errors of the same kinds at extended precision. The bounds below
// add both, generously.
#include "engine/fermi_solver.h"

namespace npc::fast {

// ---------------------------------------------------------------------------------------------
// Relative errors of the densities (the side proofs).

inline constexpr Extended kUnitExtended = 0x1p-64L;
inline constexpr Extended kUnitDouble = 0x1p-53L;
// The extended exponential is within one unit of the last place (2^-63) of the exact value; we
// allow 32 units.
inline constexpr Extended kExpRelativeError = 0x1p-58L;

// Relative error per unit of |x| of exp(x) for the extended exponents of the ionised impurities:
// the subtraction and division of both evaluations. (The exponents of p and n are rounded to
// double; the proofs form them exactly as the evaluation does.)
inline constexpr Extended kExtendedExponentError = 4.04L * kUnitExtended;
// Our own exponential of the proofs (fast_temperature_model.h): within 2^-61 where it is our
// proven one (fast_exponential.h), within the library's bound beyond.
inline constexpr Extended kOwnExpError = kExpRelativeError;
// Exponent-independent relative error of n and p: two exponentials, two extended products, the
// rounding to double.
inline constexpr Extended kCarrierError = kExpRelativeError + kOwnExpError + 4 * kUnitExtended + kUnitDouble;
// Of NDplus and NAminus: two exponentials, the fraction's three operations in each evaluation,
// the products, the rounding to double. (The donor fraction 1 - 1/(1 + exp/2) also carries an
// absolute error of up to about 2 units of 2^-64 from the cancellation; see kDonorFractionError.)
inline constexpr Extended kImpurityError = kExpRelativeError + kOwnExpError + 8 * kUnitExtended + kUnitDouble;
inline constexpr Extended kDonorFractionError = 2.01L * kUnitExtended;
// The charge sums: extended sum, extended product with 1e-6, rounding to double.
inline constexpr Extended kChargeSumError = 3 * kUnitExtended + kUnitDouble;

// A relative error bound made safe against the roundings of our own bound arithmetic (a factor
// and a few units) and the absolute rounding of tiny exponents.
inline constexpr Extended kBoundArithmeticFactor = 1.01L;
inline constexpr Extended kBoundArithmeticError = 16 * kUnitExtended;
inline constexpr Extended kTinyExponentError = 1e-300L;
inline Extended safeguarded(Extended relative) {
  return relative * kBoundArithmeticFactor + kBoundArithmeticError + kTinyExponentError;
}

// The 0.001 cm^-3 of the loop's test, with room for the rounding of the mismatch to double.
inline constexpr Extended kMismatchRounding = 1e-9L;
inline constexpr Extended kCertainMismatch = static_cast<Extended>(kMismatchThreshold) * (1 + kMismatchRounding);

// ---------------------------------------------------------------------------------------------
// Absolute slacks: exponentials cut to 0 at the ends of their range, subnormal roundings.

// exp of a double is cut to 0 at or below -708.396 (where exp is about 2.23e-308): a density
// may be lost up to this fraction of its factor.
inline constexpr Extended kDoubleExpCut = 3e-308L;
// The bottom of the extended range: the extended exponential is cut to 0 at -11355 (about
// 1e-4932), below it lie the extended subnormal numbers. A fraction of a density lost there, and
// an absolute slack of extended densities.
inline constexpr Extended kExtendedRangeBottom = 1e-4900L;
// A double result or a charge sum in cm^-3 may be subnormal.
inline constexpr Extended kSubnormalSlack = 1e-320L;

// ---------------------------------------------------------------------------------------------
// Ranges where the bounds hold (beyond them the reference loop solves the temperature).

// No doping so large that storing a density could overflow [cm^-3].
inline constexpr double kDopingLimit = 1e290;
// Magnitudes far inside the double range: impurity levels beyond it are absurd [J], and a
// density product beyond it is not stored by the memo [m^-3].
inline constexpr Extended kFarInsideDoubleRange = 1e300L;
// Exponents small enough that an error of a few units in their last place stays a small relative
// error of the exponential (and that no exponent overflows a double).
inline constexpr Extended kExponentLimit = 1e9L;

// ---------------------------------------------------------------------------------------------
// Where the side proofs are tried: the distance from the neutral level (fast_neutral_level.cpp).
// Only where the proofs are tried depends on these, never their outcome.

// Where the double-precision Newton iteration stops, relative to the level in units of kT: the
// refinement's quadratic error from here is far below the proofs' distances. Twice this is the
// uncertainty of a level the refinement could not improve.
inline constexpr double kNewtonCloseEnough = 0x1p-36;
// The donor fraction's absolute error, kDonorFractionError (about 1.09e-19), rounded up to a double.
inline constexpr double kDonorFractionBudget = 1.1e-19;
static_assert(kDonorFractionBudget >= kDonorFractionError);
// The mismatch threshold, 0.001 cm^-3 = 1e3 m^-3, with half again [m^-3].
inline constexpr double kMismatchBudget = 1.5e3;
// The share of the worst-case budget the first attempt takes: the worst cases rarely add up, and
// where they do the proof fails and is tried again at twice the distance.
inline constexpr double kBudgetShare = 0.7;
// The distance [kT] where the budget cannot be formed.
inline constexpr double kFallbackDistanceInKT = 1e-3;
// The largest Newton step [kT] from a guess of the neutral level that the guess may need: its square,
// the level's remaining uncertainty, is then far below the proofs' distances.
inline constexpr double kGuessCloseEnough = 0x1p-26;
// The relative uncertainty of the refined neutral level that remains however well F is known.
inline constexpr double kRefinedLevelFloor = 1e-18;

// ---------------------------------------------------------------------------------------------
// The evaluation memo (fast_evaluation_memo.cpp): densities derived from remembered exponentials.

// A bound is taken twice over: it is a sum of worst-case roundings that real steps come close to.
inline constexpr Extended kBoundMargin = 2;
// exp(d) by its cubic series is correct to 2^-80 for |d| below this; exponents that differ by
// more are not derived from each other.
inline constexpr Extended kSmallExponentStep = 0x1p-20L;
// The memo's extended exponentials: normal, far from the range's ends.
inline constexpr Extended kMemoArgumentLimit = 11000;
// Each computed ionised fraction is within this of the exact one (absolutely for the donors' 1 -
// 1/(...), relatively for the acceptors').
inline constexpr Extended kComputedFractionError = 2.001L * kUnitExtended;
// The rounding of a difference of two extended exponents (relative).
inline constexpr Extended kExponentDifferenceRounding = 0x1p-60L;
// The roundings of the bound arithmetic of a density change (relative).
inline constexpr Extended kDensityChangeRounding = 0x1p-50L;
// Two computed exponentials of one argument differ by at most this in logarithm.
inline constexpr Extended kTwoExponentialsSpread = 2.01L * kExpRelativeError;
// Where the memo computes an exponential itself (fast_exponential.h, within 2^-61) instead of the
// library's: the library's value lies within this of ours (the library's bound, ours, and the
// roundings of forming the bracket), and our value serves the memo as a computed exponential (it is
// within kExpRelativeError of the exact one, as the library's is).
inline constexpr Extended kOwnExponentialBracket = kExpRelativeError + 0x1p-61L + 4 * kUnitExtended;
// The same where our value is derived from a known one nearby (KnownExponential,
// fast_temperature_model.h): within 2^-61 + 4 units of the exact value (3 for the series and its
// product, 1 where the known one is an inverse), 8 units more than ours.
inline constexpr Extended kNearbyExponentialBracket = kOwnExponentialBracket + 8 * kUnitExtended;
// A derived extended exponential and the one the evaluation would compute, each within
// kExpRelativeError of the exact value (the series and its roundings add a few units of 2^-64).
inline constexpr Extended kDerivedSpread = kTwoExponentialsSpread + 8 * kUnitExtended;
// The same for a carrier density derived from a double exponent: both exponentials within
// kExpRelativeError of the exact one; a few roundings besides (relative).
inline constexpr Extended kDerivedCarrierError = 2 * kExpRelativeError + 16 * kUnitExtended;

}  // namespace npc::fast
