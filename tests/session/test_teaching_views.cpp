// The teaching views as the session keeps them: the switches of the 表示 menu and the command
// line, the regimes' ranges, and the held comparison sets.
#include <gtest/gtest.h>

#include <cmath>

#include "recording_session_view.h"
#include "session/chart_views.h"
#include "session/regime_ranges.h"
#include "session/session.h"

namespace npc {
namespace {

TEST(ChartViews, CommandLineListsAndAxes) {
  struct Case {
    const char* list;
    bool valid, levels = false, intrinsic = false, ionisation = false, regimes = false;
  };
  const Case cases[] = {
      {"levels", true, true, false, false, false},
      {"ni,regimes", true, false, true, false, true},
      {"regimes,ionisation,ni,levels", true, true, true, true, true},
      {"ni,ni", true, false, true, false, false},
      {"", false},
      {"level", false},
      {"ni,", false},
      {",ni", false},
      {"ni,,levels", false},
      {"NI", false},
      {"ni levels", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    const std::optional<ChartViews> views = chartViewsOfList(c.list);
    ASSERT_EQ(views.has_value(), c.valid);
    if (!views) continue;
    EXPECT_EQ(views->levels, c.levels);
    EXPECT_EQ(views->intrinsic, c.intrinsic);
    EXPECT_EQ(views->ionisation, c.ionisation);
    EXPECT_EQ(views->regimes, c.regimes);
  }
  // A second --show adds to the first.
  const auto both = chartViewsOfList("ni", *chartViewsOfList("levels"));
  ASSERT_TRUE(both);
  EXPECT_TRUE(both->levels && both->intrinsic);

  EXPECT_EQ(chartXAxisOfKey("t"), ChartXAxis::Temperature);
  EXPECT_EQ(chartXAxisOfKey("1000/t"), ChartXAxis::InverseTemperature);
  for (const char* refused : {"", "T", "k", "1000/T "}) EXPECT_FALSE(chartXAxisOfKey(refused)) << refused;
}

TEST(RegimeRanges, MeetHalfwayBetweenNeighbouringTemperatures) {
  using R = Regime;
  struct Case {
    const char* name;
    std::vector<std::pair<double, Regime>> points;  // in sweep order
    std::vector<RegimeRange> expected;
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"one temperature", {{3, R::Extrinsic}}, {{3, 3, R::Extrinsic}}},
      // A sweep: x = 1000/T falls as T rises through freeze-out, extrinsic, intrinsic.
      {"sweep",
       {{100, R::FreezeOut}, {50, R::FreezeOut}, {20, R::Extrinsic}, {10, R::Extrinsic}, {2, R::Intrinsic}, {1, R::Intrinsic}},
       {{35, 100, R::FreezeOut}, {6, 35, R::Extrinsic}, {1, 6, R::Intrinsic}}},
      {"a regime of one temperature between others",
       {{4, R::Extrinsic}, {3, R::Intrinsic}, {2, R::Extrinsic}},
       {{3.5, 4, R::Extrinsic}, {2.5, 3.5, R::Intrinsic}, {2, 2.5, R::Extrinsic}}},
      {"rising x", {{1, R::Intrinsic}, {2, R::Extrinsic}}, {{1, 1.5, R::Intrinsic}, {1.5, 2, R::Extrinsic}}},
      {"NaN left out", {{2, R::Extrinsic}, {NAN, R::Intrinsic}, {1, R::Extrinsic}}, {{1, 2, R::Extrinsic}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegimeRanges ranges;
    for (const auto& [x, regime] : c.points) ranges.add(x, regime);
    EXPECT_EQ(ranges.ranges(), c.expected);
    ranges.clear();
    EXPECT_TRUE(ranges.ranges().empty());
  }
}

// A view that also counts the teaching views' notices.
struct TeachingView : testing::RecordingSessionView {
  int heldChanges = 0, viewChanges = 0;
  void heldSetsChanged() override { ++heldChanges; }
  void chartViewsChanged() override { ++viewChanges; }
};

struct HeldSetsTest : ::testing::Test {
  TeachingView view;
  SessionOptions options = [] {
    SessionOptions o;
    o.threads = 2;
    return o;
  }();
  Session session{view, options};
};

TEST_F(HeldSetsTest, ViewSwitchesAreTheSessionsAndTellTheViewOnlyOfAChange) {
  EXPECT_EQ(session.chartViews(), ChartViews{});  // all off at start
  ChartViews views;
  views.levels = true;
  views.xAxis = ChartXAxis::Temperature;
  session.setChartViews(views);
  session.setChartViews(views);
  EXPECT_EQ(session.chartViews(), views);
  EXPECT_EQ(view.viewChanges, 1);
}

TEST_F(HeldSetsTest, SurviveRunAndClearAndAreNamedByTheRunsChoicesAndNumbers) {
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  ASSERT_TRUE(session.holdResults());
  EXPECT_EQ(view.heldChanges, 1);
  session.setInputText(1, "3e15");
  session.selectMaterial(MaterialKind::Germanium);
  session.selectStatistics(Statistics::FermiDirac);
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  ASSERT_TRUE(session.holdResults());
  session.clear();
  ASSERT_EQ(session.heldSets().size(), 2u);
  EXPECT_EQ(session.heldSets()[0].label, "ND=1E16 ΔED=39 NA=1E10 ΔEA=45");
  EXPECT_EQ(session.heldSets()[1].label, "Ge・FD統計 ND=3E15 ΔED=39 NA=1E10 ΔEA=45");
  // The run's 100 temperatures, kept as they came: x = 1000/T from 100 down to 1.
  const HeldSet& first = session.heldSets()[0];
  for (std::size_t curve = 0; curve < kHeldCurveCount; ++curve) {
    ASSERT_EQ(first.curves[curve].size(), 200u) << curve;
    EXPECT_EQ(first.curves[curve][0], 100.0);
    EXPECT_EQ(first.curves[curve][198], 1.0);
  }
  EXPECT_EQ(first.curves[HeldElectrons][2 * 29], 1000.0 / 300);
  EXPECT_NEAR(first.curves[HeldElectrons][2 * 29 + 1], 9.9685429e15, 1e8) << "n at 300 K, as the grid shows it";
  EXPECT_GT(first.curves[HeldDonorsIonised][2 * 29 + 1], 0.9) << "ND+/ND at 300 K";
  EXPECT_TRUE(view.messages.empty());

  // After Clear there is nothing to hold: a message, and the sets stay.
  EXPECT_FALSE(session.holdResults());
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].kind, MessageBoxKind::Inform);
  EXPECT_EQ(view.messages[0].text, nothingToHoldText());
  EXPECT_EQ(session.heldSets().size(), 2u);
  EXPECT_EQ(view.heldChanges, 2);

  session.clearHeldResults();
  EXPECT_TRUE(session.heldSets().empty());
  EXPECT_EQ(view.heldChanges, 3);
  session.clearHeldResults();  // nothing held: no notice
  EXPECT_EQ(view.heldChanges, 3);
}

TEST_F(HeldSetsTest, TheNinthSetIsRefusedWithAMessageAndChangesNothing) {
  session.setInputText(5, "300");
  session.setInputText(6, "310");
  for (std::size_t i = 0; i < kMaxHeldSets; ++i) {
    session.setInputText(1, std::to_string(i + 1) + "e15");
    ASSERT_EQ(session.run(), RunOutcome::Completed);
    ASSERT_TRUE(session.holdResults()) << i;
  }
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  EXPECT_FALSE(session.holdResults());
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].kind, MessageBoxKind::Inform);
  EXPECT_EQ(view.messages[0].text, "保持できる結果は8組までです。「保持した結果を消去」で消してから保持してください。");
  ASSERT_EQ(session.heldSets().size(), kMaxHeldSets);
  EXPECT_EQ(session.heldSets().back().label, "ND=8E15 ΔED=39 NA=1E10 ΔEA=45");
  EXPECT_EQ(view.heldChanges, static_cast<int>(kMaxHeldSets));
}

TEST_F(HeldSetsTest, ALongRunIsHeldReducedWithItsEnds) {
  // 39,601 temperatures: more than a held curve keeps point by point.
  session.setInputText(7, "0.025");
  view.answers = {true};  // a step below 1 K asks first
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  ASSERT_TRUE(session.holdResults());
  const std::vector<double>& n = session.heldSets()[0].curves[HeldElectrons];
  ASSERT_LE(n.size() / 2, CurrentCurves::kExactPoints);
  ASSERT_GE(n.size() / 2, CurrentCurves::kMaxGroups);
  EXPECT_EQ(n[0], 100.0);
  EXPECT_NEAR(n[n.size() - 2], 1.0, 1e-9);  // the last temperature, 1000 K as the steps reach it
}

}  // namespace
}  // namespace npc
