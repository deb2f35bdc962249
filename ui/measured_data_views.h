#pragma once
// Measured data beside the model on the charts: each data set's points as markers of their own
// shape and colour, named in the legend by the file, on the chart of their quantity; and a slope
// read off a chart, drawn as its fitted line with its activation energy and the textbook's
// reading in the legend.
#include <array>
#include <map>
#include <vector>

#include "params/measured_data.h"
#include "session/slope_reading.h"

namespace npc {

class ChartWidget;

class MeasuredDataViews {
 public:
  static constexpr std::size_t kMaxSets = 4;
  // The charts of n and p; the charts of other quantities are added with addChart.
  MeasuredDataViews(ChartWidget& electrons, ChartWidget& holes);
  // The chart a quantity's data sets are drawn on (rho, sigma, R_H: the transport charts; R_H
  // is drawn as |R_H|).
  void addChart(MeasuredQuantity quantity, ChartWidget& chart);

  // Draws the sets, oldest first. The Hall density goes on the n chart, or on the p chart when
  // the run's majority carriers are holes (R_H > 0).
  void show(const std::vector<MeasuredData>& sets, bool holesMajority);
  // The chart a set of `quantity` is drawn on; null when none shows it.
  ChartWidget* chartOf(MeasuredQuantity quantity, bool holesMajority) const;

  // A slope read on `chart`: its fitted line over the points' range (the corrected fit, and the
  // plain one too when `plain` and they differ), "Eₐ = …" and the reading in the legend.
  void showSlope(ChartWidget& chart, const SlopeReading& reading, bool plain);
  void clearSlope();

 private:
  struct ChartOverlays {
    std::array<int, kMaxSets> markers{};
    int slope = -1;       // the corrected fit
    int plainSlope = -1;  // the plain fit
  };
  ChartOverlays& overlaysOf(ChartWidget& chart);
  std::map<ChartWidget*, ChartOverlays> charts_;
  std::map<MeasuredQuantity, ChartWidget*> chartOfQuantity_;
};

}  // namespace npc
