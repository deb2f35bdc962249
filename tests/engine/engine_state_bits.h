/*
 * Turns two states into one gtest verdict that names all the mismatches at once. Numeric fields go
 * one by one through sameBits, whose overload follows the field's type, while the choices and the
 * neutrality flag are compared with their own operators. Each difference is appended to one
 * string, and the states match only if it stays empty.
 */
#pragma once
// Compares two engine states field by field, bit for bit (extended values by their 80 bits).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/engine_state.h"

namespace npc::testing {

// Unlike ==, this tells +0 from -0 and lets a NaN match a NaN of the same bits.
inline bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// An x87 extended value fills 10 bytes; the padding up to its sizeof carries no value and can
// differ between equal numbers.
inline bool sameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }
inline bool sameBits(std::int64_t a, std::int64_t b) { return a == b; }

// Success, or the names and values of every field whose bits differ.
inline ::testing::AssertionResult sameEngineState(const EngineState& a, const EngineState& b) {
  std::string differences;
  // The bits decide, not the text: std::to_string writes fixed notation, so two values can print
  // alike and still be listed.
  auto check = [&](const char* name, auto x, auto y) {
    if (!sameBits(x, y))
      differences += std::string(" ") + name + "(" + std::to_string(static_cast<long double>(x)) + " vs " +
                     std::to_string(static_cast<long double>(y)) + ")";
  };
  check("ND", a.sweep.ND, b.sweep.ND);
  check("dED", a.sweep.dED, b.sweep.dED);
  check("NA", a.sweep.NA, b.sweep.NA);
  check("dEA", a.sweep.dEA, b.sweep.dEA);
  check("Tstart", a.sweep.Tstart, b.sweep.Tstart);
  check("Tend", a.sweep.Tend, b.sweep.Tend);
  check("Tstep", a.sweep.Tstep, b.sweep.Tstep);
  if (!(a.choices == b.choices)) differences += " choices";
  check("Ev", a.Ev, b.Ev);
  check("kB", a.kB, b.kB);
  check("m0", a.m0, b.m0);
  check("h", a.h, b.h);
  check("T", a.T, b.T);
  check("rowCount", a.rowCount, b.rowCount);
  check("Eg", a.Eg, b.Eg);
  check("EgShown", a.EgShown, b.EgShown);
  check("Nc", a.Nc, b.Nc);
  check("Nv", a.Nv, b.Nv);
  check("ED", a.ED, b.ED);
  check("EA", a.EA, b.EA);
  check("p", a.p, b.p);
  check("n", a.n, b.n);
  check("NDplus", a.NDplus, b.NDplus);
  check("NAminus", a.NAminus, b.NAminus);
  check("EF", a.EF, b.EF);
  check("EFlower", a.EFlower, b.EFlower);
  check("EFupper", a.EFupper, b.EFupper);
  check("negCharge", a.negCharge, b.negCharge);
  check("posCharge", a.posCharge, b.posCharge);
  check("mismatch", a.mismatch, b.mismatch);
  if (a.notNeutral != b.notNeutral) differences += " notNeutral";
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "fields differ:" << differences;
}

}  // namespace npc::testing
