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
}

void MemoryRunView::blankColumn(int col) {
  for (int row = 0; row < rowCount_ && row < static_cast<int>(rows_.size()); ++row) {
    if (col >= 0 && col < static_cast<int>(rows_[row].size())) rows_[row][col].clear();
  }
}

void MemoryRunView::setCell(int col, int row, const std::string& text) {
  if (row >= static_cast<int>(rows_.size())) rows_.resize(row + 1);
  auto& cells = rows_[row];
  if (col >= static_cast<int>(cells.size())) cells.resize(col + 1);
  cells[col] = text;
}

void MemoryRunView::shapeGrid(int rowCount, int colCount, int col0Width) {
  rowCount_ = rowCount;
  colCount_ = colCount;
  col0Width_ = col0Width;
}

const std::string& MemoryRunView::cell(int col, int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return kEmpty;
  const auto& cells = rows_[row];
  if (col < 0 || col >= static_cast<int>(cells.size())) return kEmpty;
  return cells[col];
}

}  // namespace npc
