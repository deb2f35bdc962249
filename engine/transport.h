#pragma once
// What the lab measures, from the solved state of one temperature: the electron and hole
// mobilities, the conductivity and resistivity, the Hall coefficient, the Hall mobility and the
// Hall density. Computed next to n and p from the exact densities, stored as doubles in the units
// the views show.
#include "engine/engine_state.h"
#include "engine/material.h"
#include "engine/teaching_quantities.h"

namespace npc {

struct TransportPoint {
  double muN = 0;    // electron mobility [cm^2/Vs]
  double muP = 0;    // hole mobility [cm^2/Vs]
  double sigma = 0;  // conductivity q(n muN + p muP) [S/cm]
  double rho = 0;    // resistivity 1/sigma [Ohm cm]
  // Hall coefficient r_H (p muP^2 - n muN^2) / (q (p muP + n muN)^2) [cm^3/C]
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
