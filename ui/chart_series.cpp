#include "ui/chart_series.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace npc {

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

MemoryRegion ChartSeries::reserveInFront(std::size_t count) {
  if (begin_ < count) {
    const std::size_t n = size();
    std::unique_ptr<Point[]> grown(new Point[count + n + (capacity_ - end_)]);
    std::copy(begin(), end(), grown.get() + count);
    capacity_ = count + n + (capacity_ - end_);
    buffer_ = std::move(grown);
    begin_ = count;
    end_ = count + n;
  }
  return {buffer_.get(), storageBytes()};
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

void ChartSeries::regrow(bool atFront) {
  // The end that ran out gets as many free places as there are points, so a run of insertions at
  // one end costs amortised constant time; the other end keeps the free places it had.
  const std::size_t n = size();
  const std::size_t growth = std::max<std::size_t>(n, 16);
  const std::size_t front = atFront ? growth : begin_;
  const std::size_t back = atFront ? capacity_ - end_ : growth;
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

}  // namespace npc
