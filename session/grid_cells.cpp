#include "session/grid_cells.h"

#include <algorithm>
#include <cstring>

#include "params/delimited_text.h"

namespace npc {

std::string_view GridCells::slotText(const CellSlot& slot) const {
  if (slot.length == kLongText) {
    std::uint32_t index;
    std::memcpy(&index, slot.bytes, sizeof index);
    return longTexts_[index];
  }
  return {slot.bytes, slot.length};
}

void GridCells::emptySlot(CellSlot& slot) {
  if (slot.length == kLongText) {
    std::uint32_t index;
    std::memcpy(&index, slot.bytes, sizeof index);
    longTexts_[index].clear();
    longTexts_[index].shrink_to_fit();
    freeLongTexts_.push_back(index);
  }
  slot.length = 0;
}

void GridCells::storeInSlot(CellSlot& slot, std::string_view text) {
  if (slot.length == kLongText && text.size() > sizeof slot.bytes) {
    std::uint32_t index;
    std::memcpy(&index, slot.bytes, sizeof index);
    longTexts_[index].assign(text);
    return;
  }
  emptySlot(slot);
  if (text.size() <= sizeof slot.bytes) {
    std::memcpy(slot.bytes, text.data(), text.size());
    slot.length = static_cast<std::uint8_t>(text.size());
    return;
  }
  std::uint32_t index;
  if (!freeLongTexts_.empty()) {
    index = freeLongTexts_.back();
    freeLongTexts_.pop_back();
    longTexts_[index].assign(text);
  } else {
    index = static_cast<std::uint32_t>(longTexts_.size());
    longTexts_.emplace_back(text);
  }
  std::memcpy(slot.bytes, &index, sizeof index);
  slot.length = kLongText;
}

const GridCells::CellSlot* GridCells::findSlot(int col, int row) const {
  if (col < 0 || row < 0 || static_cast<std::size_t>(col) >= columns_.size()) return nullptr;
  const std::vector<CellSlot>& column = columns_[col];
  if (static_cast<std::size_t>(row) >= column.size()) return nullptr;
  return &column[row];
}

bool GridCells::storeCell(int col, int row, std::string_view text) {
  if (const CellSlot* existing = findSlot(col, row)) {
    if (slotText(*existing) == text) return false;  // a run rewrites its caption row at every point
  } else if (text.empty()) {
    return false;  // a cell never written is empty already
  }
  if (static_cast<std::size_t>(col) >= columns_.size()) columns_.resize(col + 1);
  std::vector<CellSlot>& column = columns_[col];
  if (static_cast<std::size_t>(row) == column.size()) {
    column.push_back(CellSlot{{}, 0});  // a run's next row
  } else if (static_cast<std::size_t>(row) > column.size()) {
    column.resize(row + 1, CellSlot{{}, 0});
  }
  storeInSlot(column[row], text);
  return true;
}

void GridCells::setCell(int col, int row, std::string_view text) {
  if (col < 0 || row < 0) return;
  if (storeCell(col, row, text)) changed(row, row, col, col);
}

void GridCells::setRowCells(int row, std::span<const std::string> texts) {
  if (row < 0) return;
  int firstChanged = -1, lastChanged = -1;
  for (int col = 0; col < static_cast<int>(texts.size()); ++col) {
    if (!storeCell(col, row, texts[static_cast<std::size_t>(col)])) continue;
    if (firstChanged < 0) firstChanged = col;
    lastChanged = col;
  }
  if (firstChanged >= 0) changed(row, row, firstChanged, lastChanged);
}

void GridCells::reserveRows(int rows, int cols) {
  if (rows <= 0 || cols <= 0) return;
  if (static_cast<std::size_t>(cols) > columns_.size()) columns_.resize(static_cast<std::size_t>(cols));
  for (int col = 0; col < cols; ++col) columns_[static_cast<std::size_t>(col)].reserve(static_cast<std::size_t>(rows));
}

std::string_view GridCells::cell(int col, int row) const {
  const CellSlot* slot = findSlot(col, row);
  return slot ? slotText(*slot) : std::string_view();
}

void GridCells::appendRows(std::string& out, int firstRow, int lastRow, char separator,
                           std::string_view lineEnd) const {
  appendDelimitedRows(out, firstRow, lastRow, 0, colCount_, separator, lineEnd,
                      [this](int col, int row) { return cell(col, row); });
}

std::string GridCells::csvFileText() const {
  std::string text(kUtf8ByteOrderMark);
  // A run's rows take about 60 bytes each; one reservation spares the copies of growing.
  text.reserve(text.size() + static_cast<std::size_t>(rowCount_) * (static_cast<std::size_t>(colCount_) * 12 + 2));
  appendRows(text, 0, rowCount_, ',', "\r\n");
  return text;
}

void GridCells::blankRow(int row) {
  if (row < 0) return;
  int lastCol = -1;
  for (std::size_t col = 0; col < columns_.size(); ++col) {
    std::vector<CellSlot>& column = columns_[col];
    if (static_cast<std::size_t>(row) < column.size() && column[row].length != 0) {
      emptySlot(column[row]);
      lastCol = static_cast<int>(col);
    }
  }
  if (lastCol >= 0) changed(row, row, 0, lastCol);
}

void GridCells::blankColumn(int col) {
  if (col < 0 || static_cast<std::size_t>(col) >= columns_.size() || rowCount_ <= 0) return;
  std::vector<CellSlot>& column = columns_[col];
  const std::size_t rows = std::min(column.size(), static_cast<std::size_t>(rowCount_));
  for (std::size_t row = 0; row < rows; ++row) {
    if (column[row].length == kLongText) emptySlot(column[row]);
  }
  if (rows == column.size()) {
    column.clear();  // nothing stored below: the column is empty as a whole
  } else {
    for (std::size_t row = 0; row < rows; ++row) column[row].length = 0;
  }
  if (rows > 0) changed(0, static_cast<int>(rows) - 1, col, col);
}

void GridCells::setRowCount(int rows) {
  rows = std::max(rows, 0);
  if (rows == rowCount_) return;
  rowCount_ = rows;
  if (listener_) listener_->countsChanged();
}

void GridCells::setColCount(int cols) {
  cols = std::max(cols, 0);
  if (cols == colCount_) return;
  colCount_ = cols;
  if (listener_) listener_->countsChanged();
}

std::size_t GridCells::storageBytes() const {
  std::size_t bytes = columns_.capacity() * sizeof(std::vector<CellSlot>);
  for (const auto& column : columns_) bytes += column.capacity() * sizeof(CellSlot);
  bytes += longTexts_.capacity() * sizeof(std::string) + freeLongTexts_.capacity() * sizeof(std::uint32_t);
  for (const auto& text : longTexts_) {
    if (text.capacity() > 15) bytes += text.capacity() + 1;
  }
  return bytes;
}

}  // namespace npc
