#pragma once
// The results grid: a cell store that keeps texts by column and row independently of the
// grid's row and column counts, shown by a plain table view with fixed sizes.
#include <QAbstractTableModel>
#include <QTableView>

class QMenu;

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace npc {

// Cell texts (UTF-8) stored under (column, row). A cell may be written outside the counts: it
// stays stored and shows once the counts grow to include it; lowering a count only hides.
//
// Storage is column by column, a 16-byte slot per cell: texts up to 15 bytes (every number text
// of a run) sit in the slot itself, longer ones in a side table. A run of 1,000,000 rows of
// five columns therefore holds 80 MB and no object per cell.
//
// The item-view notifications are coalesced: a run writes millions of cells and changes the row
// count once per row, all inside one command handler, and nothing can be painted before it
// returns. Changes are collected (row and column growth or shrinkage, one rectangle of changed
// cells) and announced together the next time the event loop runs, or at once through
// publishPendingChanges(). rowCount()/columnCount() report the counts last announced;
// RowCount()/ColCount() are the grid's own counts at every moment.
class ResultsGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ResultsGridModel(QObject* parent = nullptr);
  ~ResultsGridModel() override;

  int RowCount() const { return rowCount_; }
  int ColCount() const { return colCount_; }
  void setRowCount(int rows);
  void setColCount(int cols);

  // Replaces the cell's text; the cell may lie outside the counts. Negative indices are ignored.
  void setCell(int col, int row, std::string_view text);
  // The stored text, empty for a cell never written.
  std::string cell(int col, int row) const;
  // The same without a copy; valid until the cell is next written or blanked.
  std::string_view cellText(int col, int row) const;

  // The whole grid (rows 0 to RowCount() - 1, columns 0 to ColCount() - 1) as a CSV file: UTF-8
  // with a byte-order mark, "," between cells, every row ended by CR LF, cells quoted only where
  // they need it.
  std::string csvFileText() const;

  // Every stored cell of the row becomes empty, whatever its column.
  void blankRow(int row);
  // The cells of the column in rows 0 to RowCount() - 1 become empty; rows below keep theirs.
  void blankColumn(int col);

  // Announces the changes collected since the last announcement now.
  void publishPendingChanges();

  // Bytes held by the cell store (slots, free room and long texts).
  std::size_t storageBytes() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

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

  void noteChangedCells(int firstRow, int lastRow, int firstCol, int lastCol);
  void schedulePublish();

  std::vector<std::vector<CellSlot>> columns_;
  std::vector<std::string> longTexts_;
  std::vector<std::uint32_t> freeLongTexts_;

  int rowCount_ = 1;
  int colCount_ = 4;
  int shownRows_ = 1;  // counts last announced to the views
  int shownCols_ = 4;

  bool anyChangedCells_ = false;
  int changedTop_ = 0, changedBottom_ = 0, changedLeft_ = 0, changedRight_ = 0;
  bool publishScheduled_ = false;
};

// The view of the grid: no header sections, 100-pixel columns unless set otherwise, 24-pixel
// rows, grid lines, fixed sizes, not editable, never scrolling by itself. The font is the
// window's. It owns its model.
class ResultsGridView : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kDefaultColWidth = 100;
  static constexpr int kRowHeight = 24;

  explicit ResultsGridView(QWidget* parent = nullptr);

  ResultsGridModel& grid() { return *grid_; }
  const ResultsGridModel& grid() const { return *grid_; }

  // ColWidths[col]: kept for the column even while it is beyond ColCount.
  void setColWidth(int col, int width);
  int colWidth(int col) const;

  // The grid's shape after each row of a run: rows, columns and the width of column 0.
  void shapeGrid(int rowCount, int colCount, int col0Width);

  // The selected cells as tab-separated text, one line per row, each ended by a line feed: it
  // pastes into a spreadsheet cell by cell. Cells within the selection's bounding rectangle that
  // are not selected stay empty. Nothing selected: the current cell alone, or nothing.
  std::string selectedText() const;
  // Puts selectedText() on the clipboard (Ctrl+C, "コピー").
  void copySelection();

  // The menu of the right mouse button: "コピー", "すべて選択", "CSVで保存…".
  QMenu* contextMenu() const { return contextMenu_; }

 signals:
  // "CSVで保存…" was chosen: the window asks for a file and writes csvFileText() to it.
  void saveCsvRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void applyColWidths(int firstCol, int lastCol);

  ResultsGridModel* grid_;
  QMenu* contextMenu_;
  std::vector<int> colWidths_;  // widths set for columns 0..n-1; others keep the default
};

}  // namespace npc
