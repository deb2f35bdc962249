// The Run command through a recording view: reading the boxes, the checks and their messages,
// the sweep and what it publishes.
#include <gtest/gtest.h>

#include "engine/run_command.h"
#include "recording_view.h"

namespace npc {
namespace {

using testing::RecordingView;

// Each test gets a fresh state and view, but the calls of run() inside one test share both: a
// later run starts from the fields, cells, series and messages the earlier one left. A test that
// sets no boxes sweeps from 10 K to 1000 K by 10 K. The box order is ND, dED, NA, dEA, Tstart,
// Tend, Tstep.
struct RunFixture : ::testing::Test {
  EngineState state;
  RecordingView view;
  RunOutcome run() { return Button1Click(state, view); }
  void setBoxes(std::vector<std::string> texts) { view.boxes = std::move(texts); }
};

// Both ends count: (1000 - 10) / 10 + 1 = 100 temperatures. Grid row 0 holds the headings, so
// point k of a series stands in row k + 1: index 29 and row 30 are both 10 + 29 * 10 = 300 K.
TEST_F(RunFixture, DefaultSweepPublishes100Temperatures) {
  EXPECT_EQ(run(), RunOutcome::Completed);
  EXPECT_TRUE(view.messages.empty());
  for (const auto& series : view.series) EXPECT_EQ(series.size(), 100u);
  EXPECT_EQ(view.rowCount, 101);
  EXPECT_EQ(view.colCount, 5);
  EXPECT_EQ(view.col0Width, 50);
  EXPECT_EQ(state.rowCount, 100);
  // T has already moved on when the sweep ends, so it rests one step past the last published
  // temperature: 1000 + 10.
  EXPECT_EQ(state.T, 1010);
  EXPECT_EQ(view.rowText(0), "温度Ｔ[K],n(T)[cm^-3],p(T)[cm^-3],フェルミ準位EF[eV],禁制帯幅Eg[eV]");
  EXPECT_EQ(view.rowText(30), "300,9.9685429E+15,2.6468622E+4,0.86866049,1.0745192");
  EXPECT_EQ(view.cell(2, 1), "0.0000000E+0");  // p is exactly 0 at 10 K
  EXPECT_EQ(view.cell(0, 100), "1000");
  EXPECT_EQ(view.verdict, "n形半導体");
  // Points: x = 1000/T, colours as the series expect them.
  EXPECT_EQ(view.series[0][29].x, 1000.0 / 300);
  EXPECT_EQ(view.series[0][29].colour, kSeriesOwnColour);
  EXPECT_EQ(view.series[1][29].colour, kColourBlue);
  EXPECT_EQ(view.series[2][29].colour, kSeriesOwnColour);
  EXPECT_FLOAT_EQ(view.series[2][29].y, 0.86866049);
  // The state keeps the values of the last temperature, EF and EgShown in eV.
  EXPECT_NEAR(static_cast<double>(state.EF), 0.3717, 5e-5);
  EXPECT_NEAR(state.EgShown, 0.8309, 5e-5);
  EXPECT_EQ(state.kB, 1.381e-23);
}

// The whole call list is compared, so a missing, extra or swapped call fails the test.
TEST_F(RunFixture, EmptiesTheViewsBeforeTheSweepInOrder) {
  run();
  const std::vector<std::string> expected = {
      "blankRow 0",    "blankColumn 0", "blankRow 1", "blankColumn 1", "blankRow 2",
      "blankColumn 2", "blankRow 3",    "blankColumn 3", "blankRow 4", "blankColumn 4",
      "clear 1",       "clear 2",       "clear 3"};
  EXPECT_EQ(view.calls, expected);
  EXPECT_EQ(view.verdictWrites.front(), "");
}

// The boxes are read in order and each number is stored as it converts, so the failure in the
// third leaves two new fields in front of five old ones. The first run supplies old fields and
// cells that could be lost.
TEST_F(RunFixture, InvalidThirdBoxKeepsTheLaterFieldsAndTheViews) {
  run();
  const SweepParameters before = state.sweep;
  const auto cellsBefore = view.cells;
  setBoxes({" 2e16 ", "40", "1,5", "50", "20", "900", "20"});
  try {
    run();
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.message(), "'1,5' は浮動小数点数ではありません");
  }
  EXPECT_EQ(state.sweep.ND, 2e16);
  EXPECT_EQ(state.sweep.dED, 40);
  EXPECT_EQ(state.sweep.NA, before.NA);
  EXPECT_EQ(state.sweep.dEA, before.dEA);
  EXPECT_EQ(state.sweep.Tstart, before.Tstart);
  EXPECT_EQ(state.sweep.Tend, before.Tend);
  EXPECT_EQ(state.sweep.Tstep, before.Tstep);
  EXPECT_EQ(view.cells, cellsBefore);
}

// 1e400 is past the largest double, about 1.8e308. The throw comes before the store, so ND is
// still the 0 of a fresh state.
TEST_F(RunFixture, NumberBeyondADoubleOverflowsAndKeepsTheField) {
  setBoxes({"1e400", "39", "1e10", "45", "10", "1000", "10"});
  EXPECT_THROW(run(), EOverflow);
  EXPECT_EQ(state.sweep.ND, 0);
}

// This warning does not stop the run: the old charts, cells and verdict are emptied although no
// temperature follows. The 101 rows come from the first run.
TEST_F(RunFixture, StartAboveEndWarnsAndPublishesNothing) {
  run();
  setBoxes({"1e16", "39", "1e10", "45", "500", "400", "10"});
  EXPECT_EQ(run(), RunOutcome::Completed);
  EXPECT_EQ(view.messages, std::vector<std::string>{"inform: 終了値を開始値より大きくしてください"});
  for (const auto& series : view.series) EXPECT_TRUE(series.empty());
  EXPECT_EQ(view.rowCount, 101);  // the grid keeps its shape, every cell empty
  for (const auto& [key, text] : view.cells) EXPECT_EQ(text, "") << key.first << "," << key.second;
  EXPECT_EQ(view.verdict, "");
}

// The warning also comes at equality, yet the end is inclusive, so 300 K is still solved.
TEST_F(RunFixture, OneTemperatureWhenStartEqualsEnd) {
  setBoxes({"1e16", "39", "1e10", "45", "300", "300", "10"});
  EXPECT_EQ(run(), RunOutcome::Completed);
  EXPECT_EQ(view.messages, std::vector<std::string>{"inform: 終了値を開始値より大きくしてください"});
  EXPECT_EQ(view.series[0].size(), 1u);
  EXPECT_EQ(view.rowCount, 2);
  EXPECT_EQ(view.rowText(1), "300,9.9685429E+15,2.6468622E+4,0.86866049,1.0745192");
}

// 1000 itself is allowed, as the default sweep shows. The stop comes after the fields are stored
// and before a view is emptied.
TEST_F(RunFixture, RangeStopChangesNoViewButKeepsTheNewFields) {
  run();
  const auto cellsBefore = view.cells;
  setBoxes({"1e16", "39", "1e10", "45", "10", "1000.5", "10"});
  EXPECT_EQ(run(), RunOutcome::RangeStopped);
  EXPECT_EQ(view.messages,
            std::vector<std::string>{"inform: 開始値または終了値を1000より大きくしないでください"});
  EXPECT_EQ(state.sweep.Tend, 1000.5);
  EXPECT_EQ(view.cells, cellsBefore);
  EXPECT_EQ(view.series[0].size(), 100u);
}

// Three checks apply at once, 0.5 < 1, 2000 > 100 and 2000 > 1000, so the messages show their
// order. The last one ends the run.
TEST_F(RunFixture, SmallStepAsksFirstThenWarnsThenStops) {
  setBoxes({"1e16", "39", "1e10", "45", "2000", "100", "0.5"});
  EXPECT_EQ(run(), RunOutcome::RangeStopped);
  const std::vector<std::string> expected = {
      "consent: 処理に時間がかかりますがよろしいですか", "inform: 終了値を開始値より大きくしてください",
      "inform: 開始値または終了値を1000より大きくしないでください"};
  EXPECT_EQ(view.messages, expected);
}

TEST_F(RunFixture, ConsentAnsweredBothWays) {
  run();
  const auto cellsBefore = view.cells;
  setBoxes({"1e16", "39", "1e10", "45", "10", "1000", "0.5"});
  view.consentAnswers = {false};
  EXPECT_EQ(run(), RunOutcome::Cancelled);
  EXPECT_EQ(state.sweep.Tstep, 0.5);  // the fields keep what was read
  EXPECT_EQ(view.cells, cellsBefore);

  view.consentAnswers = {true};
  EXPECT_EQ(run(), RunOutcome::Completed);
  // (1000 - 10) / 0.5 + 1 = 1981; 0.5 is exact in binary, so the count does not drift.
  EXPECT_EQ(view.series[0].size(), 1981u);

  view.messages.clear();
  setBoxes({"1e16", "39", "1e10", "45", "10", "1000", "1"});
  run();
  EXPECT_TRUE(view.messages.empty());  // a step of exactly 1 K asks nothing
}

// A step stalls when T + step rounds back to T anywhere in the range, not just at its start. 1e-14
// still moves T at 10 K, where doubles lie about 1.8e-15 apart, but is rounded away from 128 K on.
TEST_F(RunFixture, StepThatCannotAdvanceIsRefusedBeforeAnythingChanges) {
  run();
  const auto cellsBefore = view.cells;
  for (const char* step : {"0", "1e-14", "-1e-20"}) {
    SCOPED_TRACE(step);
    view.messages.clear();
    setBoxes({"1e16", "39", "1e10", "45", "10", "1000", step});
    EXPECT_EQ(run(), RunOutcome::StepStalled);
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_EQ(view.messages[1], "inform: " + stepStallText());
    EXPECT_EQ(view.cells, cellsBefore);
  }
  // A tiny step that still advances every temperature of a short range is accepted.
  EXPECT_FALSE(stepCannotAdvance({0, 0, 0, 0, 1, 1.000000000001, 1e-13}));
}

// 1e16 and 1E16 differ as texts and are equal as numbers, and the numbers decide.
TEST_F(RunFixture, EqualDopingIsIntrinsicWhateverNAndP) {
  setBoxes({"1e16", "39", "1E16", "45", "300", "320", "10"});
  run();
  EXPECT_EQ(view.verdict, "真性半導体");
  setBoxes({"0", "0", "0", "0", "300", "300", "10"});
  run();
  EXPECT_EQ(view.verdict, "真性半導体");
}

TEST_F(RunFixture, FaultAtZeroKelvinKeepsThePointsBefore) {
  setBoxes({"1e16", "39", "1e10", "45", "-20", "10", "10"});
  EXPECT_THROW(run(), EInvalidOp);
  EXPECT_EQ(view.messages, (std::vector<std::string>{"math: pow: DOMAIN error", "math: pow: DOMAIN error"}));
  EXPECT_TRUE(view.series[0].empty());

  view.messages.clear();
  setBoxes({"1e16", "39", "1e10", "45", "20", "30", "-10"});
  // A step of -10 is below 1 K and so needs consent. T falls away from the end at 30 K, so the
  // fault at 0 K is what ends this sweep.
  view.consentAnswers = {true};
  EXPECT_THROW(run(), EZeroDivide);  // 20 K and 10 K are published, 0 K faults
  EXPECT_EQ(view.series[0].size(), 2u);
  EXPECT_EQ(view.rowCount, 3);
  EXPECT_EQ(view.verdict, "n形半導体");
}

// 100, 110 and 120 K make three rows under the headings. The cells read at rows 50 and 100 lie
// outside the new grid and would show leftovers of the first run.
TEST_F(RunFixture, SecondShorterRunEmptiesTheOldCells) {
  run();
  setBoxes({"1e16", "39", "1e10", "45", "100", "120", "10"});
  run();
  EXPECT_EQ(view.rowCount, 4);
  EXPECT_EQ(view.cell(0, 3), "120");
  // Columns 0 to 4 were blanked down to the old row count before the new rows were written.
  EXPECT_EQ(view.cell(0, 50), "");
  EXPECT_EQ(view.cell(4, 100), "");
}

}  // namespace
}  // namespace npc
