// Every row knows whether its level is the neutral one: a level held at an end of the interval
// with the charges off balance, in the long-standing model and under the exact rules alike, and
// nothing else. The numbers of the long-standing model are not touched by the mark.
#include <gtest/gtest.h>

#include <string>

#include "engine/carrier_model.h"
#include "engine/fermi_solver.h"
#include "engine/run_command.h"

namespace npc {
namespace {

struct MarkCase {
  const char* name;
  MaterialKind kind;
  Statistics statistics;
  double T, ND, dED, NA, dEA;
  bool notNeutral;
};

ModelChoices choicesOf(MaterialKind kind, Statistics statistics) {
  ModelChoices choices;
  choices.kind = kind;
  choices.material = kind == MaterialKind::UserDefined ? kSilicon : builtInMaterial(kind);
  choices.statistics = statistics;
  return choices;
}

TEST(NeutralMarks, OnlyLevelsThatAreNotNeutralAreMarked) {
  using enum MaterialKind;
  constexpr Statistics MB = Statistics::MaxwellBoltzmann, FD = Statistics::FermiDirac;
  const MarkCase cases[] = {
      {"silicon at 300 K", Silicon, MB, 300, 1e16, 39, 1e10, 45, false},
      {"silicon at 10 K", Silicon, MB, 10, 1e16, 39, 1e10, 45, false},
      {"silicon intrinsic at 50 K", Silicon, MB, 50, 0, 0, 0, 0, false},
      // Boltzmann statistics hold the level at Ec where the donors would need it in the band.
      {"silicon with 1e21 donors at 300 K, held at Ec", Silicon, MB, 300, 1e21, 39, 0, 0, true},
      {"gallium arsenide with 1e19 donors at 100 K, held at Ec", GalliumArsenide, MB, 100, 1e19, 5.8, 0, 0, true},
      {"the same under Fermi-Dirac statistics", GalliumArsenide, FD, 100, 1e19, 5.8, 0, 0, false},
      {"germanium in freeze-out at 6 K", Germanium, MB, 6, 1e21, 40, 0, 0, false},
      {"gallium arsenide compensated at 50 K", GalliumArsenide, MB, 50, 1e16, 5.8, 1e16, 31, false},
      {"silicon typed as a user material, 1e21 donors at 300 K", UserDefined, MB, 300, 1e21, 39, 0, 0, true},
      // Too cold for any density of states: the long-standing loop ends inside the gap.
      {"silicon at 1e-300 K", Silicon, MB, 1e-300, 1e16, 39, 1e10, 45, true},
      // kT far below what one unit of the level resolves: the balance's sign flips within a unit.
      {"germanium at 1e-300 K", Germanium, MB, 1e-300, 1e16, 39, 1e10, 45, true},
      {"germanium at 1e-300 K under Fermi-Dirac statistics", Germanium, FD, 1e-300, 1e16, 39, 1e10, 45, true},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    EngineState s = stateForTemperature(c.T, {c.ND, c.dED, c.NA, c.dEA, c.T, c.T, 1}, choicesOf(c.kind, c.statistics));
    DiscardedReports reports;
    solveTemperature(s, reports);
    EXPECT_EQ(s.notNeutral, c.notNeutral);
    EXPECT_EQ(formatPointRow(s).notNeutral, c.notNeutral);  // the mark travels with the row
  }
}

}  // namespace
}  // namespace npc
