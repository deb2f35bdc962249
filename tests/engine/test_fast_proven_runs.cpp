// The fast solver's proofs from its own evaluations (an evaluated level's side reaches as far as
// its densities repeat, or change too little to turn the side) against the reference loop, where
// they matter most: fine steps of neighbouring temperatures as a worker of the sweep solves them,
// with the neutral level's crossing resolved to the last unit, through freeze-out, the ionised
// range and the intrinsic range, for doping without donors or acceptors, compensated, and so heavy
// that the level is pinned at a band edge.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/fast_solver.h"
#include "engine/run_command.h"
#include "engine_state_bits.h"
#include "material_test_cases.h"

namespace npc {
namespace {

using testing::sameEngineState;
using Reports = testing::CollectedReports;

struct Solved {
  EngineState state;
  int steps = -1;
  std::vector<std::string> reports;
  std::string fault;
};

template <typename Solve>
Solved solvedBy(Solve solve, EngineState s) {
  Solved out;
  Reports reports;
  try {
    out.steps = solve(s, reports);
  } catch (const Exception& e) {
    out.fault = e.message();
  }
  out.state = s;
  out.reports = reports.texts;
  return out;
}

// The temperatures T, T + step, ... (count of them) solved both ways, the fast solver with one set
// of hints as a worker keeps them; counts the fast solver's work.
::testing::AssertionResult sameRun(const SweepParameters& sweep, double T, double step, int count,
                                   SolverCounters& counters) {
  NeighbourLevels hints;
  for (int i = 0; i < count; ++i, T = nextTemperature(T, step)) {
    const EngineState s = stateForTemperature(T, sweep);
    const Solved expected = solvedBy([](EngineState& st, MathReportSink& r) { return solveTemperature(st, r); }, s);
    const Solved actual = solvedBy(
        [&](EngineState& st, MathReportSink& r) { return solveTemperatureFast(st, r, &counters, &hints); }, s);
    if (expected.steps != actual.steps || expected.reports != actual.reports || expected.fault != actual.fault) {
      return ::testing::AssertionFailure() << "steps, reports or fault differ at T = " << T;
    }
    ::testing::AssertionResult same = sameEngineState(expected.state, actual.state);
    if (!same) return same << " at T = " << T;
  }
  return ::testing::AssertionSuccess();
}

struct DopingCase {
  const char* name;
  SweepParameters sweep;
};

// Each doping through its regimes: deep freeze-out, freeze-out, ionised, intrinsic.
TEST(FastProvenRuns, FineStepsThroughEveryRegime) {
  const DopingCase cases[] = {
      {"starting doping", {1e16, 39, 1e10, 45, 10, 1000, 10}},
      {"donors only", {1e16, 39, 0, 0, 10, 1000, 10}},
      {"acceptors only", {0, 0, 1e15, 45, 10, 1000, 10}},
      {"no doping", {0, 0, 0, 0, 10, 1000, 10}},
      {"compensated", {1e17, 39, 1e17, 45, 10, 1000, 10}},
      {"nearly compensated", {1e17, 39, 9.99e16, 45, 10, 1000, 10}},
      {"deep levels", {1e18, 300, 1e17, 250, 10, 1000, 10}},
      {"donors pinned at the band edge", {1e21, 39, 0, 0, 10, 1000, 10}},
      {"acceptors pinned at the band edge", {0, 0, 1e21, 45, 10, 1000, 10}},
  };
  for (const DopingCase& c : cases) {
    for (const double T : {3.0, 25.0, 300.0, 950.0}) {
      SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(T) + " K");
      SolverCounters counters;
      ASSERT_TRUE(sameRun(c.sweep, T, 0.001, 150, counters));
    }
  }
}

// Random doping and depths (no donors or no acceptors now and then, or exactly compensated),
// runs of fine steps starting anywhere from 1 K to 1000 K.
TEST(FastProvenRuns, RandomDopingInFineSteps) {
  std::mt19937_64 random(20261218);
  std::uniform_real_distribution<double> unit(0, 1);
  auto density = [&] { return unit(random) < 0.15 ? 0.0 : std::pow(10.0, 21 * unit(random)); };
  for (int run = 0; run < 300; ++run) {
    const double ND = density();
    const double NA = unit(random) < 0.05 ? ND : density();
    const SweepParameters sweep{ND, 300 * unit(random), NA, 300 * unit(random), 10, 1000, 10};
    const double T = std::exp(std::log(1000.0) * unit(random));
    const double step = unit(random) < 0.5 ? 0.001 : 0.01;
    SCOPED_TRACE("ND=" + std::to_string(ND) + " dED=" + std::to_string(sweep.dED) + " NA=" + std::to_string(NA) +
                 " dEA=" + std::to_string(sweep.dEA) + " T=" + std::to_string(T));
    SolverCounters counters;
    ASSERT_TRUE(sameRun(sweep, T, step, 40, counters));
  }
}

// The starting sweep at its finest step: the crossing is resolved from two or three evaluations a
// temperature (the reference loop evaluates every one of its 62 steps).
TEST(FastProvenRuns, StartingSweepNeedsAtMostThreeEvaluationsATemperature) {
  SolverCounters counters;
  for (const double T : {10.0, 40.0, 120.0, 300.0, 600.0, 990.0}) {
    ASSERT_TRUE(sameRun({1e16, 39, 1e10, 45, 10, 1000, 10}, T, 0.001, 500, counters)) << T;
  }
  EXPECT_LE(counters.exactEvaluations, 3 * counters.temperatures);
}

}  // namespace
}  // namespace npc
