#pragma once
// The fast solver's own exponential at extended precision, with a proven error bound: a few times
// faster than the library's extended exponential, and close enough to the exact value that the
// double a density stores is nearly always certain from it (fast_evaluation_memo.cpp). Internal to
// the engine.
//
//   exp(x) = 2^m 2^(j/256) exp(r),  k = 256 m + j the integer nearest to x 256/ln 2,
//   r = x - k ln2/256,
//
// with |r| <= ln2/512 (1 + 2^-20) (about 0.001354), k from x 256/ln2 formed in double precision
// (within 2^-29 of the exact value). The reduction is exact but for the tail of ln2/256:
// ln2/256 = C1 + C2 with C1 of 41 significant bits, so that k C1 is exact for |k| < 2^22 and
// x - k C1 is exact (the two are within a factor of two of each other, or k = 0); k C2
// (|k C2| < 2^-28) is rounded once and the subtraction once: an absolute error of r below
// 2^-64 |r| + 2^-92. exp(r) is its Taylor polynomial to r^5, whose remainder is below
// r^6/6! < 2^-66.6, evaluated by Horner: the last addition of 1 rounds once (2^-64), the inner
// terms carry |r| < 2^-9.5 times their own roundings (together below 2^-72). The table's entries
// are correctly rounded (2^-64 each, from an independent computation), their product with the
// polynomial rounds once (2^-64), and 2^m is exact. In all below 3.2 units of 2^-64: we allow
// 2^-61.
#include <bit>
#include <cstdint>

#include "engine/fast_extended_bits.h"

namespace npc::fast {

// The relative error bound of provenExponential, and the arguments it is made for: results normal,
// far from the ends of the extended range, |k| < 2^22.
inline constexpr Extended kProvenExpError = 0x1p-61L;
inline constexpr Extended kProvenExpRange = 11000;

namespace detail {

// 2^(j/256), j = 0..255, correctly rounded to 64 bits.
inline constexpr Extended kTwoToTheJOver256[256] = {
    0x1.0000000000000000p0L, 0x1.00b1afa5abcbed62p0L, 0x1.0163da9fb33356d8p0L,
    0x1.02168143b0280da8p0L, 0x1.02c9a3e778060ee6p0L, 0x1.037d42e11bbcc0acp0L,
    0x1.04315e86e7f84bd8p0L, 0x1.04e5f72f654b1298p0L, 0x1.059b0d31585743aep0L,
    0x1.0650a0e3c1f88a8ep0L, 0x1.0706b29ddf6ddc6ep0L, 0x1.07bd42b72a836264p0L,
    0x1.0874518759bc808cp0L, 0x1.092bdf66607dfa60p0L, 0x1.09e3ecac6f383452p0L,
    0x1.0a9c79b1f39192bap0L, 0x1.0b5586cf9890f62ap0L, 0x1.0c0f145e46c8553ep0L,
    0x1.0cc922b7247f7408p0L, 0x1.0d83b23395deb910p0L, 0x1.0e3ec32d3d1a2020p0L,
    0x1.0efa55fdfa9c4ad8p0L, 0x1.0fb66affed31af24p0L, 0x1.1073028d7233e3a8p0L,
    0x1.11301d0125b50a4ep0L, 0x1.11edbab5e2ab58d6p0L, 0x1.12abdc06c31cbfbap0L,
    0x1.136a814f204aaf48p0L, 0x1.1429aaea92ddfb34p0L, 0x1.14e95934f312dc8ep0L,
    0x1.15a98c8a58e51248p0L, 0x1.166a45471c3c2064p0L, 0x1.172b83c7d517adcep0L,
    0x1.17ed48695bbc010ap0L, 0x1.18af9388c8de9bbcp0L, 0x1.1972658375d2f52ap0L,
    0x1.1a35beb6fcb753ccp0L, 0x1.1af99f8138a1c5f0p0L, 0x1.1bbe084045cd39acp0L,
    0x1.1c82f95281c6b402p0L, 0x1.1d4873168b9aa780p0L, 0x1.1e0e75eb44026a40p0L,
    0x1.1ed5022fcd91cb88p0L, 0x1.1f9c18438ce4c902p0L, 0x1.2063b88628cd63b8p0L,
    0x1.212be3578a8194d6p0L, 0x1.21f49917ddc96256p0L, 0x1.22bdda27912d13a6p0L,
    0x1.2387a6e75623866cp0L, 0x1.2451ffb82140a35ap0L, 0x1.251ce4fb2a63f358p0L,
    0x1.25e85711ece754f8p0L, 0x1.26b4565e27cdd258p0L, 0x1.2780e341ddf29782p0L,
    0x1.284dfe1f5638096cp0L, 0x1.291ba7591bb6fda6p0L, 0x1.29e9df51fdee12c2p0L,
    0x1.2ab8a66d10f129aap0L, 0x1.2b87fd0dad98ffdep0L, 0x1.2c57e39771b2eac0p0L,
    0x1.2d285a6e4030b400p0L, 0x1.2df961f641589746p0L, 0x1.2ecafa93e2f5611cp0L,
    0x1.2f9d24abd886af56p0L, 0x1.306fe0a31b7152dep0L, 0x1.31432edeeb2fd32cp0L,
    0x1.32170fc4cd831354p0L, 0x1.32eb83ba8ea318eep0L, 0x1.33c08b26416ff4cap0L,
    0x1.3496266e3fa2cd94p0L, 0x1.356c55f929ff0c94p0L, 0x1.36431a2de883ac7ap0L,
    0x1.371a7373aa9caa72p0L, 0x1.37f26231e7549982p0L, 0x1.38cae6d05d86585ap0L,
    0x1.39a401b7140ee996p0L, 0x1.3a7db34e59ff6ea2p0L, 0x1.3b57fbfec6cf4554p0L,
    0x1.3c32dc313a8e4840p0L, 0x1.3d0e544ede1731fep0L, 0x1.3dea64c12342235cp0L,
    0x1.3ec70df1c5174ca2p0L, 0x1.3fa4504ac801ba0cp0L, 0x1.40822c367a02437cp0L,
    0x1.4160a21f72e29f84p0L, 0x1.423fb270946899eep0L, 0x1.431f5d950a896dc8p0L,
    0x1.43ffa3f84b9d4310p0L, 0x1.44e086061892d032p0L, 0x1.45c2042a7d231f3cp0L,
    0x1.46a41ed1d0057726p0L, 0x1.4786d668b32368f8p0L, 0x1.486a2b5c13cd013cp0L,
    0x1.494e1e192aed1d8ap0L, 0x1.4a32af0d7d3de672p0L, 0x1.4b17dea6db7d6ddcp0L,
    0x1.4bfdad5362a271d4p0L, 0x1.4ce41b817c114418p0L, 0x1.4dcb299fddd0d63cp0L,
    0x1.4eb2d81d8abfeab6p0L, 0x1.4f9b2769d2ca6ad4p0L, 0x1.508417f4531ee1a2p0L,
    0x1.516daa2cf6641c12p0L, 0x1.5257de83f4eeee36p0L, 0x1.5342b569d4f81df0p0L,
    0x1.542e2f4f6ad272f2p0L, 0x1.551a4ca5d920ec52p0L, 0x1.56070dde910d1bc2p0L,
    0x1.56f4736b527da66ep0L, 0x1.57e27dbe2c4cebd2p0L, 0x1.58d12d497c7fd252p0L,
    0x1.59c0827ff07cba08p0L, 0x1.5ab07dd48542958cp0L, 0x1.5ba11fba87a02922p0L,
    0x1.5c9268a5946b701cp0L, 0x1.5d84590998b928cap0L, 0x1.5e76f15ad21486eap0L,
    0x1.5f6a320dceb70cc2p0L, 0x1.605e1b976dc08b08p0L, 0x1.6152ae6cdf6f4792p0L,
    0x1.6247eb03a5584b20p0L, 0x1.633dd1d1929fd612p0L, 0x1.6434634ccc31fc76p0L,
    0x1.652b9febc8fb6948p0L, 0x1.6623882552224912p0L, 0x1.671c1c70833f5c30p0L,
    0x1.68155d44ca973082p0L, 0x1.690f4b19e9538300p0L, 0x1.6a09e667f3bcc908p0L,
    0x1.6b052fa75173e1a4p0L, 0x1.6c012750bdabeed8p0L, 0x1.6cfdcddd4764571ep0L,
    0x1.6dfb23c651a2ef22p0L, 0x1.6ef9298593ae4bd2p0L, 0x1.6ff7df9519483cf8p0L,
    0x1.70f7466f42e87068p0L, 0x1.71f75e8ec5f73dd2p0L, 0x1.72f8286ead089b7ep0L,
    0x1.73f9a48a58173bd6p0L, 0x1.74fbd35d7cbfd412p0L, 0x1.75feb564267c8bf6p0L,
    0x1.77024b1ab6e096dep0L, 0x1.780694fde5d3f61ap0L, 0x1.790b938ac1cf64d2p0L,
    0x1.7a11473eb0186d7ep0L, 0x1.7b17b0976cfda906p0L, 0x1.7c1ed0130c1327c4p0L,
    0x1.7d26a62ff86f0470p0L, 0x1.7e2f336cf4e62106p0L, 0x1.7f3878491c490df0p0L,
    0x1.80427543e1a11b60p0L, 0x1.814d2add106d951ap0L, 0x1.82589994cce128acp0L,
    0x1.8364c1eb941f7666p0L, 0x1.8471a4623c7acce6p0L, 0x1.857f4179f5b20f92p0L,
    0x1.868d99b4492ec80ep0L, 0x1.879cad931a4362bap0L, 0x1.88ac7d98a6699666p0L,
    0x1.89bd0a478580f754p0L, 0x1.8ace5422aa0db5bap0L, 0x1.8be05bad617787b2p0L,
    0x1.8cf3216b5448bef2p0L, 0x1.8e06a5e0866d8a3cp0L, 0x1.8f1ae991577362bap0L,
    0x1.902fed0282c8a564p0L, 0x1.9145b0b91ffc588ap0L, 0x1.925c353aa2fe1d98p0L,
    0x1.93737b0cdc5e4f46p0L, 0x1.948b82b5f98e4c48p0L, 0x1.95a44cbc8520ee9cp0L,
    0x1.96bdd9a7670b2f92p0L, 0x1.97d829fde4e4f8bap0L, 0x1.98f33e47a22a21cap0L,
    0x1.9a0f170ca07b9ba4p0L, 0x1.9b2bb4d53fe0c88ap0L, 0x1.9c49182a3f0901c8p0L,
    0x1.9d674194bb8d4abap0L, 0x1.9e86319e32323182p0L, 0x1.9fa5e8d07f29dd6ap0L,
    0x1.a0c667b5de564b2ap0L, 0x1.a1e7aed8eb8bb71ap0L, 0x1.a309bec4a2d3358cp0L,
    0x1.a42c980460ad7956p0L, 0x1.a5503b23e255c8b4p0L, 0x1.a674a8af460520a8p0L,
    0x1.a799e1330b3586f2p0L, 0x1.a8bfe53c12e58ac2p0L, 0x1.a9e6b5579fdbf43ep0L,
    0x1.ab0e521356eba314p0L, 0x1.ac36bbfd3f379c0ep0L, 0x1.ad5ff3a3c27745fcp0L,
    0x1.ae89f995ad3ad5e8p0L, 0x1.afb4ce622f2fead4p0L, 0x1.b0e07298db665908p0L,
    0x1.b20ce6c9a8952538p0L, 0x1.b33a2b84f15faf6cp0L, 0x1.b468415b749b0e08p0L,
    0x1.b59728de559398e4p0L, 0x1.b6c6e29f1c52a4aap0L, 0x1.b7f76f2fb5e46eaap0L,
    0x1.b928cf22749e3924p0L, 0x1.ba5b030a10649840p0L, 0x1.bb8e0b79a6f1efe0p0L,
    0x1.bcc1e904bc1d2248p0L, 0x1.bdf69c3f3a206fe4p0L, 0x1.bf2c25bd71e08840p0L,
    0x1.c06286141b33cc4ep0L, 0x1.c199bdd85529c222p0L, 0x1.c2d1cd9fa652ba46p0L,
    0x1.c40ab5fffd07a6d2p0L, 0x1.c544778fafb2244cp0L, 0x1.c67f12e57d14b4a2p0L,
    0x1.c7ba88988c932c32p0L, 0x1.c8f6d9406e7b511ap0L, 0x1.ca3405751c4dad02p0L,
    0x1.cb720dcef9069150p0L, 0x1.ccb0f2e6d1674e2ep0L, 0x1.cdf0b555dc3f9c44p0L,
    0x1.cf3155b5bab7397ep0L, 0x1.d072d4a07897b8d0p0L, 0x1.d1b532b08c968556p0L,
    0x1.d2f87080d89f18aep0L, 0x1.d43c8eacaa1d64f6p0L, 0x1.d5818dcfba48725ep0L,
    0x1.d6c76e862e6d3080p0L, 0x1.d80e316c98397bb8p0L, 0x1.d955d71ff6075682p0L,
    0x1.da9e603db3285708p0L, 0x1.dbe7cd63a8314922p0L, 0x1.dd321f301b4604b6p0L,
    0x1.de7d5641c06578d6p0L, 0x1.dfc97337b9b5eb96p0L, 0x1.e11676b197d16ed4p0L,
    0x1.e264614f5a128a12p0L, 0x1.e3b333b16ee11982p0L, 0x1.e502ee78b3ff6274p0L,
    0x1.e653924676d75d38p0L, 0x1.e7a51fbc74c834b6p0L, 0x1.e8f7977cdb73fbbep0L,
    0x1.ea4afa2a490d9858p0L, 0x1.eb9f4867cca6e520p0L, 0x1.ecf482d8e67f08dcp0L,
    0x1.ee4aaa2188510472p0L, 0x1.efa1bee615a27772p0L, 0x1.f0f9c1cb64129b38p0L,
    0x1.f252b376bba974e8p0L, 0x1.f3ac948dd7273e6ap0L, 0x1.f50765b6e4540674p0L,
    0x1.f6632798844f87e8p0L, 0x1.f7bfdad9cbe13892p0L, 0x1.f91d802243c88f76p0L,
    0x1.fa7c1819e90d82eap0L, 0x1.fbdba3692d513e6ap0L, 0x1.fd3c22b8f71f1098p0L,
    0x1.fe9d96b2a23d914ap0L};

inline constexpr Extended kTwoHundredFiftySixOverLn2 = 0x1.71547652b82fe178p8L;
inline constexpr Extended kLn2Over256High = 0x1.62e42fefa3800000p-9L;  // C1, 41 significant bits
inline constexpr Extended kLn2Over256Low = 0x1.ef35793c7673007ep-53L;   // C2 = ln2/256 - C1
// x 256/ln2 in double precision: within 2^-51 |t| (below 2^-29 for our arguments) of the exact
// value, so that its nearest integer k leaves |r| below ln2/512 (1 + 2^-20), which the bounds
// above allow for.
inline constexpr double kTwoHundredFiftySixOverLn2Double = 0x1.71547652b82fep8;
// 1.5 x 2^52: added to |t| < 2^51, the double sum's unit is 1, so it rounds t to an integer, which
// the sum's bits then hold (offset by those of the shift).
inline constexpr double kDoubleRoundingShift = 0x1.8p52;
// 2^m as a double for |m| up to this (a normal double).
inline constexpr std::int64_t kDoubleScaleLimit = 1000;

}  // namespace detail

// exp(x) within kProvenExpError (relative) of the exact value, for |x| < kProvenExpRange.
inline Extended provenExponential(Extended x) {
  using namespace detail;
  // k and 2^m go through doubles, not through the bits of extended numbers: a processor forwards
  // an 8-byte store to a load of the same 8 bytes, not a 10-byte one, and would stall.
  const double t = static_cast<double>(x) * kTwoHundredFiftySixOverLn2Double;
  const double shifted = t + kDoubleRoundingShift;
  const std::int64_t k = std::bit_cast<std::int64_t>(shifted) - std::bit_cast<std::int64_t>(kDoubleRoundingShift);
  const Extended kx = shifted - kDoubleRoundingShift;  // k, exactly
  const Extended r = (x - kx * kLn2Over256High) - kx * kLn2Over256Low;
  const Extended polynomial =
      1 + r * (1 + r * (0.5L + r * (0x1.5555555555555556p-3L +
                                    r * (0x1.5555555555555556p-5L + r * 0x1.1111111111111112p-7L))));
  const std::int64_t m = k >> 8;  // floor(k / 256)
  const Extended scaled = kTwoToTheJOver256[k & 255] * polynomial;
  if (m >= -kDoubleScaleLimit && m <= kDoubleScaleLimit) {
    return scaled * std::bit_cast<double>(static_cast<std::uint64_t>(1023 + m) << 52);
  }
  return scaled * extendedOf(kLeadingBit, static_cast<std::uint16_t>(16383 + m));
}

}  // namespace npc::fast
