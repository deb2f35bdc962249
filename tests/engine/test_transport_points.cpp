// The transport quantities on their way from the sweep's workers to the view: computed only when
// the view asks for them, each equal to transportPoint of the state its temperature was solved
// into, and with nothing else of the run changed by asking.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "engine/parallel_sweep.h"
#include "engine/run_command.h"
#include "engine/transport.h"
#include "numbers/errors.h"
#include "recording_view.h"

namespace npc {
namespace {

using testing::RecordingView;

bool sameBits(const TransportPoint& a, const TransportPoint& b) {
  const double av[] = {a.muN, a.muP, a.sigma, a.rho, a.RH, a.muH, a.hallDensity};
  const double bv[] = {b.muN, b.muP, b.sigma, b.rho, b.RH, b.muH, b.hallDensity};
  return std::memcmp(av, bv, sizeof av) == 0 && a.outsideModelRange == b.outsideModelRange;
}

// Records every published point's transport quantities (or that it brought none), checked against
// transportPoint of the point's own state as each block comes.
class TransportRecordingView : public RecordingView {
 public:
  bool wantsTransport = false;
  std::vector<TransportPoint> published;  // in temperature order, from publishPoints
  std::vector<TransportPoint> told;       // from addTransportPoint, the default road
  int pointsWithout = 0;
  int mismatches = 0;

  bool wantsTransportPoints() const override { return wantsTransport; }
  void publishPoints(EngineState& state, std::span<const SolvedPoint> points) override {
    for (const SolvedPoint& point : points) {
      if (!point.transport) {
        ++pointsWithout;
        continue;
      }
      published.push_back(*point.transport);
      if (!sameBits(*point.transport, transportPoint(*point.state, teachingPoint(*point.state)))) ++mismatches;
      // Teaching quantities reach the view only when it asks for them, transport or not.
      if ((point.teaching != nullptr) != wantsTeaching) ++mismatches;
    }
    RunView::publishPoints(state, points);
  }
  void addTransportPoint(double, const TransportPoint& point) override { told.push_back(point); }
};

TEST(TransportPoints, ComeOnlyWhenAskedEachFromItsOwnSolvedState) {
  struct Case {
    const char* name;
    bool teaching, transport;
    unsigned threads;  // 0: the sequential sweep
  };
  const Case cases[] = {
      {"off, sequential", false, false, 0}, {"off, parallel", true, false, 3},
      {"on, sequential", false, true, 0},   {"on, parallel", false, true, 3},
      {"on with teaching, parallel", true, true, 2},
  };
  // Germanium with Fermi-Dirac statistics as well as the default: the quantities follow the choices.
  for (const ModelChoices& choices : {ModelChoices{}, ModelChoices{MaterialKind::Germanium, kGermanium,
                                                                   Statistics::FermiDirac, MobilityModel::Empirical,
                                                                   HallFactor::LatticeScattering}}) {
    RecordingView plain;
    EngineState plainState;
    plainState.choices = choices;
    ASSERT_EQ(Button1ClickSequential(plainState, plain), RunOutcome::Completed);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (choices.isDefault() ? "" : ", germanium"));
      TransportRecordingView view;
      view.wantsTeaching = c.teaching;
      view.wantsTransport = c.transport;
      EngineState state;
      state.choices = choices;
      if (c.threads == 0) {
        ASSERT_EQ(Button1ClickSequential(state, view), RunOutcome::Completed);
      } else {
        ASSERT_EQ(prepareRun(state, view), RunOutcome::Completed);
        ParallelSweep sweep(state, view, c.threads);
        sweep.publishReady(std::chrono::milliseconds(0));
      }
      const std::size_t rows = plain.series[0].size();
      EXPECT_EQ(view.published.size(), c.transport ? rows : 0u);
      EXPECT_EQ(view.pointsWithout, c.transport ? 0 : static_cast<int>(rows));
      EXPECT_EQ(view.mismatches, 0);
      // The default road tells each point's quantities to the view, in order.
      ASSERT_EQ(view.told.size(), view.published.size());
      for (std::size_t i = 0; i < view.told.size(); ++i) EXPECT_TRUE(sameBits(view.told[i], view.published[i])) << i;
      // Everything else the view was told is what it is told without them.
      for (int chart = 0; chart < 3; ++chart) EXPECT_EQ(view.series[chart], plain.series[chart]);
      EXPECT_EQ(view.cells, plain.cells);
      EXPECT_EQ(view.verdictWrites, plain.verdictWrites);
    }
  }
}

// A transport quantity that is not finite is no result, as a density that is not is none: the run
// ends there (only while the quantities are asked for, when they reach the view).
TEST(TransportPoints, NotFiniteIsNoResult) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  EngineState solved;
  solved.n = solved.p = 1e22;
  EXPECT_NO_THROW(requireFiniteResults(solved, nullptr, nullptr));
  TransportPoint finite{1000, 400, 1.6, 0.63, -626, 1000, 1e16, false};
  EXPECT_NO_THROW(requireFiniteResults(solved, nullptr, &finite));
  for (double TransportPoint::*quantity : {&TransportPoint::muN, &TransportPoint::muP, &TransportPoint::sigma,
                                           &TransportPoint::rho, &TransportPoint::RH, &TransportPoint::muH}) {
    TransportPoint point = finite;
    point.*quantity = kInfinity;
    EXPECT_THROW(requireFiniteResults(solved, nullptr, &point), EOverflow);
    point.*quantity = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(requireFiniteResults(solved, nullptr, &point), EInvalidOp);
  }
}

}  // namespace
}  // namespace npc
