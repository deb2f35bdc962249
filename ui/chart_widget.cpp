#include "ui/chart_widget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "numbers/number_text.h"
#include "ui/chart_line_summary.h"
#include "ui/fonts.h"

namespace npc {

// ---------------------------------------------------------------------------------------------
// ChartSeries

ChartSeries::Point ChartSeries::pointAt(double x, double y) const {
  return Point{x, y, keepLogarithms_ && y > 0 ? std::log10(y) : std::numeric_limits<double>::quiet_NaN()};
}

std::size_t ChartSeries::add(double x, double y) {
  const std::size_t index = insertionIndex(x);
  insertAt(index, pointAt(x, y));
  ++(index == 0 ? addedInFront_ : index + 1 == size() ? addedBehind_ : addedBetween_);
  noteExtremes(x, y);
  if (std::isnan(x)) ++unorderedXCount_;
  ++version_;
  return index;
}

void ChartSeries::add(std::span<const QPointF> points) {
  std::size_t i = 0;
  while (i < points.size()) {
    // In front of every stored point while the xs are ordered and there is room in front: what
    // add(x, y) does for such a point, without its search. A NaN x is not smaller than the front,
    // and goes the long way.
    if (unorderedXCount_ == 0 && !empty()) {
      const std::size_t start = i;
      double front = buffer_[begin_].x;
      while (i < points.size() && begin_ > 0 && points[i].x() < front) {
        const double x = points[i].x(), y = points[i].y();
        buffer_[--begin_] = pointAt(x, y);
        noteExtremes(x, y);
        front = x;
        ++i;
      }
      addedInFront_ += i - start;
      version_ += i - start;
    }
    if (i < points.size()) {
      add(points[i].x(), points[i].y());
      ++i;
    }
  }
}

void ChartSeries::setKeepsLogarithms(bool keep) {
  if (keep == keepLogarithms_) return;
  keepLogarithms_ = keep;
  if (!keep) return;
  for (std::size_t i = begin_; i < end_; ++i) buffer_[i] = pointAt(buffer_[i].x, buffer_[i].y);
  ++version_;
}

void ChartSeries::clear() {
  buffer_.reset();
  capacity_ = begin_ = end_ = 0;
  unorderedXCount_ = 0;
  minX_ = maxX_ = minY_ = maxY_ = 0;
  addedInFront_ = addedBehind_ = addedBetween_ = 0;
  ++clearCount_;
  ++version_;
}

void ChartSeries::reserveInFront(std::size_t count) {
  if (begin_ >= count) return;
  const std::size_t n = size();
  std::unique_ptr<Point[]> grown(new Point[count + n + (capacity_ - end_)]);
  std::copy(begin(), end(), grown.get() + count);
  capacity_ = count + n + (capacity_ - end_);
  buffer_ = std::move(grown);
  begin_ = count;
  end_ = count + n;
}

std::size_t ChartSeries::insertionIndex(double x) const {
  const std::size_t n = size();
  if (n == 0 || !(x < (*this)[n - 1].x)) return n;
  if (unorderedXCount_ == 0) {
    // Every stored x is ordered, so walking back over the points larger than x ends where a
    // binary search for the first larger one ends. A sweep always lands in front of all.
    if (x < (*this)[0].x) return 0;
    const Point* found =
        std::upper_bound(begin(), end(), x, [](double value, const Point& p) { return value < p.x; });
    return static_cast<std::size_t>(found - begin());
  }
  // A NaN x compares false with everything; walk back point by point as the rule reads.
  std::size_t i = n;
  while (i > 0 && x < (*this)[i - 1].x) --i;
  return i;
}

void ChartSeries::insertAt(std::size_t index, Point point) {
  const std::size_t n = size();
  if (index == 0) {
    if (begin_ == 0) regrow(true);
    buffer_[--begin_] = point;
  } else if (index == n) {
    if (end_ == capacity_) regrow(false);
    buffer_[end_++] = point;
  } else if (index < n / 2) {
    // Shift the shorter part: the points in front of the gap move one place forward.
    if (begin_ == 0) regrow(true);
    Point* first = buffer_.get() + begin_;
    std::copy(first, first + index, first - 1);
    --begin_;
    buffer_[begin_ + index] = point;
  } else {
    if (end_ == capacity_) regrow(false);
    Point* at = buffer_.get() + begin_ + index;
    std::copy_backward(at, buffer_.get() + end_, buffer_.get() + end_ + 1);
    ++end_;
    *at = point;
  }
}

void ChartSeries::regrow(bool roomInFront) {
  // The end that ran out gets as much free room as there are points, so a run of insertions at
  // one end costs amortised constant time; the other end keeps the room it had.
  const std::size_t n = size();
  const std::size_t room = std::max<std::size_t>(n, 16);
  const std::size_t front = roomInFront ? room : begin_;
  const std::size_t back = roomInFront ? capacity_ - end_ : room;
  const std::size_t capacity = front + n + back;
  std::unique_ptr<Point[]> grown(new Point[capacity]);
  std::copy(begin(), end(), grown.get() + front);
  buffer_ = std::move(grown);
  capacity_ = capacity;
  begin_ = front;
  end_ = front + n;
}

void ChartSeries::noteExtremes(double x, double y) {
  if (size() == 1) {
    minX_ = maxX_ = x;
    minY_ = maxY_ = y;
    return;
  }
  if (x < minX_) minX_ = x;
  if (x > maxX_) maxX_ = x;
  if (y < minY_) minY_ = y;
  if (y > maxY_) maxY_ = y;
}

// ---------------------------------------------------------------------------------------------
// Settings of the three charts

namespace {

// Colours by the names the charts are described with.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kTeal(0, 128, 128);
const QColor kBlack(0, 0, 0);
const QColor kGridGrey(128, 128, 128);
const QColor kButtonFace(212, 208, 200);

QFont axisTitleFont() { return pixelFont(kMinchoFamily, 15, true); }
QFont axisLabelFont() { return pixelFont(kMinchoFamily, 12); }
QFont subtitleFont() { return pixelFont(kGothicFamily, 11); }

}  // namespace

QString chartFootText() { return ChartWidget::tr("温度　1000/T  [1000K^-1]"); }

QString chartFootText(BottomAxis axis) {
  return axis == BottomAxis::Temperature ? ChartWidget::tr("温度　T  [K]") : chartFootText();
}

ChartSettings ChartWidget::settingsForChart(int chartNumber) {
  ChartSettings s;
  switch (chartNumber) {
    case 2:
      s.title = tr("正孔濃度の温度依存性");
      // The form keeps the chart's own default face for this title: a plain sans face.
      s.titleFont = pixelFont(kGothicFamily, 12);
      s.titleColour = kBlue;
      s.leftAxisScale = AxisScale::Logarithmic;
      s.leftLabelPattern = "#.#e-#";
      s.leftAxisTitle = QStringLiteral("p(T)  [cm^-3]");
      s.readoutSymbol = QStringLiteral("p");
      s.readoutUnit = QStringLiteral("cm^-3");
      s.readoutInExponentForm = true;
      s.gradientEndColour = QColor(128, 255, 255);
      s.panelColour = kButtonFace;
      s.lineColour = kBlue;
      break;
    case 3:
      s.title = tr("フェルミ準位");
      s.titleFont = pixelFont(kMinchoFamily, 13, true);
      s.titleColour = kGreen;
      s.leftAxisScale = AxisScale::Linear;
      s.leftLabelPattern = "#0.##";
      s.leftAxisTitle = QStringLiteral("EF  [eV]");
      s.readoutSymbol = QStringLiteral("EF");
      s.readoutUnit = QStringLiteral("eV");
      s.readoutInExponentForm = false;
      s.gradientEndColour = QColor(177, 252, 173);
      s.panelColour = QColor(212, 208, 200);
      s.lineColour = kTeal;
      break;
    default:
      s.title = tr("電子濃度の温度依存性");
      s.titleFont = pixelFont(kMinchoFamily, 12);
      s.titleColour = kRed;
      s.leftAxisScale = AxisScale::Logarithmic;
      s.leftLabelPattern = "#.#e-##";
      s.leftAxisTitle = QStringLiteral("n(T)  [cm^-3]");
      s.readoutSymbol = QStringLiteral("n");
      s.readoutUnit = QStringLiteral("cm^-3");
      s.readoutInExponentForm = true;
      s.gradientEndColour = QColor(255, 202, 216);
      s.panelColour = kButtonFace;
      s.lineColour = kRed;
      break;
  }
  return s;
}

void configureChart(ChartWidget& chart, int chartNumber, const QString& subtitle) {
  ChartSettings settings = ChartWidget::settingsForChart(chartNumber);
  settings.subtitle = subtitle;
  chart.setSettings(settings);
}



// ---------------------------------------------------------------------------------------------
// Axis geometry

namespace {

// Pixel coordinates far outside the widget stay finite and moderate, so that the clipping
// below works on ordinary numbers; the picture inside the plot does not change by it.
constexpr double kFarAway = 1e7;

double clampPixel(double v) { return std::clamp(v, -kFarAway, kFarAway); }

// The double nearest to 10^exponent.
double powerOfTen(int exponent) {
  const std::string text = "1e" + std::to_string(exponent);
  return std::strtod(text.c_str(), nullptr);
}

// The labels of a logarithmic axis: powers of ten only, every one of them within the range.
// The first is the lower end (0.1 or 1e-10) when the smallest value is not positive, else 10 to
// the rounded logarithm of the smallest value; each next one is ten times the previous, as long
// as it does not exceed the largest value. Every power is taken as the double nearest to it, so
// a maximum of exactly 1e3 gets its label however the powers below it round.
std::vector<double> logarithmicLabelValues(double min, double max, double lowerEnd) {
  std::vector<double> values;
  if (min == max) return values;
  const double start = min > 0 ? min : lowerEnd;
  const long double rounded = std::nearbyint(std::log10(static_cast<long double>(start)));
  for (int exponent = static_cast<int>(rounded); exponent <= 308; ++exponent) {
    const double value = powerOfTen(exponent);
    if (!(value <= max)) break;
    if (value >= lowerEnd) values.push_back(value);
  }
  return values;
}

// Candidates for the step of a linear axis: 1, 2 and 5 times a power of ten.
double niceStepAtLeast(double rough) {
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double mantissa : {1.0, 2.0, 5.0, 10.0}) {
    if (mantissa * power >= rough * (1 - 1e-12)) return mantissa * power;
  }
  return 10 * power;
}

double nextNiceStep(double step) { return niceStepAtLeast(step * 1.5); }

// Automatic labels of a linear axis: the finest step of 1, 2 or 5 times a power of ten whose
// labels neither overlap nor repeat a text. `extent` gives the room a text takes along the axis.
template <typename Extent>
std::vector<AxisLabel> linearLabels(double min, double max, double fromPixel, double toPixel,
                                    const std::string& pattern, Extent extent, double gap) {
  std::vector<AxisLabel> labels;
  const auto text = [&](double v) { return QString::fromStdString(formatPattern(pattern, v)); };
  if (min == max) {
    if (std::isfinite(min)) labels.push_back({min, text(min), (fromPixel + toPixel) / 2});
    return labels;
  }
  const double range = max - min;
  const double length = std::abs(toPixel - fromPixel);
  if (!std::isfinite(range) || !(range > 0) || length < 1) return labels;

  double step = niceStepAtLeast(range / std::max(1.0, length / 16));
  for (int attempt = 0; attempt < 64; ++attempt, step = nextNiceStep(step)) {
    labels.clear();
    const double firstIndex = std::ceil(min / step - 1e-9);
    const double count = std::floor(max / step + 1e-9) - firstIndex + 1;
    if (!(count <= 1000)) continue;  // values far from zero against their range: a coarser step
    double widest = 0;
    bool repeated = false;
    for (int i = 0; i < static_cast<int>(count); ++i) {
      double value = (firstIndex + i) * step;
      if (std::abs(value) < step * 1e-9) value = 0;  // no "-0" from rounding residue
      const double position = fromPixel + (value - min) / range * (toPixel - fromPixel);
      AxisLabel label{value, text(value), position};
      widest = std::max(widest, extent(label.text));
      if (!labels.empty() && labels.back().text == label.text) repeated = true;
      labels.push_back(std::move(label));
    }
    const double stepPixels = step / range * length;
    if (labels.size() <= 1 || (!repeated && stepPixels >= widest + gap)) return labels;
  }
  return labels;
}

// Cuts the segment a-b to the rectangle (Liang-Barsky). False when nothing of it is inside.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  double t0 = 0, t1 = 1;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const QPointF start = a;
  if (t1 < 1) b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
  if (t0 > 0) a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
  return true;
}

}  // namespace

double ChartWidget::VerticalMapping::map(double y) const {
  if (centred) return (top + bottom) / 2;
  if (scale == AxisScale::Logarithmic) {
    // Nothing at or below zero has a logarithm: such a point sits on the bottom edge.
    if (!(y > 0)) return bottom;
    if (!(logSpan > 0)) return y < lowerEnd ? bottom + kFarAway : bottom;
    return clampPixel(bottom - (std::log10(y) - logLower) / logSpan * (bottom - top));
  }
  return clampPixel(bottom - (y - lowerEnd) / (upperEnd - lowerEnd) * (bottom - top));
}

double ChartWidget::VerticalMapping::map(const ChartSeries::Point& p) const {
  if (centred || scale != AxisScale::Logarithmic || std::isnan(p.log10y) || !(logSpan > 0)) return map(p.y);
  return clampPixel(bottom - (p.log10y - logLower) / logSpan * (bottom - top));
}

double ChartWidget::HorizontalMapping::map(double x) const {
  if (centred) return (left + right) / 2;
  if (temperature) x = 1000.0 / x;
  return clampPixel(left + (x - min) / (max - min) * (right - left));
}

std::optional<double> ChartWidget::VerticalMapping::valueAt(double py) const {
  if (centred || !(bottom > top)) return std::nullopt;
  const double fraction = (bottom - py) / (bottom - top);
  if (scale == AxisScale::Logarithmic) {
    if (!(logSpan > 0)) return std::nullopt;
    return std::pow(10.0, logLower + fraction * logSpan);
  }
  return lowerEnd + fraction * (upperEnd - lowerEnd);
}

std::optional<double> ChartWidget::HorizontalMapping::valueAt(double px) const {
  if (centred || !(right > left)) return std::nullopt;
  return min + (px - left) / (right - left) * (max - min);
}

// ---------------------------------------------------------------------------------------------
// ChartWidget

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent), lineSummary_(std::make_unique<ChartLineSummary>()) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the gradient covers every pixel
  setMouseTracking(true);                  // the readout follows the pointer
  setSettings(settingsForChart(1));
  resize(sizeHint());

  contextMenu_ = new QMenu(this);
  QAction* save = contextMenu_->addAction(tr("画像を保存…"));
  connect(save, &QAction::triggered, this, &ChartWidget::saveImageRequested);
  QAction* copy = contextMenu_->addAction(tr("画像をコピー"));
  connect(copy, &QAction::triggered, this, [this] { copyImageToClipboard(); });
  contextMenu_->addSeparator();
  resetZoomAction_ = contextMenu_->addAction(tr("全体表示"));
  connect(resetZoomAction_, &QAction::triggered, this, &ChartWidget::resetZoom);
  resetZoomAction_->setEnabled(false);
}

void ChartWidget::setSettings(const ChartSettings& settings) {
  settings_ = settings;
  series_.setKeepsLogarithms(settings.leftAxisScale == AxisScale::Logarithmic);
  ++settingsVersion_;
  update();
}

void ChartWidget::addPoint(double x, double y) {
  series_.add(x, y);
  update();
}

ChartWidget::~ChartWidget() = default;

void ChartWidget::addPoints(std::span<const QPointF> points) {
  series_.add(points);
  if (!points.empty()) update();
}

void ChartWidget::setLiveLine(bool live) {
  if (live == liveLine_) return;
  liveLine_ = live;
  line_.seriesVersion = ~std::uint64_t{0};  // drawn again the other way
  update();
}

void ChartWidget::clearSeries() {
  series_.clear();
  resetZoom();
  hideReadout();
  update();
}

QRect ChartWidget::plotRect() const { return layout().plot; }
std::vector<AxisLabel> ChartWidget::leftAxisLabels() const { return layout().left; }
std::vector<AxisLabel> ChartWidget::bottomAxisLabels() const { return layout().bottom; }

QPointF ChartWidget::mapToPixels(double x, double y) const {
  const Layout& l = layout();
  return {l.horizontal.map(x), l.vertical.map(y)};
}

const ChartWidget::Layout& ChartWidget::layout() const {
  if (layout_.seriesVersion != series_.version() || layout_.settingsVersion != settingsVersion_ ||
      layout_.zoomVersion != zoomVersion_ || layout_.size != size()) {
    rebuildLayout();
  }
  return layout_;
}

namespace {
constexpr int kMargin = 6;
constexpr int kGap = 4;
constexpr int kTick = 4;
}  // namespace

void ChartWidget::rebuildLayout() const {
  Layout& l = layout_;
  l.seriesVersion = series_.version();
  l.settingsVersion = settingsVersion_;
  l.zoomVersion = zoomVersion_;
  l.size = size();

  const QFontMetrics titleMetrics(settings_.titleFont);
  const QFontMetrics axisTitleMetrics(axisTitleFont());
  const QFontMetrics labelMetrics(axisLabelFont());
  const int labelHeight = labelMetrics.height();

  // Rows from the top: title, plot; from the bottom: foot, bottom labels, ticks.
  l.titleTop = kMargin;
  const int titleHeight = (settings_.title.isEmpty() ? 0 : titleMetrics.height()) +
                          (settings_.subtitle.isEmpty() ? 0 : QFontMetrics(subtitleFont()).height());
  l.footTop = height() - kMargin - axisTitleMetrics.height();
  const int plotTop = l.titleTop + titleHeight + kGap + labelHeight / 2;
  const int plotBottom = std::max(plotTop + 1, l.footTop - kGap - labelHeight - kGap - kTick);

  const bool hasData = hasAxisData();
  double dataMinX = series_.minX(), dataMaxX = series_.maxX(), dataMinY = series_.minY(), dataMaxY = series_.maxY();
  if (!overlays_.empty()) dataExtremes(dataMinX, dataMaxX, dataMinY, dataMaxY);
  if (settings_.fixedLeftRange) {
    dataMinY = settings_.fixedLeftRange->lower;
    dataMaxY = settings_.fixedLeftRange->upper;
  }

  // Left axis: its labels decide how wide the label column is.
  VerticalMapping& v = l.vertical;
  v = VerticalMapping{};
  v.scale = settings_.leftAxisScale;
  v.top = plotTop;
  v.bottom = plotBottom;
  l.left.clear();
  if (hasData) {
    // A zoomed axis runs over its range; the lower end of a logarithmic one is always positive.
    const double min = zoomY_ ? zoomY_->lower : dataMinY;
    const double max = zoomY_ ? zoomY_->upper : dataMaxY;
    v.centred = min == max;
    v.upperEnd = max;
    if (v.scale == AxisScale::Logarithmic) {
      // Zero has no logarithm, so the axis starts at 0.1 then; below zero at 1e-10.
      v.lowerEnd = min > 0 ? min : (min == 0 ? 0.1 : 1e-10);
      v.logLower = std::log10(v.lowerEnd);
      v.logSpan = max > 0 ? std::log10(max) - v.logLower : 0;
      for (double value : logarithmicLabelValues(min, max, v.lowerEnd)) {
        l.left.push_back({value, QString::fromStdString(formatPattern(settings_.leftLabelPattern, value)),
                          v.map(value)});
      }
    } else {
      v.lowerEnd = min;
      l.left = linearLabels(min, max, plotBottom, plotTop, settings_.leftLabelPattern,
                            [&](const QString&) { return double(labelHeight); }, kGap);
    }
  }
  int leftLabelWidth = 0;
  for (const AxisLabel& label : l.left) leftLabelWidth = std::max(leftLabelWidth, labelMetrics.horizontalAdvance(label.text));

  l.axisTitleCentreX = kMargin + axisTitleMetrics.height() / 2;
  const int plotLeft = kMargin + axisTitleMetrics.height() + kGap + std::max(leftLabelWidth, 8) + kGap + kTick;
  // On the temperature axis the largest 1000/T is the lowest temperature.
  const bool temperatureAxis = bottomAxis_ == BottomAxis::Temperature;
  const double xMin = zoomX_ ? zoomX_->lower : temperatureAxis ? 1000.0 / dataMaxX : dataMinX;
  const double xMax = zoomX_ ? zoomX_->upper : temperatureAxis ? 1000.0 / dataMinX : dataMaxX;
  // Room on the right for half of the last bottom label, which is centred on the right edge.
  int rightRoom = 8;
  if (hasData) {
    const QString last = QString::fromStdString(formatPattern(kBottomLabelPattern, xMax));
    rightRoom = std::max(rightRoom, labelMetrics.horizontalAdvance(last) / 2 + 2);
  }
  rightRoom = std::max(rightRoom, endLabelRoom());
  const int plotRight = std::max(plotLeft + 1, width() - kMargin - rightRoom);
  l.plot = QRect(plotLeft, plotTop, plotRight - plotLeft, plotBottom - plotTop);

  HorizontalMapping& h = l.horizontal;
  h = HorizontalMapping{};
  h.temperature = temperatureAxis;
  h.left = plotLeft;
  h.right = plotRight;
  l.bottom.clear();
  if (hasData) {
    h.min = xMin;
    h.max = xMax;
    h.centred = h.min == h.max;
    l.bottom = linearLabels(h.min, h.max, plotLeft, plotRight, kBottomLabelPattern,
                            [&](const QString& text) { return double(labelMetrics.horizontalAdvance(text)); },
                            2 * kGap);
  }
}

// ---------------------------------------------------------------------------------------------
// The line and the readout's index of its points

namespace {

// Where the readout looks: the plot with half a pixel around it, so that points on its frame
// count as inside.
QRectF readoutArea(const QRect& plot) { return QRectF(plot).adjusted(-0.5, -0.5, 0.5, 0.5); }

}  // namespace

std::pair<std::size_t, std::size_t> ChartWidget::pointsInXRange(const ChartSeries& series) const {
  const std::size_t n = series.size();
  if (!zoomX_ || !series.xOrdered()) return {0, n};
  // The zoomed range as stored: on the temperature axis, 1000/T of its ends in turn.
  AxisRange stored = *zoomX_;
  if (bottomAxis_ == BottomAxis::Temperature) {
    if (!(zoomX_->lower > 0)) return {0, n};
    stored = {1000.0 / zoomX_->upper, 1000.0 / zoomX_->lower};
  }
  // The points within the zoomed x range, and one more on each side so that the line runs on
  // to the edges of the plot.
  const auto before = [](const ChartSeries::Point& p, double x) { return p.x < x; };
  const auto after = [](double x, const ChartSeries::Point& p) { return x < p.x; };
  const std::size_t first =
      static_cast<std::size_t>(std::lower_bound(series.begin(), series.end(), stored.lower, before) - series.begin());
  const std::size_t end =
      static_cast<std::size_t>(std::upper_bound(series.begin(), series.end(), stored.upper, after) - series.begin());
  return {first > 0 ? first - 1 : 0, std::min(n, end + 1)};
}

const std::vector<QPolygonF>& ChartWidget::linePieces() const {
  const Layout& l = layout();
  if (line_.seriesVersion != series_.version() || line_.settingsVersion != settingsVersion_ ||
      line_.zoomVersion != zoomVersion_ || line_.plot != l.plot) {
    rebuildLine(series_, line_);
  }
  return line_.pieces;
}

void ChartWidget::rebuildLine(const ChartSeries& series, LineCache& line) const {
  const Layout& l = layout_;
  line.seriesVersion = series.version();
  line.settingsVersion = settingsVersion_;
  line.zoomVersion = zoomVersion_;
  line.plot = l.plot;
  line.pieces.clear();
  if (series.size() < 2) return;  // a single point draws no line

  // Reduce the points to what a pixel column can show: the first point that falls in the
  // column, its lowest and highest, and the last. The line through these covers the same pixels
  // as the line through all of them, and its length is bounded by the plot width. A zoomed
  // chart visits only the points of its x range (a binary search away in the sorted series), and
  // the neighbours outside it get columns of their own on either side.
  struct Column {
    QPointF first, last;
    double high = 0, low = 0;  // smallest and largest pixel y
    bool highFirst = true;     // the highest point came before the lowest
  };
  QPolygonF reduced;
  reduced.reserve(4 * (l.plot.width() + 2));
  const int columns = std::max(1, l.plot.width());
  constexpr int kLeftOfPlot = -1;
  const int rightOfPlot = columns;
  int currentColumn = kLeftOfPlot - 1;
  Column c;
  auto flush = [&] {
    if (currentColumn < kLeftOfPlot) return;
    reduced.append(c.first);
    const double x = c.first.x() == c.last.x() ? c.first.x() : (c.first.x() + c.last.x()) / 2;
    const double a = c.highFirst ? c.high : c.low, b = c.highFirst ? c.low : c.high;
    if (a != c.first.y() && a != c.last.y()) reduced.append(QPointF(x, a));
    if (b != c.first.y() && b != c.last.y()) reduced.append(QPointF(x, b));
    if (c.last != c.first) reduced.append(c.last);
  };
  const auto columnAt = [&](double px) {
    if (px < l.plot.left()) return kLeftOfPlot;
    if (px > l.plot.left() + l.plot.width()) return rightOfPlot;
    return std::clamp(static_cast<int>(std::floor(px - l.plot.left())), 0, columns - 1);
  };
  const auto take = [&](const ChartSeries::Point& p) {
    const QPointF at(l.horizontal.map(p.x), l.vertical.map(p));
    if (std::isnan(at.x()) || std::isnan(at.y())) return;
    const int column = columnAt(at.x());
    if (column != currentColumn) {
      flush();
      currentColumn = column;
      c = Column{at, at, at.y(), at.y(), true};
      return;
    }
    if (at.y() < c.high) {
      c.high = at.y();
      c.highFirst = false;
    }
    if (at.y() > c.low) {
      c.low = at.y();
      c.highFirst = true;
    }
    c.last = at;
  };
  // The main line of a running sweep is drawn from its block summaries (the overlays are short,
  // or drawn once); either mapping of the bottom axis is monotonic, which is all they need.
  if (liveLine_ && !zoomX_ && &series == &series_) {
    const auto columnOf = [&](const ChartSeries::Point& p) { return columnAt(l.horizontal.map(p.x)); };
    lineSummary_->forEachLinePoint(series_, columns, settings_.leftAxisScale == AxisScale::Logarithmic, columnOf, take);
  } else {
    const auto [from, to] = pointsInXRange(series);
    for (std::size_t i = from; i < to; ++i) take(series[i]);
  }
  flush();
  if (reduced.size() < 2) return;

  // Clip to the plot, with a margin for the pen; the painter clips the rest exactly.
  const QRectF clip = QRectF(l.plot).adjusted(-2, -2, 2, 2);
  for (qsizetype i = 0; i + 1 < reduced.size(); ++i) {
    QPointF a = reduced[i], b = reduced[i + 1];
    if (!clipSegment(a, b, clip)) continue;
    if (!line.pieces.empty() && line.pieces.back().back() == a) {
      line.pieces.back().append(b);
    } else {
      line.pieces.push_back(QPolygonF{a, b});
    }
  }
}

const std::vector<ChartWidget::PointBox>& ChartWidget::readoutBoxes() const {
  const Layout& l = layout();
  ReadoutIndex& index = readoutIndex_;
  if (index.seriesVersion == series_.version() && index.settingsVersion == settingsVersion_ &&
      index.zoomVersion == zoomVersion_ && index.plot == l.plot) {
    return index.boxes;
  }
  index.seriesVersion = series_.version();
  index.settingsVersion = settingsVersion_;
  index.zoomVersion = zoomVersion_;
  index.plot = l.plot;
  index.boxes.clear();
  // Built when the pointer first asks after a change, not with every repaint: a sweep repaints
  // often and nobody points meanwhile. Only the points drawn inside the plot are offered; a new
  // box starts when the last is full or a point left out broke the run.
  const QRectF area = readoutArea(l.plot);
  const auto [from, to] = pointsInXRange(series_);
  for (std::size_t i = from; i < to; ++i) {
    const QPointF at(l.horizontal.map(series_[i].x), l.vertical.map(series_[i]));
    if (!area.contains(at)) continue;  // clipped away, or NaN
    std::vector<PointBox>& boxes = index.boxes;
    if (boxes.empty() || boxes.back().count == kPointsPerBox || boxes.back().first + boxes.back().count != i) {
      boxes.push_back(PointBox{i, 1, at.x(), at.x(), at.y(), at.y()});
      continue;
    }
    PointBox& box = boxes.back();
    ++box.count;
    box.left = std::min(box.left, at.x());
    box.right = std::max(box.right, at.x());
    box.top = std::min(box.top, at.y());
    box.bottom = std::max(box.bottom, at.y());
  }
  return index.boxes;
}

// ---------------------------------------------------------------------------------------------
// Zoom

AxisRange ChartWidget::bottomAxisRange() const {
  const HorizontalMapping& h = layout().horizontal;
  return {h.min, h.max};
}

AxisRange ChartWidget::leftAxisRange() const {
  const VerticalMapping& v = layout().vertical;
  return {v.lowerEnd, v.upperEnd};
}

namespace {

// A range fit to be zoomed into: finite, rising, wide enough to keep distinct pixel positions.
bool usableRange(const AxisRange& r) {
  if (!std::isfinite(r.lower) || !std::isfinite(r.upper) || !(r.lower < r.upper)) return false;
  const double scale = std::max(std::abs(r.lower), std::abs(r.upper));
  return r.upper - r.lower > scale * 1e-12;
}

// A logarithmic axis is zoomed no closer than one decade, about the same geometric centre, so
// that at least one power of ten stays within it and labelled.
AxisRange atLeastOneDecade(AxisRange r) {
  const double logLower = std::log10(r.lower), logUpper = std::log10(r.upper);
  if (logUpper - logLower >= 1) return r;
  const double centre = (logLower + logUpper) / 2;
  return {std::pow(10.0, centre - 0.5), std::pow(10.0, centre + 0.5)};
}

}  // namespace

bool ChartWidget::zoomToPixels(QPointF corner, QPointF oppositeCorner) {
  const Layout& l = layout();
  if (!hasAxisData()) return false;
  // The rectangle's sides, kept within the plot.
  const HorizontalMapping& h = l.horizontal;
  const VerticalMapping& v = l.vertical;
  const double left = std::clamp(std::min(corner.x(), oppositeCorner.x()), h.left, h.right);
  const double right = std::clamp(std::max(corner.x(), oppositeCorner.x()), h.left, h.right);
  const double top = std::clamp(std::min(corner.y(), oppositeCorner.y()), v.top, v.bottom);
  const double bottom = std::clamp(std::max(corner.y(), oppositeCorner.y()), v.top, v.bottom);
  if (right - left < kSmallestZoomDrag || bottom - top < kSmallestZoomDrag) return false;

  std::optional<AxisRange> x = zoomX_, y = zoomY_;
  const auto xLower = h.valueAt(left), xUpper = h.valueAt(right);
  if (xLower && xUpper && usableRange({*xLower, *xUpper})) x = AxisRange{*xLower, *xUpper};
  const auto yLower = v.valueAt(bottom), yUpper = v.valueAt(top);
  if (yLower && yUpper && usableRange({*yLower, *yUpper})) y = AxisRange{*yLower, *yUpper};
  if (x == zoomX_ && y == zoomY_) return false;
  setZoom(x, y);
  return true;
}

void ChartWidget::setZoom(std::optional<AxisRange> bottom, std::optional<AxisRange> left) {
  if (bottom && !usableRange(*bottom)) bottom.reset();
  if (left && !usableRange(*left)) left.reset();
  if (left && settings_.leftAxisScale == AxisScale::Logarithmic) {
    if (left->lower > 0) {
      left = atLeastOneDecade(*left);
    } else {
      left.reset();  // nothing at or below zero has a place on a logarithmic axis
    }
  }
  zoomX_ = bottom;
  zoomY_ = left;
  ++zoomVersion_;
  resetZoomAction_->setEnabled(isZoomed());
  hideReadout();
  update();
}

void ChartWidget::resetZoom() {
  if (!isZoomed()) return;
  setZoom(std::nullopt, std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Pointer readout

std::optional<std::size_t> ChartWidget::nearestPoint(QPointF position) const {
  const std::vector<PointBox>& boxes = readoutBoxes();
  const Layout& l = layout_;
  if (series_.empty() || !readoutArea(l.plot).contains(position)) return std::nullopt;

  std::optional<std::size_t> best;
  double bestDistance = std::numeric_limits<double>::infinity();  // squared, in pixels
  const auto consider = [&](std::size_t i) {
    const ChartSeries::Point& p = series_[i];
    const QPointF at(l.horizontal.map(p.x), l.vertical.map(p));
    const double dx = at.x() - position.x(), dy = at.y() - position.y();
    const double distance = dx * dx + dy * dy;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  };

  // The boxes hold only the points drawn inside the plot. Every point of a box lies within it:
  // the distance to the box is a lower bound for them, the
  // distance to its farthest corner an upper bound for the nearest of them. Boxes whose lower
  // bound exceeds the smallest upper bound cannot win; the rest are searched nearest first until
  // the next box's bound is no better than the point found. (No order of the boxes is assumed,
  // so a series with NaN x values is searched the same way.)
  struct Candidate {
    double lowerBound;
    const PointBox* box;
  };
  const auto squared = [](double v) { return v * v; };
  const auto lowerBound = [&](const PointBox& box) {
    return squared(std::max({box.left - position.x(), 0.0, position.x() - box.right})) +
           squared(std::max({box.top - position.y(), 0.0, position.y() - box.bottom}));
  };
  double smallestUpperBound = std::numeric_limits<double>::infinity();
  for (const PointBox& box : boxes) {
    smallestUpperBound = std::min(smallestUpperBound, squared(std::max(position.x() - box.left, box.right - position.x())) +
                                                          squared(std::max(position.y() - box.top, box.bottom - position.y())));
  }
  std::vector<Candidate> candidates;
  for (const PointBox& box : boxes) {
    const double lower = lowerBound(box);
    if (lower <= smallestUpperBound) candidates.push_back({lower, &box});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.lowerBound < b.lowerBound; });
  for (const Candidate& candidate : candidates) {
    if (candidate.lowerBound >= bestDistance) break;
    for (std::size_t i = candidate.box->first; i < candidate.box->first + candidate.box->count; ++i) consider(i);
  }
  return best;
}

QString ChartWidget::readoutText(std::size_t index) const {
  if (index >= series_.size()) return {};
  const ChartSeries::Point& p = series_[index];
  const auto general = [](double v) { return QString::fromStdString(formatNumber(v, FloatFormat::ffGeneral, 8, 4)); };
  // The temperature and the value in the forms of the results grid; 1000/T as stored.
  const QString value = settings_.readoutInExponentForm
                            ? QString::fromStdString(formatNumber(p.y, FloatFormat::ffExponent, 8, 4))
                            : general(p.y);
  QString text = QStringLiteral("T = %1 K\n1000/T = %2\n%3 = %4").arg(general(1000.0 / p.x), general(p.x),
                                                                       settings_.readoutSymbol, value);
  if (!settings_.readoutUnit.isEmpty()) text += QLatin1Char(' ') + settings_.readoutUnit;
  return text;
}

std::optional<std::size_t> ChartWidget::shownReadout() const {
  if (!readout_ || readout_->seriesVersion != series_.version()) return std::nullopt;
  return readout_->index;
}

void ChartWidget::showReadoutAt(QPointF position) {
  const std::optional<std::size_t> index = nearestPoint(position);
  if (!index) {
    hideReadout();
    return;
  }
  readout_ = Readout{*index, series_.version(), position};
  update();
}

void ChartWidget::hideReadout() {
  if (!readout_) return;
  readout_.reset();
  update();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void ChartWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  dragStart_ = event->position();
  dragCurrent_ = *dragStart_;
  hideReadout();
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
  if (dragStart_) {
    dragCurrent_ = event->position();
    update();
    return;
  }
  showReadoutAt(event->position());
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragStart_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const QPointF start = *dragStart_;
  dragStart_.reset();
  zoomToPixels(start, event->position());  // a click or a tiny drag changes nothing
  update();
  showReadoutAt(event->position());
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseDoubleClickEvent(event);
    return;
  }
  dragStart_.reset();
  resetZoom();
}

void ChartWidget::leaveEvent(QEvent* event) {
  hideReadout();
  QWidget::leaveEvent(event);
}

void ChartWidget::contextMenuEvent(QContextMenuEvent* event) {
  dragStart_.reset();
  hideReadout();
  resetZoomAction_->setEnabled(isZoomed());
  contextMenu_->popup(event->globalPos());
}

QImage ChartWidget::picture(int scale) const {
  scale = std::max(scale, 1);
  QImage image(size() * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  QPainter painter(&image);
  paintChart(painter);
  painter.end();
  return image;
}

void ChartWidget::copyImageToClipboard() const {
  // As sharp as the screen shows it.
  QApplication::clipboard()->setImage(picture(static_cast<int>(std::ceil(devicePixelRatioF()))));
}

// ---------------------------------------------------------------------------------------------
// Painting

void ChartWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintChart(painter);
  paintOverlays(painter);
}

void ChartWidget::paintOverlays(QPainter& painter) const {
  if (dragStart_) {
    // The rectangle being dragged, within the plot.
    const QRectF r = QRectF(*dragStart_, dragCurrent_).normalized().intersected(QRectF(layout().plot));
    painter.setPen(QPen(kBlack, 1, Qt::DashLine));
    painter.setBrush(QColor(0, 0, 0, 24));
    painter.drawRect(r);
  }
  const std::optional<std::size_t> shown = shownReadout();
  if (!shown) return;
  const ChartSeries::Point& p = series_[*shown];
  const QPointF at = mapToPixels(p.x, p.y);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kBlack, 1));
  painter.setBrush(settings_.lineColour);
  painter.drawEllipse(at, 4, 4);

  // The text in a box beside the pointer, turned to the other side where the chart ends.
  const QFont font = pixelFont(kGothicFamily, 12);
  const QFontMetrics metrics(font);
  const QString text = readoutText(*shown);
  const QRect textRect = metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, text);
  constexpr int kPadding = 4, kOffset = 14;
  QRect box(0, 0, textRect.width() + 2 * kPadding, textRect.height() + 2 * kPadding);
  const QPoint pointer = readout_->pointer.toPoint();
  box.moveTopLeft(pointer + QPoint(kOffset, kOffset));
  if (box.right() >= width()) box.moveRight(pointer.x() - kOffset);
  if (box.bottom() >= height()) box.moveBottom(pointer.y() - kOffset);
  box.moveLeft(std::max(0, box.left()));
  box.moveTop(std::max(0, box.top()));
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(kGridGrey, 1));
  painter.setBrush(QColor(255, 255, 255, 235));
  painter.drawRect(box);
  painter.setFont(font);
  painter.setPen(kBlack);
  painter.drawText(box.adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::AlignLeft | Qt::AlignTop, text);
}

void ChartWidget::paintChart(QPainter& painter) const {
  const Layout& l = layout();
  const std::vector<QPolygonF>& pieces = linePieces();
  painter.save();

  // Background: a vertical blend from the end colour at the top edge to white at the bottom.
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, settings_.gradientEndColour);
  gradient.setColorAt(1, Qt::white);
  painter.fillRect(rect(), gradient);

  painter.setRenderHint(QPainter::TextAntialiasing);

  // Title, centred over the chart.
  if (!settings_.title.isEmpty()) {
    painter.setFont(settings_.titleFont);
    painter.setPen(settings_.titleColour);
    const QFontMetrics m(settings_.titleFont);
    painter.drawText(QRect(0, l.titleTop, width(), m.height()), Qt::AlignHCenter | Qt::AlignTop,
                     settings_.title);
  }
  if (!settings_.subtitle.isEmpty()) {
    const int top = l.titleTop + (settings_.title.isEmpty() ? 0 : QFontMetrics(settings_.titleFont).height());
    painter.setFont(subtitleFont());
    painter.setPen(settings_.titleColour);
    painter.drawText(QRect(0, top, width(), QFontMetrics(subtitleFont()).height()), Qt::AlignHCenter | Qt::AlignTop,
                     settings_.subtitle);
  }

  // Foot, centred under the plot; it names the bottom axis.
  painter.setFont(axisTitleFont());
  painter.setPen(kBlack);
  {
    const QFontMetrics m(axisTitleFont());
    const int centre = l.plot.center().x();
    const QString foot = chartFootText(bottomAxis_);
    const int w = m.horizontalAdvance(foot) + 4;
    painter.drawText(QRect(centre - w / 2, l.footTop, w, m.height()), Qt::AlignHCenter | Qt::AlignTop, foot);
    // Left-axis title, turned to read upwards, centred on the plot's height.
    const int tw = m.horizontalAdvance(settings_.leftAxisTitle) + 4;
    painter.save();
    painter.translate(l.axisTitleCentreX, l.plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRect(-tw / 2, -m.height() / 2, tw, m.height()), Qt::AlignCenter, settings_.leftAxisTitle);
    painter.restore();
  }

  const QRect& plot = l.plot;
  const int plotRight = plot.left() + plot.width();
  const int plotBottom = plot.top() + plot.height();

  if (!shaded_.empty()) paintShadedRanges(painter);

  // Dotted grid lines at the labels.
  painter.setPen(QPen(kGridGrey, 1, Qt::DotLine));
  for (const AxisLabel& label : l.left) {
    const int y = static_cast<int>(std::lround(label.position));
    if (y > plot.top() && y < plotBottom) painter.drawLine(plot.left() + 1, y, plotRight - 1, y);
  }
  for (const AxisLabel& label : l.bottom) {
    const int x = static_cast<int>(std::lround(label.position));
    if (x > plot.left() && x < plotRight) painter.drawLine(x, plot.top() + 1, x, plotBottom - 1);
  }

  if (!overlays_.empty()) paintOverlayLines(painter);

  // The line, clipped to the plot.
  if (!pieces.empty()) {
    painter.save();
    painter.setClipRect(QRect(plot.left(), plot.top(), plot.width() + 1, plot.height() + 1));
    painter.setPen(QPen(settings_.lineColour, 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    for (const QPolygonF& piece : pieces) painter.drawPolyline(piece);
    painter.restore();
  }

  // Frame of the plot (its left and bottom sides are the axes), ticks and labels.
  painter.setPen(QPen(kBlack, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(plot.left(), plot.top(), plot.width(), plot.height()));
  painter.setFont(axisLabelFont());
  const QFontMetrics labelMetrics(axisLabelFont());
  for (const AxisLabel& label : l.left) {
    const int y = static_cast<int>(std::lround(label.position));
    painter.drawLine(plot.left() - kTick, y, plot.left(), y);
    const int right = plot.left() - kTick - kGap;
    painter.drawText(QRect(0, y - labelMetrics.height() / 2, right, labelMetrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, label.text);
  }
  for (const AxisLabel& label : l.bottom) {
    const int x = static_cast<int>(std::lround(label.position));
    painter.drawLine(x, plotBottom, x, plotBottom + kTick);
    const int w = labelMetrics.horizontalAdvance(label.text) + 4;
    painter.drawText(QRect(x - w / 2, plotBottom + kTick + kGap, w, labelMetrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, label.text);
  }
  if (!shaded_.empty()) paintShadedRangeNames(painter);
  if (!overlays_.empty() || !settings_.lineEndLabel.isEmpty()) {
    paintEndLabels(painter);
    paintLegend(painter);
  }
  painter.restore();
}

}  // namespace npc
