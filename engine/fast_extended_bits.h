#pragma once
// The bits of an extended number: its 64-bit significand (with the explicit leading bit) and its
// sign and 15-bit exponent field. Internal to the engine.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/math_routines.h"

namespace npc::fast {

struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
};

inline ExtendedBits bitsOf(Extended x) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &x, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&x) + 8, sizeof bits.signAndExponent);
  return bits;
}

inline Extended extendedOf(std::uint64_t significand, std::uint16_t signAndExponent) {
  Extended x = 0;
  std::memcpy(&x, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &signAndExponent, sizeof signAndExponent);
  return x;
}

inline constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

// The neighbour of x one unit in the last place up (direction +1) or down (-1): from its bits
// where x is a positive normal number away from the ends of the range, else by the library.
inline Extended adjacentOf(Extended x, int direction) {
  const ExtendedBits b = bitsOf(x);
  constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
  if (b.signAndExponent > 1 && b.signAndExponent < 0x7FFE && (b.significand & kLeadingBit)) {
    if (direction > 0) {
      if (b.significand == kAllOnes) return extendedOf(kLeadingBit, static_cast<std::uint16_t>(b.signAndExponent + 1));
      return extendedOf(b.significand + 1, b.signAndExponent);
    }
    if (b.significand == kLeadingBit) return extendedOf(kAllOnes, static_cast<std::uint16_t>(b.signAndExponent - 1));
    return extendedOf(b.significand - 1, b.signAndExponent);
  }
  return std::nextafter(x, direction > 0 ? HUGE_VALL : -HUGE_VALL);
}

}  // namespace npc::fast
