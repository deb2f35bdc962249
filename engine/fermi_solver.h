#pragma once
// Fermi-level solver: bisection between the valence-band edge (0 J) and the conduction-band edge
// at extended precision, on the sign of the charge balance n + NA- - (p + ND+).
#include <cstdint>

#include "engine/carrier_model.h"

namespace npc {

// Neutrality is accepted once the remaining charge mismatch is at most this [cm^-3].
inline constexpr double kMismatchThreshold = 0.001;

// What the solvers did, summed over the temperatures they solved.
struct SolverCounters {
  std::uint64_t temperatures = 0;      // temperatures solved (including one that faulted)
  std::uint64_t steps = 0;             // bisection steps taken
  std::uint64_t exactEvaluations = 0;  // carrier evaluations at extended precision
  std::uint64_t referenceLoops = 0;    // temperatures solved step by step by the exact loop alone

  SolverCounters& operator+=(const SolverCounters& other) {
    temperatures += other.temperatures;
    steps += other.steps;
    exactEvaluations += other.exactEvaluations;
    referenceLoops += other.referenceLoops;
    return *this;
  }
};

// Solves state.T: temperature setup, bisection, and the conversion of EF and EgShown to eV.
// Leaves n, p, EF [eV], EgShown [eV] and the other quantities of the last evaluated level.
// Returns the number of bisection steps (carrier evaluations).
int solveTemperature(EngineState& state, MathReportSink& reports, SolverCounters* counters = nullptr);

// The pieces of solveTemperature, in the order it runs them.

// Start of a temperature: EFlower := +0, EFupper := the extended band gap (with the temperature
// setup of the model in between), mismatch := 1e16.
void startTemperature(EngineState& state, MathReportSink& reports, PowerRoute route = PowerRoute::PowerFunction);

// One bisection step at the current bounds: EF := their midpoint, the carrier evaluation, then
// settleBisectionStep. Returns true when the bounds can no longer be split, which ends the loop.
bool bisectionStep(EngineState& state, MathReportSink& reports);

// The rest of a step once the carriers at EF are evaluated: the charge sums and the mismatch,
// then the bound that moves. Returns true when the bounds can no longer be split.
bool settleBisectionStep(EngineState& state);

// The bisection loop from the current bounds and mismatch until it ends; returns its steps.
int continueBisection(EngineState& state, MathReportSink& reports);

// After the loop: EF and EgShown converted to eV.
void finishTemperature(EngineState& state);

}  // namespace npc
