#include "engine/fermi_solver.h"

#include "engine/exact_neutral_level.h"

#include <algorithm>
#include <cmath>

namespace npc {

namespace {

// The largest doping the Fermi-Dirac interval is made for [cm^-3], and the density its reach
// holds at 0 K in the lighter band: twice that [m^-3].
constexpr Extended kLargestDoping = 1e21L;
constexpr Extended kReachDensity = 2 * kLargestDoping * 1e6L;
constexpr Extended kReachInKT = 40;
constexpr Extended kPi = 3.141592653589793238463L;

// The energy above a band's edge up to which it holds `density` at 0 K [J]; 0 for a band without
// a positive mass.
Extended zeroKelvinFermiEnergy(const EngineState& s, Extended mass, Extended valleys, Extended density) {
  if (!(mass > 0) || !(valleys > 0)) return 0;
  const Extended h = s.h;
  const Extended root = std::cbrt(3 * density / (8 * kPi * valleys));
  return h * h / (2 * mass * s.m0) * root * root;
}

}  // namespace

Extended fermiDiracReach(const EngineState& s) {
  const Material& material = s.choices.material;
  const Extended electrons = zeroKelvinFermiEnergy(s, material.electronMass, material.valleys, kReachDensity);
  const Extended holes = zeroKelvinFermiEnergy(s, material.holeMass, 1, kReachDensity);
  return std::max(electrons, holes) + kReachInKT * thermalEnergy(s);
}

void startTemperature(EngineState& s, MathReportSink& reports, PowerRoute route) {
  if (fermiDiracStatistics(s)) {
    const Extended bandGap = temperatureSetup(s, reports, route);
    const Extended reach = fermiDiracReach(s);
    s.EFlower = s.Ev - reach;
    s.EFupper = bandGap + reach;
    s.mismatch = 1e16;
    return;
  }
  s.EFlower = +0.0L;
  s.EFupper = temperatureSetup(s, reports, route);
  s.mismatch = 1e16;
}

bool bisectionStep(EngineState& s, MathReportSink& reports) {
  s.EF = (s.EFlower + s.EFupper) * 0.5L;
  carrierEvaluation(s, reports);
  return settleBisectionStep(s);
}

int continueBisection(EngineState& s, MathReportSink& reports) {
  int steps = 0;
  while (s.mismatch > kMismatchThreshold) {
    ++steps;
    if (bisectionStep(s, reports)) break;
  }
  return steps;
}

bool endedOffBalance(const EngineState& s) {
  // The loop ends by its balance rule (mismatch at most 0.001 cm^-3) or where the interval
  // cannot be split any further: then the level may lie at a band edge, short of neutrality.
  if (!(s.mismatch > kMismatchThreshold)) return false;
  const Extended largest = std::max({s.n, s.p, s.NDplus, s.NAminus}) * 1e-6L;
  return s.mismatch > 0.01L * largest;
}

void finishTemperature(EngineState& s) {
  if (longStandingRules(s)) s.notNeutral = endedOffBalance(s);
  s.EF = s.EF * kJouleToEv;
  s.EgShown = storeDouble(kJouleToEv * s.EgShown);
}

int solveTemperature(EngineState& s, MathReportSink& reports, SolverCounters* counters) {
  if (counters) ++counters->temperatures, ++counters->referenceLoops;
  DiscardedReports silent;
  if (!longStandingRules(s)) {
    startTemperature(s, silent);
    int evaluations = 0;
    const int steps = bisectToNeutralLevel(s, &evaluations);
    if (counters) counters->steps += steps, counters->exactEvaluations += evaluations;
    finishTemperature(s);
    return steps;
  }
  MathReportSink& shown = fermiDiracStatistics(s) ? silent : reports;
  startTemperature(s, shown);
  const int steps = continueBisection(s, shown);
  if (counters) counters->steps += steps, counters->exactEvaluations += steps;
  finishTemperature(s);
  return steps;
}

}  // namespace npc
