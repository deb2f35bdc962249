#include "session/chart_point_reducer.h"

#include <algorithm>

namespace npc {

ChartPointReducer::Group ChartPointReducer::merged(const Group& a, const Group& b) {
  // Ties keep the earlier point.
  return {a.first, b.lowest.y < a.lowest.y ? b.lowest : a.lowest, b.highest.y > a.highest.y ? b.highest : a.highest,
          b.last};
}

void ChartPointReducer::clear() {
  received_ = 0;
  exact_.clear();
  groups_.clear();
  groupSize_ = 0;
  inLastGroup_ = 0;
}

void ChartPointReducer::addOther(double x, double y) {
  const Point point{x, y, received_++};
  if (groupSize_ == 0) {
    if (exact_.size() < 2 * exactPoints_) {
      exact_.push_back(x);
      exact_.push_back(y);
      return;
    }
    startGroups();
  }
  addToGroups(point);
}

void ChartPointReducer::startGroups() {
  // The exact points become groups of four.
  groupSize_ = 4;
  inLastGroup_ = 0;
  groups_.reserve(maxGroups_);
  for (std::size_t i = 0; i < exact_.size() / 2; ++i) addToGroups({exact_[2 * i], exact_[2 * i + 1], i});
  exact_.clear();  // its room is kept for the next run
}

void ChartPointReducer::reserveCapacity() {
  exact_.reserve(2 * exactPoints_);
  groups_.reserve(maxGroups_);
}

void ChartPointReducer::addToGroups(const Point& point) {
  if (groups_.empty() || inLastGroup_ == groupSize_) {
    if (groups_.size() == maxGroups_) {
      // Full: neighbours merge, and groups hold twice as many points from now on.
      for (std::size_t i = 0; i < maxGroups_ / 2; ++i) groups_[i] = merged(groups_[2 * i], groups_[2 * i + 1]);
      groups_.resize(maxGroups_ / 2);
      groupSize_ *= 2;
      inLastGroup_ = groupSize_;  // the last group is full
    }
    if (inLastGroup_ == groupSize_ || groups_.empty()) {
      groups_.push_back({point, point, point, point});
      inLastGroup_ = 1;
      return;
    }
  }
  extendLastGroup(point);
}

std::vector<double> ChartPointReducer::points() const {
  if (groupSize_ == 0) return exact_;
  std::vector<double> xy;
  xy.reserve(groups_.size() * 8);
  for (const Group& g : groups_) {
    Point kept[4] = {g.first, g.lowest, g.highest, g.last};
    std::sort(std::begin(kept), std::end(kept), [](const Point& a, const Point& b) { return a.order < b.order; });
    for (std::size_t i = 0; i < 4; ++i) {
      if (i > 0 && kept[i].order == kept[i - 1].order) continue;  // the same point in two roles
      xy.push_back(kept[i].x);
      xy.push_back(kept[i].y);
    }
  }
  return xy;
}

}  // namespace npc
