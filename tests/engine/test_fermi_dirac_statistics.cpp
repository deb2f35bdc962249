// The solver under Fermi-Dirac statistics: its interval holds the neutral level of every doping
// up to 1e21 cm^-3, and it shows no math reports where the Boltzmann path shows them. (Its values
// are in test_material_values.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fermi_solver.h"
#include "material_test_cases.h"

namespace npc {
namespace {

using Reports = testing::CollectedReports;

EngineState stateFor(const Material& material, Statistics statistics, double T, const SweepParameters& doping) {
  ModelChoices choices;
  choices.kind = MaterialKind::UserDefined;
  choices.material = material;
  choices.statistics = statistics;
  return stateForTemperature(T, doping, choices);
}

TEST(FermiDiracStatistics, TheHeaviestDopingHasItsLevelInsideTheInterval) {
  // Both bounds of the bisection move only when the level lies strictly between them; a level
  // beyond an end would leave that end where it started. Impurity levels on the band edge, and
  // far beyond it in the band (every impurity ionised: the level as far out as it can go).
  const Material materials[] = {kSilicon, kGermanium, kGalliumArsenide,
                                materialFromParameters(0.2, 2e-4, 100, 0.02, 1, 4)};
  const SweepParameters dopings[] = {
      {1e21, 0, 1e10, 45, 0, 0, 0},
      {1e21, -10000, 1e10, 45, 0, 0, 0},
      {1e10, 39, 1e21, 0, 0, 0, 0},
      {1e10, 39, 1e21, -10000, 0, 0, 0},
  };
  for (const Material& material : materials) {
    for (const SweepParameters& doping : dopings) {
      for (const double T : {1.0, 10.0, 100.0, 300.0, 1000.0}) {
        SCOPED_TRACE("Eg0 " + std::to_string(material.Eg0) + " ND " + std::to_string(doping.ND) + " dED " +
                     std::to_string(doping.dED) + " dEA " + std::to_string(doping.dEA) + " at " +
                     std::to_string(T) + " K");
        EngineState s = stateFor(material, Statistics::FermiDirac, T, doping);
        Reports reports;
        startTemperature(s, reports);
        const Extended lower = s.EFlower, upper = s.EFupper;
        continueBisection(s, reports);
        EXPECT_GT(s.EFlower, lower);
        EXPECT_LT(s.EFupper, upper);
      }
    }
  }
}

TEST(FermiDiracStatistics, NoMathReports) {
  // With 1e21 acceptors on the band edge at 1.2 K the level lies below Ev, where (ED - EF)/kT
  // passes the extended exponential's range; under Boltzmann statistics the level stops at Ev.
  struct Case {
    const char* name;
    double T;
    SweepParameters doping;
    bool boltzmannReports;
    std::string fault;  // the same under both statistics
  };
  const SweepParameters defaults = {1e16, 39, 1e10, 45, 0, 0, 0};
  const Case cases[] = {
      {"expl overflows below 1.1 K", 0.5, defaults, true, ""},
      {"the level below the valence band", 1.2, {1e16, 39, 1e21, 0, 0, 0, 0}, false, ""},
      {"pow of a negative base below 0 K", -10, defaults, true, EInvalidOp().message()},
      {"0 K", 0, defaults, false, EZeroDivide().message()},
  };
  // Only the long-standing model (the built-in silicon with Boltzmann statistics) reports; its
  // numbers typed as a user-defined material follow the exact rules, which show none either.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Statistics statistics : {Statistics::MaxwellBoltzmann, Statistics::FermiDirac}) {
      for (const MaterialKind kind : {MaterialKind::Silicon, MaterialKind::UserDefined}) {
        EngineState s = stateFor(kSilicon, statistics, c.T, c.doping);
        s.choices.kind = kind;
        Reports reports;
        std::string fault;
        try {
          solveTemperature(s, reports);
        } catch (const Exception& e) {
          fault = e.message();
        }
        EXPECT_EQ(fault, c.fault);
        const bool reported = s.choices.isDefault() && c.boltzmannReports;
        EXPECT_EQ(!reports.texts.empty(), reported);
      }
    }
  }
}

}  // namespace
}  // namespace npc
