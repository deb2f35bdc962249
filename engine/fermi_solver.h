#pragma once
// Fermi-level solver: bisection between the valence-band edge (0 J) and the conduction-band edge
// at extended precision, on the sign of the charge balance n + NA- - (p + ND+).
#include "engine/carrier_model.h"

namespace npc {

// Neutrality is accepted once the remaining charge mismatch is at most this [cm^-3].
inline constexpr double kMismatchThreshold = 0.001;

// Solves state.T: temperature setup, bisection, and the conversion of EF and EgShown to eV.
// Leaves n, p, EF [eV], EgShown [eV] and the other quantities of the last evaluated level.
// Returns the number of bisection steps (carrier evaluations).
int solveTemperature(EngineState& state, MathReportSink& reports);

}  // namespace npc
