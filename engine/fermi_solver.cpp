#include "engine/fermi_solver.h"

#include <cmath>

namespace npc {

void startTemperature(EngineState& s, MathReportSink& reports, PowerRoute route) {
  s.EFlower = +0.0L;
  s.EFupper = temperatureSetup(s, reports, route);
  s.mismatch = 1e16;
}

bool bisectionStep(EngineState& s, MathReportSink& reports) {
  s.EF = (s.EFlower + s.EFupper) * 0.5L;
  carrierEvaluation(s, reports);
  return settleBisectionStep(s);
}

bool settleBisectionStep(EngineState& s) {
  s.negCharge = storeDouble((static_cast<Extended>(s.n) + s.NAminus) * 1e-6);
  s.posCharge = storeDouble((static_cast<Extended>(s.p) + s.NDplus) * 1e-6);
  s.mismatch = storeDouble(std::fabs(static_cast<Extended>(s.negCharge) - s.posCharge));
  // An ordered comparison: a NaN charge is an invalid operation.
  if (std::isnan(s.negCharge) || std::isnan(s.posCharge)) throw EInvalidOp();
  // Too much negative charge means the level is too high; a tie moves the upper bound.
  if (s.negCharge >= s.posCharge) {
    s.EFupper = s.EF;
  } else {
    s.EFlower = s.EF;
  }
  // Stop when the interval can no longer be split.
  const Extended mid = (s.EFlower + s.EFupper) * 0.5L;
  return mid == s.EFlower || mid == s.EFupper;
}

int continueBisection(EngineState& s, MathReportSink& reports) {
  int steps = 0;
  while (s.mismatch > kMismatchThreshold) {
    ++steps;
    if (bisectionStep(s, reports)) break;
  }
  return steps;
}

void finishTemperature(EngineState& s) {
  s.EF = s.EF * kJouleToEv;
  s.EgShown = storeDouble(kJouleToEv * s.EgShown);
}

int solveTemperature(EngineState& s, MathReportSink& reports, SolverCounters* counters) {
  if (counters) ++counters->temperatures, ++counters->referenceLoops;
  startTemperature(s, reports);
  const int steps = continueBisection(s, reports);
  if (counters) counters->steps += steps, counters->exactEvaluations += steps;
  finishTemperature(s);
  return steps;
}

}  // namespace npc
