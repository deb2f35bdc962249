// Measured data and slopes on the charts (measured_data_views.h).
#include "ui/measured_data_views.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include "ui/chart_catalogue.h"
#include "ui/chart_widget.h"

namespace npc {

namespace {

// Each set its colour and shape, in the order the sets were opened: no two alike, and none the
// live lines' red and blue.
struct SetStyle {
  QRgb colour;
  MarkerShape shape;
};
constexpr SetStyle kSetStyles[MeasuredDataViews::kMaxSets] = {
    {okabe_ito::kBlack, MarkerShape::Circle},
    {okabe_ito::kVermillion, MarkerShape::Square},
    {okabe_ito::kBluishGreen, MarkerShape::TriangleUp},
    {okabe_ito::kReddishPurple, MarkerShape::Diamond},
};

// Legend entries after the held sets' (whose ranks are small).
constexpr int kMeasuredRank = 100;
constexpr int kSlopeRank = 110;

// The fitted line drawn with this many points across its range: straight against 1000/T, bent
// only by its power of T.
constexpr int kSlopeLinePoints = 48;

QString setName(const MeasuredData& set) {
  return QCoreApplication::translate("MeasuredData", "測定: %1").arg(QString::fromStdString(set.name));
}

}  // namespace

MeasuredDataViews::MeasuredDataViews(ChartWidget& electrons, ChartWidget& holes) {
  addChart(MeasuredQuantity::Electrons, electrons);
  addChart(MeasuredQuantity::Holes, holes);
  addChart(MeasuredQuantity::HallDensity, electrons);
}

void MeasuredDataViews::addChart(MeasuredQuantity quantity, ChartWidget& chart) {
  chartOfQuantity_[quantity] = &chart;
  overlaysOf(chart);
}

MeasuredDataViews::ChartOverlays& MeasuredDataViews::overlaysOf(ChartWidget& chart) {
  auto found = charts_.find(&chart);
  if (found != charts_.end()) return found->second;
  ChartOverlays overlays;
  for (std::size_t i = 0; i < kMaxSets; ++i) {
    OverlayStyle style;
    style.colour = QColor::fromRgb(kSetStyles[i].colour);
    style.width = 1.5;
    style.marker = kSetStyles[i].shape;
    style.legendRank = kMeasuredRank;
    overlays.markers[i] = chart.addOverlay(style);
  }
  OverlayStyle slope;
  slope.colour = QColor::fromRgb(okabe_ito::kBlack);
  slope.width = 1.5;
  slope.penStyle = Qt::DashLine;
  slope.legendRank = kSlopeRank;
  slope.widensAxes = false;  // drawn within the range its points set
  overlays.slope = chart.addOverlay(slope);
  slope.colour = QColor::fromRgb(okabe_ito::kBlue);
  slope.penStyle = Qt::DotLine;
  overlays.plainSlope = chart.addOverlay(slope);
  return charts_.emplace(&chart, overlays).first->second;
}

ChartWidget* MeasuredDataViews::chartOf(MeasuredQuantity quantity, bool holesMajority) const {
  if (quantity == MeasuredQuantity::HallDensity && holesMajority) quantity = MeasuredQuantity::Holes;
  const auto found = chartOfQuantity_.find(quantity);
  return found == chartOfQuantity_.end() ? nullptr : found->second;
}

void MeasuredDataViews::show(const std::vector<MeasuredData>& sets, bool holesMajority) {
  // Each chart's markers are given again from the sets: few points, rarely changed.
  for (auto& [chart, overlays] : charts_) {
    for (const int overlay : overlays.markers) {
      chart->clearOverlay(overlay);
      chart->setOverlayVisible(overlay, false);
    }
  }
  for (std::size_t i = 0; i < sets.size() && i < kMaxSets; ++i) {
    ChartWidget* chart = chartOf(sets[i].quantity, holesMajority);
    if (!chart) continue;
    const int overlay = charts_.at(chart).markers[i];
    OverlayStyle style = chart->overlayStyle(overlay);
    style.legendLabel = setName(sets[i]);
    chart->setOverlayStyle(overlay, style);
    for (const MeasuredPoint& p : sets[i].points) {
      // x as the charts store it; R_H as the Hall chart draws it, |R_H|.
      chart->addOverlayPoint(overlay, 1000 / p.T, std::fabs(p.value));
    }
    chart->setOverlayVisible(overlay, true);
  }
}

void MeasuredDataViews::showSlope(ChartWidget& chart, const SlopeReading& reading, bool plain) {
  clearSlope();
  if (!reading.ok()) return;
  const ChartOverlays& overlays = overlaysOf(chart);
  // The energy and its reading stand in the legend: an end label would take room beside the plot
  // and narrow it at every slope read.
  const auto draw = [&chart, &reading](int overlay, const SlopeLine& line, const QString& legend) {
    OverlayStyle style = chart.overlayStyle(overlay);
    style.legendLabel = legend;
    chart.setOverlayStyle(overlay, style);
    // Evenly in 1000/T between the range's ends, |R_H| as drawn.
    const double from = 1000 / reading.toT, to = 1000 / reading.fromT;
    for (int i = 0; i <= kSlopeLinePoints; ++i) {
      const double x = from + (to - from) * i / kSlopeLinePoints;
      chart.addOverlayPoint(overlay, x, std::fabs(line.valueAt(1000 / x)));
    }
    chart.setOverlayVisible(overlay, true);
  };
  draw(overlays.slope, reading.correctedLine,
       QString::fromStdString(activationEnergyText(reading.correctedEnergy) + " — " + slopeReadingText(reading, plain)));
  if (plain && reading.correction != SlopeCorrection::None) {
    draw(overlays.plainSlope, reading.plainLine,
         QCoreApplication::translate("MeasuredData", "補正なしの当てはめ") + " " +
             QString::fromStdString(activationEnergyText(reading.plainEnergy)));
  }
}

void MeasuredDataViews::clearSlope() {
  for (auto& [chart, overlays] : charts_) {
    for (const int overlay : {overlays.slope, overlays.plainSlope}) {
      chart->clearOverlay(overlay);
      chart->setOverlayVisible(overlay, false);
    }
  }
}

}  // namespace npc
