#include "ui/chart_transport_views.h"

#include <cmath>

#include "ui/chart_catalogue.h"
#include "ui/chart_teaching_views.h"  // heldSetLineStyle, the held sets' lines of every chart

namespace npc {

namespace {

// muP beside muN in the holes' blue of the p chart; sigma in the palette's bluish green, dashed
// apart from rho. Both follow the dashed ranges as the main lines do.
const QColor kHoleMobilityColour(0, 0, 255);
const QColor kConductivityColour{QRgb(okabe_ito::kBluishGreen)};

// R_H < 0, where the electrons outweigh the holes (n muN^2 > p muP^2): a pale vermillion, apart
// from the regimes' blue, yellow and grey.
QColor negativeShade() {
  QColor c{QRgb(okabe_ito::kVermillion)};
  c.setAlpha(48);
  return c;
}

// The held sets keep their transport curves from HeldElectronMobility on (held_sets.h), in the
// order of TransportCurve.
constexpr std::size_t kFirstHeldTransportCurve = HeldElectronMobility;

// The curve's value as its chart draws it: |R_H| on the Hall chart; nothing where a logarithmic
// axis has no place for it (R_H = 0, a value that is not finite).
std::optional<double> drawnValue(TransportCurve curve, double y) {
  const double v = curve == CurveHallCoefficient ? std::fabs(y) : y;
  if (!(v > 0) || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

QString TransportChartViews::signChangeText(double temperature) {
  return tr("符号反転 %1 K").arg(temperature, 0, 'f', 1);
}

QString TransportChartViews::negativeRangeName() { return QStringLiteral("R_H < 0"); }

TransportChartViews::TransportChartViews(ChartWidget& mobility, ChartWidget& resistivity, ChartWidget& hall)
    : mobility_(mobility), resistivity_(resistivity), hall_(hall) {
  ChartWidget* const heldCharts[kTransportCurveCount] = {&mobility_, &mobility_, &resistivity_, &resistivity_, &hall_};
  for (std::size_t curve = 0; curve < kTransportCurveCount; ++curve) {
    const bool second = curve == CurveHoleMobility || curve == CurveConductivity;
    for (std::size_t set = 0; set < kMaxHeldSets; ++set) {
      held_[curve][set] = heldCharts[curve]->addOverlay(heldSetLineStyle(set, {}, second));
    }
  }
  OverlayStyle holes;
  holes.colour = kHoleMobilityColour;
  holes.width = 2;
  holes.legendLabel = QStringLiteral("μp");
  holes.followsDashedRanges = true;
  holeMobility_ = mobility_.addOverlay(holes);
  mobility_.setOverlayVisible(holeMobility_, true);  // the chart's own second line
  OverlayStyle sigma;
  sigma.colour = kConductivityColour;
  sigma.width = 2;
  sigma.penStyle = Qt::DashDotLine;
  sigma.legendLabel = QStringLiteral("σ [S/cm]");
  sigma.followsDashedRanges = true;
  conductivity_ = resistivity_.addOverlay(sigma);
}

void TransportChartViews::addCurvePoint(TransportCurve curve, double x, double y) {
  if (curve == CurveHallCoefficient) followHallSign(x, y);
  const std::optional<double> v = drawnValue(curve, y);
  if (!v) return;
  switch (curve) {
    case CurveElectronMobility: mobility_.addPoint(x, *v); return;
    case CurveHoleMobility: mobility_.addOverlayPoint(holeMobility_, x, *v); return;
    case CurveResistivity: resistivity_.addPoint(x, *v); return;
    case CurveConductivity: resistivity_.addOverlayPoint(conductivity_, x, *v); return;
    case CurveHallCoefficient: hall_.addPoint(x, *v); return;
    case kTransportCurveCount: return;
  }
}

void TransportChartViews::addTransportPoint(double x, const TransportPoint& point) {
  addCurvePoint(CurveElectronMobility, x, point.muN);
  addCurvePoint(CurveHoleMobility, x, point.muP);
  addCurvePoint(CurveResistivity, x, point.rho);
  addCurvePoint(CurveConductivity, x, point.sigma);
  addCurvePoint(CurveHallCoefficient, x, point.RH);
  followModelRange(x, point.outsideModelRange);
}

void TransportChartViews::followModelRange(double x, bool outside) {
  // A range runs from the last point inside the model's range to the first inside again, so
  // that the segments that reach a point beyond it are dashed too.
  if (outside) {
    if (!outsideOpen_) {
      const double from = lastX_.value_or(x);
      outside_.push_back({std::min(from, x), std::max(from, x)});
      outsideOpen_ = true;
    } else {
      AxisRange& r = outside_.back();
      r = {std::min(r.lower, x), std::max(r.upper, x)};
    }
    changed();
  } else if (outsideOpen_) {
    AxisRange& r = outside_.back();
    r = {std::min(r.lower, x), std::max(r.upper, x)};
    outsideOpen_ = false;
    changed();
  }
  lastX_ = x;
}

void TransportChartViews::setOutsideModelRanges(std::vector<AxisRange> ranges) {
  outside_ = std::move(ranges);
  outsideOpen_ = false;
  changed();
}

void TransportChartViews::followHallSign(double x, double RH) {
  if (RH == 0 || std::isnan(RH)) return;  // no sign to follow
  const bool negative = RH < 0;
  const bool changes = lastHall_ && (lastHall_->RH < 0) != negative;
  double border = x;
  if (changes) {
    // Where R_H passes through zero between the two points, linear in T.
    const double t1 = 1000.0 / lastHall_->x, t2 = 1000.0 / x;
    const double t0 = t1 + (t2 - t1) * (lastHall_->RH / (lastHall_->RH - RH));
    border = 1000.0 / t0;
    signChanges_.push_back(t0);
    ShadedRange mark{border, border, Qt::transparent, QString()};
    mark.fromBorderText = signChangeText(t0);
    signChangeMarks_.push_back(mark);
  }
  if (negative) {
    if (!negativeOpen_) {
      negative_.push_back({border, x, negativeShade(), negativeRangeName()});
      negativeOpen_ = true;
    } else {
      negative_.back().to = x;
    }
    changed();
  } else if (negativeOpen_) {
    negative_.back().to = border;
    negativeOpen_ = false;
    changed();
  }
  if (changes) changed();
  lastHall_ = HallSample{x, RH};
}

void TransportChartViews::changed() {
  pending_ = true;
  if (!deferred_) showPending();
}

void TransportChartViews::setDeferred(bool deferred) {
  deferred_ = deferred;
  if (!deferred) showPending();
}

void TransportChartViews::showPending() {
  if (!pending_) return;
  pending_ = false;
  showRanges();
}

void TransportChartViews::showRanges() {
  std::vector<ShadedRange> hall = negative_;
  hall.insert(hall.end(), signChangeMarks_.begin(), signChangeMarks_.end());
  hall_.setShadedRanges(std::move(hall));
  for (ChartWidget* chart : {&mobility_, &resistivity_, &hall_}) chart->setDashedRanges(outside_);
}

void TransportChartViews::clear() {
  for (ChartWidget* chart : {&mobility_, &resistivity_, &hall_}) chart->clearSeries();
  mobility_.clearOverlay(holeMobility_);
  resistivity_.clearOverlay(conductivity_);
  lastHall_.reset();
  negative_.clear();
  negativeOpen_ = false;
  signChanges_.clear();
  signChangeMarks_.clear();
  outside_.clear();
  outsideOpen_ = false;
  lastX_.reset();
  changed();
}

void TransportChartViews::showViews(const ChartViews& views) {
  const ChartViews before = views_;
  views_ = views;
  const BottomAxis axis = views.xAxis == ChartXAxis::Temperature ? BottomAxis::Temperature : BottomAxis::InverseTemperature;
  for (ChartWidget* chart : {&mobility_, &resistivity_, &hall_}) chart->setBottomAxis(axis);
  if (views.conductivity == before.conductivity && views.transport == before.transport) return;
  resistivity_.setOverlayVisible(conductivity_, views.conductivity);
  for (std::size_t set = 0; set < kMaxHeldSets; ++set) {
    const int overlay = held_[CurveConductivity][set];
    resistivity_.setOverlayVisible(overlay, views.conductivity && !resistivity_.overlaySeries(overlay).empty());
  }
  // With sigma beside it, the axis and the legend name both lines.
  ChartSettings settings = resistivity_.settings();
  settings.leftAxisTitle = views.conductivity ? QStringLiteral("ρ [Ω·cm], σ [S/cm]")
                                              : transportChartSettings(TransportChart::Resistivity).leftAxisTitle;
  resistivity_.setSettings(settings);
  nameLiveLines();
}

void TransportChartViews::nameLiveLines() {
  const QString current = QCoreApplication::translate("TeachingChartViews", "現在の結果");
  const std::pair<ChartWidget*, TransportChart> charts[] = {{&mobility_, TransportChart::Mobility},
                                                            {&resistivity_, TransportChart::Resistivity},
                                                            {&hall_, TransportChart::HallCoefficient}};
  for (const auto& [chart, which] : charts) {
    QString label = transportChartSettings(which).legendLabel;
    if (which == TransportChart::Resistivity && views_.conductivity) label = QStringLiteral("ρ [Ω·cm]");
    if (heldShown_) label = label.isEmpty() ? current : label + QLatin1Char(' ') + current;
    ChartSettings settings = chart->settings();
    if (settings.legendLabel == label) continue;
    settings.legendLabel = label;
    chart->setSettings(settings);
  }
}

void TransportChartViews::showHeldSets(const std::vector<HeldSet>& sets, const ModelChoices& current) {
  const HeldSetLegend legend = heldSetLegend(sets, current);
  std::vector<HeldTransportCurves> held;
  for (std::size_t set = 0; set < sets.size() && set < kMaxHeldSets; ++set) {
    HeldTransportCurves curves;
    curves.name = set < legend.sets.size() ? legend.sets[set] : sets[set].label;
    for (std::size_t c = 0; c < kTransportCurveCount; ++c) {
      const std::size_t kept = kFirstHeldTransportCurve + c;
      if (kept < kHeldCurveCount) curves.curves[c] = &sets[set].curves[kept];
    }
    held.push_back(curves);
  }
  showHeldCurves(held);
}

void TransportChartViews::showHeldCurves(const std::vector<HeldTransportCurves>& sets) {
  ChartWidget* const charts[kTransportCurveCount] = {&mobility_, &mobility_, &resistivity_, &resistivity_, &hall_};
  bool anyDrawn = false;
  for (std::size_t curve = 0; curve < kTransportCurveCount; ++curve) {
    ChartWidget& chart = *charts[curve];
    const bool second = curve == CurveHoleMobility || curve == CurveConductivity;
    for (std::size_t set = 0; set < kMaxHeldSets; ++set) {
      const int overlay = held_[curve][set];
      chart.clearOverlay(overlay);
      const std::vector<double>* xy = set < sets.size() ? sets[set].curves[curve] : nullptr;
      if (!xy || xy->empty()) {
        chart.setOverlayVisible(overlay, false);
        continue;
      }
      // Each set named once on a chart, at its first line.
      chart.setOverlayStyle(overlay, heldSetLineStyle(set, second ? QString() : QString::fromStdString(sets[set].name), second));
      for (std::size_t i = 0; i + 1 < xy->size(); i += 2) {
        if (const std::optional<double> v = drawnValue(static_cast<TransportCurve>(curve), (*xy)[i + 1])) {
          chart.addOverlayPoint(overlay, (*xy)[i], *v);
        }
      }
      chart.setOverlayVisible(overlay, curve != CurveConductivity || views_.conductivity);
      anyDrawn = true;
    }
  }
  // The live lines are named beside the held ones.
  heldShown_ = anyDrawn;
  nameLiveLines();
}

}  // namespace npc
