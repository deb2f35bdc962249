/*
 * Keeps the grid's cells in two parallel stores, text slots and doubles, each column growing only
 * as far as it is written. A read asks the number store first, so the writers keep a cell in at
 * most one of them: storing a text removes the number there, and storing a number empties the
 * slot. A whole row that lands exactly at the end of its columns is appended after one check, and
 * anything else goes cell by cell. Writes end in changed(), which tells the listener or adds to
 * the held block. The counts limit only exporting and blanking a column.
 */
#include "session/grid_cells.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <ostream>

#include "params/delimited_text.h"

namespace npc {

std::ostream& operator<<(std::ostream& out, const CellText& text) { return out << text.view(); }

std::string gridNumberText(double value, FloatFormat format) { return formatNumber(value, format, 8, 4); }

// Overwrites the number with the mark instead of shrinking the column, so the rows below keep
// their index. The result tells storeTexts and blankRow whether the cell really changed.
bool GridCells::removeNumber(int col, int row) {
  if (!findNumber(col, row)) return false;
  numberColumns_[col].values[row] = kNoNumber;
  return true;
}

void GridCells::setNumberForm(int col, FloatFormat format) {
  if (col < 0) return;
  if (static_cast<std::size_t>(col) >= numberColumns_.size()) numberColumns_.resize(col + 1);
  if (numberColumns_[col].format == format) return;
  numberColumns_[col].format = format;
  // The form alters how each number of the column reads, so all its stored rows are reported,
  // those beyond the row count included.
  if (!numberColumns_[col].values.empty()) changed(0, static_cast<int>(numberColumns_[col].values.size()) - 1, col, col);
}

// Expects indices of 0 or more and tells the listener nothing: the callers check the indices and
// report the change.
void GridCells::storeNumber(int col, int row, double value) {
  if (static_cast<std::size_t>(col) < columns_.size() && static_cast<std::size_t>(row) < columns_[col].size()) {
    emptySlot(columns_[col][row]);
  }
  if (static_cast<std::size_t>(col) >= numberColumns_.size()) numberColumns_.resize(col + 1);
  std::vector<double>& values = numberColumns_[col].values;
  if (static_cast<std::size_t>(row) == values.size()) {
    values.push_back(value);  // a run's next row
    return;
  }
  // Rows skipped over get the mark and read as empty: with 3 values stored and row 5 written, the
  // column grows to 6 and rows 3 and 4 hold no number.
  if (static_cast<std::size_t>(row) > values.size()) values.resize(row + 1, kNoNumber);
  values[row] = value;
}

void GridCells::setNumberCell(int col, int row, double value) {
  if (col < 0 || row < 0) return;
  storeNumber(col, row, value);
  changed(row, row, col, col);
}

void GridCells::setRowNumbers(int row, int firstCol, std::span<const double> values) {
  if (row < 0 || firstCol < 0 || values.empty()) return;
  // A run's next row, at the end of number columns that hold no text there: appended at once.
  const auto r = static_cast<std::size_t>(row);
  const auto first = static_cast<std::size_t>(firstCol);
  // Checks every column before anything is appended, so a row is never half appended. Even an
  // empty text slot at this row sends it the slower way, through storeNumber.
  const auto appends = [&] {
    if (first + values.size() > numberColumns_.size()) return false;
    for (std::size_t c = first; c < first + values.size(); ++c) {
      if (numberColumns_[c].values.size() != r || (c < columns_.size() && r < columns_[c].size())) return false;
    }
    return true;
  };
  if (appends()) {
    for (std::size_t i = 0; i < values.size(); ++i) numberColumns_[first + i].values.push_back(values[i]);
  } else {
    for (std::size_t i = 0; i < values.size(); ++i) storeNumber(firstCol + static_cast<int>(i), row, values[i]);
  }
  changed(row, row, firstCol, firstCol + static_cast<int>(values.size()) - 1);
}

// The freed string stays in the table, because other slots hold indices into it and erasing it
// would shift them; its index goes on the free list instead. Setting the length to 0 also keeps a
// second call from freeing the same index twice.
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

void GridCells::fillSlot(CellSlot& slot, std::string_view text) {
  // A long text replacing a long text keeps its table entry. In every other case the slot first
  // gives up what it holds, then 15 bytes still go inline and 16 go to the table.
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
  // The index takes the first four of the slot's bytes. The mark 0xFF cannot be mistaken for an
  // inline length, which is at most 15.
  std::memcpy(slot.bytes, &index, sizeof index);
  slot.length = kLongText;
}

const GridCells::CellSlot* GridCells::findSlot(int col, int row) const {
  if (col < 0 || row < 0 || static_cast<std::size_t>(col) >= columns_.size()) return nullptr;
  const std::vector<CellSlot>& column = columns_[col];
  if (static_cast<std::size_t>(row) >= column.size()) return nullptr;
  return &column[row];
}

namespace {

// Copies a text of 1 to 15 bytes without a library call (a run stores millions of them): two
// moves of 8, 4 or 1 bytes from both ends cover every length, overlapping where it is short.
// Inline in the row's loop, where it is a handful of moves.
[[gnu::always_inline]] inline void copyShortText(char* to, const char* from, std::size_t length) {
  // Length 11 copies bytes 0 to 7 and 3 to 10; length 6 copies 0 to 3 and 2 to 5.
  if (length >= 8) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + length - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + length - 8, &tail, 8);
  } else if (length >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + length - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + length - 4, &tail, 4);
  } else {
    // Length 3 copies bytes 0, 1, 2; length 2 copies 0, 1, 1; length 1 copies byte 0 three times.
    // Length 0 must not come here, since length - 1 would wrap; continuesColumns turns empty texts
    // away.
    to[0] = from[0];
    to[length / 2] = from[length / 2];
    to[length - 1] = from[length - 1];
  }
}

}  // namespace

template <class Text>
bool GridCells::continuesColumns(std::size_t first, std::size_t r, std::span<const Text> texts) const {
  // Columns not yet made are left to the slower path, which creates them.
  if (first + texts.size() > columns_.size()) return false;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::size_t c = first + i;
    // Lengths 1 to 15 (an empty text wraps round to the largest).
    if (texts[i].size() - 1 >= sizeof(CellSlot::bytes) || columns_[c].size() != r) return false;
    if (c < numberColumns_.size() && r < numberColumns_[c].values.size()) return false;
  }
  return true;
}

template <class Text>
void GridCells::storeTexts(int firstCol, int row, std::span<const Text> texts) {
  const auto first = static_cast<std::size_t>(firstCol);
  const auto r = static_cast<std::size_t>(row);
  // A run writes each data row once, at the end of its columns: that comes first and cheaply.
  if (continuesColumns(first, r, texts)) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // Filled where it is kept: a slot filled on the stack by small moves and then copied as a
      // whole waits for those moves to reach memory, at every cell.
      CellSlot& slot = columns_[first + i].emplace_back();
      copyShortText(slot.bytes, texts[i].data(), texts[i].size());
      slot.length = static_cast<std::uint8_t>(texts[i].size());
    }
    changed(row, row, firstCol, firstCol + static_cast<int>(texts.size()) - 1);
    return;
  }
  // -1 means no cell has changed yet. The report is one span: changes in columns 1 and 4 are told
  // as 1 to 4, though 2 and 3 may be as they were.
  int firstChanged = -1, lastChanged = -1;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::size_t c = first + i;
    const std::string_view text = texts[i];
    // Only a column that holds numbers is looked at for one.
    bool cellChanged = c < numberColumns_.size() && removeNumber(static_cast<int>(c), row);
    if (c < columns_.size() && r < columns_[c].size()) {
      CellSlot& slot = columns_[c][r];
      if (slotText(slot) != text) {
        fillSlot(slot, text);
        cellChanged = true;
      }
    } else if (!text.empty()) {  // a cell never written is empty already
      if (c >= columns_.size()) columns_.resize(c + 1);
      std::vector<CellSlot>& column = columns_[c];
      // Here r is at or past the column's end. With 3 slots and row 5, the column is filled to 5
      // with empty slots and the next line appends row 5 itself.
      if (r > column.size()) column.resize(r, CellSlot{{}, 0});
      fillSlot(column.emplace_back(CellSlot{{}, 0}), text);
      cellChanged = true;
    }
    if (!cellChanged) continue;
    if (firstChanged < 0) firstChanged = static_cast<int>(c);
    lastChanged = static_cast<int>(c);
  }
  if (firstChanged >= 0) changed(row, row, firstChanged, lastChanged);
}

// The template's body is visible only here, while setCell calls the string_view form from the
// header; without these instantiations other source files using it would not link.
template void GridCells::storeTexts(int, int, std::span<const std::string>);
template void GridCells::storeTexts(int, int, std::span<const std::string_view>);

void GridCells::setRowCells(int row, std::span<const std::string> texts) {
  if (row < 0 || texts.empty()) return;
  storeTexts(0, row, texts);
}

std::vector<MemoryRegion> GridCells::reserveRows(int rows, int cols, int numberCols) {
  std::vector<MemoryRegion> reserved;
  if (rows <= 0 || cols <= 0) return reserved;
  if (static_cast<std::size_t>(cols) > columns_.size()) columns_.resize(static_cast<std::size_t>(cols));
  for (int col = 0; col < cols; ++col) {
    std::vector<CellSlot>& column = columns_[static_cast<std::size_t>(col)];
    // Only capacity grows. The size must stay as it is, because it marks the next row that an
    // append expects. The region is taken after the reservation, which may move the column.
    column.reserve(static_cast<std::size_t>(rows));
    reserved.push_back(regionOf(column));
  }
  if (numberCols <= 0) return reserved;
  // Number columns share the numbering of the text columns: 5 text and 3 number columns put the
  // numbers in 5 to 7, and number columns 0 to 4 exist without reserved room.
  const auto numbersEnd = static_cast<std::size_t>(cols + numberCols);
  if (numbersEnd > numberColumns_.size()) numberColumns_.resize(numbersEnd);
  for (std::size_t col = static_cast<std::size_t>(cols); col < numbersEnd; ++col) {
    numberColumns_[col].values.reserve(static_cast<std::size_t>(rows));
    reserved.push_back(regionOf(numberColumns_[col].values));
  }
  return reserved;
}

// A number's text is made here and owned by the returned CellText, while a stored text is only
// viewed.
CellText GridCells::cell(int col, int row) const {
  if (const double* number = findNumber(col, row)) return CellText(gridNumberText(*number, numberColumns_[col].format));
  const CellSlot* slot = findSlot(col, row);
  return CellText(slot ? slotText(*slot) : std::string_view());
}

void GridCells::appendRows(std::string& out, int firstRow, int lastRow, char separator,
                           std::string_view lineEnd) const {
  appendDelimitedRows(out, firstRow, lastRow, 0, colCount_, separator, lineEnd,
                      [this](int col, int row) { return cell(col, row); });
}

// The reservation counts 12 bytes a cell and 2 for the line end, so 5 columns give 62 bytes a row;
// longer rows merely make the string grow. Cells outside the counts are left out.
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
  for (std::size_t col = 0; col < numberColumns_.size(); ++col) {
    // Number columns may end before or after the last text column that held something, so the
    // larger index is kept.
    if (removeNumber(static_cast<int>(col), row)) lastCol = std::max(lastCol, static_cast<int>(col));
  }
  if (lastCol >= 0) changed(row, row, 0, lastCol);
}

void GridCells::blankColumn(int col) {
  if (col < 0 || rowCount_ <= 0) return;
  std::size_t blanked = 0;  // rows of the column that held something
  if (static_cast<std::size_t>(col) < numberColumns_.size()) {
    std::vector<double>& values = numberColumns_[col].values;
    const std::size_t rows = std::min(values.size(), static_cast<std::size_t>(rowCount_));
    // When no number lies below the row count, clearing brings the size back to 0, so a new run
    // can append from row 0, and the capacity stays. Otherwise the mark is written, so that lower
    // rows keep their place.
    if (rows == values.size()) {
      values.clear();
    } else {
      std::fill(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rows), kNoNumber);
    }
    blanked = rows;
  }
  if (static_cast<std::size_t>(col) < columns_.size()) {
    std::vector<CellSlot>& column = columns_[col];
    const std::size_t rows = std::min(column.size(), static_cast<std::size_t>(rowCount_));
    // Long texts are released first: clearing the column or zeroing the lengths would lose their
    // indices, and their table entries would never be reused.
    for (std::size_t row = 0; row < rows; ++row) {
      if (column[row].length == kLongText) emptySlot(column[row]);
    }
    if (rows == column.size()) {
      column.clear();  // nothing stored below: the column is empty as a whole
    } else {
      for (std::size_t row = 0; row < rows; ++row) column[row].length = 0;
    }
    // The longer of the two stores sets the range: 10 numbers and 4 texts report rows 0 to 9.
    blanked = std::max(blanked, rows);
  }
  if (blanked > 0) changed(0, static_cast<int>(blanked) - 1, col, col);
}

// A negative count is taken as 0, and stored cells are untouched. Unlike cell changes, this is
// told at once even while a ChangesTogether lives.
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
  bytes += numberColumns_.capacity() * sizeof(NumberColumn);
  for (const auto& column : numberColumns_) bytes += column.values.capacity() * sizeof(double);
  bytes += longTexts_.capacity() * sizeof(std::string) + freeLongTexts_.capacity() * sizeof(std::uint32_t);
  for (const auto& text : longTexts_) {
    // A capacity of up to 15 is taken to lie inside the string object, counted above; a larger one
    // is a block of its own, with one byte more for the terminating zero.
    if (text.capacity() > 15) bytes += text.capacity() + 1;
  }
  return bytes;
}

}  // namespace npc
