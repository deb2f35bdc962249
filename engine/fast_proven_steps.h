#pragma once
// The fast solver's proven steps: the bisection steps whose midpoint lies on a proven side
// (fast_side_proofs.h), taken without a carrier evaluation, exactly as the reference loop takes
// them. At extended precision one by one (so the walk of the bounds through the subnormal
// numbers towards a level at 0), and where both bounds share a binade as integer steps on their
// 64-bit significands. Internal to the engine; inline, for the bisection loop is the hot path.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/fast_extended_bits.h"
#include "engine/fast_side_proofs.h"

namespace npc::fast {

// The bounds of the bisection and their midpoint, as the loop holds them.
struct Bracket {
  Extended lower, upper, mid;
};

// ---------------------------------------------------------------------------------------------
// Proven steps by integers.
//
// Far from the neutral level every midpoint's side is proven and the loop only halves its bounds,
// about fifty times a temperature. Once both bounds are positive normal numbers of one binade
// [2^e, 2^(e+1)), their extended sum has the exponent e + 1 and the significand (Ml + Mu)/2
// rounded to nearest even, and the product with 0.5 is exact: the midpoint is the rounded mean of
// the two 64-bit significands, in the same binade. Comparisons with the proven levels become
// comparisons of significands. These are exactly the steps the extended arithmetic takes, without
// its latency and without a branch on each step's side.

// The exponent field of the largest binade, where the sum of two bounds would overflow.
inline constexpr std::uint16_t kLargestBinade = 0x7FFE;

// (a + b)/2 rounded to nearest, a tie to even, for two significands with the leading bit set.
inline std::uint64_t roundedMean(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t sum = a + b;  // the carry is always there: both are at least 2^63
  const std::uint64_t half = (sum >> 1) | kLeadingBit;
  return half + (sum & half & 1);  // a remainder of one half rounds to the even neighbour
}

// A significand M of the binade with exponent field `exponent` stands against a level x as
// M - 2^63 stands against the returned limits:
//   M >= x  exactly when  M - 2^63 >= atOrAbove  (unsigned),
//   M <= x  exactly when  M - 2^63 <= atOrBelow  (signed).
struct SignificandLimits {
  std::uint64_t atOrAbove;
  std::int64_t atOrBelow;
};

inline SignificandLimits limitsAgainst(Extended x, std::uint16_t exponent) {
  constexpr SignificandLimits kBelowTheBinade{0, -1};  // every M is above x
  constexpr SignificandLimits kAboveTheBinade{kLeadingBit, std::numeric_limits<std::int64_t>::max()};
  if (std::isnan(x)) return {kLeadingBit, -1};  // no comparison holds
  const ExtendedBits bits = bitsOf(x);
  if (x <= 0 || bits.signAndExponent < exponent) return kBelowTheBinade;
  if (bits.signAndExponent > exponent) return kAboveTheBinade;
  const std::uint64_t offset = bits.significand - kLeadingBit;
  return {offset, static_cast<std::int64_t>(offset)};
}

// The bounds and their midpoint after a number of proven steps.
struct ProvenSteps {
  int count = 0;
  Bracket bracket;
};

// Takes the proven steps from the bounds (lower, upper), as the loop would, for as long as the
// bounds share one binade: the bounds and the midpoint as the loop holds them at the first step
// that needs an evaluation or whose bounds can no longer be split. (By value: bounds whose
// address is taken would live in memory throughout the loop.)
inline ProvenSteps takeIntegerSteps(Extended lower, Extended upper, const ProvenSides& sides) {
  ProvenSteps result;
  const ExtendedBits low = bitsOf(lower);
  const ExtendedBits high = bitsOf(upper);
  const std::uint16_t exponent = low.signAndExponent;
  // Positive, normal, below the largest binade.
  if (exponent != high.signAndExponent || exponent == 0 || exponent >= kLargestBinade) return result;
  if (!(low.significand & kLeadingBit) || !(high.significand & kLeadingBit)) return result;
  const SignificandLimits upperLimits = limitsAgainst(sides.upperFrom, exponent);
  const SignificandLimits lowerLimits = limitsAgainst(sides.lowerUpTo, exponent);

  // The side each step takes is as good as random: it is selected by a mask, not by a branch,
  // which the processor would mispredict every other step. Only the ends of the walk branch.
  // An offset (below 2^63) moves the lower bound when it is below lowEnd = atOrBelow + 1 (0 for
  // -1), the upper bound when it is at least atOrAbove; the proven sides do not overlap
  // (lowEnd <= atOrAbove), so that the offsets that move neither bound are those with
  // offset - lowEnd < atOrAbove - lowEnd: one comparison.
  const std::uint64_t lowEnd = static_cast<std::uint64_t>(lowerLimits.atOrBelow) + 1;
  const std::uint64_t upperFrom = upperLimits.atOrAbove;
  if (lowEnd > upperFrom) return result;
  const std::uint64_t unprovenWidth = upperFrom - lowEnd;
  std::uint64_t L = low.significand, U = high.significand, M = roundedMean(L, U);
  for (;;) {
    const std::uint64_t offset = M - kLeadingBit;
    if (offset - lowEnd < unprovenWidth) break;
    const bool movesUpper = offset >= upperFrom;
    const std::uint64_t upperMask = std::uint64_t{0} - static_cast<std::uint64_t>(movesUpper);
    const std::uint64_t newLower = (L & upperMask) | (M & ~upperMask);
    const std::uint64_t newUpper = (M & upperMask) | (U & ~upperMask);
    const std::uint64_t next = roundedMean(newLower, newUpper);
    if ((next == newLower) | (next == newUpper)) break;
    L = newLower;
    U = newUpper;
    M = next;
    ++result.count;
  }
  result.bracket = {extendedOf(L, exponent), extendedOf(U, exponent), extendedOf(M, exponent)};
  return result;
}

// ---------------------------------------------------------------------------------------------
// The walk of proven steps.

// Bounds that never come to share a binade (a level at a power of two) stop the integer steps
// from being tried again and again: the attempts that may take none.
inline constexpr int kIntegerAttempts = 64;

// Takes the proven steps from `from`, as the reference loop would: while the midpoint lies on a
// proven side and the bounds after its step can still be split. Returns their number and the
// bracket of the step that needs an evaluation (its midpoint unproven, or the last step of the
// loop). With kIntegerSteps, the steps within one binade are taken by integers, and
// `integerAttempts` counts down the attempts that took none. The integer steps help where both
// sides are proven and the bounds come to share a binade; without them the loop is kept apart:
// their call alone slows the walk of the extended steps through the subnormal numbers that a
// level at 0 makes.
template <bool kIntegerSteps>
inline ProvenSteps walkProvenSteps(Bracket from, const ProvenSides& sides, int& integerAttempts) {
  int count = 0;
  Extended lower = from.lower, upper = from.upper, mid = from.mid;
  for (;;) {
    const bool movesUpper = mid >= sides.upperFrom;
    if (!movesUpper && !(mid <= sides.lowerUpTo)) break;
    const Extended newLower = movesUpper ? lower : mid;
    const Extended newUpper = movesUpper ? mid : upper;
    const Extended next = (newLower + newUpper) * 0.5L;
    if (next == newLower || next == newUpper) break;
    lower = newLower;
    upper = newUpper;
    mid = next;
    ++count;
    if (kIntegerSteps && integerAttempts > 0) {
      const ProvenSteps taken = takeIntegerSteps(lower, upper, sides);
      if (taken.count > 0) {
        count += taken.count;
        lower = taken.bracket.lower;
        upper = taken.bracket.upper;
        mid = taken.bracket.mid;
      } else {
        --integerAttempts;
      }
    }
  }
  return {count, {lower, upper, mid}};
}

}  // namespace npc::fast
