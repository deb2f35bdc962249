#include "ui/chart_teaching_views.h"

#include <algorithm>

namespace npc {

namespace {

// The live lines keep their strong colours and widths; held sets are drawn one pixel wide, in
// muted colours that stay apart from each other and from the live ones.
const std::array<QColor, kMaxHeldSets> kHeldColours = {
    QColor(120, 120, 120), QColor(176, 132, 60),  QColor(96, 150, 96),   QColor(140, 104, 176),
    QColor(84, 128, 168),  QColor(184, 112, 120), QColor(144, 144, 56),  QColor(72, 160, 160)};

// The levels, thin, each in its own colour: the band edges solid, the levels inside the gap dashed.
struct LevelLine {
  TeachingCurve curve;
  const char* label;
  QColor colour;
  Qt::PenStyle pen;
};
const std::array<LevelLine, 5> kLevelLines = {{
    {CurveConductionBand, "Ec", QColor(0, 0, 160), Qt::SolidLine},
    {CurveValenceBand, "Ev", QColor(128, 64, 0), Qt::SolidLine},
    {CurveIntrinsicLevel, "Ei", QColor(96, 96, 96), Qt::DashLine},
    {CurveDonorLevel, "ED", QColor(208, 0, 64), Qt::DashLine},
    {CurveAcceptorLevel, "EA", QColor(128, 0, 192), Qt::DashLine},
}};

const QColor kIntrinsicColour(216, 112, 0);
const QColor kAcceptorsColour(0, 0, 255);

// Where Boltzmann statistics stop holding: a dark grey hatch over the regimes' shades.
const QColor kDegenerateHatch(64, 64, 64, 120);

QColor regimeShade(Regime regime) {
  switch (regime) {
    case Regime::FreezeOut: return QColor(96, 144, 255, 56);
    case Regime::Intrinsic: return QColor(255, 128, 48, 56);
    case Regime::Extrinsic: break;
  }
  return QColor(96, 200, 64, 48);
}

OverlayStyle heldStyle(std::size_t set, const QString& label, Qt::PenStyle pen = Qt::SolidLine) {
  OverlayStyle style;
  style.colour = kHeldColours[set];
  style.width = 1;  // thinner than the live lines, and one-pixel lines draw fast however many
  style.penStyle = pen;
  style.legendLabel = label;
  style.legendRank = 1;  // after the live lines
  return style;
}

}  // namespace

TeachingChartViews::TeachingChartViews(ChartWidget& electrons, ChartWidget& holes, ChartWidget& level,
                                       ChartWidget& ionisation)
    : electrons_(electrons), holes_(holes), level_(level), ionisation_(ionisation) {
  logarithmicPatterns_ = {electrons_.settings().leftLabelPattern, holes_.settings().leftLabelPattern};
  ChartWidget* const heldCharts[kHeldCurveCount] = {&electrons_, &holes_, &level_, &ionisation_, &ionisation_};
  for (std::size_t curve = 0; curve < kHeldCurveCount; ++curve) {
    for (std::size_t set = 0; set < kMaxHeldSets; ++set) held_[curve][set] = heldCharts[curve]->addOverlay(heldStyle(set, {}));
  }
  for (std::size_t i = 0; i < kLevelLines.size(); ++i) {
    OverlayStyle style;
    style.colour = kLevelLines[i].colour;
    style.penStyle = kLevelLines[i].pen;
    style.endLabel = QString::fromLatin1(kLevelLines[i].label);
    levels_[i] = level_.addOverlay(style);
  }
  // ni is drawn where the carrier densities are, never stretching their axis.
  OverlayStyle ni;
  ni.colour = kIntrinsicColour;
  ni.width = 1;  // dashed lines one pixel wide are drawn as fast as solid ones
  ni.penStyle = Qt::DashLine;
  ni.endLabel = QStringLiteral("ni");
  ni.widensAxes = false;
  electronsNi_ = electrons_.addOverlay(ni);
  holesNi_ = holes_.addOverlay(ni);
  OverlayStyle acceptors;
  acceptors.colour = kAcceptorsColour;
  acceptors.width = 2;
  acceptors.legendLabel = QStringLiteral("NA-/NA");
  acceptorsIonised_ = ionisation_.addOverlay(acceptors);
  ionisation_.setOverlayVisible(acceptorsIonised_, true);  // the chart's own second line
}

bool TeachingChartViews::shows(TeachingCurve curve) const {
  switch (curve) {
    case CurveIntrinsicDensity: return views_.intrinsic;
    case CurveDonorsIonised:
    case CurveAcceptorsIonised: return views_.ionisation;
    case kTeachingCurveCount: return false;
    default: return views_.levels;
  }
}

void TeachingChartViews::addPointOfCurve(TeachingCurve curve, double x, const TeachingPoint& point) {
  if (teachingCurveHasPoint(point, curve)) addCurvePoint(curve, x, teachingValue(point, curve));
}

void TeachingChartViews::addCurvePoint(TeachingCurve curve, double x, double y) {
  if (!shows(curve)) return;
  switch (curve) {
    case CurveIntrinsicDensity:
      electrons_.addOverlayPoint(electronsNi_, x, y);
      holes_.addOverlayPoint(holesNi_, x, y);
      return;
    case CurveDonorsIonised: ionisation_.addPoint(x, y); return;
    case CurveAcceptorsIonised: ionisation_.addOverlayPoint(acceptorsIonised_, x, y); return;
    case kTeachingCurveCount: return;
    default: level_.addOverlayPoint(levels_[curve - CurveConductionBand], x, y); return;
  }
}

void TeachingChartViews::addTeachingPoint(double x, const TeachingPoint& point) {
  // Every point is kept plainly, so that a view switched on after the run shows at once; only
  // the views shown draw their lines as the points come.
  points_.emplace_back(x, point);  // in place: a pair formed first and then copied stalls on its own stores
  if (views_.levels || views_.intrinsic || views_.ionisation) {
    for (std::size_t c = 0; c < kTeachingCurveCount; ++c) addPointOfCurve(static_cast<TeachingCurve>(c), x, point);
  }
  regimes_.add(x, point);
  if (views_.regimes) showRegimes();
}

void TeachingChartViews::showCurves(std::initializer_list<TeachingCurve> curves, bool on) {
  for (TeachingCurve curve : curves) {
    switch (curve) {
      case CurveIntrinsicDensity:
        electrons_.clearOverlay(electronsNi_);
        holes_.clearOverlay(holesNi_);
        electrons_.setOverlayVisible(electronsNi_, on);
        holes_.setOverlayVisible(holesNi_, on);
        break;
      case CurveDonorsIonised: ionisation_.clearSeries(); break;
      case CurveAcceptorsIonised: ionisation_.clearOverlay(acceptorsIonised_); break;
      case kTeachingCurveCount: break;
      default:
        level_.clearOverlay(levels_[curve - CurveConductionBand]);
        level_.setOverlayVisible(levels_[curve - CurveConductionBand], on);
        break;
    }
  }
  if (!on) return;
  for (const auto& [x, point] : points_) {
    for (TeachingCurve curve : curves) addPointOfCurve(curve, x, point);
  }
}

void TeachingChartViews::setRegimeRanges(const std::vector<RegimeRange>& ranges,
                                         const std::vector<DegenerateRange>& degenerate) {
  regimeRanges_ = ranges;
  degenerateRanges_ = degenerate;
  rangesGiven_ = true;
  showRegimes();
}

void TeachingChartViews::clearWithChart(int chart) {
  switch (chart) {
    case 1:
      points_.clear();
      electrons_.clearOverlay(electronsNi_);
      ionisation_.clearSeries();
      ionisation_.clearOverlay(acceptorsIonised_);
      regimes_.clear();
      regimeRanges_.clear();
      degenerateRanges_.clear();
      rangesGiven_ = false;
      showRegimes();
      break;
    case 2: holes_.clearOverlay(holesNi_); break;
    case 3:
      for (int overlay : levels_) level_.clearOverlay(overlay);
      break;
    default: break;
  }
}

void TeachingChartViews::showRegimes() {
  std::vector<ShadedRange> shaded;
  if (views_.regimes) {
    const std::vector<RegimeRange> ranges = rangesGiven_ ? regimeRanges_ : regimes_.ranges();
    const std::vector<DegenerateRange> degenerate = rangesGiven_ ? degenerateRanges_ : regimes_.degenerateRanges();
    // During a sweep every temperature moves the last border: the names are made only when the
    // regimes themselves change, or the count of degenerate ranges.
    const bool sameRegimes =
        std::equal(ranges.begin(), ranges.end(), shaded_.begin(), shaded_.end(),
                   [](const RegimeRange& r, const ShadedPart& s) { return r.regime == s.regime; }) &&
        degenerate.size() == hatched_.size();
    if (!sameRegimes) {
      shaded_.clear();
      for (const RegimeRange& r : ranges) {
        shaded_.push_back({r.regime, {r.from, r.to, regimeShade(r.regime), QString::fromStdString(regimeName(r.regime))}});
      }
      hatched_.assign(degenerate.size(), {0, 0, kDegenerateHatch, tr("縮退"), Qt::BDiagPattern});
    }
    shaded.reserve(ranges.size() + degenerate.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      shaded_[i].range.from = ranges[i].from;
      shaded_[i].range.to = ranges[i].to;
      shaded.push_back(shaded_[i].range);
    }
    // The hatches after the shades they lie over.
    for (std::size_t i = 0; i < degenerate.size(); ++i) {
      hatched_[i].from = degenerate[i].from;
      hatched_[i].to = degenerate[i].to;
      shaded.push_back(hatched_[i]);
    }
  }
  electrons_.setShadedRanges(shaded);
  holes_.setShadedRanges(shaded);
}

void TeachingChartViews::showViews(const ChartViews& views) {
  const ChartViews before = views_;
  views_ = views;
  // A view switched on draws the points kept so far; one switched off lets its lines go.
  if (views.levels != before.levels) {
    showCurves({CurveConductionBand, CurveValenceBand, CurveIntrinsicLevel, CurveDonorLevel, CurveAcceptorLevel},
               views.levels);
  }
  if (views.intrinsic != before.intrinsic) showCurves({CurveIntrinsicDensity}, views.intrinsic);
  if (views.ionisation != before.ionisation) showCurves({CurveDonorsIonised, CurveAcceptorsIonised}, views.ionisation);
  ChartSettings levelSettings = level_.settings();
  if (levelSettings.lineEndLabel.isEmpty() == views.levels) {
    levelSettings.lineEndLabel = views.levels ? QStringLiteral("EF") : QString();
    level_.setSettings(levelSettings);
  }
  showRegimes();
  const BottomAxis axis = views.xAxis == ChartXAxis::Temperature ? BottomAxis::Temperature : BottomAxis::InverseTemperature;
  for (ChartWidget* chart : {&electrons_, &holes_, &level_, &ionisation_}) chart->setBottomAxis(axis);
  const AxisScale scale = views.carrierScale == CarrierAxisScale::Linear ? AxisScale::Linear : AxisScale::Logarithmic;
  for (std::size_t c = 0; c < 2; ++c) {
    ChartWidget* chart = c == 0 ? &electrons_ : &holes_;
    if (chart->settings().leftAxisScale == scale) continue;
    ChartSettings settings = chart->settings();
    settings.leftAxisScale = scale;
    // A linear axis of densities counts in steps of a power of ten: every label with the same
    // digits (0.0e0, 2.0e17, 4.0e17), none written as a bare "0e0".
    settings.leftLabelPattern = scale == AxisScale::Linear ? std::string("0.0e-##") : logarithmicPatterns_[c];
    chart->resetZoom();  // a zoomed range of one scale is no range of the other
    chart->setSettings(settings);
  }
}

void TeachingChartViews::showHeldSets(const std::vector<HeldSet>& sets) {
  ChartWidget* const charts[kHeldCurveCount] = {&electrons_, &holes_, &level_, &ionisation_, &ionisation_};
  for (std::size_t curve = 0; curve < kHeldCurveCount; ++curve) {
    ChartWidget& chart = *charts[curve];
    for (std::size_t set = 0; set < kMaxHeldSets; ++set) {
      const int overlay = held_[curve][set];
      chart.clearOverlay(overlay);
      if (set >= sets.size()) {
        chart.setOverlayVisible(overlay, false);
        continue;
      }
      // The ionisation chart names each set once, at its ND+/ND line; its NA-/NA line is dashed.
      const bool acceptors = curve == HeldAcceptorsIonised;
      chart.setOverlayStyle(overlay, heldStyle(set, acceptors ? QString() : QString::fromStdString(sets[set].label),
                                               acceptors ? Qt::DashLine : Qt::SolidLine));
      const std::vector<double>& xy = sets[set].curves[curve];
      for (std::size_t i = 0; i + 1 < xy.size(); i += 2) chart.addOverlayPoint(overlay, xy[i], xy[i + 1]);
      chart.setOverlayVisible(overlay, true);
    }
  }
  // The live lines are named beside the held ones.
  for (ChartWidget* chart : {&electrons_, &holes_, &level_}) {
    ChartSettings settings = chart->settings();
    const QString label = sets.empty() ? QString() : tr("現在の結果");
    if (settings.legendLabel == label) continue;
    settings.legendLabel = label;
    chart->setSettings(settings);
  }
}

}  // namespace npc
