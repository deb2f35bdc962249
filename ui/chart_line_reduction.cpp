// The chart's lines as they are drawn: the points reduced to what each pixel column can show
// and clipped to the plot, for the main line and the overlays alike.
#include <QRectF>

#include <algorithm>
#include <cmath>

#include "ui/chart_line_summary.h"
#include "ui/chart_widget.h"

namespace npc {

namespace {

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

}  // namespace npc
