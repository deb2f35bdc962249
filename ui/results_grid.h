#pragma once
// The results grid on the screen: the Qt item model over a cell store (session/grid_cells.h,
// which keeps the texts by column and row), and the table view with fixed sizes that shows it,
// its header row and temperature column kept in place while it scrolls.
#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>

class QMenu;

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

#include "session/grid_cells.h"

namespace npc {

// The results grid's model: the cells of a GridCells store (the session's, or one of its own),
// shown to the item views.
//
// The item-view notifications are coalesced: a run writes millions of cells and changes the row
// count once per row, all inside one command, and nothing can be painted meanwhile. Changes are
// collected (row and column growth or shrinkage, one rectangle of changed cells) and announced
// together the next time the event loop runs, or at once through publishPendingChanges().
// rowCount()/columnCount() report the counts last announced; RowCount()/ColCount() are the
// grid's own counts at every moment.
class ResultsGridModel : public QAbstractTableModel, private GridCells::Listener {
  Q_OBJECT

 public:
  // cells: the store to show (it must outlive the model); none: a store of the model's own.
  explicit ResultsGridModel(GridCells* cells = nullptr, QObject* parent = nullptr);
  ~ResultsGridModel() override;

  GridCells& cells() { return *cells_; }
  const GridCells& cells() const { return *cells_; }

  int RowCount() const { return cells_->rowCount(); }
  int ColCount() const { return cells_->colCount(); }
  void setRowCount(int rows) { cells_->setRowCount(rows); }
  void setColCount(int cols) { cells_->setColCount(cols); }

  // The store's operations (see GridCells).
  void setCell(int col, int row, std::string_view text) { cells_->setCell(col, row, text); }
  std::string cell(int col, int row) const { return std::string(cells_->cell(col, row)); }
  // The cell's text as read (a number cell formatted for this reading).
  CellText cellText(int col, int row) const { return cells_->cell(col, row); }
  std::string csvFileText() const { return cells_->csvFileText(); }
  void blankRow(int row) { cells_->blankRow(row); }
  void blankColumn(int col) { cells_->blankColumn(col); }
  std::size_t storageBytes() const { return cells_->storageBytes(); }

  // Rows shown in a style of their own (the rows of a run that are not neutral): pale red ground,
  // dark red text. Asked only for the rows painted. The copy and the CSV are the texts alone.
  void setRowMarker(std::function<bool(int row)> marked) { rowMarked_ = std::move(marked); }
  bool rowMarked(int row) const { return rowMarked_ && rowMarked_(row); }
  static QColor markedRowGround();
  static QColor markedRowText();

  // Announces the changes collected since the last announcement now.
  void publishPendingChanges();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void cellsChanged(int firstRow, int lastRow, int firstCol, int lastCol) override;
  void countsChanged() override { schedulePublish(); }
  void schedulePublish();

  std::unique_ptr<GridCells> ownCells_;
  GridCells* cells_;
  std::function<bool(int)> rowMarked_;

  int shownRows_;  // counts last announced to the views
  int shownCols_;

  bool anyChangedCells_ = false;
  int changedTop_ = 0, changedBottom_ = 0, changedLeft_ = 0, changedRight_ = 0;
  bool publishScheduled_ = false;
};

// The view of the grid: no header sections, 100-pixel columns unless set otherwise, 24-pixel
// rows, grid lines, fixed sizes, not editable, never scrolling by itself. The font is the
// window's. It owns its model.
//
// Its labels stay in place while it scrolls: the header row (row 0) at the top and the
// temperature column (column 0) at the left. Three views of the same model and selection lie over
// the viewport's top left corner, drawn by the same delegate with the same grid lines and font,
// so that unscrolled they show exactly the pixels beneath them: the header row, scrolled sideways
// with the grid; the temperature column, scrolled up and down with it; and their corner, which
// never scrolls. Each covers the row or column scrolled under it (the temperature column takes
// that column's width), so no cell is ever half hidden. Selecting, copying, Ctrl+A and the
// context menu work over them as over the grid.
class ResultsGridView : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kDefaultColWidth = 100;
  static constexpr int kRowHeight = 24;

  // cells: the store to show (it must outlive the view); none: a store of the grid's own.
  explicit ResultsGridView(QWidget* parent = nullptr, GridCells* cells = nullptr);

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

  // The views that keep the labels in place (see the class comment); they show the grid's cells
  // only while it is scrolled (labelsShown).
  bool labelsShown() const { return labelsAttached_; }
  const QTableView& headerRowLabels() const { return *headerRowLabels_; }
  const QTableView& temperatureLabels() const { return *temperatureLabels_; }
  const QTableView& cornerLabel() const { return *cornerLabel_; }

  // The cell shown at a point of the viewport: within the header row's band a cell of row 0,
  // within the temperature column's a cell of column 0, not the cell scrolled under them.
  QModelIndex indexAt(const QPoint& point) const override;

 signals:
  // "CSVで保存…" was chosen: the window asks for a file and writes csvFileText() to it.
  void saveCsvRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;

 private:
  void applyColWidths(int firstCol, int lastCol);
  QTableView* makeLabelView();
  // Lays the label views over the viewport for the rows and columns scrolled under them.
  void placeLabels();
  // The label views take the grid's model only while it is scrolled away from its first row or
  // column: unscrolled they would show exactly what lies under them, and a run's millions of
  // rows would reach four views instead of one.
  void attachLabelsWhileScrolled();
  bool labelsAttached_ = false;

  ResultsGridModel* grid_;
  QMenu* contextMenu_;
  QTableView* headerRowLabels_ = nullptr;
  QTableView* temperatureLabels_ = nullptr;
  QTableView* cornerLabel_ = nullptr;
  std::vector<int> colWidths_;  // widths set for columns 0..n-1; others keep the default
};

}  // namespace npc
