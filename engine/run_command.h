#pragma once
// The Run command: reads the seven input boxes, applies the checks, sweeps the temperature range
// and publishes every point through the RunView.
#include <cstdint>
#include <span>
#include <string>

#include "engine/engine_state.h"
#include "engine/run_view.h"
#include "engine/teaching_quantities.h"
#include "numbers/translation.h"

namespace npc {

// Fixed texts of the Run command, in the user's language.
inline std::string consentText() { return translate("Run", "処理に時間がかかりますがよろしいですか"); }
inline std::string orderWarningText() { return translate("Run", "終了値を開始値より大きくしてください"); }
inline std::string rangeStopText() { return translate("Run", "開始値または終了値を1000より大きくしないでください"); }
inline std::string stepStallText() {
  return translate("Run", "増加幅が0か小さすぎるため、温度が進みません。増加幅を大きくしてください");
}
// The grid's header row, column 0 to 4.
inline std::string headerText(int column) {
  static const char* const texts[5] = {NPC_TRANSLATE_NOOP("Run", "温度Ｔ[K]"), NPC_TRANSLATE_NOOP("Run", "n(T)[cm^-3]"),
                                       NPC_TRANSLATE_NOOP("Run", "p(T)[cm^-3]"),
                                       NPC_TRANSLATE_NOOP("Run", "フェルミ準位EF[eV]"),
                                       NPC_TRANSLATE_NOOP("Run", "禁制帯幅Eg[eV]")};
  return translate("Run", texts[column]);
}
inline std::string verdictNText() { return translate("Run", "n形半導体"); }
inline std::string verdictPText() { return translate("Run", "p形半導体"); }
inline std::string verdictIntrinsicText() { return translate("Run", "真性半導体"); }

// How a run ended when no exception ended it.
enum class RunOutcome {
  Completed,     // the sweep ran to its end (possibly publishing nothing)
  Cancelled,     // the consent question was answered Cancel
  RangeStopped,  // a temperature above 1000 K
  StepStalled,   // a step that cannot advance T
  Refused,       // the view refused the sweep (admitSweep)
  // Set by the session, which drives the sweep and catches what ends a command:
  Stopped,        // the sweep was stopped by the user (中止, a signal)
  InputRejected,  // a box text is not a number, or overflows a double
  Failed,         // any other exception ended the command
};
// A front end that stays responsive during a long sweep lets the session drive it: the session
// runs prepareRun's two halves and a ParallelSweep itself (engine/parallel_sweep.h), publishing a
// slice at a time between the front end's progress calls, where "中止" cancels the sweep
// (session/session.cpp).

// The Run command. The temperatures are solved on worker threads (ParallelSweep) and published
// in order on the calling thread, which blocks until the sweep has ended; the views, the messages
// and the engine state end exactly as the sequential sweep leaves them. Exceptions (EConvertError,
// EOverflow, EZeroDivide, EInvalidOp) end it where they arise, a result that is not finite among
// them (requireFiniteResults); what was published before stays.
RunOutcome Button1Click(EngineState& state, RunView& view);

// The same command with the sequential sweep of the reference solver: solve, publish, next T.
RunOutcome Button1ClickSequential(EngineState& state, RunView& view);

// Steps 1 to 7 of a run: reads the boxes, checks, stores the constants and empties the views.
// Returns Completed when the sweep may start.
RunOutcome prepareRun(EngineState& state, RunView& view);
// Its two halves: the seven boxes read into state.sweep (a text that is not a number, or that
// overflows a double, throws with the fields before it already stored), then the rest.
// failedBox, when given, is set to the box (1..7) whose text threw; it is left alone otherwise.
void readSweepParameters(EngineState& state, const RunView& view, int* failedBox = nullptr);
RunOutcome checkAndClear(EngineState& state, RunView& view);

// True when adding step to the temperatures the sweep would visit cannot advance T, so that
// the sweep would never end.
bool stepCannotAdvance(const SweepParameters& sweep);

// The road of a temperature: solved (solveTemperature, or a sweep's worker), formed where it was
// solved (formatPointRow, teachingPoint), published in temperature order through the view's one
// entry (RunView::publishPoints), whose stages store and show it.

// The five texts of a solved temperature's data row (T, n and p in cm^-3, EF, Eg) and its three
// chart points at x = 1000/T (n and p in cm^-3, EF), as the charts are given them. Touches nothing
// else: it may run on any thread (a sweep forms them where the temperature was solved).
struct PointRow {
  std::string cells[5];
  double x = 0;
  double y[3] = {0, 0, 0};
  bool notNeutral = false;  // the level found is not the neutral one (EngineState::notNeutral)
};
PointRow formatPointRow(const EngineState& state);
// A solved temperature whose n, p, EF or Eg (or, when the view wants them, a teaching quantity
// it shows: Ei, ni, ND+/ND, NA-/NA, or a transport quantity of the grid's transport columns) is
// not finite is not a result: an infinity throws EOverflow and an undefined value EInvalidOp, as
// a fault of the solve would, so the run ends at that temperature after the points before it.
// The first such value in the order of the grid's columns decides. Called where the point is
// formed, before anything is published.
void requireFiniteResults(const EngineState& solved, const TeachingPoint* teaching,
                          const TransportPoint* transport = nullptr);
inline constexpr std::uint32_t kChartColours[3] = {kSeriesOwnColour, kColourBlue, kSeriesOwnColour};
// After each row the grid is shaped to the rows so far and the header row, five columns, and
// column 0 this wide.
inline constexpr int kShapedCol0Width = 50;

// The texts every published point shows besides its own: the grid's header row and the three
// verdicts, translated once for each translator a thread publishes under.
struct PublishedTexts {
  std::string header[5];
  std::string verdictN, verdictP, verdictIntrinsic;
};
// Those of the calling thread's translator.
const PublishedTexts& publishedTexts();

// What a solved point shows, formed once: its data row's texts and chart points, its teaching
// quantities (null unless the view wants them), the grid's header row, and the verdicts in the
// order they are written (none, one or two; the last one stands).
struct PointOutputs {
  const PointRow* row;
  const TeachingPoint* teaching;
  const TransportPoint* transport;  // null unless the view wants them
  const std::string* header;  // its five texts
  const std::string* verdicts[2];
  int verdictCount;
};
PointOutputs formPointOutputs(const SolvedPoint& point, const PublishedTexts& texts);

// The publishing of a block of solved points, in their order: each point's outputs are formed
// once and handed to the view's stages, which store and show them:
//
//   stages.headerRow(header)          the grid's header row (five texts), which the points share
//   stages.point(outputs, row)        each point, with its row number (1, 2, ... of the run)
//   stages.blockEnd(last, rowCount)   after the last: its outputs, and the rows counted so far
//
// Afterwards state holds the last point's values and rowCount counts the rows. The stages are
// the view's own type: a view that stores a block at a time is called with no virtual call.
template <class Stages>
void publishInOrder(EngineState& state, std::span<const SolvedPoint> points, Stages&& stages) {
  if (points.empty()) return;
  const PublishedTexts& texts = publishedTexts();
  stages.headerRow(texts.header);
  std::int64_t row = state.rowCount;
  PointOutputs outputs{};
  for (const SolvedPoint& point : points) {
    outputs = formPointOutputs(point, texts);
    stages.point(outputs, ++row);
  }
  if (points.back().state != &state) state = *points.back().state;  // a sequential sweep's point is state itself
  state.rowCount = row;
  stages.blockEnd(outputs, row);
}

// T + step as the sweep accumulates it.
inline double nextTemperature(double T, double step) {
  return storeDouble(static_cast<Extended>(T) + step);
}

}  // namespace npc
