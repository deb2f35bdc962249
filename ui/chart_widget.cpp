#include "ui/chart_widget.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "numbers/number_text.h"
#include "ui/fonts.h"

namespace npc {

// ---------------------------------------------------------------------------------------------
// ChartSeries

std::size_t ChartSeries::add(double x, double y) {
  const std::size_t index = insertionIndex(x);
  insertAt(index, Point{x, y});
  noteExtremes(x, y);
  if (std::isnan(x)) ++unorderedXCount_;
  ++version_;
  return index;
}

void ChartSeries::clear() {
  buffer_.reset();
  capacity_ = begin_ = end_ = 0;
  unorderedXCount_ = 0;
  minX_ = maxX_ = minY_ = maxY_ = 0;
  ++version_;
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

}  // namespace

ChartSettings ChartWidget::settingsForChart(int chartNumber) {
  ChartSettings s;
  switch (chartNumber) {
    case 2:
      s.title = QStringLiteral("正孔濃度の温度依存性");
      // The form keeps the chart's own default face for this title: a plain sans face.
      s.titleFont = pixelFont(kGothicFamily, 12);
      s.titleColour = kBlue;
      s.leftAxisScale = AxisScale::Logarithmic;
      s.leftLabelPattern = "#.#e-#";
      s.leftAxisTitle = QStringLiteral("p(T)  [cm^-3]");
      s.gradientEndColour = QColor(128, 255, 255);
      s.panelColour = kButtonFace;
      s.lineColour = kBlue;
      break;
    case 3:
      s.title = QStringLiteral("フェルミ準位");
      s.titleFont = pixelFont(kMinchoFamily, 13, true);
      s.titleColour = kGreen;
      s.leftAxisScale = AxisScale::Linear;
      s.leftLabelPattern = "#0.##";
      s.leftAxisTitle = QStringLiteral("EF  [eV]");
      s.gradientEndColour = QColor(177, 252, 173);
      s.panelColour = QColor(212, 208, 200);
      s.lineColour = kTeal;
      break;
    default:
      s.title = QStringLiteral("電子濃度の温度依存性");
      s.titleFont = pixelFont(kMinchoFamily, 12);
      s.titleColour = kRed;
      s.leftAxisScale = AxisScale::Logarithmic;
      s.leftLabelPattern = "#.#e-##";
      s.leftAxisTitle = QStringLiteral("n(T)  [cm^-3]");
      s.gradientEndColour = QColor(255, 202, 216);
      s.panelColour = kButtonFace;
      s.lineColour = kRed;
      break;
  }
  return s;
}

void configureChart(ChartWidget& chart, int chartNumber) {
  chart.setSettings(ChartWidget::settingsForChart(chartNumber));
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

double ChartWidget::HorizontalMapping::map(double x) const {
  if (centred) return (left + right) / 2;
  return clampPixel(left + (x - min) / (max - min) * (right - left));
}

// ---------------------------------------------------------------------------------------------
// ChartWidget

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the gradient covers every pixel
  setSettings(settingsForChart(1));
  resize(sizeHint());
}

void ChartWidget::setSettings(const ChartSettings& settings) {
  settings_ = settings;
  ++settingsVersion_;
  update();
}

void ChartWidget::addPoint(double x, double y) {
  series_.add(x, y);
  update();
}

void ChartWidget::clearSeries() {
  series_.clear();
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
      layout_.size != size()) {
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
  l.size = size();

  const QFontMetrics titleMetrics(settings_.titleFont);
  const QFontMetrics axisTitleMetrics(axisTitleFont());
  const QFontMetrics labelMetrics(axisLabelFont());
  const int labelHeight = labelMetrics.height();

  // Rows from the top: title, plot; from the bottom: foot, bottom labels, ticks.
  l.titleTop = kMargin;
  const int titleHeight = settings_.title.isEmpty() ? 0 : titleMetrics.height();
  l.footTop = height() - kMargin - axisTitleMetrics.height();
  const int plotTop = l.titleTop + titleHeight + kGap + labelHeight / 2;
  const int plotBottom = std::max(plotTop + 1, l.footTop - kGap - labelHeight - kGap - kTick);

  const bool hasData = !series_.empty();

  // Left axis: its labels decide how wide the label column is.
  VerticalMapping& v = l.vertical;
  v = VerticalMapping{};
  v.scale = settings_.leftAxisScale;
  v.top = plotTop;
  v.bottom = plotBottom;
  l.left.clear();
  if (hasData) {
    const double min = series_.minY(), max = series_.maxY();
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
  // Room on the right for half of the last bottom label, which is centred on the right edge.
  int rightRoom = 8;
  if (hasData) {
    const QString last = QString::fromStdString(formatPattern(kBottomLabelPattern, series_.maxX()));
    rightRoom = std::max(rightRoom, labelMetrics.horizontalAdvance(last) / 2 + 2);
  }
  const int plotRight = std::max(plotLeft + 1, width() - kMargin - rightRoom);
  l.plot = QRect(plotLeft, plotTop, plotRight - plotLeft, plotBottom - plotTop);

  HorizontalMapping& h = l.horizontal;
  h = HorizontalMapping{};
  h.left = plotLeft;
  h.right = plotRight;
  l.bottom.clear();
  if (hasData) {
    h.min = series_.minX();
    h.max = series_.maxX();
    h.centred = h.min == h.max;
    l.bottom = linearLabels(h.min, h.max, plotLeft, plotRight, kBottomLabelPattern,
                            [&](const QString& text) { return double(labelMetrics.horizontalAdvance(text)); },
                            2 * kGap);
  }
}

const std::vector<QPolygonF>& ChartWidget::linePieces() const {
  const Layout& l = layout();
  if (line_.seriesVersion != series_.version() || line_.settingsVersion != settingsVersion_ ||
      line_.plot != l.plot) {
    rebuildLine();
  }
  return line_.pieces;
}

void ChartWidget::rebuildLine() const {
  const Layout& l = layout_;
  line_.seriesVersion = series_.version();
  line_.settingsVersion = settingsVersion_;
  line_.plot = l.plot;
  line_.pieces.clear();
  if (series_.size() < 2) return;  // a single point draws no line

  // Reduce the points to what a pixel column can show: the first point that falls in the
  // column, its lowest and highest, and the last. The line through these covers the same pixels
  // as the line through all of them, and its length is bounded by the plot width.
  struct Column {
    QPointF first, last;
    double high = 0, low = 0;  // smallest and largest pixel y
    bool highFirst = true;     // the highest point came before the lowest
  };
  QPolygonF reduced;
  reduced.reserve(4 * (l.plot.width() + 2));
  const int columns = std::max(1, l.plot.width());
  int currentColumn = -1;
  Column c;
  auto flush = [&] {
    if (currentColumn < 0) return;
    reduced.append(c.first);
    const double x = c.first.x() == c.last.x() ? c.first.x() : (c.first.x() + c.last.x()) / 2;
    const double a = c.highFirst ? c.high : c.low, b = c.highFirst ? c.low : c.high;
    if (a != c.first.y() && a != c.last.y()) reduced.append(QPointF(x, a));
    if (b != c.first.y() && b != c.last.y()) reduced.append(QPointF(x, b));
    if (c.last != c.first) reduced.append(c.last);
  };
  for (const ChartSeries::Point& p : series_) {
    const QPointF at(l.horizontal.map(p.x), l.vertical.map(p.y));
    if (std::isnan(at.x()) || std::isnan(at.y())) continue;
    const int column = std::clamp(static_cast<int>(std::floor(at.x() - l.plot.left())), 0, columns - 1);
    if (column != currentColumn) {
      flush();
      currentColumn = column;
      c = Column{at, at, at.y(), at.y(), true};
      continue;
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
  }
  flush();
  if (reduced.size() < 2) return;

  // Clip to the plot, with a margin for the pen; the painter clips the rest exactly.
  const QRectF clip = QRectF(l.plot).adjusted(-2, -2, 2, 2);
  for (qsizetype i = 0; i + 1 < reduced.size(); ++i) {
    QPointF a = reduced[i], b = reduced[i + 1];
    if (!clipSegment(a, b, clip)) continue;
    if (!line_.pieces.empty() && line_.pieces.back().back() == a) {
      line_.pieces.back().append(b);
    } else {
      line_.pieces.push_back(QPolygonF{a, b});
    }
  }
}

void ChartWidget::paintEvent(QPaintEvent*) {
  const Layout& l = layout();
  const std::vector<QPolygonF>& pieces = linePieces();
  QPainter painter(this);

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

  // Foot, centred under the plot; it names the bottom axis.
  painter.setFont(axisTitleFont());
  painter.setPen(kBlack);
  {
    const QFontMetrics m(axisTitleFont());
    const int centre = l.plot.center().x();
    const int w = m.horizontalAdvance(kChartFootText) + 4;
    painter.drawText(QRect(centre - w / 2, l.footTop, w, m.height()), Qt::AlignHCenter | Qt::AlignTop,
                     kChartFootText);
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
}

}  // namespace npc
