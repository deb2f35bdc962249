#pragma once
// The one interface through which the Run command reaches its views. The session implements it
// on its own state (session/session.h), which the window and the batch mode show as
// SessionViews; tests implement it as a recording fake, the benchmarks on plain memory.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/math_routines.h"
#include "engine/teaching_quantities.h"
#include "engine/transport.h"

namespace npc {

struct SweepParameters;
struct EngineState;
struct PointRow;

// A solved temperature waiting to be published: the state its solve left, its data row formatted
// with its chart points, its teaching quantities and its transport quantities when the view wants
// them (null otherwise).
struct SolvedPoint {
  const EngineState* state;
  const PointRow* row;
  const TeachingPoint* teaching;
  const TransportPoint* transport;
};

// Rows as text, the form of publishing a view that writes its rows as text asks for
// (RunView::rowTextForm; the batch mode's CSV): the sweep's workers append each solved point's
// row to a block of text where it was solved, and the publishing hands the view the block's text
// with, for each row, what the views need besides its text. No row's cells or state are kept on
// the way.
class RowTextForm {
 public:
  // Appends the row of `point` (its texts, its teaching quantities when the view wants them) to
  // `text`. Called on the sweep's worker threads, on several at once: it changes nothing else.
  virtual void appendRow(const SolvedPoint& point, std::string& text) const = 0;

 protected:
  ~RowTextForm() = default;
};

// What a row published as text brings besides its text.
struct TextRow {
  double x = 0;                // its chart points at x = 1000/T (as PointRow's)
  double y[3] = {0, 0, 0};
  bool notNeutral = false;     // as PointRow's
  // Its verdicts (none, one or two; the last one stands): 0 n-type, 1 p-type, 2 intrinsic, the
  // order of PublishedTexts' three.
  std::uint8_t verdictCount = 0;
  std::uint8_t verdicts[2] = {0, 0};
  std::uint32_t textBegin = 0, textEnd = 0;  // its text within its block's
  std::string temperature;     // its temperature's text, as the grid's column 0 shows it
  TeachingPoint teaching;      // when the view wants them
};

// Rows published as text, in their order: their text, one TextRow each, and the state the last
// of them left.
struct TextRowBlock {
  std::string_view text;
  std::span<const TextRow> rows;
  const EngineState* last = nullptr;
};

// The math library's error reports ("pow: DOMAIN error") come through MathReportSink::mathReport:
// a modal box with a stop icon, captioned with the program file's name; the computation goes on
// when it is closed, unless the view stops a running sweep from it (ParallelSweep::cancel).
class RunView : public MathReportSink {
 public:

  // Text of input box Edit1..Edit7 (box = 1..7), exactly as the user left it.
  virtual std::string boxText(int box) const = 0;

  // OK/Cancel box, caption "お知らせ", no icon. True for OK.
  virtual bool askConsent(const std::string& text) = 0;
  // The simple message box: one OK button, the application title as caption.
  virtual void inform(const std::string& text) = 0;

  // Asked once the checks have passed and before anything is cleared: false refuses the sweep
  // (the view has said why), and the Run command ends as it is.
  virtual bool admitSweep(const SweepParameters&) { return true; }
  // What the Run command empties before its sweep. Charts: 1 = Chart1 (n), 2 = Chart2 (p),
  // 3 = Chart3 (EF); each holds one series. The results grid StringGrid1's rows and columns, and
  // the verdict box Edit8.
  virtual void clearSeries(int chart) = 0;
  virtual void blankRow(int row) = 0;
  virtual void blankColumn(int col) = 0;
  virtual void setVerdict(const std::string& text) = 0;

  // True when the solved points should bring their teaching quantities: they are then computed
  // on the worker threads next to each row. Asked once when a sweep starts.
  virtual bool wantsTeachingPoints() const { return false; }
  // The same for the transport quantities (transport.h), computed from the teaching ones: off,
  // nothing of them is computed. Asked once when a sweep starts.
  virtual bool wantsTransportPoints() const { return false; }

  // The one entry through which solved temperatures reach the view, in their order. Afterwards
  // state holds the last one's values and rowCount counts their rows (row 1, 2, ... of the run).
  // Each point's outputs are formed once (formPointOutputs, engine/run_command.h); a view that
  // stores a block of points at a time overrides this and goes the same road with its own
  // stages (publishInOrder), as long as it ends as the points one by one leave it.
  //
  // By default the points come one by one through the operations below, each point: its three
  // chart points, its teaching and transport quantities (when wanted), the grid's header row (setCell in row
  // 0), its data row, the grid's shape, its verdicts (none, one or two; the last one stands).
  virtual void publishPoints(EngineState& state, std::span<const SolvedPoint> points);
  // The form of publishing a view asks for when it writes its rows as text, asked once as a
  // sweep starts (null: points, as above). The sweep then publishes its rows as blocks of text
  // through the overload below instead; the view ends as the points one by one would leave it,
  // its text the rows the form writes.
  virtual const RowTextForm* rowTextForm() const { return nullptr; }
  virtual void publishPoints(EngineState& /*state*/, const TextRowBlock& /*rows*/) {}

  // The operations the default publishPoints tells a view point by point; a view that overrides
  // publishPoints needs none of them.
  virtual void addPoint(int /*chart*/, double /*x*/, double /*y*/, std::uint32_t /*colour*/) {}
  // The teaching quantities of the point just added to the charts at x = 1000/T (before its row).
  virtual void addTeachingPoint(double /*x*/, const TeachingPoint& /*point*/) {}
  // Its transport quantities (when wanted), after its teaching quantities.
  virtual void addTransportPoint(double /*x*/, const TransportPoint& /*point*/) {}
  virtual void setCell(int /*col*/, int /*row*/, const std::string& /*text*/) {}
  // The five texts of a solved temperature's data row.
  virtual void setRow(std::int64_t /*row*/, const std::string (& /*cells*/)[5]) {}
  virtual void shapeGrid(std::int64_t /*rowCount*/, int /*colCount*/, int /*col0Width*/) {}
};

// The colour value that tells a series to use its own colour, and clBlue (0x00BBGGRR).
inline constexpr std::uint32_t kSeriesOwnColour = 0x80000000u;
inline constexpr std::uint32_t kColourBlue = 0x00FF0000u;

}  // namespace npc
