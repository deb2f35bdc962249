// The fast solver against the reference solver: the same bits in every field of the engine
// state, the same step count, the same math reports in the same order, the same faults; and far
// fewer evaluations at extended precision. For silicon, and for a table of other materials.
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

using testing::MaterialCase;
using testing::kOtherMaterialCases;

using testing::sameEngineState;

using Reports = testing::CollectedReports;

EngineState stateFor(double T, double ND, double dED, double NA, double dEA, const Material& material = kSilicon) {
  ModelChoices choices;
  choices.kind = material == kSilicon ? MaterialKind::Silicon : MaterialKind::UserDefined;
  choices.material = material;
  return stateForTemperature(T, {ND, dED, NA, dEA, 10, 1000, 10}, choices);
}

// What one solver did with one temperature.
struct Outcome {
  EngineState state;
  int steps = -1;
  std::vector<std::string> reports;
  std::string fault;  // the exception's message, empty without one
  SolverCounters counters;
};

template <typename Solve>
Outcome solveWith(Solve solve, EngineState s) {
  Outcome out;
  Reports reports;
  try {
    out.steps = solve(s, reports, &out.counters);
  } catch (const Exception& e) {
    out.fault = e.message();
  }
  out.state = s;
  out.reports = reports.texts;
  return out;
}

Outcome exact(const EngineState& s) {
  return solveWith([](EngineState& st, MathReportSink& r, SolverCounters* c) { return solveTemperature(st, r, c); }, s);
}
Outcome fast(const EngineState& s) {
  return solveWith([](EngineState& st, MathReportSink& r, SolverCounters* c) { return solveTemperatureFast(st, r, c); },
                   s);
}

// Solves s both ways and expects identical outcomes; returns the fast one.
Outcome expectIdentical(const EngineState& s) {
  const Outcome reference = exact(s);
  const Outcome candidate = fast(s);
  EXPECT_TRUE(sameEngineState(reference.state, candidate.state));
  EXPECT_EQ(reference.steps, candidate.steps);
  EXPECT_EQ(reference.reports, candidate.reports);
  EXPECT_EQ(reference.fault, candidate.fault);
  EXPECT_EQ(reference.counters.steps, candidate.counters.steps);
  return candidate;
}

struct Case {
  const char* name;
  double T, ND, dED, NA, dEA;
};

TEST(FastSolver, SameResultsAsTheReferenceOnTheKnownCases) {
  const Case cases[] = {
      {"defaults", 10, 1e16, 39, 1e10, 45},
      {"defaults", 100, 1e16, 39, 1e10, 45},
      {"defaults", 300, 1e16, 39, 1e10, 45},
      {"defaults", 1000, 1e16, 39, 1e10, 45},
      {"donors only", 10, 1e16, 39, 0, 0},
      {"acceptors only", 10, 0, 0, 1e10, 45},
      {"acceptors only", 300, 0, 0, 1e10, 45},
      {"no doping, one step", 100, 0, 0, 0, 0},
      {"no doping", 300, 0, 0, 0, 0},
      {"no doping, a tie at mid-gap", 5, 0, 0, 0, 0},
      {"donors far above the density of states", 300, 1e21, 39, 0, 0},
      {"equal doping", 300, 1e16, 39, 1e16, 45},
      {"equal doping, cold", 20, 1e16, 39, 1e16, 45},
      {"levels on the band edges", 300, 1e16, 0, 1e16, 0},
      {"deep levels", 150, 1e18, 300, 1e17, 300},
      {"above the range check", 2500, 1e16, 39, 1e10, 45},
      {"band gap below zero", 5000, 1e16, 39, 1e10, 45},
      {"negative doping", 300, -1e16, 39, 1e10, 45},
      {"doping beyond a double in m^-3", 300, 1e305, 39, 0, 0},
      {"levels beyond the band", 300, 1e16, -500, 1e16, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.T) + " K");
    expectIdentical(stateFor(c.T, c.ND, c.dED, c.NA, c.dEA));
  }
}

TEST(FastSolver, SubnormalWalkOfAcceptorsFarAboveTheDensityOfStatesNeedsOneEvaluation) {
  const Outcome out = expectIdentical(stateFor(300, 0, 0, 1e21, 45));
  EXPECT_EQ(out.steps, 16383);
  EXPECT_EQ(out.counters.exactEvaluations, 1u);
}

TEST(FastSolver, FaultsAndReportsAtAndBelowZeroKelvin) {
  struct FaultCase {
    double T;
    std::string fault;
    std::size_t reports;
  };
  const FaultCase cases[] = {
      {0, EZeroDivide().message(), 0},   // the first evaluation divides by kT = 0
      {-0.0, EZeroDivide().message(), 0},
      {-10, EInvalidOp().message(), 2},  // two pow DOMAIN reports, then NaN charges
      {-636, EZeroDivide().message(), 0},  // the band gap's pole
      {1e-310, EOverflow().message(), 0},  // the hole exponent beyond a double
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.T);
    const Outcome out = expectIdentical(stateFor(c.T, 1e16, 39, 1e10, 45));
    EXPECT_EQ(out.fault, c.fault);
    EXPECT_EQ(out.reports.size(), c.reports);
  }
}

TEST(FastSolver, ExtendedExponentOverflowReportsBelowAboutOneKelvin) {
  // (ED - EF)/kT reaches 11356.5 on the low midpoints below about 1.1 K; deeper acceptors report
  // on the same condition for (EA - EF)/kT.
  std::size_t reported = 0;
  for (double T = 0.5; T <= 1.6; T += 0.01) {
    for (const Case& c : {Case{"defaults", T, 1e16, 39, 1e10, 45}, Case{"deep acceptors", T, 1e16, 39, 1e16, 1100},
                          Case{"no donors", T, 0, 0, 1e10, 45}}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(T) + " K");
      reported += expectIdentical(stateFor(c.T, c.ND, c.dED, c.NA, c.dEA)).reports.size();
    }
  }
  EXPECT_GT(reported, 0u);
}

// Random doping, depths and temperatures (log-uniform over 0.5..1000 K), the same sequence for
// every material.
void expectIdenticalOnRandomStates(const Material& material, int count) {
  std::mt19937_64 random(20240521);
  std::uniform_real_distribution<double> unit(0, 1);
  auto density = [&] { return unit(random) < 0.15 ? 0.0 : std::pow(10.0, 21 * unit(random)); };
  for (int i = 0; i < count; ++i) {
    const double ND = density();
    const double NA = unit(random) < 0.05 ? ND : density();  // now and then exactly compensated
    const double dED = 300 * unit(random);
    const double dEA = 300 * unit(random);
    const double T = std::exp(std::log(0.5) + (std::log(1000.0) - std::log(0.5)) * unit(random));
    SCOPED_TRACE("T=" + std::to_string(T) + " ND=" + std::to_string(ND) + " dED=" + std::to_string(dED) +
                 " NA=" + std::to_string(NA) + " dEA=" + std::to_string(dEA));
    expectIdentical(stateFor(T, ND, dED, NA, dEA, material));
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(FastSolver, RandomDopingDepthsAndTemperatures) { expectIdenticalOnRandomStates(kSilicon, 10000); }

// The setup's x^1.5 from x sqrt(x) where the stored double is certain, from the power function
// elsewhere: the same Nc and Nv bits, the same reports, over temperatures of every size.
void expectSameDensitiesOfStatesBothWays(const Material& material) {
  std::vector<double> temperatures = {0, -0.0, -10, 1e-300, 1e-30, 4e-305, 1e300};
  for (double T = 1e-3; T <= 1e4; T *= 1.0007) temperatures.push_back(T);
  for (double T = 10; T <= 1000; T += 0.0917) temperatures.push_back(T);
  for (const double T : temperatures) {
    EngineState viaPower = stateFor(T, 1e16, 39, 1e10, 45, material);
    EngineState viaRoot = viaPower;
    Reports powerReports, rootReports;
    std::string powerFault, rootFault;
    try {
      temperatureSetup(viaPower, powerReports, PowerRoute::PowerFunction);
    } catch (const Exception& e) {
      powerFault = e.message();
    }
    try {
      temperatureSetup(viaRoot, rootReports, PowerRoute::RootWherePossible);
    } catch (const Exception& e) {
      rootFault = e.message();
    }
    ASSERT_TRUE(sameEngineState(viaPower, viaRoot)) << T;
    ASSERT_EQ(powerReports.texts, rootReports.texts) << T;
    ASSERT_EQ(powerFault, rootFault) << T;
  }
}

TEST(FastSolver, PowerFromTheRootGivesTheSameDensitiesOfStates) { expectSameDensitiesOfStatesBothWays(kSilicon); }

// The exact evaluations of a sweep's temperatures, for both solvers.
struct SweepCounts {
  SolverCounters reference, fast;
};

SweepCounts countSweep(double Tstart, double Tend, double step, const Material& material = kSilicon) {
  SweepCounts counts;
  for (double T = Tstart; T <= Tend; T = nextTemperature(T, step)) {
    const EngineState s = stateFor(T, 1e16, 39, 1e10, 45, material);
    const Outcome reference = exact(s);
    const Outcome candidate = fast(s);
    EXPECT_TRUE(sameEngineState(reference.state, candidate.state)) << T;
    counts.reference += reference.counters;
    counts.fast += candidate.counters;
  }
  return counts;
}

TEST(FastSolver, AQuarterOfTheEvaluationsOnTheStartingSweeps) {
  for (const double step : {10.0, 0.37}) {
    SCOPED_TRACE(step);
    const SweepCounts counts = countSweep(10, 1000, step);
    EXPECT_EQ(counts.fast.steps, counts.reference.steps);
    EXPECT_EQ(counts.fast.referenceLoops, 0u);
    EXPECT_LE(counts.fast.exactEvaluations * 4, counts.reference.exactEvaluations);
  }
}


// ---------------------------------------------------------------------------------------------
// Other materials: the built-in ones, and user-defined ones at the edges of what the proofs
// meet: a single very light valley with heavy holes, and twelve heavy valleys with very light
// holes, both with small gaps (0.02 to 0.03 eV at 1000 K). Gaps that close are among the known
// cases: above 5000 K every material's Varshni gap is negative.

class FastSolverForMaterial : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(FastSolverForMaterial, SameResultsAsTheReferenceOnTheKnownCases) {
  const Material& material = GetParam().material;
  const Case cases[] = {
      {"defaults", 10, 1e16, 39, 1e10, 45},
      {"defaults", 300, 1e16, 39, 1e10, 45},
      {"defaults", 1000, 1e16, 39, 1e10, 45},
      {"no doping", 300, 0, 0, 0, 0},
      {"donors far above the density of states", 300, 1e21, 39, 0, 0},
      {"acceptors far above the density of states", 300, 0, 0, 1e21, 45},
      {"equal doping", 300, 1e16, 39, 1e16, 45},
      {"levels beyond the band", 300, 1e16, -500, 1e16, 2000},
      {"below 1 K", 0.7, 1e16, 39, 1e10, 45},
      {"0 K", 0, 1e16, 39, 1e10, 45},
      {"below 0 K", -10, 1e16, 39, 1e10, 45},
      {"the band gap's pole", -material.beta, 1e16, 39, 1e10, 45},
      {"the hole exponent beyond a double", 1e-310, 1e16, 39, 1e10, 45},
      {"far above the range check", 5000, 1e16, 39, 1e10, 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.T) + " K");
    expectIdentical(stateFor(c.T, c.ND, c.dED, c.NA, c.dEA, material));
  }
}

TEST_P(FastSolverForMaterial, RandomDopingDepthsAndTemperatures) {
  expectIdenticalOnRandomStates(GetParam().material, 10000);
}

TEST_P(FastSolverForMaterial, PowerFromTheRootGivesTheSameDensitiesOfStates) {
  expectSameDensitiesOfStatesBothWays(GetParam().material);
}

TEST_P(FastSolverForMaterial, AQuarterOfTheEvaluationsOnTheStartingSweep) {
  const SweepCounts counts = countSweep(10, 1000, 10, GetParam().material);
  EXPECT_EQ(counts.fast.steps, counts.reference.steps);
  EXPECT_EQ(counts.fast.referenceLoops, 0u);
  EXPECT_LE(counts.fast.exactEvaluations * 4, counts.reference.exactEvaluations);
}

INSTANTIATE_TEST_SUITE_P(Materials, FastSolverForMaterial, ::testing::ValuesIn(kOtherMaterialCases),
                         [](const ::testing::TestParamInfo<MaterialCase>& info) { return std::string(info.param.name); });

// Fermi-Dirac statistics go the exact rules' fast path: the same bits, fewer evaluations than
// the bisection's steps.
TEST(FastSolver, FermiDiracStatisticsAreSolvedByTheExactRulesFastPath) {
  for (const double T : {0.5, 300.0}) {
    SCOPED_TRACE(T);
    EngineState s = stateFor(T, 1e19, 5.8, 1e10, 31, kGalliumArsenide);
    s.choices.statistics = Statistics::FermiDirac;
    const Outcome out = expectIdentical(s);
    EXPECT_EQ(out.counters.referenceLoops, 0u);
    EXPECT_LT(out.counters.exactEvaluations, out.counters.steps);
  }
}

}  // namespace
}  // namespace npc
