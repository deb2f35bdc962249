#include "app/memory_run_view.h"

#include "numbers/number_text.h"

namespace npc {

namespace {
const std::string kEmpty;
}

void MemoryRunView::message(const std::string& caption, const std::string& text) {
  if (onMessage) onMessage(caption + ": " + text);
}

bool MemoryRunView::askConsent(const std::string& text) {
  message("お知らせ", text);
  return consentAnswer;
}

std::string applicationTitleOf(const std::string& programName) {
  // Without everything from the first '.' on, every letter after the first in lower case.
  std::string title = programName.substr(0, programName.find('.'));
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  }
  return title;
}

void MemoryRunView::inform(const std::string& text) { message(applicationTitleOf(programName), text); }

void MemoryRunView::mathReport(const std::string& text) { message(programName, text); }

void MemoryRunView::errorBox(const std::string& text) {
  // A full stop is added unless the message is empty or ends in a character that does not sort
  // after '.' (a multi-byte character always does).
  std::string shown = text;
  if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.') shown += '.';
  message("error", shown);
}

void MemoryRunView::blankRow(int row) {
  if (row >= 0 && row < static_cast<int>(rows_.size())) {
    for (auto& cell : rows_[row]) cell.clear();
  }
  for (auto& [key, text] : otherCells_) {
    if (key.second == row) text.clear();
  }
}

void MemoryRunView::blankColumn(int col) {
  if (col >= 0 && col < kRowColumns) {
    for (int row = 0; row < rowCount_ && row < static_cast<int>(rows_.size()); ++row) rows_[row][col].clear();
  }
  for (auto& [key, text] : otherCells_) {
    if (key.first == col && key.second < rowCount_) text.clear();
  }
}

void MemoryRunView::setCell(int col, int row, const std::string& text) {
  if (col < 0 || row < 0) return;
  if (col >= kRowColumns) {
    otherCells_[{col, row}] = text;
    return;
  }
  if (row >= static_cast<int>(rows_.size())) rows_.resize(row + 1);
  rows_[row][col] = text;
}

void MemoryRunView::shapeGrid(int rowCount, int colCount, int col0Width) {
  rowCount_ = rowCount;
  colCount_ = colCount;
  col0Width_ = col0Width;
}

const std::string& MemoryRunView::cell(int col, int row) const {
  if (col >= kRowColumns) {
    const auto it = otherCells_.find({col, row});
    return it == otherCells_.end() ? kEmpty : it->second;
  }
  if (col < 0 || row < 0 || row >= static_cast<int>(rows_.size())) return kEmpty;
  return rows_[row][col];
}

}  // namespace npc
