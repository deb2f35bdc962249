#pragma once
// The rows of a run whose level is not the neutral one (the solver found no level in its interval
// that balances the charges, and the row shows the level pinned at an end of it): counted, kept as
// runs of consecutive rows for the grid's cell style, and as ranges of x (1000/T) for the charts'
// marks, each reaching halfway to the neighbouring neutral temperatures as the regimes' ranges do.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace npc {

// A range of x (1000/T) of not-neutral rows, from the smaller x to the larger.
struct NotNeutralRange {
  double from = 0;
  double to = 0;
  bool operator==(const NotNeutralRange&) const = default;
};

class NotNeutralRows {
 public:
  void clear() {
    runs_.clear();
    count_ = 0;
    open_ = false;
    previousX_ = NAN;
    firstTemperature_.clear();
    lastTemperature_.clear();
  }
  // Every published row in its order: its number, its x, whether it is not neutral and its
  // temperature's text in the grid. Only a not-neutral row, or the row after one, costs more than
  // a store.
  void add(std::int64_t row, double x, bool notNeutral, const std::string& temperatureText) {
    if (notNeutral || open_) addRow(row, x, notNeutral, temperatureText);
    previousX_ = x;
  }

  std::int64_t count() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The temperature texts of the first and the last not-neutral row.
  const std::string& firstTemperature() const { return firstTemperature_; }
  const std::string& lastTemperature() const { return lastTemperature_; }
  // How many separate runs of rows.
  std::size_t runCount() const { return runs_.size(); }
  // Whether data row `row` (1, 2, ...) is one of them.
  bool contains(std::int64_t row) const;
  // The runs as ranges of x.
  std::vector<NotNeutralRange> ranges() const;

 private:
  void addRow(std::int64_t row, double x, bool notNeutral, const std::string& temperatureText);

  struct Run {
    std::int64_t firstRow, lastRow;
    double firstX, lastX;
    double before, after;  // x of the neutral rows on either side; NaN at an end of the sweep
  };
  std::vector<Run> runs_;
  std::int64_t count_ = 0;
  bool open_ = false;  // the last row added is not neutral
  double previousX_ = NAN;
  std::string firstTemperature_, lastTemperature_;
};

}  // namespace npc
