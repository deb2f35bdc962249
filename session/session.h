#pragma once
// What a user can do with the program, whatever the front end: the state (the engine state, the
// box texts, the doping mode, the grid's cells, the verdict) and the commands (Run, Open, Save,
// Clear, Default values, the doping-mode presets, Exit's question), with their messages. The
// window and the batch mode are thin adapters: they call these commands and show what the
// session tells its SessionView.
//
// Every command runs inside one guard: an exception ends the command where it arose and shows
// the error box; what the command had changed stays. Nothing is thrown out of a command.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/engine_state.h"
#include "engine/material.h"
#include "engine/run_command.h"
#include "engine/run_view.h"
#include "engine/sample_fit.h"
#include "params/measured_data.h"
#include "platform/threads.h"
#include "session/chart_views.h"
#include "session/detailed_columns.h"
#include "session/doping_mode.h"
#include "session/grid_cells.h"
#include "session/held_sets.h"
#include "session/math_report_counter.h"
#include "session/messages.h"
#include "session/model_choices.h"
#include "session/not_neutral_rows.h"
#include "session/run_notes.h"
#include "session/slope_reading.h"
#include "session/session_view.h"
#include "session/transport_choices.h"

namespace npc {

class ParallelSweep;

// The starting texts of boxes 1..7 (ND, ΔED, NA, ΔEA, start, end, step).
inline const std::array<std::string, 7> kStartingBoxTexts = {"1e16", "39", "1e10", "45", "10", "1000", "10"};

// The caption of the message that refuses a user-defined material's texts.
inline std::string userMaterialCaption() { return translate("Session", "ユーザー定義の材料"); }

// The exit status of a run's outcome for the command line: 0 when the sweep ran to its end.
int exitStatusOf(RunOutcome outcome);

// Bytes the window holds for one row of a run: the grid's five cells, the four numbers of its
// detailed columns, the three charts' points with their drawing caches and the temperature's
// teaching point (80 bytes, kept for the views that may be switched on after the run).
inline constexpr std::uint64_t kWindowBytesPerRow = 312;
// And with the teaching views that are on: their lines' points (32 bytes each with their room),
// five levels, ni on two charts, two ionised fractions; with the transport view, the six numbers
// of the transport columns and the points of its five lines (two mobilities, rho, sigma, R_H).
inline std::uint64_t windowBytesPerRow(const ChartViews& views) {
  constexpr std::uint64_t kBytesPerLinePoint = 32;
  constexpr std::uint64_t kTransportNumbers = 6 * sizeof(double);
  return kWindowBytesPerRow + (views.transport ? kTransportNumbers : 0) +
         kBytesPerLinePoint * ((views.levels ? 5 : 0) + (views.intrinsic ? 2 : 0) + (views.ionisation ? 2 : 0) +
                               (views.transport ? 5 : 0));
}

struct SessionOptions {
  // The program file's name without its folder: the math reports' caption, and the application
  // title of the other boxes.
  std::string programName = "npcalc";
  // Keep every row of a run in the grid's cells (the window). Without, rows reach the view only
  // through rowPublished, so that memory stays flat however long the sweep (the batch mode).
  bool keepRows = true;
  // Compute the teaching quantities of every point (SessionView::teachingPointAdded) even
  // without kept rows: the batch mode sets it when one of its outputs shows them. A session that
  // keeps rows always computes them, so that a view switched on after a run shows at once.
  bool teachingPoints = false;
  // Compute the transport quantities of every point (SessionView::transportPointAdded) whatever
  // the views: the batch mode's --transport. Otherwise they are computed only while the transport
  // view is on.
  bool transportPoints = false;
  // Refuse, before anything is cleared, a sweep whose kept rows would need more than half of
  // the memory available. The available memory in bytes (availableMemoryBytes of
  // platform/memory.h unless replaced).
  bool refuseSweepsBeyondMemory = false;
  std::function<std::uint64_t()> availableMemory;
  // Worker threads of the sweep (0: one per processor the program may run on) and how long the
  // session publishes between two calls of SessionView::sweepContinues.
  unsigned threads = 0;
  std::chrono::milliseconds progressInterval{40};
  // Keep the sweeps' worker threads from run to run (the window: its slider runs again and
  // again). A session of one run lets them end with its sweep, so that what comes after it (the
  // batch mode's pictures) finds the room for threads the sweep had.
  bool keepWorkerThreads = true;
};

class Session : private RunView {
 public:
  Session(SessionView& view, SessionOptions options = {});
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const SessionOptions& options() const { return options_; }

  // ---- State ----------------------------------------------------------------------------
  // The numbers of the last run or load, the engine's working values and rowCount.
  EngineState& state() { return state_; }
  const EngineState& state() const { return state_; }
  // Box 1..7's text as the user left it; setInputText is the user typing (no word to the view).
  const std::string& inputText(int box) const { return boxes_.at(static_cast<std::size_t>(box - 1)); }
  // A text that changes the box's counts as the user's own: a material's presets leave it alone.
  void setInputText(int box, const std::string& text) {
    std::string& shown = boxes_.at(static_cast<std::size_t>(box - 1));
    if (shown == text) return;
    shown = text;
    if (box <= 4) boxGiven_[static_cast<std::size_t>(box - 1)] = true;
  }
  DopingMode dopingMode() const { return mode_; }
  const GridCells& grid() const { return cells_; }
  GridCells& grid() { return cells_; }
  const std::string& verdict() const { return verdict_; }
  // The rows of the last run whose level is not the neutral one.
  std::int64_t notNeutralRows() const { return notNeutral_.count(); }
  const NotNeutralRows& notNeutral() const { return notNeutral_; }
  // What the last run says besides its rows (run_notes.h): until the next run or Clear.
  const std::vector<RunNote>& runNotes() const { return notes_; }
  bool sweepRunning() const { return sweep_ != nullptr; }
  // The temperatures of the running sweep: counted, or beyond a few million estimated; 0 when
  // none runs.
  std::size_t sweepTemperatures() const;
  // The material and statistics the next run computes with, and those of the last run or load
  // (which Save writes with its numbers).
  const ModelChoices& choices() const { return choices_; }
  const ModelChoices& runChoices() const { return runChoices_; }
  // The doping mode of the last run or load, which Save writes with them.
  DopingMode runDopingMode() const { return runMode_; }

  // ---- Commands -------------------------------------------------------------------------
  // 実行: reads the seven boxes, checks, sweeps and publishes. While the sweep runs the view's
  // sweepContinues is asked between slices of publishing. A box text that is not a number ends
  // it after the error box, and the view's boxRejected names the box. Its math reports offer
  // 中止 (a false answer stops the sweep as sweepContinues does); past kMathReportsShownPerText
  // of one text they are counted, and the counts shown as the sweep ends (before the error box
  // of a fault that ended it). While exploring, counted reports are not summed up: every message
  // shows once in an exploration anyway.
  RunOutcome run();
  // 開く: loads the file's numbers into the state and the boxes, its choices and its doping mode
  // (when it names one: the panel's layout without the mode's presets), then runs. Settings lines
  // whose values are refused fall back to their defaults, and one warning lists them after the
  // numbers are loaded. A file that cannot be loaded shows its warning and changes nothing (the
  // outcome is Failed, nothing run).
  RunOutcome open(const std::string& path);
  // Open without the run: true when the file was loaded.
  bool load(const std::string& path);
  // 保存: writes the numbers, choices and doping mode of the last run or load. False (after the warning, which names
  // the file and why) when the file cannot be written; an existing file then keeps its content.
  bool save(const std::string& path);
  // クリア: empties the impurity boxes, the charts and the grid's first five rows and columns.
  void clear();
  // デフォルト値: the starting impurity texts, "0" for the impurity the mode leaves out.
  void defaultValues();
  // The doping-mode selector: the mode and its preset texts.
  void selectDopingMode(DopingMode mode);
  // 終了's question: true when the user answers Yes.
  bool confirmExit();
  // 材料: a built-in material for the next run. Each impurity box whose text is still the
  // previous material's preset in the doping mode (presetDopingTexts) takes the new material's,
  // as デフォルト値 would write it; a box the user typed into keeps its text.
  void selectMaterial(MaterialKind kind);
  // ユーザー定義…: the material of six texts (materialFromTexts); false, after a message saying
  // what is wrong, when they are refused: then nothing changes. The impurity boxes follow the new
  // material's presets (silicon's) as selectMaterial's do.
  // keepUnchanged false: the texts make a user-defined material even when they are the current
  // material's own (the command line's parameter options).
  bool defineMaterial(const MaterialTexts& texts, bool keepUnchanged = true);
  // The same with the dialog's seven transport texts (transport_choices.h), which start as
  // startingTransport's: texts changed there make the material user-defined too, with its band
  // parameters as the six texts say. Without them the material takes startingTransport's.
  bool defineMaterial(const MaterialTexts& texts, const TransportTexts& transport, bool keepUnchanged = true);
  // 統計: the statistics of the next run.
  void selectStatistics(Statistics statistics);
  // 移動度モデル and the Hall factor of the next run (transport.h).
  void selectMobilityModel(MobilityModel model);
  void selectHallFactor(HallFactor factor);

  // ---- Teaching views (表示) ----------------------------------------------------------------
  // Which views the charts show; off at start, kept in memory only. The transport quantities are
  // computed only by runs made while the transport view is on: switched on after a run that did
  // not compute them, the view would stay empty where every other view shows that run at once, so
  // the session runs again (as 実行 does) when it has a run's rows to show and no sweep is
  // running.
  const ChartViews& chartViews() const { return views_; }
  void setChartViews(const ChartViews& views);
  // The last run computed the transport quantities (the transport columns and curves hold them).
  bool transportComputed() const { return transportComputed_; }
  // The held comparison sets, oldest first.
  const std::vector<HeldSet>& heldSets() const { return held_; }
  // 現在の結果を保持: keeps the current curves of every chart as a held set named by the last
  // run's choices and numbers. False, after a message, when there is nothing to hold or
  // kMaxHeldSets are held already; nothing changes then. Only a session that keeps its rows
  // keeps the curves to hold.
  bool holdResults();
  // 保持した結果を消去.
  void clearHeldResults();

  // ---- Measured data (測定データを開く…) ------------------------------------------------------
  // The data sets loaded, oldest first: drawn beside the model's curves, kept through Run and
  // Clear, in memory only.
  const std::vector<MeasuredData>& measuredData() const { return measured_; }
  // Adds the file's data set. False, after a message saying why, when the file cannot be read
  // (its first bad line named) or kMaxMeasuredSets are loaded already; nothing changes then.
  bool openMeasuredData(const std::string& path, MeasuredQuantity quantity, MeasuredAxis axis);
  // 測定データを消去.
  void clearMeasuredData();
  // The activation energy read off the last run's n, p, rho or R_H (Electrons, Holes,
  // Resistivity, HallCoefficient; the last two of a run with the transport view on) from fromT
  // to toT [K] (slope_reading.h), from the rows it keeps; the regime of the range is the run's.
  SlopeReading slopeOfRun(SlopeQuantity quantity, double fromT, double toT) const;
  // The same of a measured data set's points, the regime the run's.
  SlopeReading slopeOfMeasuredData(std::size_t set, double fromT, double toT) const;
  // フィット…: the free ones of ND, ΔED, NA and ΔEA (in box order) fitted to measured data set
  // `set` through the exact solver, starting from the boxes' texts (read as 実行 reads them: a
  // text that is not a number raises its error), with the material, statistics, mobility model
  // and Hall factor of the next run (sample_fit.h). Changes nothing.
  SampleFitResult fitMeasuredData(std::size_t set, const std::array<bool, kFitParameterCount>& free) const;
  // 適用: the fitted values of a fit that was made into their boxes, in the texts 開く writes.
  void applyFit(const SampleFitResult& fit);
  // 詳しい列: the grid's four detailed columns after the run's five (detailed_columns.h), and the
  // six transport columns after them while the transport view is on. The numbers are kept at
  // every run (the transport ones at every run that computed them), so that the columns show at
  // once; off, the grid is the run's five columns as ever.
  void setDetailedColumns(bool on);
  bool detailedColumns() const { return detailedColumns_; }

  // パラメータ探索…: between beginExploration and endExploration every message of the Run command
  // (its question, warnings, errors and math reports) shows once: a message already shown in this
  // exploration is not shown again, and the answer it got then stands.
  void beginExploration();
  void endExploration();
  bool exploring() const { return exploring_; }
  // A slider wrote box 1..4's text (exploration.h): the box takes it, and the view shows it as it
  // shows a command's text. Also while a sweep runs: the next run reads it.
  void exploreBoxText(int box, const std::string& text);
  // The sweep of the boxes' texts follows a dragged slider (sweepFollowsSlider).
  bool explorationFollowsSlider() const;

  // Shows a message to the user through the view (once per exploration while one runs); true for
  // OK or Yes.
  bool showMessage(const MessageBoxRequest& message);
  // Runs a command of the front end inside the session's guard: any exception shows the error
  // box. True when the command ran to its end.
  template <class Command>
  bool guarded(Command&& command) {
    try {
      command();
      return true;
    } catch (...) {
      showError(std::current_exception());
      return false;
    }
  }

 private:
  void showError(const std::exception_ptr& error);
  // showMessage for a message whose control characters are already made visible.
  bool showVisibleMessage(const MessageBoxRequest& message);
  // The counts of the reports the run did not show, when there are any; then forgets them all.
  void showMathReportsNotShown();
  // `given`: the text is the user's (a file's, a slider's), not a preset.
  void writeBox(int box, const std::string& text, bool given = false);
  // The impurity boxes still at the preset of the material `before` take the chosen one's.
  void followMaterialPresets(MaterialKind before);
  void writeDetailedHeaders();
  // The grid's columns as the switches stand: the run's five, the detailed four, the transport six.
  int gridColumnCount() const;
  // The grid takes the columns the switches ask for: the header texts of the columns shown
  // written (when a run has shaped the grid), those of the columns hidden blanked.
  void reshapeDetailedColumns();
  // The run's notes: cleared with the results a run replaces, the inputs' notes added as it
  // starts, the not-neutral rows and a stop as it ends.
  void startRunNotes();
  void endRunNotes(RunOutcome outcome);
  void clearRunNotes();
  void addRunNote(RunNote note);
  void blankDetailedColumns();
  RunOutcome sweep();

  // A block of solved points on its way from the Run command to the view (publishPoints): the
  // session stores each (when it keeps its rows) and then shows it.
  // The grid's header row, with the detailed columns' headers when they are on.
  void storeHeaderRow(const std::string* header);
  // The point's curves (the held sets' source), its row's texts and detailed numbers.
  void storePoint(const PointOutputs& point, std::int64_t row);
  // The detailed columns' numbers of a row, from its teaching quantities.
  void storeDetailedNumbers(int row, const TeachingPoint& point);
  void storeTransportNumbers(int row, const TransportPoint& point);
  // The point's chart points, teaching quantities and row, told to the view.
  void showPoint(const PointOutputs& point, std::int64_t row);
  // The grid's shape after the last row: rowCount data rows and the header row.
  void storeGridShape(std::int64_t rowCount);

  // RunView on the session's state.
  std::string boxText(int box) const override;
  bool askConsent(const std::string& text) override;
  void inform(const std::string& text) override;
  void mathReport(const std::string& text) override;
  bool admitSweep(const SweepParameters& sweep) override;
  void clearSeries(int chart) override;
  // Forgets the current curves that chart shows (chart 1 also the ionised fractions) and tells
  // the view.
  void clearChart(int chart);
  void blankRow(int row) override;
  void blankColumn(int col) override;
  void setVerdict(const std::string& text) override;
  bool wantsTeachingPoints() const override;
  bool wantsTransportPoints() const override;
  // The solved points of a block stored and shown in their order, the header row written once
  // before them, the grid's shape and the verdict once after them, as the last point leaves them.
  void publishPoints(EngineState& state, std::span<const SolvedPoint> points) override;
  // Rows as text, for a session that keeps no rows and a view that writes them as text: the same
  // stages, the rows' texts and points going to the view as one block.
  const RowTextForm* rowTextForm() const override;
  void publishPoints(EngineState& state, const TextRowBlock& rows) override;

  SessionView& view_;
  SessionOptions options_;
  EngineState state_;
  std::array<std::string, 7> boxes_ = kStartingBoxTexts;
  // Impurity boxes whose text the user gave (typed, loaded from a file, moved with a slider)
  // rather than a preset wrote: a new material's presets leave them alone.
  std::array<bool, 4> boxGiven_{};
  DopingMode mode_ = DonorsAndAcceptors;
  ModelChoices choices_;
  ModelChoices runChoices_;
  DopingMode runMode_ = DonorsAndAcceptors;
  GridCells cells_;
  std::string verdict_;
  ParallelSweep* sweep_ = nullptr;
  // The sweeps' worker threads, kept from run to run: a run of the window's slider starts none.
  KeptThreads workerThreads_;
  ChartViews views_;
  CurrentCurves current_;
  std::vector<HeldSet> held_;
  std::vector<MeasuredData> measured_;
  bool detailedColumns_ = false;
  NotNeutralRows notNeutral_;
  std::vector<RunNote> notes_;
  std::string lastTemperature_;  // the last published row's temperature text
  // The exploration: the Run command's messages shown in it, with their answers.
  bool exploring_ = false;
  bool running_ = false;  // run() is on the stack
  std::map<std::string, bool> exploredMessages_;
  MathReportCounter mathReports_;  // the run's
  std::array<std::string, kDetailedColumns> detailedHeaders_;  // translated when switched on and at each run
  std::array<std::string, kTransportColumns> transportHeaders_;  // the same
  bool transportComputed_ = false;
};

}  // namespace npc
