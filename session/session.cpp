#include "session/session.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

#include "engine/parallel_sweep.h"
#include "engine/run_command.h"
#include "platform/memory.h"
#include "session/exploration.h"

namespace npc {

int exitStatusOf(RunOutcome outcome) { return outcome == RunOutcome::Completed ? 0 : 1; }

Session::Session(SessionView& view, SessionOptions options) : view_(view), options_(std::move(options)) {
  if (!options_.availableMemory) options_.availableMemory = availableMemoryBytes;
  for (int column = 0; column < kDetailedColumns; ++column) cells_.setNumberForm(kRunColumns + column, detailedFormat(column));
  for (int column = 0; column < kTransportColumns; ++column) cells_.setNumberForm(kFirstTransportColumn + column, kTransportFormat);
}

Session::~Session() = default;

bool Session::showMessage(const MessageBoxRequest& message) { return showVisibleMessage(visibleMessage(message)); }

bool Session::showVisibleMessage(const MessageBoxRequest& message) {
  if (!(exploring_ && running_)) return view_.showMessage(message);
  // Once per exploration: the slider runs again at every move.
  const std::string key = std::to_string(static_cast<int>(message.kind)) + '\n' + message.caption + '\n' + message.text;
  if (const auto shown = exploredMessages_.find(key); shown != exploredMessages_.end()) return shown->second;
  const bool answer = view_.showMessage(message);
  // A math report's 中止 stopped the run it was pressed in, not the runs of later moves.
  exploredMessages_.emplace(key, message.kind == MessageBoxKind::MathReport || answer);
  return answer;
}

void Session::showError(const std::exception_ptr& error) {
  showMessage(errorMessage(exceptionMessage(error), options_.programName));
}

void Session::writeBox(int box, const std::string& text, bool given) {
  boxes_.at(static_cast<std::size_t>(box - 1)) = text;
  if (box <= 4) boxGiven_[static_cast<std::size_t>(box - 1)] = given;
  view_.boxTextChanged(box, text);
}

// ---- Run ------------------------------------------------------------------------------------

RunOutcome Session::run() {
  if (sweepRunning()) return RunOutcome::Cancelled;  // one command at a time
  running_ = true;
  struct EndOfRun {
    bool& running;
    ~EndOfRun() { running = false; }
  } endOfRun{running_};
  // The run computes with the choices made for it; Save writes them with its numbers.
  runChoices_ = choices_;
  runMode_ = mode_;
  state_.choices = choices_;
  mathReports_.clear();
  // The boxes first: a text that is not a number ends the command before anything else.
  int failedBox = 0;
  try {
    readSweepParameters(state_, *this, &failedBox);
  } catch (...) {
    showError(std::current_exception());
    view_.boxRejected(failedBox);
    return RunOutcome::InputRejected;
  }
  RunOutcome outcome = RunOutcome::Failed;
  bool swept = false;
  const bool ended = guarded([&] {
    outcome = checkAndClear(state_, *this);
    if (outcome != RunOutcome::Completed) return;
    startRunNotes();
    blankDetailedColumns();
    for (int column = 0; column < kDetailedColumns; ++column) detailedHeaders_[column] = detailedHeaderText(column);
    for (int column = 0; column < kTransportColumns; ++column) transportHeaders_[column] = transportHeaderText(column);
    transportComputed_ = wantsTransportPoints();
    view_.resultsLabelChanged(modelDescription(choices_));
    swept = true;
    try {
      outcome = sweep();
    } catch (...) {
      showMathReportsNotShown();  // before the error box of the fault that ended the sweep
      throw;
    }
    showMathReportsNotShown();
  });
  if (!ended) outcome = RunOutcome::Failed;
  if (swept) guarded([&] { endRunNotes(outcome); });
  return outcome;
}

void Session::startRunNotes() {
  clearRunNotes();
  for (RunNote& note : inputNotes(state_.sweep, runChoices_)) addRunNote(std::move(note));
}

void Session::endRunNotes(RunOutcome outcome) {
  if (!notNeutral_.empty()) addRunNote(notNeutralNote(notNeutral_, runChoices_.statistics));
  if (outcome == RunOutcome::Stopped) addRunNote(stoppedNote(lastTemperature_));
}

void Session::clearRunNotes() {
  notNeutral_.clear();
  lastTemperature_.clear();
  if (notes_.empty()) return;
  notes_.clear();
  view_.runNotesCleared();
}

void Session::addRunNote(RunNote note) {
  notes_.push_back(std::move(note));
  view_.runNoteAdded(notes_.back());
}

namespace {
// Room made ahead for at most this many rows: beyond it (sweeps counted only by an estimate) the
// columns grow as they fill.
constexpr std::size_t kRowsReservedAhead = std::size_t{1} << 26;
}  // namespace

RunOutcome Session::sweep() {
  // The temperatures are solved on worker threads and published here, in order, a slice at a
  // time; between slices the view shows the progress and may stop the sweep. A fault ends the
  // sweep and reaches the guard as an exception.
  ParallelSweep sweep(state_, *this, options_.threads, options_.keepWorkerThreads ? &workerThreads_ : nullptr);
  sweep_ = &sweep;
  // Whatever raises from here on (memory for the sweep's room, in the session or the view), the
  // sweep ends as a sweep: no longer running, and the view told once it was told of the start.
  struct EndOfSweep {
    Session& session;
    bool viewTold = false;
    ~EndOfSweep() {
      session.sweep_ = nullptr;
      if (viewTold) session.view_.sweepEnded();
    }
  } endOfSweep{*this};
  // The grid's rows are kept in room made once (the header row and one row a temperature), not
  // moved again and again as the sweep fills them, and mapped ahead while the sweep runs. The
  // mapping ahead ends here, before anything can clear the grid.
  MemoryMapAhead gridMapAhead;
  if (options_.keepRows) {
    gridMapAhead.start(cells_.reserveRows(static_cast<int>(std::min<std::size_t>(sweep.total(), kRowsReservedAhead) + 1),
                                          kRunColumns, kDetailedColumns + (transportComputed_ ? kTransportColumns : 0)));
  }
  if (options_.keepRows && transportComputed_) current_.reserveTransportCurves();
  endOfSweep.viewTold = true;
  view_.sweepStarted();
  while (!sweep.publishReady(options_.progressInterval)) {
    if (!view_.sweepContinues({sweep.published(), std::max(sweep.total(), sweep.published()), sweep.lastPublishedT()})) {
      sweep.cancel();
    }
  }
  gridMapAhead.stop();
  return sweep.cancelled() ? RunOutcome::Stopped : RunOutcome::Completed;
}

std::size_t Session::sweepTemperatures() const { return sweep_ ? std::max(sweep_->total(), sweep_->published()) : 0; }

bool Session::admitSweep(const SweepParameters& sweep) {
  if (!options_.keepRows || !options_.refuseSweepsBeyondMemory) return true;
  const std::uint64_t available = options_.availableMemory();
  const std::uint64_t bytesPerRow = windowBytesPerRow(views_);
  // A sweep whose span in steps takes a quarter of what is allowed at most is admitted without
  // walking its temperatures (every run of a slider asks).
  if (const std::optional<double> steps = stepsInSpan(sweep);
      steps && (*steps + 2) * static_cast<double>(bytesPerRow) * 4 <= static_cast<double>(available / 2)) {
    return true;
  }
  // Counting stops at a few million temperatures and estimates the rest: plenty to compare
  // with the memory at hand.
  bool exact = true;
  const std::uint64_t temperatures = countTemperatures(sweep, std::size_t{1} << 22, exact);
  const std::uint64_t needed = temperatures > UINT64_MAX / bytesPerRow ? UINT64_MAX : temperatures * bytesPerRow;
  if (needed <= available / 2) return true;
  constexpr std::uint64_t kMegabyte = 1 << 20;
  showMessage(informMessage(
      tooManyTemperaturesText(temperatures, exact, (needed + kMegabyte - 1) / kMegabyte, available / kMegabyte),
      options_.programName));
  return false;
}

// ---- The input panel ------------------------------------------------------------------------

void Session::clear() {
  if (sweepRunning()) return;
  guarded([&] {
    for (int box = 1; box <= 4; ++box) writeBox(box, "");
    for (int chart = 1; chart <= 3; ++chart) clearChart(chart);
    // rowCount doubles as the loop counter here, as it always has.
    for (state_.rowCount = 0; state_.rowCount <= 4; ++state_.rowCount) {
      cells_.blankRow(static_cast<int>(state_.rowCount));
      cells_.blankColumn(static_cast<int>(state_.rowCount));
    }
    blankDetailedColumns();
    clearRunNotes();
  });
}

void Session::defaultValues() {
  if (sweepRunning()) return;
  guarded([&] {
    // The chosen material's typical dopants.
    const auto& preset = presetDopingTexts(choices_.kind);
    for (int box = 1; box <= 4; ++box) writeBox(box, preset[static_cast<std::size_t>(box - 1)]);
    if (mode_ == DonorsOnly) {
      writeBox(3, "0");
      writeBox(4, "0");
    }
    if (mode_ == AcceptorsOnly) {
      writeBox(1, "0");
      writeBox(2, "0");
    }
  });
}

void Session::selectDopingMode(DopingMode mode) {
  if (sweepRunning()) return;
  guarded([&] {
    mode_ = mode;
    view_.dopingModeChanged(mode);
    // The preset of each mode, in the order the mode writes it: the chosen material's typical
    // dopants, "0" for the impurity it leaves out.
    const auto preset = presetDopingTexts(choices_.kind, mode);
    const auto write = [&](std::initializer_list<int> boxes) {
      for (int box : boxes) writeBox(box, preset[static_cast<std::size_t>(box - 1)]);
    };
    if (mode == DonorsAndAcceptors) {
      write({3, 4, 1, 2});
    } else {
      write({1, 2, 3, 4});
    }
  });
}

bool Session::confirmExit() {
  if (sweepRunning()) return false;
  bool yes = false;
  guarded([&] { yes = showMessage(yesNoMessage(exitQuestion(), exitCaption())); });
  return yes;
}

// ---- Teaching views --------------------------------------------------------------------------

void Session::setChartViews(const ChartViews& views) {
  if (views == views_) return;
  const bool transportSwitchedOn = views.transport && !views_.transport;
  views_ = views;
  // The transport columns come and go with the view (while 詳しい列 is on).
  for (int column = 0; column < kTransportColumns; ++column) transportHeaders_[column] = transportHeaderText(column);
  reshapeDetailedColumns();
  view_.chartViewsChanged();
  // The run shown computed no transport quantities: it runs again to compute them, as the other
  // views show a run at once when they are switched on after it.
  if (transportSwitchedOn && !transportComputed_ && !sweepRunning() && !current_.empty()) run();
}

bool Session::holdResults() {
  if (sweepRunning()) return false;
  bool held = false;
  guarded([&] {
    if (current_.empty()) {
      showMessage(informMessage(nothingToHoldText(), options_.programName));
    } else if (held_.size() >= kMaxHeldSets) {
      showMessage(informMessage(heldSetsFullText(), options_.programName));
    } else {
      held_.push_back(current_.held(heldSetLabel(state_.sweep), runChoices_));
      view_.heldSetsChanged();
      held = true;
    }
  });
  return held;
}

void Session::clearHeldResults() {
  if (sweepRunning() || held_.empty()) return;
  held_.clear();
  view_.heldSetsChanged();
}

void Session::clearChart(int chart) {
  if (chart >= 1 && chart <= 3) current_.clear(static_cast<HeldCurve>(chart - 1));
  if (chart == 1) {
    current_.clear(HeldDonorsIonised);
    current_.clear(HeldAcceptorsIonised);
    for (std::size_t curve = HeldElectronMobility; curve < kHeldCurveCount; ++curve) current_.clear(static_cast<HeldCurve>(curve));
  }
  view_.seriesCleared(chart);
}

// ---- Views ----------------------------------------------------------------------------------

void Session::setDetailedColumns(bool on) {
  detailedColumns_ = on;
  for (int column = 0; column < kDetailedColumns; ++column) detailedHeaders_[column] = detailedHeaderText(column);
  for (int column = 0; column < kTransportColumns; ++column) transportHeaders_[column] = transportHeaderText(column);
  reshapeDetailedColumns();
}

int Session::gridColumnCount() const {
  if (!detailedColumns_) return kRunColumns;
  return kFirstTransportColumn + (views_.transport ? kTransportColumns : 0);
}

void Session::reshapeDetailedColumns() {
  // Only a grid a run has shaped changes (it has the run's five columns at least): its header row
  // gains the texts of the columns shown, or loses those of the columns hidden.
  const int now = cells_.colCount();
  const int shown = gridColumnCount();
  if (now < kRunColumns || now == shown) return;
  const bool headed = !cells_.cell(0, 0).empty();
  for (int column = std::min(now, shown); column < std::max(now, shown); ++column) {
    if (shown < now) {
      cells_.setCell(column, 0, "");
    } else if (headed) {
      cells_.setCell(column, 0, column < kFirstTransportColumn ? detailedHeaders_[column - kRunColumns]
                                                               : transportHeaders_[column - kFirstTransportColumn]);
    }
  }
  cells_.setColCount(shown);
}

void Session::writeDetailedHeaders() {
  for (int column = 0; column < kDetailedColumns; ++column) {
    cells_.setCell(kRunColumns + column, 0, detailedHeaders_[column]);
  }
  if (!views_.transport) return;
  for (int column = 0; column < kTransportColumns; ++column) {
    cells_.setCell(kFirstTransportColumn + column, 0, transportHeaders_[column]);
  }
}

void Session::blankDetailedColumns() {
  for (int column = 0; column < kDetailedColumns; ++column) cells_.blankColumn(kRunColumns + column);
  for (int column = 0; column < kTransportColumns; ++column) cells_.blankColumn(kFirstTransportColumn + column);
}

void Session::beginExploration() {
  exploring_ = true;
  exploredMessages_.clear();
}

void Session::endExploration() {
  exploring_ = false;
  exploredMessages_.clear();
}

void Session::exploreBoxText(int box, const std::string& text) { writeBox(box, text, /*given=*/true); }

bool Session::explorationFollowsSlider() const {
  return sweepFollowsSlider(inputText(5), inputText(6), inputText(7));
}

// ---- RunView on the session's state ---------------------------------------------------------

std::string Session::boxText(int box) const { return inputText(box); }

bool Session::askConsent(const std::string& text) { return showMessage(consentMessage(text)); }

void Session::inform(const std::string& text) { showMessage(informMessage(text, options_.programName)); }

void Session::mathReport(const std::string& text) {
  if (!mathReports_.countShown(text)) return;
  // During the sweep the box offers 中止, which stops it as the progress dialog's does.
  const bool canStop = sweep_ != nullptr;
  if (!showMessage(mathReportMessage(text, options_.programName, canStop)) && canStop) sweep_->cancel();
}

void Session::showMathReportsNotShown() {
  const std::vector<CountedMathReport> notShown = mathReports_.notShown();
  mathReports_.clear();
  if (notShown.empty() || exploring_) return;
  showVisibleMessage(mathReportCountsMessage(notShown, options_.programName));
}

void Session::clearSeries(int chart) { clearChart(chart); }

bool Session::wantsTeachingPoints() const { return options_.keepRows || options_.teachingPoints; }

bool Session::wantsTransportPoints() const { return views_.transport || options_.transportPoints; }

void Session::blankRow(int row) { cells_.blankRow(row); }

void Session::blankColumn(int col) { cells_.blankColumn(col); }

// ---- Publishing: the solved points stored, then shown ----------------------------------------

void Session::publishPoints(EngineState& state, std::span<const SolvedPoint> points) {
  struct Stages {
    Session& session;
    const std::string* standingVerdict = nullptr;  // the last one written, as the verdict box keeps it

    void headerRow(const std::string* header) { session.storeHeaderRow(header); }
    void point(const PointOutputs& point, std::int64_t row) {
      session.storePoint(point, row);
      session.showPoint(point, row);
      if (point.verdictCount > 0) standingVerdict = point.verdicts[point.verdictCount - 1];
    }
    void blockEnd(const PointOutputs& last, std::int64_t rowCount) {
      session.lastTemperature_ = last.row->cells[0];
      session.storeGridShape(rowCount);
      session.view_.gridShaped(kShapedCol0Width);
      if (standingVerdict) session.setVerdict(*standingVerdict);
    }
  };
  const GridCells::ChangesTogether together(cells_);
  publishInOrder(state, points, Stages{*this});
}

const RowTextForm* Session::rowTextForm() const { return options_.keepRows ? nullptr : view_.rowTextForm(); }

void Session::publishPoints(EngineState& state, const TextRowBlock& block) {
  // As publishInOrder's stages leave a block of points: the header row, each row shown (here
  // all at once) and counted among the not-neutral ones, then the state, the grid's shape and
  // the verdict that stands.
  const GridCells::ChangesTogether together(cells_);
  const PublishedTexts& texts = publishedTexts();
  storeHeaderRow(texts.header);
  const std::int64_t firstRow = state.rowCount + 1;
  view_.rowsPublished(firstRow, block);
  const std::string* const verdicts[3] = {&texts.verdictN, &texts.verdictP, &texts.verdictIntrinsic};
  const std::string* standingVerdict = nullptr;
  std::int64_t row = firstRow;
  for (const TextRow& r : block.rows) {
    notNeutral_.add(row, r.x, r.notNeutral, r.temperature);
    if (r.notNeutral) view_.rowNotNeutral(row);
    if (r.verdictCount > 0) standingVerdict = verdicts[r.verdicts[r.verdictCount - 1]];
    ++row;
  }
  const std::int64_t rowCount = row - 1;
  if (block.last != &state) state = *block.last;
  state.rowCount = rowCount;
  lastTemperature_ = block.rows.back().temperature;
  storeGridShape(rowCount);
  view_.gridShaped(kShapedCol0Width);
  if (standingVerdict) setVerdict(*standingVerdict);
}

void Session::storeHeaderRow(const std::string* header) {
  // The same texts at every block but the run's first (and after a change of language).
  for (int col = 0; col < kRunColumns; ++col) cells_.setCell(col, 0, header[col]);
  if (detailedColumns_) writeDetailedHeaders();
}

void Session::storePoint(const PointOutputs& point, std::int64_t row) {
  // Only a session that keeps its rows (the window's) keeps them and the curves to hold: the
  // batch mode never holds, and streams its rows at full speed.
  if (!options_.keepRows) return;
  const PointRow& values = *point.row;  // its texts and chart points, formed where it was solved
  for (int chart = 0; chart < 3; ++chart) current_.add(static_cast<HeldCurve>(chart), values.x, values.y[chart]);
  if (point.teaching) {
    current_.add(HeldDonorsIonised, values.x, point.teaching->donorsIonised);
    current_.add(HeldAcceptorsIonised, values.x, point.teaching->acceptorsIonised);
  }
  if (point.transport) {
    for (std::size_t curve = HeldElectronMobility; curve < kHeldCurveCount; ++curve) {
      const auto held = static_cast<HeldCurve>(curve);
      current_.add(held, values.x, transportCurveValue(*point.transport, heldTransportCurve(held)));
    }
  }
  if (row > INT_MAX) return;
  cells_.setRowCells(static_cast<int>(row), values.cells);
  if (point.teaching) storeDetailedNumbers(static_cast<int>(row), *point.teaching);
  if (point.transport) storeTransportNumbers(static_cast<int>(row), *point.transport);
}

void Session::storeDetailedNumbers(int row, const TeachingPoint& point) {
  // Numbers, formatted only when read.
  std::array<double, kDetailedColumns> numbers;
  for (int column = 0; column < kDetailedColumns; ++column) numbers[column] = detailedValue(column, point);
  cells_.setRowNumbers(row, kRunColumns, numbers);
}

void Session::storeTransportNumbers(int row, const TransportPoint& point) {
  std::array<double, kTransportColumns> numbers;
  for (int column = 0; column < kTransportColumns; ++column) numbers[column] = transportValue(column, point);
  cells_.setRowNumbers(row, kFirstTransportColumn, numbers);
  for (int column = 3; column < kTransportColumns; ++column) {
    if (transportCellBlank(column, point)) cells_.setCell(kFirstTransportColumn + column, row, "");
  }
}

void Session::showPoint(const PointOutputs& point, std::int64_t row) {
  const PointRow& values = *point.row;
  for (int chart = 1; chart <= 3; ++chart) view_.pointAdded(chart, values.x, values.y[chart - 1]);
  if (point.teaching) view_.teachingPointAdded(values.x, *point.teaching);
  if (point.transport) view_.transportPointAdded(values.x, *point.transport);
  view_.rowPublished(row, values.cells);
  notNeutral_.add(row, values.x, values.notNeutral, values.cells[0]);
  if (values.notNeutral) view_.rowNotNeutral(row);
}

void Session::storeGridShape(std::int64_t rowCount) {
  cells_.setRowCount(static_cast<int>(std::min<std::int64_t>(rowCount + 1, INT_MAX)));
  cells_.setColCount(gridColumnCount());
}

void Session::setVerdict(const std::string& text) {
  // Written as a run starts and after every block of its points; the view shows it (and may skip
  // a write that changes nothing).
  if (verdict_ != text) verdict_ = text;
  view_.verdictChanged(text);
}

}  // namespace npc
