// The transport quantities in the session: shown point by point while the transport view is on,
// stored for the grid's six transport columns (with 詳しい列) and for the held sets' curves, and
// computed again by a run when the view is switched on after a run that did not compute them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "recording_session_view.h"
#include "session/session.h"

namespace npc {
namespace {

using testing::RecordingSessionView;

class TransportRecordingView : public RecordingSessionView {
 public:
  std::vector<std::pair<double, TransportPoint>> transport;  // since the last chart clearing
  std::size_t rowsWithTransportBefore = 0;  // rows whose transport point came before them
  void seriesCleared(int chart) override {
    RecordingSessionView::seriesCleared(chart);
    if (chart == 1) transport.clear();
  }
  void transportPointAdded(double x, const TransportPoint& point) override { transport.emplace_back(x, point); }
  void rowPublished(std::int64_t row, const std::string (&cells)[5]) override {
    RecordingSessionView::rowPublished(row, cells);
    if (transport.size() == static_cast<std::size_t>(row)) ++rowsWithTransportBefore;
  }
};

const char* const kTransportHeaders[kTransportColumns] = {"μn[cm^2/Vs]", "μp[cm^2/Vs]", "σ[S/cm]",
                                                          "ρ[Ω·cm]",     "RH[cm^3/C]",  "μH[cm^2/Vs]"};

struct TransportSession : ::testing::Test {
  TransportRecordingView view;
  Session session{view};
  static constexpr std::size_t kRows = 3;  // 290, 300, 310 K

  void SetUp() override {
    session.setInputText(5, "290");
    session.setInputText(6, "310");
  }
  void showTransport(bool on) {
    ChartViews views = session.chartViews();
    views.transport = on;
    session.setChartViews(views);
  }
  std::size_t runs() const { return static_cast<std::size_t>(std::count(view.events.begin(), view.events.end(), "started")); }
};

TEST_F(TransportSession, OffNothingIsComputedShownOrKept) {
  session.setDetailedColumns(true);
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  EXPECT_TRUE(view.transport.empty());
  EXPECT_FALSE(session.transportComputed());
  EXPECT_EQ(session.grid().colCount(), kRunColumns + kDetailedColumns);
  for (int column = kFirstTransportColumn; column < kFirstTransportColumn + kTransportColumns; ++column) {
    EXPECT_TRUE(session.grid().cell(column, 1).empty()) << column;
  }
  ASSERT_TRUE(session.holdResults());
  for (std::size_t curve = kCarrierStatisticsCurveCount; curve < kHeldCurveCount; ++curve) {
    EXPECT_TRUE(session.heldSets()[0].curves[curve].empty()) << curve;
  }
}

TEST_F(TransportSession, GridShowsTheSixColumnsAfterTheDetailedFourWhileTransportIsOn) {
  showTransport(true);
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  ASSERT_EQ(view.transport.size(), kRows);
  EXPECT_EQ(view.rowsWithTransportBefore, kRows) << "each point's quantities come before its row";
  // Without 詳しい列, the run's five columns as ever.
  EXPECT_EQ(session.grid().colCount(), kRunColumns);

  session.setDetailedColumns(true);
  const GridCells& grid = session.grid();
  ASSERT_EQ(grid.colCount(), kFirstTransportColumn + kTransportColumns);
  EXPECT_EQ(grid.cell(kRunColumns, 0), "真性準位Ei[eV]");
  for (int column = 0; column < kTransportColumns; ++column) {
    EXPECT_EQ(grid.cell(kFirstTransportColumn + column, 0), kTransportHeaders[column]);
    for (std::size_t row = 1; row <= kRows; ++row) {
      const TransportPoint& point = view.transport[row - 1].second;
      const CellText text = grid.cell(kFirstTransportColumn + column, static_cast<int>(row));
      EXPECT_EQ(text, gridNumberText(transportValue(column, point), FloatFormat::ffExponent)) << column << " " << row;
      EXPECT_NE(text.view().find('E'), std::string_view::npos) << text.view();
    }
  }
  // The grid's CSV follows: the six headers end its header line.
  const std::string csv = grid.csvFileText();
  EXPECT_NE(csv.find("NA-/NA,μn[cm^2/Vs],μp[cm^2/Vs],σ[S/cm],ρ[Ω·cm],RH[cm^3/C],μH[cm^2/Vs]\r\n"), std::string::npos);

  // Off, the columns and their headers go; on again, they come back as the run left them,
  // without running again.
  showTransport(false);
  EXPECT_EQ(grid.colCount(), kRunColumns + kDetailedColumns);
  EXPECT_TRUE(grid.cell(kFirstTransportColumn, 0).empty());
  showTransport(true);
  EXPECT_EQ(grid.colCount(), kFirstTransportColumn + kTransportColumns);
  EXPECT_EQ(grid.cell(kFirstTransportColumn + 3, 0), "ρ[Ω·cm]");
  EXPECT_EQ(grid.cell(kFirstTransportColumn + 3, 2), gridNumberText(view.transport[1].second.rho, FloatFormat::ffExponent));
  EXPECT_EQ(runs(), 1u);
}

TEST_F(TransportSession, SwitchedOnAfterARunWithoutThemRunsAgain) {
  // Nothing to run for before a run, nor after Clear.
  showTransport(true);
  showTransport(false);
  EXPECT_EQ(runs(), 0u);
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  session.clear();
  showTransport(true);
  EXPECT_EQ(runs(), 1u);
  showTransport(false);

  session.defaultValues();  // the impurity texts Clear emptied
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  EXPECT_TRUE(view.transport.empty());
  showTransport(true);
  EXPECT_EQ(runs(), 3u);
  EXPECT_TRUE(session.transportComputed());
  EXPECT_EQ(view.transport.size(), kRows);
}

TEST_F(TransportSession, HeldSetsKeepTheTransportCurves) {
  showTransport(true);
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  ASSERT_TRUE(session.holdResults());
  const HeldSet& held = session.heldSets()[0];
  const std::pair<HeldCurve, double TransportPoint::*> curves[] = {
      {HeldElectronMobility, &TransportPoint::muN}, {HeldHoleMobility, &TransportPoint::muP},
      {HeldResistivity, &TransportPoint::rho},      {HeldConductivity, &TransportPoint::sigma},
      {HeldHallCoefficient, &TransportPoint::RH}};
  for (const auto& [curve, quantity] : curves) {
    SCOPED_TRACE(curve);
    ASSERT_EQ(held.curves[curve].size(), 2 * kRows);
    for (std::size_t i = 0; i < kRows; ++i) {
      EXPECT_EQ(held.curves[curve][2 * i], view.transport[i].first);
      EXPECT_EQ(held.curves[curve][2 * i + 1], view.transport[i].second.*quantity);
    }
  }
  // A run's chart clearing starts the current transport curves afresh: the next run holds its own.
  showTransport(false);
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  ASSERT_TRUE(session.holdResults());
  EXPECT_TRUE(session.heldSets()[1].curves[HeldResistivity].empty());
  EXPECT_EQ(session.heldSets()[1].curves[HeldElectrons].size(), 2 * kRows);
}

}  // namespace
}  // namespace npc
