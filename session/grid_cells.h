#pragma once
// The results grid's cells: texts stored under (column, row) independently of the grid's row and
// column counts. A cell may be written outside the counts: it stays stored and shows once the
// counts grow to include it; lowering a count only hides.
//
// Storage is column by column, a 16-byte slot per cell: texts up to 15 bytes (every number text
// of a run) sit in the slot itself, longer ones in a side table. A run of 1,000,000 rows of five
// columns therefore holds 80 MB and no object per cell.
//
// A cell may instead hold a number: the double itself (8 bytes), formatted as the grid formats
// its numbers (formatNumber, precision 8, digits 4) only when the cell is read. Columns computed
// for every row but seldom all read (the detailed columns) cost half the memory of their texts
// and no formatting for rows nobody looks at.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numbers/number_text.h"
#include "platform/memory.h"

namespace npc {

// A cell's text as read: a view of the stored text, or a number formatted for this reading. A
// string_view taken from it is valid only while the CellText lives.
class CellText {
 public:
  CellText() = default;
  explicit CellText(std::string_view stored) : stored_(stored) {}
  explicit CellText(std::string formatted) : formatted_(std::move(formatted)), isFormatted_(true) {}

  std::string_view view() const { return isFormatted_ ? std::string_view(formatted_) : stored_; }
  operator std::string_view() const { return view(); }
  bool empty() const { return view().empty(); }
  friend bool operator==(const CellText& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const CellText& text);

 private:
  std::string_view stored_;
  std::string formatted_;
  bool isFormatted_ = false;
};

// The grid's number form: formatNumber(value, format, 8, 4).
std::string gridNumberText(double value, FloatFormat format);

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

  // While one lives, the changes made are told to the listener as one when it ends: the
  // smallest block of rows and columns that holds them all (a run stores many rows at a time).
  class ChangesTogether {
   public:
    explicit ChangesTogether(GridCells& cells) : cells_(cells) { ++cells_.holdingChanges_; }
    ~ChangesTogether() {
      if (--cells_.holdingChanges_ == 0 && cells_.heldChange_.any) {
        const HeldChange held = cells_.heldChange_;
        cells_.heldChange_ = HeldChange{};
        cells_.changed(held.firstRow, held.lastRow, held.firstCol, held.lastCol);
      }
    }
    ChangesTogether(const ChangesTogether&) = delete;
    ChangesTogether& operator=(const ChangesTogether&) = delete;

   private:
    GridCells& cells_;
  };

  int rowCount() const { return rowCount_; }
  int colCount() const { return colCount_; }
  void setRowCount(int rows);
  void setColCount(int cols);

  // Replaces the cell's text (or number); the cell may lie outside the counts. Negative indices
  // are ignored.
  void setCell(int col, int row, std::string_view text) {
    if (col < 0 || row < 0 || holdsText(col, row, text)) return;  // a run's caption row, again
    storeTexts(col, row, std::span<const std::string_view>(&text, 1));
  }
  // setCell for columns 0, 1, ... of one row, told to the listener as one change.
  void setRowCells(int row, std::span<const std::string> texts);
  // Makes room in columns 0 to cols - 1 for rows 0 to rows - 1 (texts), and in columns cols to
  // cols + numberCols - 1 for as many numbers, so that a run filling them row by row never moves
  // the cells again. Returns the memory of the columns reserved, free room included (to be
  // mapped ahead; valid until the columns next grow or are cleared).
  std::vector<MemoryRegion> reserveRows(int rows, int cols, int numberCols = 0);
  // Replaces the cell's text (or number) by a number, read as gridNumberText(value, the
  // column's number form).
  void setNumberCell(int col, int row, double value);
  // setNumberCell for columns firstCol, firstCol + 1, ... of one row, told to the listener as
  // one change.
  void setRowNumbers(int row, int firstCol, std::span<const double> values);
  // The form every number of the column is read in (ffGeneral unless set).
  void setNumberForm(int col, FloatFormat format);
  // The stored text, or the number formatted; empty for a cell never written. A stored text's
  // view is valid until the cell is next written.
  CellText cell(int col, int row) const;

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
  // The number without a word to the listener.
  void storeNumber(int col, int row, double value);
  struct CellSlot {
    char bytes[15];
    std::uint8_t length;  // 0..15 inline; kLongText: bytes hold the index into longTexts_
  };
  static_assert(sizeof(CellSlot) == 16);
  static constexpr std::uint8_t kLongText = 0xFF;

  // The small lookups of every store and read, inline: a run of a million rows calls them tens of
  // millions of times.
  std::string_view slotText(const CellSlot& slot) const {
    if (slot.length != kLongText) return {slot.bytes, slot.length};
    std::uint32_t index;
    std::memcpy(&index, slot.bytes, sizeof index);
    return longTexts_[index];
  }
  // The one way a text is stored: texts[i] into column firstCol + i of the row, each unless the
  // cell holds it already (a number there gives way to the text); the cells that changed are
  // told to the listener as one change. (Text: std::string or std::string_view.)
  template <class Text>
  void storeTexts(int firstCol, int row, std::span<const Text> texts);
  // True when the texts are the next row of their columns, as a run writes them: every text short
  // and not empty, every column stored up to this row and holding no number there.
  template <class Text>
  bool continuesColumns(std::size_t firstCol, std::size_t row, std::span<const Text> texts) const;
  // The slot takes the text, inline or in the side table.
  void fillSlot(CellSlot& slot, std::string_view text);
  void emptySlot(CellSlot& slot);
  const CellSlot* findSlot(int col, int row) const;
  void changed(int firstRow, int lastRow, int firstCol, int lastCol) {
    if (holdingChanges_ > 0) {
      HeldChange& held = heldChange_;
      held.firstRow = held.any ? std::min(held.firstRow, firstRow) : firstRow;
      held.lastRow = held.any ? std::max(held.lastRow, lastRow) : lastRow;
      held.firstCol = held.any ? std::min(held.firstCol, firstCol) : firstCol;
      held.lastCol = held.any ? std::max(held.lastCol, lastCol) : lastCol;
      held.any = true;
      return;
    }
    if (listener_) listener_->cellsChanged(firstRow, lastRow, firstCol, lastCol);
  }
  struct HeldChange {
    bool any = false;
    int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
  };
  int holdingChanges_ = 0;
  HeldChange heldChange_;

  // A column's numbers, NaN with kNoNumber's bits where the cell holds none.
  struct NumberColumn {
    FloatFormat format = FloatFormat::ffGeneral;
    std::vector<double> values;
  };
  // The mark of a number cell that holds no number: a quiet NaN with a payload no computation
  // makes (they give the default NaN or pass on their operands' payloads).
  static constexpr std::uint64_t kNoNumberBits = 0x7FF80000DEADBEEFull;
  static constexpr double kNoNumber = std::bit_cast<double>(kNoNumberBits);
  static bool holdsNumber(double value) { return std::bit_cast<std::uint64_t>(value) != kNoNumberBits; }
  const double* findNumber(int col, int row) const {
    if (col < 0 || row < 0 || static_cast<std::size_t>(col) >= numberColumns_.size()) return nullptr;
    const std::vector<double>& values = numberColumns_[static_cast<std::size_t>(col)].values;
    if (static_cast<std::size_t>(row) >= values.size() || !holdsNumber(values[static_cast<std::size_t>(row)])) return nullptr;
    return &values[static_cast<std::size_t>(row)];
  }
  bool removeNumber(int col, int row);
  // The cell holds this text already (and no number): writing it changes nothing.
  bool holdsText(int col, int row, std::string_view text) const {
    const auto c = static_cast<std::size_t>(col);
    const auto r = static_cast<std::size_t>(row);
    return c < columns_.size() && r < columns_[c].size() && slotText(columns_[c][r]) == text && !findNumber(col, row);
  }

  std::vector<std::vector<CellSlot>> columns_;
  std::vector<NumberColumn> numberColumns_;
  std::vector<std::string> longTexts_;
  std::vector<std::uint32_t> freeLongTexts_;
  int rowCount_ = 1;
  int colCount_ = 4;
  Listener* listener_ = nullptr;
};

}  // namespace npc
