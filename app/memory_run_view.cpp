/*
 * Keeps what a run shows in memory, so it can be read back without a window. Every message box
 * goes through message() to onMessage, if one is set. Grid texts enter through setCell, which
 * sends the first five columns to compact rows and the rest to a map, and cell() reads them back
 * by the same split. The grid's counts limit neither writing nor reading; only blankColumn heeds
 * the row count.
 */
#include "app/memory_run_view.h"

#include <cstring>

#include "numbers/number_text.h"

namespace npc {

void MemoryRunView::message(const std::string& caption, const std::string& text) {
  // One line a message, whatever the texts hold.
  if (onMessage) onMessage(withVisibleControlCharacters(caption + ": " + text));
}

// Nobody is asked: the text is reported and the preset consentAnswer returned at once.
bool MemoryRunView::askConsent(const std::string& text) {
  message("お知らせ", text);
  return consentAnswer;
}

std::string applicationTitleOf(const std::string& programName) {
  // Without everything from the first '.' on, every letter after the first in lower case.
  std::string title = programName.substr(0, programName.find('.'));
  // Only ASCII capitals change, so the bytes of a UTF-8 name pass through untouched.
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  }
  return title;
}

void MemoryRunView::inform(const std::string& text) { message(applicationTitleOf(programName), text); }

void MemoryRunView::mathReport(const std::string& text) { message(programName, text); }

void MemoryRunView::errorBox(const std::string& text) { message("error", errorBoxText(text)); }

void MemoryRunView::clearSeries(int chart) {
  seriesSize_.at(chart - 1) = 0;
  points_.at(chart - 1).clear();
}

// The count grows even when the points are not kept. A chart outside 1 to 3 makes at() throw.
void MemoryRunView::addPoint(int chart, double x, double y, std::uint32_t) {
  ++seriesSize_.at(chart - 1);
  if (!keepPoints) return;
  std::vector<double>& points = points_.at(chart - 1);
  points.push_back(x);
  points.push_back(y);
}

std::string_view MemoryRunView::textOf(const Cell& cell) const {
  if (cell.length != kLongText) return {cell.bytes, cell.length};
  std::uint32_t index = 0;
  // The index lies unaligned among the text bytes, hence memcpy rather than a cast.
  std::memcpy(&index, cell.bytes, sizeof index);
  return longTexts_[index];
}

void MemoryRunView::store(Cell& cell, const std::string& text) {
  if (text.size() <= kInlineBytes) {
    cell.length = static_cast<std::uint8_t>(text.size());
    std::memcpy(cell.bytes, text.data(), text.size());
    return;
  }
  // A long text goes where this cell's last long text went (the header, rewritten with every
  // row), else into a new place.
  std::uint32_t index = 0;
  if (cell.length == kLongText) {
    std::memcpy(&index, cell.bytes, sizeof index);
    longTexts_[index] = text;
    return;
  }
  index = static_cast<std::uint32_t>(longTexts_.size());
  longTexts_.push_back(text);
  cell.length = kLongText;
  std::memcpy(cell.bytes, &index, sizeof index);
}

void MemoryRunView::blankRow(int index) {
  if (Row* cells = index >= 0 ? row(index) : nullptr) {
    // Length 0 alone makes a cell read as empty; its old bytes stay.
    for (Cell& cell : *cells) cell.length = 0;
  }
  for (auto& [key, text] : otherCells_) {
    if (key.second == index) text.clear();
  }
}

void MemoryRunView::blankColumn(int col) {
  if (col >= 0 && col < kRowColumns) {
    // Rows from rowCount_ on keep their text, and rows never stored need no blanking.
    for (int index = 0; index < rowCount_ && index < storedRows_; ++index) (*row(index))[col].length = 0;
  }
  for (auto& [key, text] : otherCells_) {
    if (key.first == col && key.second < rowCount_) text.clear();
  }
}

void MemoryRunView::setCell(int col, int index, const std::string& text) {
  if (col < 0 || index < 0) return;
  if (col >= kRowColumns) {
    otherCells_[{col, index}] = text;
    return;
  }
  // Rows are added one by one up to index, the skipped ones empty. A first write to row 5000 takes
  // two blocks, at rows 0 and 4096.
  while (index >= storedRows_) {
    if (storedRows_ % kBlockRows == 0) blocks_.push_back(std::make_unique<Row[]>(kBlockRows));
    ++storedRows_;
  }
  store((*row(index))[col], text);
}

void MemoryRunView::shapeGrid(int rowCount, int colCount, int col0Width) {
  rowCount_ = rowCount;
  colCount_ = colCount;
  col0Width_ = col0Width;
}

// A cell never written reads as empty, as does a negative column or row.
std::string_view MemoryRunView::cell(int col, int index) const {
  if (col >= kRowColumns) {
    const auto it = otherCells_.find({col, index});
    return it == otherCells_.end() ? std::string_view() : std::string_view(it->second);
  }
  const Row* cells = col >= 0 && index >= 0 ? row(index) : nullptr;
  return cells ? textOf((*cells)[col]) : std::string_view();
}

}  // namespace npc
