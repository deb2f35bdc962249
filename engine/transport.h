#pragma once
// What the lab measures, from the solved state of one temperature: the electron and hole
// mobilities, the conductivity and resistivity, the Hall coefficient, the Hall mobility and the
// Hall density. Computed next to n and p from the exact densities, stored as doubles in the units
// the views show.
#include "engine/engine_state.h"
#include "engine/material.h"
#include "engine/teaching_quantities.h"

namespace npc {

// Every member is finite. Where a value lies beyond the doubles' range or does not exist, it is
// 0, which the views show blank (as the Hall density where R_H = 0):
// - in deep freeze-out n and p may both store as 0: then sigma = 0 and rho, RH, muH and
//   hallDensity are 0 (no resistivity to give, no Hall coefficient to measure);
// - with a few carriers left (n of about 1e-300 cm^-3 or less) rho and |R_H| exceed the doubles'
//   range: they are 0, and so is the Hall density that would underflow with them; muH, at most
//   r_H times the larger mobility, is still given.
// The mobilities are always positive.
struct TransportPoint {
  double muN = 0;    // electron mobility [cm^2/Vs]
  double muP = 0;    // hole mobility [cm^2/Vs]
  double sigma = 0;  // conductivity q(n muN + p muP) [S/cm]
  double rho = 0;    // resistivity 1/sigma [Ohm cm]; 0 where sigma = 0 or rho is beyond a double
  // Hall coefficient r_H (p muP^2 - n muN^2) / (q (p muP + n muN)^2) [cm^3/C]
  // (0 where sigma = 0 or |R_H| is beyond a double)
  double RH = 0;
  double muH = 0;          // Hall mobility |R_H| sigma [cm^2/Vs]
  double hallDensity = 0;  // 1/(q |R_H|) [cm^-3]; 0 where R_H = 0 (shown blank)
  // The empirical model is used outside the temperatures its fit was made for: drawn dashed.
  bool outsideModelRange = false;
};

// The transport quantities of the temperature solved.T (the densities and ionised fractions of
// `teaching`, computed from the same solved state), with the run's mobility model and Hall factor
// (solved.choices) and its material's transport parameters.
TransportPoint transportPoint(const EngineState& solved, const TeachingPoint& teaching);

}  // namespace npc
