// The exploration window's rules without a window: slider positions and their box texts both
// ways, which sweeps follow a dragged slider, and the Run command's messages shown once per
// exploration.
#include <gtest/gtest.h>

#include <cmath>

#include "recording_session_view.h"
#include "engine/engine_state.h"
#include "engine/parallel_sweep.h"
#include "session/exploration.h"
#include "session/session.h"

namespace npc {
namespace {

TEST(Exploration, EveryPositionsTextReadsBackAsThatPositionAndStandsForItsValue) {
  for (const ExploredQuantity quantity : {ExploredQuantity::Density, ExploredQuantity::Level}) {
    for (int position = 0; position <= lastExploredPosition(quantity); ++position) {
      const std::string text = exploredPositionText(quantity, position);
      ASSERT_EQ(exploredPositionOfText(quantity, text), position) << text;
      const double value = static_cast<double>(parseNumberText(text));
      const double exact = quantity == ExploredQuantity::Level ? position / 10.0
                           : position == 0                     ? 0.0
                                                               : std::pow(10.0, 10 + (position - 1) / 10.0);
      // Densities to two significant digits (1.3 for 10^0.1 is the farthest, 3.3 %), levels exactly.
      ASSERT_NEAR(value, exact, quantity == ExploredQuantity::Level ? 1e-12 : 0.035 * exact) << text;
    }
  }
  // The texts are short, as a user would type them.
  EXPECT_EQ(exploredPositionText(ExploredQuantity::Density, 0), "0");
  EXPECT_EQ(exploredPositionText(ExploredQuantity::Density, 1), "1e10");
  EXPECT_EQ(exploredPositionText(ExploredQuantity::Density, 66), "3.2e16");
  EXPECT_EQ(exploredPositionText(ExploredQuantity::Density, 111), "1e21");
  EXPECT_EQ(exploredPositionText(ExploredQuantity::Level, 455), "45.5");
  EXPECT_EQ(exploredPositionText(ExploredQuantity::Level, 2000), "200");
}

TEST(Exploration, TypedTextsMoveTheSliderToTheNearestPosition) {
  struct Case {
    ExploredQuantity quantity;
    const char* text;
    std::optional<int> position;
  };
  constexpr auto D = ExploredQuantity::Density;
  constexpr auto L = ExploredQuantity::Level;
  const Case cases[] = {
      {D, "3e16", 66},       // log10 3 = 0.477: nearest tenth 0.5
      {D, " 1.1e16 ", 61},   // as the run reads it, spaces included
      {D, "1.13e16", 62},    // 0.053 of a decade: the next tenth
      {D, "1e5", 1},         // below the range: its lowest density
      {D, "1e30", 111},      // above it: its highest
      {D, "0", 0},
      {D, "-1e16", 0},       // nothing above 0
      {D, "abc", std::nullopt},
      {D, "1e400", std::nullopt},  // overflows a double: the run says so
      {L, "45.04", 450},
      {L, "45.06", 451},
      {L, "-3", 0},
      {L, "250", 2000},
      {L, "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(exploredPositionOfText(c.quantity, c.text), c.position) << c.text;
}

TEST(Exploration, SweepsUpToAHundredThousandTemperaturesFollowTheSlider) {
  EXPECT_TRUE(sweepFollowsSlider("10", "1000", "10"));
  EXPECT_TRUE(sweepFollowsSlider("10", "1000", "0.01"));   // 99,001
  EXPECT_TRUE(sweepFollowsSlider("1", "100000", "1"));     // 100,000 exactly (the run refuses it, once)
  EXPECT_FALSE(sweepFollowsSlider("1", "100001", "1"));
  EXPECT_FALSE(sweepFollowsSlider("10", "1000", "0.001"));
  EXPECT_FALSE(sweepFollowsSlider("10", "1000", "0"));    // a step that never ends the sweep
  EXPECT_FALSE(sweepFollowsSlider("1000", "1000", "1e-20"));  // nor one too small to advance T
  EXPECT_TRUE(sweepFollowsSlider("1000", "10", "10"));    // no temperature beyond the first
  EXPECT_TRUE(sweepFollowsSlider("10", "x", "10"));       // not a number: the run says so
}

// The span in steps stands for the count the sweep accumulates, within a few per cent, wherever
// it is given; where the doubles' spacing could make the steps longer or shorter, it is not.
TEST(Exploration, ASweepsSpanInStepsIsItsCountOrNothing) {
  struct Case {
    double start, end, step;
    bool given;
  };
  const Case cases[] = {
      {10, 1000, 10, true},        {10, 1000, 0.01, true},       {0.1, 1000, 0.1, true},
      {10, 1000, 0.0078125, true}, {-5, 5, 0.001, false},  // ends at the first T <= 0
      {0.001, 5, 0.001, true},         {1000, 1000, 1, true},
      {1e6, 1e6 + 0.001, 2e-9, true},  // 16 spacings of the doubles near 1e6 are 1.9e-9
      {1e6, 1e6 + 0.001, 1e-9, false},
      {1000, 10, 10, false},       {10, 1000, 0, false},         {10, 1000, -1, false},
      {1000, 1000, 1e-20, false},  {10, 1000, std::nan(""), false}, {-1e308, 1e308, 1e300, false},
  };
  for (const Case& c : cases) {
    SweepParameters sweep;
    sweep.Tstart = c.start;
    sweep.Tend = c.end;
    sweep.Tstep = c.step;
    const std::optional<double> steps = stepsInSpan(sweep);
    ASSERT_EQ(steps.has_value(), c.given) << c.start << " " << c.end << " " << c.step;
    if (!steps) continue;
    bool exact = true;
    const double counted = static_cast<double>(countTemperatures(sweep, std::size_t{1} << 30, exact));
    EXPECT_NEAR(*steps + 1, counted, 0.04 * counted + 1) << c.start << " " << c.end << " " << c.step;
  }
}

using testing::RecordingSessionView;

TEST(Exploration, EachMessageOfTheRunShowsOncePerExplorationAndItsAnswerStands) {
  RecordingSessionView view;
  SessionOptions options;
  options.threads = 2;
  Session session(view, options);
  session.setInputText(5, "300");
  session.setInputText(6, "302");
  session.setInputText(7, "0.5");  // the question for a step below 1 K

  view.answers = {false};  // Cancel
  session.beginExploration();
  EXPECT_EQ(session.run(), RunOutcome::Cancelled);
  session.exploreBoxText(1, "3.2e16");
  EXPECT_EQ(session.run(), RunOutcome::Cancelled);  // answered Cancel already: not asked again
  EXPECT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(session.inputText(1), "3.2e16");
  EXPECT_EQ(view.boxWrites.back(), "1=3.2e16");

  // A new exploration asks again; OK then stands for the moves that follow.
  session.endExploration();
  session.beginExploration();
  view.answers = {true};
  EXPECT_EQ(session.run(), RunOutcome::Completed);
  EXPECT_EQ(session.run(), RunOutcome::Completed);
  EXPECT_EQ(view.messages.size(), 2u);

  // Warnings and errors alike: start above end, then a text that is not a number.
  session.setInputText(7, "1");
  session.setInputText(5, "303");
  session.run();
  session.run();
  EXPECT_EQ(view.messages.size(), 3u);
  session.exploreBoxText(1, "x");
  session.run();
  session.run();
  EXPECT_EQ(view.messages.size(), 4u);
  EXPECT_EQ(view.messages.back().kind, MessageBoxKind::Error);

  // Outside an exploration every message shows, as ever; commands other than Run show theirs.
  session.endExploration();
  session.run();
  session.run();
  EXPECT_EQ(view.messages.size(), 6u);
  session.beginExploration();
  EXPECT_FALSE(session.save(""));
  EXPECT_FALSE(session.save(""));
  EXPECT_EQ(view.messages.size(), 8u);
}

}  // namespace
}  // namespace npc
