#pragma once
// What a front end shows of the session: the window puts it on its widgets, the batch mode
// writes it to its streams, tests record it. Every call comes on the thread that drives the
// session.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/run_view.h"
#include "engine/teaching_quantities.h"
#include "engine/transport.h"
#include "session/doping_mode.h"
#include "session/messages.h"
#include "session/run_notes.h"

namespace npc {

// How far a running sweep has come.
struct SweepProgress {
  std::size_t published = 0;  // temperatures published so far
  std::size_t total = 0;      // temperatures of the sweep (estimated for very long sweeps)
  double lastT = 0;           // the last temperature published
};

class SessionView {
 public:
  virtual ~SessionView() = default;

  // Shows a message (control characters already made visible; a message of several lines has
  // them apart by '\n'); true for OK or Yes, false for Cancel, No or 中止.
  virtual bool showMessage(const MessageBoxRequest& message) = 0;
  // The Run command refused the text of box 1..7 (not a number, or beyond a double), after its
  // error box: the front end points the user at the box.
  virtual void boxRejected(int /*box*/) {}

  // Box 1..7 got a new text from a command (start-up, Open, a preset, Default values, Clear).
  virtual void boxTextChanged(int /*box*/, const std::string& /*text*/) {}
  // The doping mode changed (the mode selector, or a file that names its mode): the front end
  // lays out the input panel for it. Comes before the mode's texts are written to the boxes.
  virtual void dopingModeChanged(DopingMode /*mode*/) {}
  // The choices for the next run changed (a menu, the material dialog, Open).
  virtual void choicesChanged() {}
  // A run starts with these choices: what its results are labelled with (empty for silicon with
  // Maxwell-Boltzmann statistics), for the chart titles and the verdict panel.
  virtual void resultsLabelChanged(const std::string& /*label*/) {}

  // The verdict box's text was written (once for each block of a run's rows, mostly with the same
  // text).
  virtual void verdictChanged(const std::string& /*text*/) {}

  // The charts: chart 1 (n), 2 (p), 3 (EF).
  virtual void seriesCleared(int /*chart*/) {}
  virtual void pointAdded(int /*chart*/, double /*x*/, double /*y*/) {}
  // The teaching quantities of the temperature whose chart points were just added (x = 1000/T);
  // comes before that temperature's rowPublished.
  virtual void teachingPointAdded(double /*x*/, const TeachingPoint& /*point*/) {}
  // The transport quantities of a published point, while the transport view is on (or the batch
  // mode asks for them); x as pointAdded's.
  virtual void transportPointAdded(double /*x*/, const TransportPoint& /*point*/) {}
  // The teaching views to show changed (Session::chartViews), or the held comparison sets
  // (Session::heldSets).
  virtual void chartViewsChanged() {}
  virtual void heldSetsChanged() {}
  // The measured data sets changed (Session::measuredData).
  virtual void measuredDataChanged() {}

  // A data row of a run was published (row 1, 2, ...): its texts, and the header row's in
  // the session's grid. Sessions that keep no rows tell their view only this way.
  virtual void rowPublished(std::int64_t /*row*/, const std::string (& /*cells*/)[5]) {}
  // Rows as text: a view that writes its rows as text gives the form of one row here (called on
  // the sweep's worker threads; engine/run_view.h). A session that keeps no rows then tells it a
  // block of rows at a time through rowsPublished (row firstRow, firstRow + 1, ...: their text in
  // the form's words, their chart points and teaching quantities) instead of pointAdded,
  // teachingPointAdded and rowPublished for each; rowNotNeutral follows the block.
  virtual const RowTextForm* rowTextForm() const { return nullptr; }
  virtual void rowsPublished(std::int64_t /*firstRow*/, const TextRowBlock& /*rows*/) {}
  // That row's level is not the neutral one (EngineState::notNeutral); comes right after its
  // rowPublished.
  virtual void rowNotNeutral(std::int64_t /*row*/) {}
  // The run's notes (Session::runNotes): one added, or all of them cleared.
  virtual void runNoteAdded(const RunNote& /*note*/) {}
  virtual void runNotesCleared() {}
  // The grid's shape after a run's row: the width of column 0 (the counts are the grid's).
  virtual void gridShaped(int /*col0Width*/) {}

  // A sweep starts and ends: the commands that may not start meanwhile are the view's to
  // disable. Between the two, sweepContinues is called every few tens of milliseconds with the
  // progress; false stops the sweep at the next temperature (the rows so far stay).
  virtual void sweepStarted() {}
  virtual bool sweepContinues(const SweepProgress& /*progress*/) { return true; }
  virtual void sweepEnded() {}
};

}  // namespace npc
