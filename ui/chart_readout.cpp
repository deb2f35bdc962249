// The pointer readout: which drawn point lies nearest to the pointer, found through boxes of
// consecutive points, and the lines of text it shows.
#include <QRectF>

#include <algorithm>
#include <limits>

#include "numbers/number_text.h"
#include "ui/chart_widget.h"

namespace npc {

namespace {

// Where the readout looks: the plot with half a pixel around it, so that points on its frame
// count as inside.
QRectF readoutArea(const QRect& plot) { return QRectF(plot).adjusted(-0.5, -0.5, 0.5, 0.5); }

}  // namespace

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

}  // namespace npc
