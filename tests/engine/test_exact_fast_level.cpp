// The exact rules' fast path (bisectToNeutralLevelFast, and solveTemperatureFast through it)
// against their plain bisection (bisectToNeutralLevel, solveTemperature): the same bits in every
// field of the engine state, the same steps, the same faults, under both statistics, for every
// built-in material and random user-defined ones within the material dialog's bounds, doping from
// none to 1e21 cm^-3 and 1 to 1000 K; and few evaluations at extended precision.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/exact_neutral_level.h"
#include "engine/fast_solver.h"
#include "engine/run_command.h"
#include "engine_state_bits.h"
#include "material_test_cases.h"

namespace npc {
namespace {

using testing::sameEngineState;

struct Solved {
  EngineState state;
  int steps = -1;
  int evaluations = 0;
  std::string fault;
};

// The level of one started temperature, by the plain bisection or the fast path (with a guess).
Solved bisected(EngineState s, bool fastPath, const Extended* guess = nullptr) {
  Solved out;
  try {
    DiscardedReports silent;
    startTemperature(s, silent);
    out.steps = fastPath ? bisectToNeutralLevelFast(s, &out.evaluations, guess) : bisectToNeutralLevel(s, &out.evaluations);
  } catch (const Exception& e) {
    out.fault = e.message();
  }
  out.state = s;
  return out;
}

// The whole temperature, as the sweeps solve it.
Solved solved(EngineState s, bool fastPath) {
  Solved out;
  SolverCounters counters;
  try {
    DiscardedReports silent;
    out.steps = fastPath ? solveTemperatureFast(s, silent, &counters) : solveTemperature(s, silent, &counters);
  } catch (const Exception& e) {
    out.fault = e.message();
  }
  out.evaluations = static_cast<int>(counters.exactEvaluations);
  out.state = s;
  return out;
}

::testing::AssertionResult same(const Solved& plain, const Solved& fast) {
  if (plain.fault != fast.fault) return ::testing::AssertionFailure() << "fault '" << plain.fault << "' vs '" << fast.fault << "'";
  if (plain.steps != fast.steps) return ::testing::AssertionFailure() << "steps " << plain.steps << " vs " << fast.steps;
  return sameEngineState(plain.state, fast.state);
}

EngineState stateFor(double T, double ND, double dED, double NA, double dEA, const Material& material,
                     Statistics statistics) {
  return stateForTemperature(T, {ND, dED, NA, dEA, 10, 1000, 10}, testing::choicesOf(material, statistics));
}

// A material the dialog accepts (session/model_choices.cpp): gap 0 < Eg0 <= 10 eV still open at
// 1000 K, alpha 0..0.01 eV/K, beta 1..1e5 K, masses 0.001..100, 1..12 valleys.
Material randomMaterial(std::mt19937_64& random) {
  std::uniform_real_distribution<double> unit(0, 1);
  const auto logUniform = [&](double from, double to) { return from * std::pow(to / from, unit(random)); };
  for (;;) {
    const double Eg0 = logUniform(0.01, 10);
    const double alpha = unit(random) < 0.1 ? 0 : logUniform(1e-6, 0.01);
    const double beta = logUniform(1, 1e5);
    if (!(Eg0 - alpha * 1e6 / (1000 + beta) > 0)) continue;
    return materialFromParameters(Eg0, alpha, beta, logUniform(0.001, 100), std::floor(1 + 12 * unit(random)),
                                  logUniform(0.001, 100));
  }
}

struct RandomCase {
  EngineState state;
  std::string trace;
};

// Doping from none to 1e21 cm^-3 (log-uniform; now and then none, or ND = NA exactly), depths up
// to 500 meV, 1..1000 K log-uniform.
RandomCase randomCase(std::mt19937_64& random, const Material& material, Statistics statistics) {
  std::uniform_real_distribution<double> unit(0, 1);
  auto density = [&] { return unit(random) < 0.15 ? 0.0 : std::pow(10.0, 21 * unit(random)); };
  const double ND = density();
  const double NA = unit(random) < 0.1 ? ND : density();
  const double dED = 500 * unit(random);
  const double dEA = 500 * unit(random);
  const double T = std::exp(std::log(1000.0) * unit(random));
  char trace[200];
  std::snprintf(trace, sizeof trace, "T=%.17g ND=%.17g dED=%.17g NA=%.17g dEA=%.17g", T, ND, dED, NA, dEA);
  return {stateFor(T, ND, dED, NA, dEA, material, statistics), trace};
}

const Statistics kBothStatistics[] = {Statistics::MaxwellBoltzmann, Statistics::FermiDirac};

// Built-in materials and the edge materials of the other tests, both statistics.
TEST(ExactFastLevel, SameBitsAsThePlainBisectionForEveryMaterial) {
  std::mt19937_64 random(20261218);
  for (const testing::MaterialCase& material : testing::kMaterialCases) {
    for (const Statistics statistics : kBothStatistics) {
      if (material.material == kSilicon && statistics == Statistics::MaxwellBoltzmann) continue;
      SCOPED_TRACE(std::string(material.name) + (statistics == Statistics::FermiDirac ? " FD" : " MB"));
      for (int i = 0; i < 3000; ++i) {
        const RandomCase c = randomCase(random, material.material, statistics);
        ASSERT_TRUE(same(bisected(c.state, false), bisected(c.state, true))) << c.trace;
      }
    }
  }
}

TEST(ExactFastLevel, SameBitsAsThePlainBisectionForRandomMaterials) {
  std::mt19937_64 random(18122026);
  for (int m = 0; m < 300; ++m) {
    const Material material = randomMaterial(random);
    for (const Statistics statistics : kBothStatistics) {
      for (int i = 0; i < 20; ++i) {
        const RandomCase c = randomCase(random, material, statistics);
        ASSERT_TRUE(same(bisected(c.state, false), bisected(c.state, true)))
            << c.trace << " Eg0=" << material.Eg0 << " alpha=" << material.alpha << " beta=" << material.beta
            << " me=" << material.electronMass << " valleys=" << material.valleys << " mh=" << material.holeMass
            << (statistics == Statistics::FermiDirac ? " FD" : " MB");
      }
    }
  }
}

// A guess only places the first evaluation: far off, at an end, or outside, the same bits.
TEST(ExactFastLevel, AnyGuessGivesTheSameBits) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(-1, 2);
  for (const Statistics statistics : kBothStatistics) {
    for (int i = 0; i < 500; ++i) {
      const RandomCase c = randomCase(random, kGalliumArsenide, statistics);
      const Solved plain = bisected(c.state, false);
      if (!plain.fault.empty()) continue;
      const Extended level = plain.state.EF;
      EngineState started = c.state;
      DiscardedReports silent;
      startTemperature(started, silent);
      const Extended width = started.EFupper - started.EFlower;
      for (const Extended guess : {level, level * (1 + 1e-15L), level + width * static_cast<Extended>(unit(random)),
                                   started.EFlower, started.EFupper}) {
        ASSERT_TRUE(same(plain, bisected(c.state, true, &guess))) << c.trace << " guess " << static_cast<double>(guess);
      }
    }
  }
}

// The edges by name: no doping, one dopant, exact compensation, the most doping, the ends of the
// temperatures, deep and shallow levels; every built-in material, both statistics, and the whole
// temperature as the sweeps solve it.
TEST(ExactFastLevel, SameBitsOnTheEdges) {
  struct Edge {
    const char* name;
    double ND, dED, NA, dEA;
  };
  const Edge edges[] = {{"intrinsic", 0, 45, 0, 45},         {"donors only", 1e16, 45, 0, 45},
                        {"acceptors only", 0, 45, 1e16, 45}, {"compensated", 1e17, 45, 1e17, 45},
                        {"degenerate n", 1e21, 6, 1e10, 31}, {"degenerate p", 1e10, 6, 1e21, 31},
                        {"both 1e21", 1e21, 45, 1e21, 45},   {"deep", 1e15, 400, 1e14, 400},
                        {"zero depth", 1e18, 0, 1e12, 0}};
  const Material materials[] = {kSilicon, kGermanium, kGalliumArsenide};
  for (const Material& material : materials) {
    for (const Statistics statistics : kBothStatistics) {
      if (material == kSilicon && statistics == Statistics::MaxwellBoltzmann) continue;
      for (const Edge& edge : edges) {
        for (const double T : {1.0, 1.5, 4.2, 10.0, 77.0, 300.0, 999.99, 1000.0}) {
          SCOPED_TRACE(std::string(edge.name) + " at " + std::to_string(T) + " K, material Eg0 " +
                       std::to_string(material.Eg0) + (statistics == Statistics::FermiDirac ? " FD" : " MB"));
          const EngineState s = stateFor(T, edge.ND, edge.dED, edge.NA, edge.dEA, material, statistics);
          ASSERT_TRUE(same(bisected(s, false), bisected(s, true)));
          ASSERT_TRUE(same(solved(s, false), solved(s, true)));
        }
      }
    }
  }
}

// The starting doping over 10..1000 K for each mode of the exact rules: the same bits, and at
// most a fifth of the plain bisection's evaluations (about 65 a temperature), under Fermi-Dirac
// statistics as under Boltzmann's.
TEST(ExactFastLevel, FewEvaluationsOnTheStartingSweeps) {
  const Material materials[] = {kSilicon, kGermanium, kGalliumArsenide};
  for (const Material& material : materials) {
    for (const Statistics statistics : kBothStatistics) {
      if (material == kSilicon && statistics == Statistics::MaxwellBoltzmann) continue;
      long plainEvaluations = 0, fastEvaluations = 0, temperatures = 0;
      for (double T = 10; T <= 1000; T += 0.99) {
        const EngineState s = stateFor(T, 1e16, 39, 1e10, 45, material, statistics);
        const Solved plain = solved(s, false), fast = solved(s, true);
        ASSERT_TRUE(same(plain, fast)) << T;
        plainEvaluations += plain.evaluations;
        fastEvaluations += fast.evaluations;
        ++temperatures;
      }
      const double perTemperature = static_cast<double>(fastEvaluations) / temperatures;
      std::printf("Eg0 %.4g %s: %.2f evaluations a temperature (plain %.2f)\n", material.Eg0,
                  statistics == Statistics::FermiDirac ? "FD" : "MB", perTemperature,
                  static_cast<double>(plainEvaluations) / temperatures);
      EXPECT_LE(fastEvaluations * 5, plainEvaluations) << material.Eg0;
    }
  }
}

}  // namespace
}  // namespace npc
