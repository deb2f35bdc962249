#include "ui/results_grid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <cstring>

#include "params/delimited_text.h"

namespace npc {

// ---------------------------------------------------------------------------------------------
// ResultsGridModel

ResultsGridModel::ResultsGridModel(GridCells* cells, QObject* parent)
    : QAbstractTableModel(parent),
      ownCells_(cells ? nullptr : std::make_unique<GridCells>()),
      cells_(cells ? cells : ownCells_.get()),
      shownRows_(cells_->rowCount()),
      shownCols_(cells_->colCount()) {
  cells_->setListener(this);
}

ResultsGridModel::~ResultsGridModel() { cells_->setListener(nullptr); }

void ResultsGridModel::cellsChanged(int firstRow, int lastRow, int firstCol, int lastCol) {
  if (!anyChangedCells_) {
    anyChangedCells_ = true;
    changedTop_ = firstRow;
    changedBottom_ = lastRow;
    changedLeft_ = firstCol;
    changedRight_ = lastCol;
  } else {
    changedTop_ = std::min(changedTop_, firstRow);
    changedBottom_ = std::max(changedBottom_, lastRow);
    changedLeft_ = std::min(changedLeft_, firstCol);
    changedRight_ = std::max(changedRight_, lastCol);
  }
  schedulePublish();
}

void ResultsGridModel::schedulePublish() {
  if (publishScheduled_) return;
  publishScheduled_ = true;
  QTimer::singleShot(0, this, &ResultsGridModel::publishPendingChanges);
}

void ResultsGridModel::publishPendingChanges() {
  publishScheduled_ = false;
  const int rowsBefore = shownRows_, colsBefore = shownCols_;
  const int rows = cells_->rowCount(), cols = cells_->colCount();
  if (rows > shownRows_) {
    beginInsertRows(QModelIndex(), shownRows_, rows - 1);
    shownRows_ = rows;
    endInsertRows();
  } else if (rows < shownRows_) {
    beginRemoveRows(QModelIndex(), rows, shownRows_ - 1);
    shownRows_ = rows;
    endRemoveRows();
  }
  if (cols > shownCols_) {
    beginInsertColumns(QModelIndex(), shownCols_, cols - 1);
    shownCols_ = cols;
    endInsertColumns();
  } else if (cols < shownCols_) {
    beginRemoveColumns(QModelIndex(), cols, shownCols_ - 1);
    shownCols_ = cols;
    endRemoveColumns();
  }
  if (anyChangedCells_) {
    anyChangedCells_ = false;
    // Only cells the views have seen before and still see need a word: new rows and columns
    // arrive with their texts, removed ones are gone.
    const int bottom = std::min({changedBottom_, rowsBefore - 1, shownRows_ - 1});
    const int right = std::min({changedRight_, colsBefore - 1, shownCols_ - 1});
    if (changedTop_ <= bottom && changedLeft_ <= right) {
      emit dataChanged(index(changedTop_, changedLeft_), index(bottom, right), {Qt::DisplayRole});
    }
  }
}

int ResultsGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int ResultsGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownCols_; }

QVariant ResultsGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole: {
      const CellText cell = cells_->cell(index.column(), index.row());
      const std::string_view text = cell.view();
      return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    case Qt::BackgroundRole:
      if (rowMarked(index.row())) return markedRowGround();
      return {};
    case Qt::ForegroundRole:
      if (rowMarked(index.row())) return markedRowText();
      return {};
    default:
      return {};
  }
}

QColor ResultsGridModel::markedRowGround() { return QColor(255, 226, 222); }
QColor ResultsGridModel::markedRowText() { return QColor(150, 20, 20); }

Qt::ItemFlags ResultsGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// ---------------------------------------------------------------------------------------------
// ResultsGridView

namespace {

// Draws a cell's text left-aligned, 2 pixels inside its left and top edges, on the selection
// colour when the cell is selected.
class GridCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const QVariant ground = index.data(Qt::BackgroundRole);
    if (selected) {
      painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    } else if (ground.isValid()) {
      painter->fillRect(option.rect, ground.value<QColor>());
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
      const QVariant ink = selected ? QVariant() : index.data(Qt::ForegroundRole);
      painter->save();
      painter->setFont(option.font);
      painter->setPen(ink.isValid() ? ink.value<QColor>()
                                    : option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
      painter->drawText(option.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
      painter->restore();
    }
    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);
      focus.rect = option.rect.adjusted(1, 1, -1, -1);
      focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
      const QWidget* widget = option.widget;
      QStyle* style = widget ? widget->style() : QApplication::style();
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
  }
};

// What the grid and its label views have alike: no header sections; every size fixed, nothing
// measured from the contents, so that a grid of a million rows costs no more to lay out than one
// of ten; grid lines; the cells as they are, one line each; nothing to edit; contiguous
// selections of cells; no scrolling by itself.
void setGridLook(QTableView& view) {
  for (QHeaderView* header : {view.horizontalHeader(), view.verticalHeader()}) {
    header->hide();
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
  }
  view.horizontalHeader()->setDefaultSectionSize(ResultsGridView::kDefaultColWidth);
  view.verticalHeader()->setDefaultSectionSize(ResultsGridView::kRowHeight);
  view.setCornerButtonEnabled(false);

  view.setShowGrid(true);
  view.setWordWrap(false);
  view.setTextElideMode(Qt::ElideNone);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view.setSelectionBehavior(QAbstractItemView::SelectItems);
  view.setSelectionMode(QAbstractItemView::ContiguousSelection);
  view.setAutoScroll(false);
}

// A view that keeps labels of the grid in place: the grid's model and selection, laid over the
// grid's viewport from its top left corner, so that its points are the viewport's. Only the grid
// scrolls it. A point means the cell the grid says is shown there, so a press on a label, and a
// drag from it into the grid, select what the user sees. It never takes the focus: the grid has
// it (and its keys), and the labels draw the focus and the selection as the grid would. Wheel
// turns and the context menu are the grid's.
class GridLabelView : public QTableView {
 public:
  explicit GridLabelView(ResultsGridView& grid) : QTableView(&grid), grid_(grid) {}

  QModelIndex indexAt(const QPoint& point) const override { return grid_.indexAt(point); }
  void scrollTo(const QModelIndex&, ScrollHint) override {}

 protected:
  void wheelEvent(QWheelEvent* event) override { QCoreApplication::sendEvent(grid_.viewport(), event); }
  void contextMenuEvent(QContextMenuEvent* event) override { QCoreApplication::sendEvent(grid_.viewport(), event); }

 private:
  ResultsGridView& grid_;
};

}  // namespace

ResultsGridView::ResultsGridView(QWidget* parent, GridCells* cells)
    : QTableView(parent), grid_(new ResultsGridModel(cells, this)), contextMenu_(new QMenu(this)) {
  setModel(grid_);
  setItemDelegate(new GridCellDelegate(this));
  setGridLook(*this);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  // The labels: made after the viewport, so that they lie over it, and the corner last, over the
  // two others.
  headerRowLabels_ = makeLabelView();
  temperatureLabels_ = makeLabelView();
  cornerLabel_ = makeLabelView();
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    attachLabelsWhileScrolled();
    if (labelsAttached_) headerRowLabels_->horizontalScrollBar()->setValue(value);
    placeLabels();  // the temperatures cover the column now first
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    attachLabelsWhileScrolled();
    if (labelsAttached_) temperatureLabels_->verticalScrollBar()->setValue(value);
    placeLabels();
  });
  // A label view lays itself out a moment after the grid; its range may reach the grid's value only then.
  connect(headerRowLabels_->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { headerRowLabels_->horizontalScrollBar()->setValue(horizontalScrollBar()->value()); });
  connect(temperatureLabels_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { temperatureLabels_->verticalScrollBar()->setValue(verticalScrollBar()->value()); });

  // Columns that come (back) into view take the width set for them (connected after the label
  // views took the model, so that their columns are there too).
  connect(grid_, &QAbstractItemModel::columnsInserted, this,
          [this](const QModelIndex&, int first, int last) { applyColWidths(first, last); });

  connect(contextMenu_->addAction(tr("コピー")), &QAction::triggered, this, &ResultsGridView::copySelection);
  connect(contextMenu_->addAction(tr("すべて選択")), &QAction::triggered, this, &QTableView::selectAll);
  contextMenu_->addSeparator();
  connect(contextMenu_->addAction(tr("CSVで保存…")), &QAction::triggered, this,
          &ResultsGridView::saveCsvRequested);
  placeLabels();
}

QTableView* ResultsGridView::makeLabelView() {
  auto* view = new GridLabelView(*this);
  view->setItemDelegate(new GridCellDelegate(view));
  setGridLook(*view);
  view->setFrameShape(QFrame::NoFrame);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setFocusPolicy(Qt::NoFocus);
  view->setFocusProxy(this);  // it has the focus when the grid has it, and draws it so
  view->hide();  // until the grid is scrolled
  return view;
}

void ResultsGridView::attachLabelsWhileScrolled() {
  const bool scrolled = horizontalScrollBar()->value() != 0 || verticalScrollBar()->value() != 0;
  if (scrolled == labelsAttached_ || !cornerLabel_) return;
  labelsAttached_ = scrolled;
  for (QTableView* view : {headerRowLabels_, temperatureLabels_, cornerLabel_}) {
    if (scrolled) {
      view->setModel(grid_);
      QItemSelectionModel* own = view->selectionModel();
      view->setSelectionModel(selectionModel());  // the grid's selection, drawn on the labels too
      delete own;
      view->show();
    } else {
      view->hide();
      view->setModel(nullptr);  // the shared selection model stays the grid's
    }
  }
  if (!scrolled) return;
  applyColWidths(0, grid_->columnCount() - 1);
  headerRowLabels_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
  temperatureLabels_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

namespace {

// Where the band of a label row or column ends: at the end of the row or column scrolled under it,
// and no nearer than the label's own size, so that nothing shows half hidden beside the labels.
// (Mostly that is the one row or column at the viewport's edge; at the end of a scroll bar Qt
// aligns the last ones with the far edge, and the first ones shown are cut.)
int labelBandEnd(const QHeaderView& header) {
  if (header.count() == 0) return 0;
  const int least = header.sectionSize(0);
  int section = std::max(header.logicalIndexAt(0), 0);
  int end = header.sectionViewportPosition(section) + header.sectionSize(section);
  while (end < least && ++section < header.count()) end += header.sectionSize(section);
  return std::max(end, least);
}

}  // namespace

void ResultsGridView::placeLabels() {
  if (!cornerLabel_) return;  // the grid lays itself out while it is made
  attachLabelsWhileScrolled();  // a grid that shrank to its first rows is unscrolled again
  if (!labelsAttached_) return;
  const QRect port = viewport()->geometry();
  const int bandHeight = labelBandEnd(*verticalHeader());
  const int bandWidth = labelBandEnd(*horizontalHeader());
  // Each label takes the size of its band; the rows of the temperatures and the columns of the
  // header row stay the grid's, so that they scroll in step with it.
  for (QTableView* labels : {headerRowLabels_, cornerLabel_}) {
    if (labels->model()->rowCount() > 0 && labels->rowHeight(0) != bandHeight) labels->setRowHeight(0, bandHeight);
  }
  for (QTableView* labels : {temperatureLabels_, cornerLabel_}) {
    if (labels->model()->columnCount() > 0 && labels->columnWidth(0) != bandWidth) labels->setColumnWidth(0, bandWidth);
  }
  headerRowLabels_->setGeometry(port.x(), port.y(), port.width(), bandHeight);
  temperatureLabels_->setGeometry(port.x(), port.y(), bandWidth, port.height());
  cornerLabel_->setGeometry(port.x(), port.y(), bandWidth, bandHeight);
}

QModelIndex ResultsGridView::indexAt(const QPoint& point) const {
  const QModelIndex under = QTableView::indexAt(point);
  if (!labelsAttached_) return under;
  const bool inHeaderRow = point.y() >= 0 && point.y() < headerRowLabels_->height();
  const bool inTemperatures = point.x() >= 0 && point.x() < temperatureLabels_->width();
  if (!inHeaderRow && !inTemperatures) return under;
  const int row = inHeaderRow ? 0 : rowAt(point.y());
  const int col = inTemperatures ? 0 : columnAt(point.x());
  return row >= 0 && col >= 0 ? grid_->index(row, col) : QModelIndex();
}

void ResultsGridView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  placeLabels();
}

void ResultsGridView::updateGeometries() {
  QTableView::updateGeometries();
  placeLabels();
}

std::string ResultsGridView::selectedText() const {
  // The selection is a handful of rectangles (one after Ctrl+A, however many rows): walk the
  // rectangles, never a list of selected cells.
  QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) {
    if (!currentIndex().isValid()) return {};
    selection.select(currentIndex(), currentIndex());
  }
  int top = selection.front().top(), bottom = selection.front().bottom();
  int left = selection.front().left(), right = selection.front().right();
  for (const QItemSelectionRange& range : selection) {
    top = std::min(top, range.top());
    bottom = std::max(bottom, range.bottom());
    left = std::min(left, range.left());
    right = std::max(right, range.right());
  }
  const auto selected = [&selection](int col, int row) {
    if (selection.size() == 1) return true;
    return std::any_of(selection.begin(), selection.end(), [&](const QItemSelectionRange& range) {
      return row >= range.top() && row <= range.bottom() && col >= range.left() && col <= range.right();
    });
  };
  std::string text;
  text.reserve(static_cast<std::size_t>(bottom - top + 1) * (static_cast<std::size_t>(right - left + 1) * 12 + 1));
  appendDelimitedRows(text, top, bottom + 1, left, right + 1, '\t', "\n", [&](int col, int row) {
    return selected(col, row) ? grid_->cellText(col, row) : CellText();
  });
  return text;
}

void ResultsGridView::copySelection() {
  const std::string text = selectedText();
  QApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void ResultsGridView::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) {
    copySelection();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void ResultsGridView::contextMenuEvent(QContextMenuEvent* event) { contextMenu_->popup(event->globalPos()); }

void ResultsGridView::setColWidth(int col, int width) {
  if (col < 0) return;
  if (static_cast<std::size_t>(col) >= colWidths_.size()) colWidths_.resize(col + 1, kDefaultColWidth);
  if (colWidths_[col] == width) return;
  colWidths_[col] = width;
  applyColWidths(col, col);
}

int ResultsGridView::colWidth(int col) const {
  if (col >= 0 && static_cast<std::size_t>(col) < colWidths_.size()) return colWidths_[col];
  return kDefaultColWidth;
}

void ResultsGridView::applyColWidths(int firstCol, int lastCol) {
  // The header row's labels scroll sideways with the grid: their columns keep the grid's widths.
  for (QTableView* view : {static_cast<QTableView*>(this), headerRowLabels_}) {
    if (!view || (view != this && !labelsAttached_)) continue;
    const int shown = view->horizontalHeader()->count();
    for (int col = firstCol; col <= lastCol && col < shown; ++col) {
      if (view->horizontalHeader()->sectionSize(col) != colWidth(col)) view->setColumnWidth(col, colWidth(col));
    }
  }
  placeLabels();
}

void ResultsGridView::shapeGrid(int rowCount, int colCount, int col0Width) {
  grid_->setRowCount(rowCount);
  grid_->setColCount(colCount);
  setColWidth(0, col0Width);
}

}  // namespace npc
