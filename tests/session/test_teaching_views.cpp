// The teaching views as the session keeps them: the switches of the 表示 menu and the command
// line, the regimes' ranges with the degenerate ones, and the held comparison sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/carrier_model.h"
#include "engine/fermi_solver.h"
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

TEST(RegimeRanges, DegenerateRangesAreTheRunsOfDegenerateTemperatures) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, bool>> points;  // x and degenerate, in sweep order
    std::vector<DegenerateRange> expected;
  };
  const Case cases[] = {
      {"none degenerate", {{3, false}, {2, false}}, {}},
      {"all degenerate", {{3, true}, {2, true}, {1, true}}, {{1, 3}}},
      {"cold end", {{100, true}, {50, true}, {20, false}, {10, false}}, {{35, 100}}},
      {"two runs", {{4, true}, {3, false}, {2, true}, {1, true}}, {{3.5, 4}, {1, 2.5}}},
      {"one temperature", {{4, false}, {3, true}, {2, false}}, {{2.5, 3.5}}},
      {"NaN left out", {{2, true}, {NAN, false}, {1, true}}, {{1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegimeRanges ranges;
    for (const auto& [x, degenerate] : c.points) ranges.add(x, Regime::Extrinsic, degenerate);
    EXPECT_EQ(ranges.degenerateRanges(), c.expected);
    // The regimes do not depend on the degenerate temperatures.
    ASSERT_EQ(ranges.ranges().size(), c.points.empty() ? 0u : 1u);
    ranges.clear();
    EXPECT_TRUE(ranges.degenerateRanges().empty());
  }
}

// A view that keeps each teaching point with its x and the EF chart's points.
struct TeachingPointsView : testing::RecordingSessionView {
  std::vector<std::pair<double, TeachingPoint>> points;
  void teachingPointAdded(double x, const TeachingPoint& point) override { points.emplace_back(x, point); }
};

TEST(RegimeBorders, AreTheTemperaturesHalfwayBetweenTheNeighboursRoundedForAReader) {
  struct Case {
    double T;
    const char* text;
  };
  // Two significant digits below 100 K, three above, never an exponent; a rounding that carries
  // into the next decade keeps the digits of that decade.
  const Case cases[] = {{9.54, "≈ 9.5 K"}, {81.3, "≈ 81 K"}, {99.7, "≈ 100 K"}, {114.78, "≈ 115 K"},
                        {654.96, "≈ 655 K"}, {1234, "≈ 1230 K"}, {9.96, "≈ 10 K"}};
  for (const Case& c : cases) EXPECT_EQ(borderTemperatureText(1000 / c.T), c.text) << c.T;
  // Each border of a run's ranges once, whichever way the sweep ran.
  using R = Regime;
  for (const bool rising : {true, false}) {
    SCOPED_TRACE(rising ? "T rising" : "T falling");
    std::vector<double> temperatures = {50, 100, 110, 600, 700};
    const Regime regimes[] = {R::FreezeOut, R::FreezeOut, R::Extrinsic, R::Extrinsic, R::Intrinsic};
    RegimeRanges ranges;
    for (std::size_t k = 0; k < temperatures.size(); ++k) {
      const std::size_t i = rising ? k : temperatures.size() - 1 - k;
      ranges.add(1000 / temperatures[i], regimes[i]);
    }
    const std::vector<RegimeBorder> borders = regimeBorders(ranges.ranges());
    ASSERT_EQ(borders.size(), 2u);
    const double cold = (1000 / 100.0 + 1000 / 110.0) / 2, hot = (1000 / 600.0 + 1000 / 700.0) / 2;
    EXPECT_EQ(borders[rising ? 0 : 1].x, cold);
    EXPECT_EQ(borders[rising ? 1 : 0].x, hot);
    EXPECT_EQ(borders[rising ? 0 : 1].text, "≈ 105 K");
    EXPECT_EQ(borders[rising ? 1 : 0].text, "≈ 646 K");
  }
}

// The borders of real runs: where the regime of the published temperatures changes, halfway in
// 1000/T between the last temperature of one regime and the first of the next.
TEST(RegimeBorders, OfRunsAreWhereTheirRegimesChange) {
  struct Case {
    const char* name;
    MaterialKind material;
    const char* ND;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"silicon, the starting numbers", MaterialKind::Silicon, "1e16", {"≈ 115 K", "≈ 655 K"}},
      {"silicon, fewer donors", MaterialKind::Silicon, "1e14", {"≈ 65 K", "≈ 465 K"}},
      // Gallium arsenide's own shallow donor (5.8 meV, preset when it is chosen) in its small
      // density of states is fully ionised only near 200 K; its wider gap holds the intrinsic
      // range off to about 900 K.
      {"gallium arsenide", MaterialKind::GalliumArsenide, "1e16", {"≈ 195 K", "≈ 925 K"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TeachingPointsView view;
    SessionOptions options;
    options.threads = 2;
    Session session(view, options);
    session.selectMaterial(c.material);
    session.setInputText(1, c.ND);
    ASSERT_EQ(session.run(), RunOutcome::Completed);
    RegimeRanges ranges;
    std::vector<double> changes;  // halfway between the temperatures where the regime changes
    for (std::size_t i = 0; i < view.points.size(); ++i) {
      ranges.add(view.points[i].first, view.points[i].second);
      if (i > 0 && view.points[i].second.regime != view.points[i - 1].second.regime) {
        changes.push_back((view.points[i - 1].first + view.points[i].first) / 2);
      }
    }
    const std::vector<RegimeBorder> borders = regimeBorders(ranges.ranges());
    ASSERT_EQ(borders.size(), c.texts.size());
    for (std::size_t i = 0; i < borders.size(); ++i) {
      EXPECT_EQ(borders[i].x, changes[i]);
      EXPECT_EQ(borders[i].text, c.texts[i]);
    }
  }
}

// Boltzmann statistics stop holding where EF comes within 3kT of a band edge or enters a band.
// Around the threshold: EF set 64 units in the last place of its extended eV value (about
// 1e-17 eV, far beyond the rounding of the comparison) either side of Ec - 3kT and Ev + 3kT, and
// inside both bands.
TEST(DegenerateTemperatures, TheLevelWithin3kTOfABandEdgeOrInsideABand) {
  ModelChoices choices;
  choices.kind = MaterialKind::GalliumArsenide;
  choices.material = kGalliumArsenide;
  choices.statistics = Statistics::FermiDirac;
  EngineState state = stateForTemperature(300, {1e16, 5.8, 1e10, 45, 300, 300, 1}, choices);
  DiscardedReports reports;
  solveTemperature(state, reports);
  ASSERT_FALSE(teachingPoint(state).degenerate) << "1e16 cm^-3 at 300 K lies far below Ec";
  const Extended toEv = kJouleToEv;
  const Extended Ec = static_cast<Extended>(state.Eg) * toEv, Ev = static_cast<Extended>(state.Ev) * toEv;
  const Extended threeKT = 3 * thermalEnergy(state) * toEv;
  const auto ulps = [](Extended level, int steps) {
    for (; steps > 0; --steps) level = std::nextafter(level, INFINITY);
    for (; steps < 0; ++steps) level = std::nextafter(level, -INFINITY);
    return level;
  };
  struct Case {
    const char* name;
    Extended EF;
    bool degenerate;
  };
  const Case cases[] = {
      {"mid-gap", (Ec + Ev) / 2, false},
      {"just over 3kT below Ec", ulps(Ec - threeKT, -64), false},
      {"just under 3kT below Ec", ulps(Ec - threeKT, 64), true},
      {"at Ec", Ec, true},
      {"inside the conduction band", Ec + threeKT, true},
      {"just over 3kT above Ev", ulps(Ev + threeKT, 64), false},
      {"just under 3kT above Ev", ulps(Ev + threeKT, -64), true},
      {"inside the valence band", Ev - threeKT, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineState atLevel = state;
    atLevel.EF = c.EF;
    EXPECT_EQ(teachingPoint(atLevel).degenerate, c.degenerate);
  }
}

TEST(DegenerateTemperatures, RunsHatchExactlyTheTemperaturesWhereBoltzmannStatisticsFail) {
  struct Case {
    const char* name;
    MaterialKind material;
    Statistics statistics;
    const char* ND;
    const char* dED;
    std::size_t degenerate;  // of the 100 temperatures
  };
  const Case cases[] = {
      {"silicon, the starting numbers", MaterialKind::Silicon, Statistics::MaxwellBoltzmann, "1e16", "39", 0},
      // Beyond the conduction band's density of states (4.4e17 cm^-3 at 300 K) at every temperature.
      {"GaAs 1e19 with Fermi-Dirac statistics", MaterialKind::GalliumArsenide, Statistics::FermiDirac, "1e19", "5.8", 100},
      // Within 3kT of Ec from the cold end up to 780 K, where Nc has grown to about e^3 = 20 times n.
      {"GaAs 1e17 with Fermi-Dirac statistics", MaterialKind::GalliumArsenide, Statistics::FermiDirac, "1e17", "5.8", 78},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TeachingPointsView view;
    SessionOptions options;
    options.threads = 2;
    Session session(view, options);
    session.selectMaterial(c.material);
    session.selectStatistics(c.statistics);
    session.setInputText(1, c.ND);
    session.setInputText(2, c.dED);
    ASSERT_EQ(session.run(), RunOutcome::Completed);
    ASSERT_EQ(view.points.size(), 100u);
    ASSERT_EQ(view.series[2].size(), 100u);
    RegimeRanges ranges;
    for (const auto& [x, point] : view.points) ranges.add(x, point);
    const std::vector<DegenerateRange> hatched = ranges.degenerateRanges();
    // Each temperature from the EF it was shown with: within 3kT of a band edge exactly where it
    // lies in a hatched range.
    const Extended kB = session.state().kB;
    std::size_t degenerate = 0;
    for (std::size_t i = 0; i < view.points.size(); ++i) {
      const auto& [x, point] = view.points[i];
      const Extended T = 10.0 * static_cast<double>(i + 1), EF = view.series[2][i].second;
      const Extended threeKT = 3 * kB * T * kJouleToEv;
      const Extended margin = std::min(point.Ec - EF, EF - point.Ev) - threeKT;
      ASSERT_GT(std::fabs(margin), 1e-9L) << "T = " << static_cast<double>(T) << " K lies at the threshold";
      const bool expected = margin < 0;
      const bool inRange = std::any_of(hatched.begin(), hatched.end(),
                                       [x = x](const DegenerateRange& r) { return r.from <= x && x <= r.to; });
      EXPECT_EQ(inRange, expected) << "T = " << static_cast<double>(T) << " K";
      EXPECT_EQ(point.degenerate, expected) << "T = " << static_cast<double>(T) << " K";
      degenerate += expected;
    }
    EXPECT_EQ(degenerate, c.degenerate);
    EXPECT_EQ(hatched.empty(), degenerate == 0);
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
  // Named by their numbers with units, each impurity's pair unbroken (no-break spaces), and by
  // what they were computed with.
  EXPECT_EQ(session.heldSets()[0].label, "ND=1E16\u00a0cm⁻³\u00a0ΔED=39\u00a0meV NA=1E10\u00a0cm⁻³\u00a0ΔEA=45\u00a0meV");
  EXPECT_EQ(session.heldSets()[1].label, "ND=3E15\u00a0cm⁻³\u00a0ΔED=9.6\u00a0meV NA=1E10\u00a0cm⁻³\u00a0ΔEA=10.4\u00a0meV");
  EXPECT_TRUE(session.heldSets()[0].choices.isDefault());
  EXPECT_EQ(session.heldSets()[1].choices.kind, MaterialKind::Germanium);
  EXPECT_EQ(session.heldSets()[1].choices.statistics, Statistics::FermiDirac);
  // The run's 100 temperatures, kept as they came: x = 1000/T from 100 down to 1.
  const HeldSet& first = session.heldSets()[0];
  for (std::size_t curve = 0; curve < kCarrierStatisticsCurveCount; ++curve) {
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
  EXPECT_EQ(session.heldSets().back().label, "ND=8E15\u00a0cm⁻³\u00a0ΔED=39\u00a0meV NA=1E10\u00a0cm⁻³\u00a0ΔEA=45\u00a0meV");
  EXPECT_EQ(view.heldChanges, static_cast<int>(kMaxHeldSets));
}

TEST(HeldSetLegend, NamesWhatTheSetsAndTheCurrentRunDifferIn) {
  const auto choices = [](MaterialKind kind, Statistics statistics) {
    ModelChoices c;
    c.kind = kind;
    c.statistics = statistics;
    return c;
  };
  const ModelChoices si = choices(MaterialKind::Silicon, Statistics::MaxwellBoltzmann);
  const ModelChoices siFD = choices(MaterialKind::Silicon, Statistics::FermiDirac);
  const ModelChoices ge = choices(MaterialKind::Germanium, Statistics::MaxwellBoltzmann);
  const ModelChoices gaAsFD = choices(MaterialKind::GalliumArsenide, Statistics::FermiDirac);
  struct Case {
    const char* name;
    std::vector<ModelChoices> sets;
    ModelChoices current;
    std::vector<std::string> names;
    std::string current_name;
  };
  const Case cases[] = {
      {"all silicon, MB", {si, si}, si, {"A", "B"}, ""},
      {"all germanium: the subtitle says it", {ge, ge}, ge, {"A", "B"}, ""},
      {"materials differ", {si, ge}, si, {"Si A", "Ge B"}, "Si"},
      {"statistics differ", {si, siFD}, si, {"MB A", "FD B"}, "MB"},
      {"both differ", {si, ge}, gaAsFD, {"Si・MB A", "Ge・MB B"}, "GaAs・FD"},
      {"only the current run differs", {si, si}, ge, {"Si A", "Si B"}, "Ge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<HeldSet> sets(c.sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i) {
      sets[i].label = i == 0 ? "A" : "B";
      sets[i].choices = c.sets[i];
    }
    const HeldSetLegend legend = heldSetLegend(sets, c.current);
    EXPECT_EQ(legend.sets, c.names);
    EXPECT_EQ(legend.current, c.current_name);
  }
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
