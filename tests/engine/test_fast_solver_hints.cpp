// The fast solver with the neutral levels of neighbouring temperatures as hints (as a worker of
// the parallel sweep solves its runs of temperatures) against the reference solver: the same bits
// in every field, the same steps and reports, whether the hints are good, stale or misleading.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/fast_solver.h"
#include "engine_state_bits.h"
#include "material_test_cases.h"

namespace npc {
namespace {

using testing::MaterialCase;
using testing::kMaterialCases;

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

// One temperature with the hints as they stand, against the reference solver.
::testing::AssertionResult sameAsReference(const EngineState& s, NeighbourLevels& hints) {
  const Solved expected = solvedBy([](EngineState& st, MathReportSink& r) { return solveTemperature(st, r); }, s);
  const Solved actual =
      solvedBy([&](EngineState& st, MathReportSink& r) { return solveTemperatureFast(st, r, nullptr, &hints); }, s);
  if (expected.steps != actual.steps || expected.reports != actual.reports || expected.fault != actual.fault) {
    return ::testing::AssertionFailure() << "steps, reports or fault differ at T = " << s.T;
  }
  return sameEngineState(expected.state, actual.state) << " at T = " << s.T;
}

class FastSolverHints : public ::testing::TestWithParam<MaterialCase> {
 protected:
  EngineState stateAt(double T, const SweepParameters& sweep) const {
    ModelChoices choices;
    choices.kind = MaterialKind::UserDefined;
    choices.material = GetParam().material;
    return stateForTemperature(T, sweep, choices);
  }
};

// Runs of neighbouring temperatures (steps from 1e-4 K to 5 K, so that the guesses range from
// excellent to useless) at random doping and depths, each run solved with one set of hints.
TEST_P(FastSolverHints, RunsOfNeighbouringTemperaturesAtRandomDoping) {
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> unit(0, 1);
  auto density = [&] { return unit(random) < 0.15 ? 0.0 : std::pow(10.0, 21 * unit(random)); };
  for (int run = 0; run < 120 && !::testing::Test::HasFailure(); ++run) {
    const SweepParameters sweep{density(), 300 * unit(random), density(), 300 * unit(random), 10, 1000, 10};
    const double step = std::pow(10.0, -4 + 4.7 * unit(random));
    double T = std::exp(std::log(0.5) + (std::log(1000.0) - std::log(0.5)) * unit(random));
    SCOPED_TRACE("ND=" + std::to_string(sweep.ND) + " dED=" + std::to_string(sweep.dED) +
                 " NA=" + std::to_string(sweep.NA) + " dEA=" + std::to_string(sweep.dEA) +
                 " step=" + std::to_string(step));
    NeighbourLevels hints;
    for (int i = 0; i < 40; ++i, T += step) ASSERT_TRUE(sameAsReference(stateAt(T, sweep), hints));
  }
}

// Hints left by another doping, by temperatures far away, or made up: only the search for the
// level changes.
TEST_P(FastSolverHints, MisleadingHintsChangeNothing) {
  const SweepParameters starting{1e16, 39, 1e10, 45, 10, 1000, 10};
  const SweepParameters compensated{1e17, 39, 1e17, 45, 10, 1000, 10};
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> unit(0, 1);
  for (double T = 2; T <= 1000; T *= 1.37) {
    SCOPED_TRACE(T);
    NeighbourLevels hints;
    // Levels of the other doping at three nearby temperatures.
    for (const double near : {T - 0.2, T - 0.1, T - 0.05}) {
      if (near > 0) {
        ASSERT_TRUE(sameAsReference(stateAt(near, compensated), hints));
      }
    }
    ASSERT_TRUE(sameAsReference(stateAt(T, starting), hints));
    // Made-up levels anywhere in (or beyond) the gap, and a temperature out of the run.
    const Extended gap = stateAt(T, starting).choices.material.bandGap0Joule;
    for (int i = 0; i < 3; ++i) hints.record(T - 0.01 * (3 - i), (2 * unit(random) - 0.5) * gap);
    ASSERT_TRUE(sameAsReference(stateAt(T, starting), hints));
    ASSERT_TRUE(sameAsReference(stateAt(T * 3, starting), hints));
  }
}

// Temperatures the reference loop solves (at and below 0 K, the exponent overflow below about
// 1 K, and every one under Fermi-Dirac statistics) among ordinary ones, in one run.
TEST_P(FastSolverHints, ReferenceLoopTemperaturesInsideARun) {
  const SweepParameters sweep{1e16, 39, 1e10, 45, 10, 1000, 10};
  NeighbourLevels hints;
  for (const double T : {3.0, 3.1, 3.2, 0.6, 3.3, 0.0, 3.4, -5.0, 3.5, 3.6, 3.7}) {
    ASSERT_TRUE(sameAsReference(stateAt(T, sweep), hints));
    EngineState fermiDirac = stateAt(T + 0.05, sweep);
    fermiDirac.choices.statistics = Statistics::FermiDirac;
    ASSERT_TRUE(sameAsReference(fermiDirac, hints));
  }
}

INSTANTIATE_TEST_SUITE_P(Materials, FastSolverHints, ::testing::ValuesIn(kMaterialCases),
                         [](const ::testing::TestParamInfo<MaterialCase>& info) { return std::string(info.param.name); });

// A sweep's worth of neighbouring temperatures: the guesses are used (fewer searches), and the
// exact evaluations stay as few as without them.
TEST(FastSolverHintsCounts, GuessesDoNotCostEvaluations) {
  SolverCounters withHints, without;
  NeighbourLevels hints;
  Reports reports;
  for (double T = 10; T <= 1000; T += 0.37) {
    EngineState a = stateForTemperature(T, {1e16, 39, 1e10, 45, 10, 1000, 10});
    EngineState b = a;
    solveTemperatureFast(a, reports, &withHints, &hints);
    solveTemperatureFast(b, reports, &without);
    ASSERT_TRUE(sameEngineState(a, b)) << T;
  }
  EXPECT_LE(withHints.exactEvaluations, without.exactEvaluations * 101 / 100);
}

}  // namespace
}  // namespace npc
