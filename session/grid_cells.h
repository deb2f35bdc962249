#pragma once
// The results grid's cells: texts stored under (column, row) independently of the grid's row and
// column counts. A cell may be written outside the counts: it stays stored and shows once the
// counts grow to include it; lowering a count only hides.
//
// Storage is column by column, a 16-byte slot per cell: texts up to 15 bytes (every number text
// of a run) sit in the slot itself, longer ones in a side table. A run of 1,000,000 rows of five
// columns therefore holds 80 MB and no object per cell.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace npc {

class GridCells {
 public:
  // Told of every change, so that a view can repaint what changed.
  class Listener {
   public:
    virtual ~Listener() = default;
    // Cells in rows firstRow..lastRow and columns firstCol..lastCol changed.
    virtual void cellsChanged(int firstRow, int lastRow, int firstCol, int lastCol) = 0;
    // The row or column count changed.
    virtual void countsChanged() = 0;
  };

  void setListener(Listener* listener) { listener_ = listener; }

  int rowCount() const { return rowCount_; }
  int colCount() const { return colCount_; }
  void setRowCount(int rows);
  void setColCount(int cols);

  // Replaces the cell's text; the cell may lie outside the counts. Negative indices are ignored.
  void setCell(int col, int row, std::string_view text);
  // setCell for columns 0, 1, ... of one row, told to the listener as one change.
  void setRowCells(int row, std::span<const std::string> texts);
  // Makes room in columns 0 to cols - 1 for rows 0 to rows - 1, so that a run filling them row
  // by row never moves the cells again.
  void reserveRows(int rows, int cols);
  // The stored text, empty for a cell never written; valid until the cell is next written.
  std::string_view cell(int col, int row) const;

  // Every stored cell of the row becomes empty, whatever its column.
  void blankRow(int row);
  // The cells of the column in rows 0 to rowCount() - 1 become empty; rows below keep theirs.
  void blankColumn(int col);

  // Rows [firstRow, lastRow) of columns 0 to colCount() - 1 appended as delimited text, each row
  // ended by lineEnd.
  void appendRows(std::string& out, int firstRow, int lastRow, char separator, std::string_view lineEnd) const;
  // The whole grid as a CSV file: UTF-8 with a byte-order mark, "," between cells, every row
  // ended by CR LF, cells quoted only where they need it.
  std::string csvFileText() const;

  // Bytes held by the store (slots, free room and long texts).
  std::size_t storageBytes() const;

 private:
  struct CellSlot {
    char bytes[15];
    std::uint8_t length;  // 0..15 inline; kLongText: bytes hold the index into longTexts_
  };
  static_assert(sizeof(CellSlot) == 16);
  static constexpr std::uint8_t kLongText = 0xFF;

  std::string_view slotText(const CellSlot& slot) const;
  void storeInSlot(CellSlot& slot, std::string_view text);
  void emptySlot(CellSlot& slot);
  const CellSlot* findSlot(int col, int row) const;
  // Stores the text unless the cell holds it already; true when the cell changed.
  bool storeCell(int col, int row, std::string_view text);
  void changed(int firstRow, int lastRow, int firstCol, int lastCol) {
    if (listener_) listener_->cellsChanged(firstRow, lastRow, firstCol, lastCol);
  }

  std::vector<std::vector<CellSlot>> columns_;
  std::vector<std::string> longTexts_;
  std::vector<std::uint32_t> freeLongTexts_;
  int rowCount_ = 1;
  int colCount_ = 4;
  Listener* listener_ = nullptr;
};

}  // namespace npc
