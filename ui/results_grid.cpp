#include "ui/results_grid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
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

}  // namespace

ResultsGridView::ResultsGridView(QWidget* parent, GridCells* cells)
    : QTableView(parent), grid_(new ResultsGridModel(cells, this)), contextMenu_(new QMenu(this)) {
  setModel(grid_);
  setItemDelegate(new GridCellDelegate(this));

  // No header sections; every size fixed, nothing measured from the contents, so a grid of a
  // million rows costs no more to lay out than one of ten.
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->hide();
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
  }
  horizontalHeader()->setDefaultSectionSize(kDefaultColWidth);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  setCornerButtonEnabled(false);

  setShowGrid(true);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setAutoScroll(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  // Columns that come (back) into view take the width set for them.
  connect(grid_, &QAbstractItemModel::columnsInserted, this,
          [this](const QModelIndex&, int first, int last) { applyColWidths(first, last); });

  connect(contextMenu_->addAction(tr("コピー")), &QAction::triggered, this, &ResultsGridView::copySelection);
  connect(contextMenu_->addAction(tr("すべて選択")), &QAction::triggered, this, &QTableView::selectAll);
  contextMenu_->addSeparator();
  connect(contextMenu_->addAction(tr("CSVで保存…")), &QAction::triggered, this,
          &ResultsGridView::saveCsvRequested);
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
  const int shown = horizontalHeader()->count();
  for (int col = firstCol; col <= lastCol && col < shown; ++col) {
    if (horizontalHeader()->sectionSize(col) != colWidth(col)) setColumnWidth(col, colWidth(col));
  }
}

void ResultsGridView::shapeGrid(int rowCount, int colCount, int col0Width) {
  grid_->setRowCount(rowCount);
  grid_->setColCount(colCount);
  setColWidth(0, col0Width);
}

}  // namespace npc
