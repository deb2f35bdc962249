#pragma once
// The bits of an extended number: its 64-bit significand (with the explicit leading bit) and its
// sign and 15-bit exponent field. Internal to the engine.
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

}  // namespace npc::fast
