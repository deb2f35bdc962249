#pragma once
// The fast solver's own exponential at extended precision, with a proven error bound: a few times
// faster than the library's extended exponential, and close enough to the exact value that the
// double a density stores is nearly always certain from it (fast_evaluation_memo.cpp). Internal to
// the engine.
//
//   exp(x) = 2^m 2^(j/32) exp(r),  k = m 32 + j the integer nearest to x 32/ln 2,  r = x - k ln2/32,
//
// with |r| <= ln2/64 (about 0.01083). The reduction is exact but for the tail of ln2/32: ln2/32 =
// C1 + C2 with C1 of 45 significant bits, so that k C1 is exact for |k| < 2^19 and x - k C1 is
// exact (the two are within a factor of two of each other, or k = 0); k C2 (|k C2| < 2^-31) is
// rounded once and the subtraction once: an absolute error of r below 2^-64 |r| + 2^-94. exp(r)
// is its Taylor polynomial to r^7, whose remainder is below r^8/8! < 2^-67.5, evaluated by Horner:
// the last addition of 1 rounds once (2^-64), the inner terms carry |r| < 2^-6.5 times their own
// roundings (together below 2^-69). The table's entries are correctly rounded (2^-64 each, from
// an independent computation), their product with the polynomial rounds once (2^-64), and 2^m is
// exact. In all below 3.3 units of 2^-64: we allow 2^-61.
#include <cstdint>

#include "engine/fast_extended_bits.h"

namespace npc::fast {

// The relative error bound of provenExponential, and the arguments it is made for: results normal,
// far from the ends of the extended range, |k| < 2^19.
inline constexpr Extended kProvenExpError = 0x1p-61L;
inline constexpr Extended kProvenExpRange = 11000;

namespace detail {

// 2^(j/32), j = 0..31, correctly rounded to 64 bits.
inline constexpr Extended kTwoToTheJOver32[32] = {
    0x1.0000000000000000p0L, 0x1.059b0d31585743aep0L, 0x1.0b5586cf9890f62ap0L, 0x1.11301d0125b50a4ep0L,
    0x1.172b83c7d517adcep0L, 0x1.1d4873168b9aa780p0L, 0x1.2387a6e75623866cp0L, 0x1.29e9df51fdee12c2p0L,
    0x1.306fe0a31b7152dep0L, 0x1.371a7373aa9caa72p0L, 0x1.3dea64c12342235cp0L, 0x1.44e086061892d032p0L,
    0x1.4bfdad5362a271d4p0L, 0x1.5342b569d4f81df0p0L, 0x1.5ab07dd48542958cp0L, 0x1.6247eb03a5584b20p0L,
    0x1.6a09e667f3bcc908p0L, 0x1.71f75e8ec5f73dd2p0L, 0x1.7a11473eb0186d7ep0L, 0x1.82589994cce128acp0L,
    0x1.8ace5422aa0db5bap0L, 0x1.93737b0cdc5e4f46p0L, 0x1.9c49182a3f0901c8p0L, 0x1.a5503b23e255c8b4p0L,
    0x1.ae89f995ad3ad5e8p0L, 0x1.b7f76f2fb5e46eaap0L, 0x1.c199bdd85529c222p0L, 0x1.cb720dcef9069150p0L,
    0x1.d5818dcfba48725ep0L, 0x1.dfc97337b9b5eb96p0L, 0x1.ea4afa2a490d9858p0L, 0x1.f50765b6e4540674p0L};

inline constexpr Extended kThirtyTwoOverLn2 = 0x1.71547652b82fe178p5L;
inline constexpr Extended kLn2Over32High = 0x1.62e42fefa3a00000p-6L;  // C1, 45 significant bits
inline constexpr Extended kLn2Over32Low = -0x1.0ca86c3898cff81ap-54L;  // C2 = ln2/32 - C1
// 1.5 x 2^63: added to |t| < 2^62, the sum's unit is 1, so it rounds t to an integer, which the
// significand then holds (offset by 0xC000000000000000).
inline constexpr Extended kRoundingShift = 0x1.8p63L;
inline constexpr std::uint64_t kRoundingShiftSignificand = 0xC000000000000000u;

}  // namespace detail

// exp(x) within kProvenExpError (relative) of the exact value, for |x| < kProvenExpRange.
inline Extended provenExponential(Extended x) {
  using namespace detail;
  const Extended shifted = x * kThirtyTwoOverLn2 + kRoundingShift;
  const auto k = static_cast<std::int64_t>(bitsOf(shifted).significand - kRoundingShiftSignificand);
  const Extended kx = shifted - kRoundingShift;  // k, exactly
  const Extended r = (x - kx * kLn2Over32High) - kx * kLn2Over32Low;
  const Extended polynomial =
      1 + r * (1 + r * (0.5L + r * (0x1.5555555555555556p-3L +
                                    r * (0x1.5555555555555556p-5L +
                                         r * (0x1.1111111111111112p-7L +
                                              r * (0x1.6c16c16c16c16c16p-10L + r * 0x1.a01a01a01a01a01ap-13L))))));
  const std::int64_t m = k >> 5;  // floor(k / 32)
  const Extended twoToTheM = extendedOf(kLeadingBit, static_cast<std::uint16_t>(16383 + m));
  return (kTwoToTheJOver32[k & 31] * polynomial) * twoToTheM;
}

}  // namespace npc::fast
