#pragma once
// A RunView on plain memory: the boxes, the results grid with its counts, the series sizes (and
// on request their points), the verdict, and every message in order. Used by the batch mode.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_view.h"

namespace npc {

// The application title for a program file name: without everything from the first '.' on,
// every letter after the first in lower case ("NPCALC.EXE" -> "Npcalc", "npcalc" -> "npcalc").
std::string applicationTitleOf(const std::string& programName);

class MemoryRunView : public RunView {
 public:
  // Starting texts of Edit1..Edit7.
  std::array<std::string, 7> boxes = {"1e16", "39", "1e10", "45", "10", "1000", "10"};
  bool consentAnswer = false;
  // The program file's name without its folder: the caption of the math library's reports; the
  // simple message box is captioned with the application title made from it.
  std::string programName = "npcalc";
  // Receives every message the window would show, as "CAPTION: TEXT".
  std::function<void(const std::string&)> onMessage;
  // Keep the points of the three series (for pictures of the charts), not only their number.
  bool keepPoints = false;

  std::string boxText(int box) const override { return boxes.at(box - 1); }
  bool askConsent(const std::string& text) override;
  void inform(const std::string& text) override;
  void mathReport(const std::string& text) override;
  void clearSeries(int chart) override;
  void addPoint(int chart, double x, double y, std::uint32_t colour) override;
  void blankRow(int row) override;
  void blankColumn(int col) override;
  void setCell(int col, int row, const std::string& text) override;
  void shapeGrid(int rowCount, int colCount, int col0Width) override;
  void setVerdict(const std::string& text) override { verdict_ = text; }

  // Shows an error box (an exception that ended a command).
  void errorBox(const std::string& message);
  // Shows a warning box with a caption of its own.
  void warning(const std::string& text, const std::string& caption) { message(caption, text); }

  int rowCount() const { return rowCount_; }
  int colCount() const { return colCount_; }
  int col0Width() const { return col0Width_; }
  // Valid until the next change of the grid.
  std::string_view cell(int col, int row) const;
  const std::string& verdict() const { return verdict_; }
  std::size_t seriesSize(int chart) const { return seriesSize_.at(chart - 1); }
  // With keepPoints: the points of chart 1..3 in the order they were added, as x, y pairs.
  const std::vector<double>& points(int chart) const { return points_.at(chart - 1); }
  const std::array<std::vector<double>, 3>& allPoints() const { return points_; }

 private:
  void message(const std::string& caption, const std::string& text);

  // Cells are stored under their column and row, whatever the counts: the five columns a run
  // writes in one fixed row each, any other in a map. Rows are kept in blocks that never move,
  // so a long run appends without copying. A cell holds up to 15 bytes of text itself (every
  // number a run writes); a longer text (the header) lives in longTexts_ under the index the
  // cell holds. Compact rows matter: a million of them are written, and every page of memory
  // touched for the first time costs a fault.
  static constexpr int kRowColumns = 5;
  static constexpr int kBlockRows = 4096;
  static constexpr std::size_t kInlineBytes = 15;
  static constexpr std::uint8_t kLongText = 255;
  struct Cell {
    std::uint8_t length = 0;  // kLongText: the text is longTexts_[the index in bytes]
    char bytes[kInlineBytes] = {};
  };
  using Row = std::array<Cell, kRowColumns>;
  std::vector<std::string> longTexts_;
  std::string_view textOf(const Cell& cell) const;
  void store(Cell& cell, const std::string& text);
  std::vector<std::unique_ptr<Row[]>> blocks_;
  int storedRows_ = 0;
  Row* row(int index) const {
    return index < storedRows_ ? &blocks_[index / kBlockRows][index % kBlockRows] : nullptr;
  }
  std::map<std::pair<int, int>, std::string> otherCells_;  // (col, row) for col >= 5
  int rowCount_ = 1;
  int colCount_ = 4;
  int col0Width_ = 100;
  std::string verdict_;
  std::array<std::size_t, 3> seriesSize_{};
  std::array<std::vector<double>, 3> points_;
};

}  // namespace npc
