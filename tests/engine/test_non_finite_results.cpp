// A run never publishes an infinite or undefined value as a result: with materials far beyond any
// real one (built directly, as no box or file would let them through), the temperature whose n,
// p, EF, Eg or shown teaching quantity is not finite ends the run as a floating-point fault does,
// after the rows before it; the parallel sweep ends exactly as the sequential one.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "engine/parallel_sweep.h"
#include "engine/run_command.h"
#include "engine_state_bits.h"
#include "recording_view.h"

namespace npc {
namespace {

using testing::RecordingView;

struct Ended {
  RecordingView view;
  EngineState state;
  std::string fault;  // empty: the run completed
};

Ended runWith(const Material& material, Statistics statistics, bool teaching,
             RunOutcome (*run)(EngineState&, RunView&)) {
  Ended ended;
  ended.state.choices.kind = MaterialKind::UserDefined;
  ended.state.choices.material = material;
  ended.state.choices.statistics = statistics;
  ended.view.wantsTeaching = teaching;
  try {
    EXPECT_EQ(run(ended.state, ended.view), RunOutcome::Completed);  // unless it throws
  } catch (const Exception& e) {
    ended.fault = e.message();
  }
  return ended;
}

struct NonFiniteCase {
  const char* name;
  Material material;
  Statistics statistics;
  bool teaching;       // the view shows the teaching quantities
  std::string fault;   // the message the run ends with (empty: it completes)
  std::size_t rows;    // rows published before
  double endT;         // the temperature the state holds afterwards: the faulting one
};

constexpr Statistics kBoltzmann = Statistics::MaxwellBoltzmann;
constexpr Statistics kFermiDirac = Statistics::FermiDirac;
// 2 pi x the largest double is infinite: so is Nv, and p at every temperature.
const Material kHugeHoleMass = materialFromParameters(1.12, 4.73e-4, 636, 0.33, 6, DBL_MAX);
// A Varshni temperature of -95 K: the gap grows towards 95 K and below it, beyond it the gap is
// hundreds of eV below zero, so that n (Boltzmann) or ni (either statistics) is infinite.
constexpr Material kGapThroughAPole = materialFromParameters(1.12, 0.1, -95, 0.33, 6, 0.55);
// Without masses n and p are 0 and the levels finite; only the intrinsic level, ln(0/0), is
// undefined. Without the hole mass alone it is -inf (ln 0).
constexpr Material kNoMasses = materialFromParameters(1.12, 4.73e-4, 636, 0, 6, 0);
constexpr Material kNoHoleMass = materialFromParameters(1.12, 4.73e-4, 636, 0.33, 6, 0);

// The starting sweep, 10 K to 1000 K in steps of 10 K.
const NonFiniteCase kCases[] = {
    {"huge hole mass, Boltzmann", kHugeHoleMass, kBoltzmann, false, EOverflow().message(), 0, 10},
    {"huge hole mass, Fermi-Dirac", kHugeHoleMass, kFermiDirac, false, EOverflow().message(), 0, 10},
    {"huge hole mass, shown in detail", kHugeHoleMass, kFermiDirac, true, EOverflow().message(), 0, 10},
    {"n infinite past the pole", kGapThroughAPole, kBoltzmann, false, EOverflow().message(), 9, 100},
    {"ni infinite past the pole", kGapThroughAPole, kFermiDirac, true, EOverflow().message(), 9, 100},
    {"Ei undefined, Boltzmann", kNoMasses, kBoltzmann, true, EInvalidOp().message(), 0, 10},
    {"Ei undefined, Fermi-Dirac", kNoMasses, kFermiDirac, true, EInvalidOp().message(), 0, 10},
    // Refused where it is shown, published where it is not: the rows hold only n, p, EF and Eg.
    {"Ei undefined but not shown", kNoMasses, kBoltzmann, false, "", 100, 1010},
    {"Ei infinite", kNoHoleMass, kFermiDirac, true, EOverflow().message(), 0, 10},
};

TEST(NonFiniteResults, EndTheRunAtTheirTemperatureAfterTheRowsBefore) {
  for (const NonFiniteCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Ended sequential = runWith(c.material, c.statistics, c.teaching, Button1ClickSequential);
    const Ended parallel = runWith(c.material, c.statistics, c.teaching, Button1Click);
    for (const Ended* ended : {&sequential, &parallel}) {
      EXPECT_EQ(ended->fault, c.fault);
      EXPECT_EQ(ended->view.series[0].size(), c.rows);
      EXPECT_EQ(ended->state.rowCount, static_cast<std::int64_t>(c.rows));
      EXPECT_EQ(ended->state.T, c.endT);
      // Every row published is made of finite numbers.
      for (std::size_t row = 1; row <= c.rows; ++row) {
        const std::string text = ended->view.rowText(static_cast<int>(row));
        EXPECT_EQ(text.find("INF"), std::string::npos) << text;
        EXPECT_EQ(text.find("NAN"), std::string::npos) << text;
      }
      for (const auto& shown : ended->view.teaching) {
        EXPECT_TRUE(std::isfinite(shown.point.Ei) && std::isfinite(shown.point.ni)) << shown.x;
      }
    }
    // The parallel sweep ends as the sequential one: its reports, rows and state.
    EXPECT_EQ(parallel.view.messages, sequential.view.messages);
    EXPECT_EQ(parallel.view.cells, sequential.view.cells);
    EXPECT_TRUE(testing::sameEngineState(parallel.state, sequential.state));
  }
}

TEST(NonFiniteResults, TheFirstValueInTheGridsOrderDecides) {
  EngineState s;
  s.n = 1e20;
  s.p = 1e5;
  s.EF = 0.5;
  s.EgShown = 1.1;
  EXPECT_NO_THROW(requireFiniteResults(s, nullptr));
  TeachingPoint point;
  point.Ei = NAN;
  EXPECT_THROW(requireFiniteResults(s, &point), EInvalidOp);
  EXPECT_NO_THROW(requireFiniteResults(s, nullptr));  // not shown: not refused
  s.EgShown = -INFINITY;
  EXPECT_THROW(requireFiniteResults(s, &point), EOverflow);  // Eg comes before Ei
  s.p = NAN;
  EXPECT_THROW(requireFiniteResults(s, &point), EInvalidOp);
  s.n = INFINITY;
  EXPECT_THROW(requireFiniteResults(s, &point), EOverflow);
}

}  // namespace
}  // namespace npc
