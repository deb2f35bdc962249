/*
 * Keeps in memory what a window would show, so that a test can run the command and then read the
 * result. Input comes from boxes and consentAnswers; what is written lands either in logs that
 * keep the order (messages, calls, verdictWrites) or in the current contents of charts and grid.
 * Blanking empties texts but leaves their entries, and cell reads an absent entry as empty too, so
 * both look the same to a test.
 */
#pragma once
// A RunView that records what the Run command does to the window, and answers the consent
// question from a queue.
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/run_view.h"

namespace npc::testing {

struct RecordedPoint {
  double x, y;
  std::uint32_t colour;
  bool operator==(const RecordedPoint&) const = default;
};

class RecordingView : public RunView {
 public:
  // Box numbers start at 1, so box 1 is "1e16" and box 7 the last "10"; at() throws for a number
  // outside that range.
  std::vector<std::string> boxes = {"1e16", "39", "1e10", "45", "10", "1000", "10"};
  std::deque<bool> consentAnswers;  // empty: answer OK
  std::vector<std::string> messages;  // "consent: ...", "inform: ...", "math: ..."
  std::vector<std::string> calls;     // every view operation in order (without cell texts)
  // Charts are numbered 1 to 3 and stored at 0 to 2; the index is not checked, so other numbers
  // must not be passed.
  std::vector<RecordedPoint> series[3];
  std::map<std::pair<int, int>, std::string> cells;  // (col,row) -> text
  int rowCount = 1, colCount = 4, col0Width = 100;
  std::string verdict;
  std::vector<std::string> verdictWrites;
  // The teaching quantities, recorded when wanted, with the number of EF points before each.
  bool wantsTeaching = false;
  struct RecordedTeaching {
    double x;
    TeachingPoint point;
    // Size of chart 3's series at the moment of the call, which shows how the two kinds of points
    // were interleaved: 0 means the teaching point came first.
    std::size_t efPointsBefore;
  };
  std::vector<RecordedTeaching> teaching;

  std::string boxText(int box) const override { return boxes.at(box - 1); }
  // The question is logged before it is answered, so a refused one appears in messages too.
  bool askConsent(const std::string& text) override {
    messages.push_back("consent: " + text);
    if (consentAnswers.empty()) return true;
    const bool answer = consentAnswers.front();
    consentAnswers.pop_front();
    return answer;
  }
  void inform(const std::string& text) override { messages.push_back("inform: " + text); }
  void mathReport(const std::string& text) override { messages.push_back("math: " + text); }
  void clearSeries(int chart) override {
    calls.push_back("clear " + std::to_string(chart));
    series[chart - 1].clear();
  }
  void addPoint(int chart, double x, double y, std::uint32_t colour) override {
    series[chart - 1].push_back({x, y, colour});
  }
  bool wantsTeachingPoints() const override { return wantsTeaching; }
  void addTeachingPoint(double x, const TeachingPoint& point) override {
    teaching.push_back({x, point, series[2].size()});
  }
  void blankRow(int row) override {
    calls.push_back("blankRow " + std::to_string(row));
    for (auto& [key, text] : cells)
      if (key.second == row) text.clear();
  }
  // Only rows below the current rowCount are emptied: with the initial count of 1 that is row 0
  // alone.
  void blankColumn(int col) override {
    calls.push_back("blankColumn " + std::to_string(col));
    for (auto& [key, text] : cells)
      if (key.first == col && key.second < rowCount) text.clear();
  }
  void setCell(int col, int row, const std::string& text) override { cells[{col, row}] = text; }
  void setRow(std::int64_t row, const std::string (&texts)[5]) override {
    for (int col = 0; col < 5; ++col) setCell(col, static_cast<int>(row), texts[col]);
  }
  // Only the dimensions change; texts already in cells stay, even outside the new shape.
  void shapeGrid(std::int64_t rows, int cols, int width) override {
    rowCount = static_cast<int>(rows);
    colCount = cols;
    col0Width = width;
  }
  void setVerdict(const std::string& text) override {
    verdict = text;
    verdictWrites.push_back(text);
  }

  std::string cell(int col, int row) const {
    auto it = cells.find({col, row});
    return it == cells.end() ? std::string() : it->second;
  }
  // Always five columns, so a row never written reads ",,,,".
  std::string rowText(int row) const {
    std::string line;
    for (int col = 0; col < 5; ++col) line += (col ? "," : "") + cell(col, row);
    return line;
  }
};

}  // namespace npc::testing
