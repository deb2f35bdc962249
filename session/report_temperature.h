#pragma once
// The temperature whose row a report gives as the run's key numbers: room temperature, where a
// reader compares with the tables. The window finds the row in the grid; the batch mode, which
// keeps no rows, keeps the nearest as they stream past.
#include <charconv>
#include <cmath>
#include <string_view>

namespace npc {

inline constexpr double kReportTemperature = 300;  // [K]

// Tracks the row nearest kReportTemperature among the T texts offered (the grid's T cells): the
// first of two as near wins. No allocation: it runs for every published row.
class NearestReportRow {
 public:
  // True when this T is nearer than every one offered before (a text that is no number is not).
  bool offer(std::string_view T) {
    double value = 0;
    const auto [end, error] = std::from_chars(T.data(), T.data() + T.size(), value);
    if (error != std::errc() || end != T.data() + T.size() || !std::isfinite(value)) return false;
    const double distance = std::fabs(value - kReportTemperature);
    if (found_ && !(distance < distance_)) return false;
    found_ = true;
    distance_ = distance;
    return true;
  }
  bool found() const { return found_; }

 private:
  bool found_ = false;
  double distance_ = 0;
};

}  // namespace npc
