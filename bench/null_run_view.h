#pragma once
// A RunView that keeps nothing: the cost of the engine, the formatting and the publishing calls
// alone. It answers OK to the question about small steps; its boxes hold the starting texts
// until a benchmark changes them.
#include <array>
#include <cstdint>
#include <string>

#include "engine/run_view.h"

namespace npc {

class NullRunView : public RunView {
 public:
  std::array<std::string, 7> boxes = {"1e16", "39", "1e10", "45", "10", "1000", "10"};
  std::string boxText(int box) const override { return boxes.at(static_cast<std::size_t>(box - 1)); }
  bool askConsent(const std::string&) override { return true; }
  void inform(const std::string&) override {}
  void mathReport(const std::string&) override {}
  void clearSeries(int) override {}
  void addPoint(int, double, double, std::uint32_t) override {}
  void blankRow(int) override {}
  void blankColumn(int) override {}
  void setCell(int, int, const std::string&) override {}
  void setRow(std::int64_t, const std::string (&)[5]) override {}
  void shapeGrid(std::int64_t, int, int) override {}
  void setVerdict(const std::string&) override {}
};

}  // namespace npc
