#pragma once
// The one interface through which the Run command reaches the window. The main window
// implements it on its widgets, the batch mode on plain memory, tests as a recording fake.
#include <cstdint>
#include <span>
#include <string>

#include "engine/math_routines.h"
#include "engine/teaching_quantities.h"

namespace npc {

struct SweepParameters;
struct EngineState;
struct PointRow;

// A solved temperature waiting to be published: the state its solve left, its data row formatted
// with its chart points, and its teaching quantities when the view wants them (null otherwise).
struct SolvedPoint {
  const EngineState* state;
  const PointRow* row;
  const TeachingPoint* teaching;
};

// The math library's error reports ("pow: DOMAIN error") come through MathReportSink::mathReport:
// a modal box with a stop icon, captioned with the program file's name; the computation goes on
// when it is closed.
class RunView : public MathReportSink {
 public:

  // Text of input box Edit1..Edit7 (box = 1..7), exactly as the user left it.
  virtual std::string boxText(int box) const = 0;

  // OK/Cancel box owned by the main window, caption "お知らせ", no icon. True for OK.
  virtual bool askConsent(const std::string& text) = 0;
  // The simple message box: one OK button, the application title as caption.
  virtual void inform(const std::string& text) = 0;
  // Charts: 1 = Chart1 (n), 2 = Chart2 (p), 3 = Chart3 (EF); each holds one series.
  virtual void clearSeries(int chart) = 0;
  virtual void addPoint(int chart, double x, double y, std::uint32_t colour) = 0;
  // The teaching quantities of the point just added to the charts at x = 1000/T (before its row).
  virtual void addTeachingPoint(double /*x*/, const TeachingPoint& /*point*/) {}
  // True when addTeachingPoint should be called: the quantities are then computed on the worker
  // threads next to each row. Asked once when a sweep starts.
  virtual bool wantsTeachingPoints() const { return false; }

  // Results grid StringGrid1.
  virtual void blankRow(int row) = 0;
  virtual void blankColumn(int col) = 0;
  virtual void setCell(int col, int row, const std::string& text) = 0;
  // The five texts of a solved temperature's data row, row 1, 2, ... of the run.
  virtual void setRow(std::int64_t row, const std::string (&cells)[5]) = 0;
  virtual void shapeGrid(std::int64_t rowCount, int colCount, int col0Width) = 0;

  // Asked once the checks have passed and before anything is cleared: false refuses the sweep
  // (the view has said why), and the Run command ends as it is.
  virtual bool admitSweep(const SweepParameters&) { return true; }

  // Verdict box Edit8.
  virtual void setVerdict(const std::string& text) = 0;

  // Publishes solved temperatures in their order, each as publishFormattedPoint does after state
  // has taken its values (its rowCount counting on). Afterwards state holds the last one's values
  // and rowCount counts their rows. A view that keeps every row may store them together, as long
  // as it ends as the calls one by one leave it.
  virtual void publishPoints(EngineState& state, std::span<const SolvedPoint> points);
};

// The colour value that tells a series to use its own colour, and clBlue (0x00BBGGRR).
inline constexpr std::uint32_t kSeriesOwnColour = 0x80000000u;
inline constexpr std::uint32_t kColourBlue = 0x00FF0000u;

}  // namespace npc
