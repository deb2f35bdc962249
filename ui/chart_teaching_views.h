#pragma once
// The teaching views on the charts, the same in the window and in the batch mode's pictures:
// the energy levels beside EF, ni on the n and p charts, the shaded regimes with the degenerate
// temperatures hatched over them, the ionisation chart's two curves, the held comparison sets in
// colours and dashes of their own, the horizontal axis and the scale of the n and p axes. The overlays are set up
// hidden; with every view off the charts are exactly what they were without them.
#include <QCoreApplication>

#include <array>
#include <initializer_list>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include "engine/teaching_quantities.h"
#include "platform/memory.h"
#include "session/chart_views.h"
#include "session/held_sets.h"
#include "session/regime_ranges.h"
#include "session/teaching_curves.h"
#include "ui/chart_catalogue.h"  // ionisationChartSettings(), the chart these views draw on
#include "ui/chart_widget.h"

namespace npc {

// The line of held set `set` (0 .. kMaxHeldSets - 1), named `label` in the legend: each set in
// its own colour, dash and width; a chart's second line of a set (NA-/NA, muP) dashed.
OverlayStyle heldSetLineStyle(std::size_t set, const QString& label, bool secondLine = false);

class TeachingChartViews {
  Q_DECLARE_TR_FUNCTIONS(TeachingChartViews)

 public:
  // The n, p, EF and ionisation charts, configured already; they must outlive this object.
  TeachingChartViews(ChartWidget& electrons, ChartWidget& holes, ChartWidget& level, ChartWidget& ionisation);

  // A published temperature's teaching quantities (x = 1000/T).
  void addTeachingPoint(double x, const TeachingPoint& point);
  // One curve's point, for points kept per curve (drawn when its view is on).
  void addCurvePoint(TeachingCurve curve, double x, double y);
  // The regimes' ranges and the degenerate ones, as a run's RegimeRanges gave them.
  void setRegimeRanges(const std::vector<RegimeRange>& ranges, const std::vector<DegenerateRange>& degenerate);
  // The regimes' ranges shown: those given, else those of the teaching points added.
  std::vector<RegimeRange> regimeRanges() const { return rangesGiven_ ? regimeRanges_ : regimes_.ranges(); }
  // The series of chart 1 (n), 2 (p) or 3 (EF) was cleared: the teaching quantities drawn with
  // it go too (with chart 1 the regimes and the ionisation chart).
  void clearWithChart(int chart);
  // Room for a run of this many teaching points, made once for a long sweep; returns it, for
  // the sweep to map ahead.
  MemoryRegion reservePoints(std::size_t points) {
    points_.reserve(points);
    return regionOf(points_);
  }

  // Shows what the switches choose. The ionisation chart's place (a tab, a picture) is the
  // caller's to show or hide.
  void showViews(const ChartViews& views);
  const ChartViews& shown() const { return views_; }
  // Draws the held sets (up to kMaxHeldSets) under the live lines, named in the legend beside
  // the current results, which were computed with `current` (heldSetLegend).
  void showHeldSets(const std::vector<HeldSet>& sets, const ModelChoices& current = {});
  // The current results are now those of a run with these choices: the legend names follow.
  void setCurrentModel(const ModelChoices& current);

  // The shade of a regime's range on the n and p charts.
  static QColor regimeShade(Regime regime);

 private:
  // Shades the regimes on the n and p charts and hatches the degenerate ranges over them.
  void showRegimes();
  // The point's value on the curve, where the point has one (teachingCurveHasPoint).
  void addPointOfCurve(TeachingCurve curve, double x, const TeachingPoint& point);
  // Whether the view of a curve is on.
  bool shows(TeachingCurve curve) const;
  // Empties the curves' lines and, when on, draws them from the points kept.
  void showCurves(std::initializer_list<TeachingCurve> curves, bool on);
  // Names the held sets' lines and the live ones in the legends (heldSetLegend).
  void nameHeldSets();

  ChartWidget& electrons_;
  ChartWidget& holes_;
  ChartWidget& level_;
  ChartWidget& ionisation_;
  // Overlay numbers: the held sets' (per chart line; the ionisation chart has two), then the
  // levels on the EF chart, ni on n and p, NA-/NA on the ionisation chart.
  std::array<std::array<int, kMaxHeldSets>, kCarrierStatisticsCurveCount> held_{};
  std::array<int, 5> levels_{};
  int electronsNi_ = 0, holesNi_ = 0, acceptorsIonised_ = 0;
  // The run's teaching points as they came (x, quantities): 80 bytes a temperature, where the
  // lines of every view would take three times as much.
  std::vector<std::pair<double, TeachingPoint>> points_;
  RegimeRanges regimes_;
  std::vector<RegimeRange> regimeRanges_;
  std::vector<DegenerateRange> degenerateRanges_;
  bool rangesGiven_ = false;
  std::array<std::string, 2> logarithmicPatterns_;  // the n and p charts' own label patterns
  struct ShadedPart {
    Regime regime;
    ShadedRange range;
    double borderX = std::numeric_limits<double>::quiet_NaN();  // of range.fromBorderText
  };
  std::vector<ShadedPart> shaded_;  // the ranges shown, with their names made once
  std::vector<ShadedRange> hatched_;  // the degenerate ranges shown, likewise
  ChartViews views_;
  // What the legends name the held sets by: their numbers and choices (the curves are the
  // charts'), and the current run's choices.
  std::vector<HeldSet> heldNames_;
  ModelChoices currentModel_;
};

}  // namespace npc
