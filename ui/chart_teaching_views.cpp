#include "ui/chart_teaching_views.h"

#include <algorithm>

namespace npc {

namespace {

// The live lines keep the program's colours and widths (red n, blue p, EF's teal); every further
// line is in the Okabe-Ito palette (chart_catalogue.h) and a style of its own, so that no two
// lines are told apart by colour alone.
//
// The held sets: each in its own colour, dash and width, at least 1.5 pixels wide so that a
// colour shows on a projector. No yellow (too pale for a line on white); black only for the
// seventh, wide and dash-dotted, apart from ni's thin dashes; the blue and vermillion sets are
// dashed or dotted, never solid like the live p and n.
struct HeldLine {
  QRgb colour;
  Qt::PenStyle pen;
  qreal width;
};
const std::array<HeldLine, kMaxHeldSets> kHeldLines = {{
    {okabe_ito::kOrange, Qt::DashLine, 1.5},
    {okabe_ito::kSkyBlue, Qt::DotLine, 2},
    {okabe_ito::kBluishGreen, Qt::DashDotLine, 1.5},
    {okabe_ito::kReddishPurple, Qt::DashDotDotLine, 1.5},
    {okabe_ito::kBlue, Qt::DashLine, 2.5},
    {okabe_ito::kVermillion, Qt::DotLine, 2.5},
    {okabe_ito::kBlack, Qt::DashDotLine, 2.5},
    {okabe_ito::kSkyBlue, Qt::SolidLine, 1.5},
}};

// The levels, each in its own colour: the band edges solid, Ei dashed in ni's black (both say
// "intrinsic"), the impurities' levels dotted, apart from every held set's dash.
struct LevelLine {
  TeachingCurve curve;
  const char* label;
  QRgb colour;
  Qt::PenStyle pen;
};
const std::array<LevelLine, 5> kLevelLines = {{
    {CurveConductionBand, "Ec", okabe_ito::kBlue, Qt::SolidLine},
    {CurveValenceBand, "Ev", okabe_ito::kVermillion, Qt::SolidLine},
    {CurveIntrinsicLevel, "Ei", okabe_ito::kBlack, Qt::DashLine},
    {CurveDonorLevel, "ED", okabe_ito::kOrange, Qt::DotLine},
    {CurveAcceptorLevel, "EA", okabe_ito::kReddishPurple, Qt::DotLine},
}};
constexpr qreal kLevelWidth = 1;  // one-pixel lines draw fast; each level is named at its end

// ni beside the red n and the blue p: black, dashed. A deuteranope sees red, orange, brown and
// green as one yellowish brown (the first ni, orange, merged with n), but black apart from both
// red and blue by its lightness; the dashes say it is no result of the run.
const QColor kIntrinsicColour{QRgb(okabe_ito::kBlack)};
const QColor kAcceptorsColour{QRgb(okabe_ito::kBlue)};

// Where Boltzmann statistics stop holding: a dark grey hatch over the regimes' shades.
const QColor kDegenerateHatch(64, 64, 64, 120);

}  // namespace

QColor TeachingChartViews::regimeShade(Regime regime) {
  // Blue, yellow and grey, each a step lighter or darker than the next: the blue-yellow contrast
  // and lightness are what a red-green colour-blind viewer keeps. On white, freeze-out is a mid
  // sky blue, the extrinsic range the palest yellow, the intrinsic range the darkest, a neutral
  // grey; the grey hatch and the marks' pale red still read on each.
  switch (regime) {
    case Regime::FreezeOut: {
      QColor c{QRgb(okabe_ito::kSkyBlue)};
      c.setAlpha(100);
      return c;
    }
    case Regime::Intrinsic: return QColor(0, 0, 0, 56);
    case Regime::Extrinsic: break;
  }
  QColor c{QRgb(okabe_ito::kYellow)};
  c.setAlpha(88);
  return c;
}

namespace {

OverlayStyle heldStyle(std::size_t set, const QString& label, bool acceptors = false) {
  return heldSetLineStyle(set, label, acceptors);
}

// The held curves these views draw: those of the n, p, EF and ionisation charts, which a set
// keeps first (held_sets.h); the transport charts draw the rest.
constexpr std::size_t kTeachingHeldCurves = HeldAcceptorsIonised + 1;

}  // namespace

OverlayStyle heldSetLineStyle(std::size_t set, const QString& label, bool secondLine) {
  const HeldLine& line = kHeldLines[set];
  OverlayStyle style;
  style.colour = QColor(line.colour);
  style.width = line.width;
  // A chart of two lines names each set once, at its first line (ND+/ND); its second line
  // (NA-/NA), in the set's colour, is dashed as the live one is.
  style.penStyle = secondLine ? Qt::DashLine : line.pen;
  style.legendLabel = label;
  style.legendRank = 1;  // after the live lines
  return style;
}

TeachingChartViews::TeachingChartViews(ChartWidget& electrons, ChartWidget& holes, ChartWidget& level,
                                       ChartWidget& ionisation)
    : electrons_(electrons), holes_(holes), level_(level), ionisation_(ionisation) {
  logarithmicPatterns_ = {electrons_.settings().leftLabelPattern, holes_.settings().leftLabelPattern};
  ChartWidget* const heldCharts[kCarrierStatisticsCurveCount] = {&electrons_, &holes_, &level_, &ionisation_, &ionisation_};
  for (std::size_t curve = 0; curve < kCarrierStatisticsCurveCount; ++curve) {
    for (std::size_t set = 0; set < kMaxHeldSets; ++set) held_[curve][set] = heldCharts[curve]->addOverlay(heldStyle(set, {}));
  }
  for (std::size_t i = 0; i < kLevelLines.size(); ++i) {
    OverlayStyle style;
    style.colour = QColor(kLevelLines[i].colour);
    style.width = kLevelWidth;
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
  acceptors.penStyle = Qt::DashLine;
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
        ShadedRange range{r.from, r.to, regimeShade(r.regime), QString::fromStdString(regimeName(r.regime))};
        range.shortName = QString::fromStdString(regimeShortName(r.regime));
        shaded_.push_back({r.regime, range});
      }
      hatched_.assign(degenerate.size(), {0, 0, kDegenerateHatch, tr("縮退"), Qt::BDiagPattern});
    }
    // Each border is printed with its temperature at the `from` end of the range there. Borders
    // stay where they are once the next regime has begun: the texts are remade only when one moves.
    for (std::size_t i = 0; i + 1 < ranges.size(); ++i) {
      const RegimeRange& a = ranges[i];
      const RegimeRange& b = ranges[i + 1];
      const bool atA = a.from == b.to;
      ShadedPart& part = shaded_[atA ? i : i + 1];
      const double x = atA ? a.from : b.from;
      if (part.borderX == x) continue;
      part.borderX = x;
      part.range.fromBorderText = QString::fromStdString(borderTemperatureText(x));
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

void TeachingChartViews::showHeldSets(const std::vector<HeldSet>& sets, const ModelChoices& current) {
  ChartWidget* const charts[kCarrierStatisticsCurveCount] = {&electrons_, &holes_, &level_, &ionisation_, &ionisation_};
  for (std::size_t curve = 0; curve < kCarrierStatisticsCurveCount; ++curve) {
    ChartWidget& chart = *charts[curve];
    for (std::size_t set = 0; set < kMaxHeldSets; ++set) {
      const int overlay = held_[curve][set];
      chart.clearOverlay(overlay);
      if (set >= sets.size()) {
        chart.setOverlayVisible(overlay, false);
        continue;
      }
      const std::vector<double>& xy = sets[set].curves[curve];
      for (std::size_t i = 0; i + 1 < xy.size(); i += 2) chart.addOverlayPoint(overlay, xy[i], xy[i + 1]);
      chart.setOverlayVisible(overlay, true);
    }
  }
  heldNames_.clear();
  for (std::size_t set = 0; set < sets.size() && set < kMaxHeldSets; ++set) {
    heldNames_.push_back({sets[set].label, sets[set].choices, {}});
  }
  currentModel_ = current;
  nameHeldSets();
}

void TeachingChartViews::setCurrentModel(const ModelChoices& current) {
  if (current == currentModel_) return;
  currentModel_ = current;
  if (!heldNames_.empty()) nameHeldSets();
}

void TeachingChartViews::nameHeldSets() {
  const HeldSetLegend legend = heldSetLegend(heldNames_, currentModel_);
  ChartWidget* const charts[kCarrierStatisticsCurveCount] = {&electrons_, &holes_, &level_, &ionisation_, &ionisation_};
  for (std::size_t curve = 0; curve < kCarrierStatisticsCurveCount; ++curve) {
    // The ionisation chart names each set once, at its ND+/ND line.
    const bool acceptors = curve == HeldAcceptorsIonised;
    for (std::size_t set = 0; set < legend.sets.size(); ++set) {
      const QString label = acceptors ? QString() : QString::fromStdString(legend.sets[set]);
      charts[curve]->setOverlayStyle(held_[curve][set], heldStyle(set, label, acceptors));
    }
  }
  // The live lines are named beside the held ones.
  QString label;
  if (!heldNames_.empty()) {
    label = tr("現在の結果");
    if (!legend.current.empty()) label += QLatin1Char(' ') + QString::fromStdString(legend.current);
  }
  for (ChartWidget* chart : {&electrons_, &holes_, &level_}) {
    ChartSettings settings = chart->settings();
    if (settings.legendLabel == label) continue;
    settings.legendLabel = label;
    chart->setSettings(settings);
  }
}

}  // namespace npc
