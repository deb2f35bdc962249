#pragma once
// The point store of a chart line: its points kept sorted by x, their extremes, and the counts
// the drawing caches key on. It knows nothing of pixels or painting: the widget draws it, the
// line summary condenses it, and both only read it.
#include <QPointF>

#include "platform/memory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace npc {

// The points of one line, always in ascending x. Per-point labels and colours are not kept:
// a fast line draws its whole line in the series colour and the run passes empty labels, so
// neither can change the picture.
//
// The points live in one array with free room at both ends. A temperature sweep adds every new
// point in front of all earlier ones (x = 1000/T falls as T rises), so inserting at the front
// must cost as little as appending at the back.
class ChartSeries {
 public:
  struct Point {
    double x;
    double y;
    // log10(y), formed once when the point is added to a series that keeps logarithms: a
    // logarithmic axis maps every point at every repaint, and the logarithm was most of a long
    // run's drawing. NaN unless y > 0 and the series keeps them (the mapping then forms it).
    double log10y;
  };

  // Inserts the point where the ascending order of x puts it: at the end when the series is
  // empty or x is not smaller than the last x; otherwise right after the last point whose x is
  // not larger than the new one (so after all equal ones), or at the front when there is none.
  // Returns the index the point now has.
  std::size_t add(double x, double y);
  // add(x, y) for each point in turn. A sweep's points each land in front of all others: those go
  // in one pass, without the search and the bookkeeping of a point that may land anywhere.
  void add(std::span<const QPointF> points);
  void clear();
  // Whether the points carry log10(y) (on when made). A chart with a linear axis turns it off:
  // a million logarithms nobody reads were most of what a long run's points cost it. Turned on,
  // the stored points get theirs at once.
  void setKeepsLogarithms(bool keep);
  bool keepsLogarithms() const { return keepLogarithms_; }

  std::size_t size() const { return end_ - begin_; }
  bool empty() const { return end_ == begin_; }
  const Point& operator[](std::size_t index) const { return buffer_[begin_ + index]; }
  const Point* begin() const { return buffer_.get() + begin_; }
  const Point* end() const { return buffer_.get() + end_; }

  // Extremes of the stored values; 0 for an empty series.
  double minX() const { return minX_; }
  double maxX() const { return maxX_; }
  double minY() const { return minY_; }
  double maxY() const { return maxY_; }

  // True while every stored x is a number, so that the points can be found by binary search.
  bool xOrdered() const { return unorderedXCount_ == 0; }

  // Changes with every add and clear; the chart keys its drawing caches on it.
  std::uint64_t version() const { return version_; }
  // Where the points went since the last clear: in front of all earlier ones (the first point
  // included), behind all of them, or between; and the number of clears. A summary of the
  // series follows it by these while it grows at its ends only (ChartLineSummary).
  std::size_t addedInFront() const { return addedInFront_; }
  std::size_t addedBehind() const { return addedBehind_; }
  std::size_t addedBetween() const { return addedBetween_; }
  std::uint64_t clearCount() const { return clearCount_; }
  // Makes room for `count` more points in front without moving the points again (a sweep adds
  // each new point in front of all others). Returns the whole store with its free room, for the
  // sweep to map ahead.
  MemoryRegion reserveInFront(std::size_t count);
  // Bytes held by the point store, free room included.
  std::size_t storageBytes() const { return capacity_ * sizeof(Point); }

 private:
  std::size_t insertionIndex(double x) const;
  void insertAt(std::size_t index, Point point);
  // The store grown at the end that ran out of free places (atFront: in front of the points).
  void regrow(bool atFront);
  void noteExtremes(double x, double y);
  Point pointAt(double x, double y) const;

  std::unique_ptr<Point[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;  // live points are buffer_[begin_, end_)
  std::size_t end_ = 0;
  std::size_t unorderedXCount_ = 0;  // x values that are NaN: they defeat a binary search
  std::size_t addedInFront_ = 0, addedBehind_ = 0, addedBetween_ = 0;
  std::uint64_t clearCount_ = 0;
  double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
  std::uint64_t version_ = 0;
  bool keepLogarithms_ = true;
};

}  // namespace npc
