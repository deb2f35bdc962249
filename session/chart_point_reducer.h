#pragma once
// The points one chart receives, kept for its picture in bounded memory: the batch mode's
// pictures (every point of an ordinary run, so the picture is exactly the window's) and the
// held comparison sets (a few thousand points a curve, which is what a chart's width can show).
//
// Up to its bound of exact points (kExactPoints unless told) every point is kept, so the picture is exactly the window's. Beyond, the
// points are kept in groups of consecutive points, each group by its first, lowest, highest and
// last point (in the order they came); when the groups fill the memory set aside, neighbouring
// groups are merged. A sweep's x (1000/T) moves one way, so a group covers a narrow range of x,
// many groups fall into each pixel column of the picture, and the chart, which draws each
// column by its first, lowest, highest and last point, draws the same lines. The range of the
// axes stays exact: the first and last points and the lowest and highest value are never dropped.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace npc {

class ChartPointReducer {
 public:
  static constexpr std::size_t kExactPoints = std::size_t{1} << 20;
  static constexpr std::size_t kMaxGroups = std::size_t{1} << 18;

  // exactPoints: how many points are kept as they came; maxGroups (even, at least 2): how many
  // groups beyond.
  explicit ChartPointReducer(std::size_t exactPoints = kExactPoints, std::size_t maxGroups = kMaxGroups)
      : exactPoints_(exactPoints), maxGroups_(maxGroups < 2 ? 2 : maxGroups & ~std::size_t{1}) {}

  void add(double x, double y) {
    // Most points of a long run only widen the last group (inline: a sweep adds millions).
    if (groupSize_ != 0 && inLastGroup_ != groupSize_ && !groups_.empty()) {
      extendLastGroup({x, y, received_++});
      return;
    }
    addOther(x, y);
  }
  void clear();
  // Reserves all the memory the points kept can take, now rather than while a sweep adds them
  // (and it stays reserved through clear()).
  void reserveCapacity();
  // The points kept, as x, y pairs in the order they came.
  std::vector<double> points() const;
  std::uint64_t received() const { return received_; }

 private:
  struct Point {
    double x, y;
    std::uint64_t order;
  };
  struct Group {
    Point first, lowest, highest, last;
  };
  static Group merged(const Group& a, const Group& b);
  void addOther(double x, double y);
  void startGroups();
  void addToGroups(const Point& point);
  // merged(last group, the point alone), in place.
  void extendLastGroup(const Point& point) {
    Group& last = groups_.back();
    if (point.y < last.lowest.y) last.lowest = point;
    if (point.y > last.highest.y) last.highest = point;
    last.last = point;
    ++inLastGroup_;
  }

  std::size_t exactPoints_;
  std::size_t maxGroups_;
  std::uint64_t received_ = 0;
  std::vector<double> exact_;  // x, y pairs while no more than exactPoints_ came
  std::vector<Group> groups_;
  std::uint64_t groupSize_ = 0;  // points per group; 0 while exact
  std::uint64_t inLastGroup_ = 0;
};

}  // namespace npc
