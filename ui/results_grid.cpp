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

ResultsGridModel::ResultsGridModel(QObject* parent) : QAbstractTableModel(parent) {}

ResultsGridModel::~ResultsGridModel() = default;

std::string_view ResultsGridModel::slotText(const CellSlot& slot) const {
  if (slot.length == kLongText) {
    std::uint32_t index;
    std::memcpy(&index, slot.bytes, sizeof index);
    return longTexts_[index];
  }
  return {slot.bytes, slot.length};
}

void ResultsGridModel::emptySlot(CellSlot& slot) {
  if (slot.length == kLongText) {
    std::uint32_t index;
    std::memcpy(&index, slot.bytes, sizeof index);
    longTexts_[index].clear();
    longTexts_[index].shrink_to_fit();
    freeLongTexts_.push_back(index);
  }
  slot.length = 0;
}

void ResultsGridModel::storeInSlot(CellSlot& slot, std::string_view text) {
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

const ResultsGridModel::CellSlot* ResultsGridModel::findSlot(int col, int row) const {
  if (col < 0 || row < 0 || static_cast<std::size_t>(col) >= columns_.size()) return nullptr;
  const std::vector<CellSlot>& column = columns_[col];
  if (static_cast<std::size_t>(row) >= column.size()) return nullptr;
  return &column[row];
}

void ResultsGridModel::setCell(int col, int row, std::string_view text) {
  if (col < 0 || row < 0) return;
  if (const CellSlot* existing = findSlot(col, row)) {
    if (slotText(*existing) == text) return;  // the run rewrites its caption row at every point
  } else if (text.empty()) {
    return;  // a cell never written is empty already
  }
  if (static_cast<std::size_t>(col) >= columns_.size()) columns_.resize(col + 1);
  std::vector<CellSlot>& column = columns_[col];
  if (static_cast<std::size_t>(row) >= column.size()) column.resize(row + 1, CellSlot{{}, 0});
  storeInSlot(column[row], text);
  noteChangedCells(row, row, col, col);
}

std::string ResultsGridModel::cell(int col, int row) const { return std::string(cellText(col, row)); }

std::string_view ResultsGridModel::cellText(int col, int row) const {
  const CellSlot* slot = findSlot(col, row);
  return slot ? slotText(*slot) : std::string_view();
}

std::string ResultsGridModel::csvFileText() const {
  std::string text(kUtf8ByteOrderMark);
  // A run's rows take about 60 bytes each; one reservation spares the copies of growing.
  text.reserve(text.size() + static_cast<std::size_t>(rowCount_) * (static_cast<std::size_t>(colCount_) * 12 + 2));
  appendDelimitedRows(text, 0, rowCount_, 0, colCount_, ',', "\r\n",
                      [this](int col, int row) { return cellText(col, row); });
  return text;
}

void ResultsGridModel::blankRow(int row) {
  if (row < 0) return;
  int lastCol = -1;
  for (std::size_t col = 0; col < columns_.size(); ++col) {
    std::vector<CellSlot>& column = columns_[col];
    if (static_cast<std::size_t>(row) < column.size() && column[row].length != 0) {
      emptySlot(column[row]);
      lastCol = static_cast<int>(col);
    }
  }
  if (lastCol >= 0) noteChangedCells(row, row, 0, lastCol);
}

void ResultsGridModel::blankColumn(int col) {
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
  if (rows > 0) noteChangedCells(0, static_cast<int>(rows) - 1, col, col);
}

void ResultsGridModel::setRowCount(int rows) {
  rows = std::max(rows, 0);
  if (rows == rowCount_) return;
  rowCount_ = rows;
  schedulePublish();
}

void ResultsGridModel::setColCount(int cols) {
  cols = std::max(cols, 0);
  if (cols == colCount_) return;
  colCount_ = cols;
  schedulePublish();
}

void ResultsGridModel::noteChangedCells(int firstRow, int lastRow, int firstCol, int lastCol) {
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
  if (rowCount_ > shownRows_) {
    beginInsertRows(QModelIndex(), shownRows_, rowCount_ - 1);
    shownRows_ = rowCount_;
    endInsertRows();
  } else if (rowCount_ < shownRows_) {
    beginRemoveRows(QModelIndex(), rowCount_, shownRows_ - 1);
    shownRows_ = rowCount_;
    endRemoveRows();
  }
  if (colCount_ > shownCols_) {
    beginInsertColumns(QModelIndex(), shownCols_, colCount_ - 1);
    shownCols_ = colCount_;
    endInsertColumns();
  } else if (colCount_ < shownCols_) {
    beginRemoveColumns(QModelIndex(), colCount_, shownCols_ - 1);
    shownCols_ = colCount_;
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

std::size_t ResultsGridModel::storageBytes() const {
  std::size_t bytes = columns_.capacity() * sizeof(std::vector<CellSlot>);
  for (const auto& column : columns_) bytes += column.capacity() * sizeof(CellSlot);
  bytes += longTexts_.capacity() * sizeof(std::string) + freeLongTexts_.capacity() * sizeof(std::uint32_t);
  for (const auto& text : longTexts_) {
    if (text.capacity() > 15) bytes += text.capacity() + 1;
  }
  return bytes;
}

int ResultsGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int ResultsGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownCols_; }

QVariant ResultsGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole: {
      const CellSlot* slot = findSlot(index.column(), index.row());
      if (!slot) return QString();
      const std::string_view text = slotText(*slot);
      return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    default:
      return {};
  }
}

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
    if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
      painter->save();
      painter->setFont(option.font);
      painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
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

ResultsGridView::ResultsGridView(QWidget* parent)
    : QTableView(parent), grid_(new ResultsGridModel(this)), contextMenu_(new QMenu(this)) {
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

  connect(contextMenu_->addAction(QStringLiteral("コピー")), &QAction::triggered, this, &ResultsGridView::copySelection);
  connect(contextMenu_->addAction(QStringLiteral("すべて選択")), &QAction::triggered, this, &QTableView::selectAll);
  contextMenu_->addSeparator();
  connect(contextMenu_->addAction(QStringLiteral("CSVで保存…")), &QAction::triggered, this,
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
    return selected(col, row) ? grid_->cellText(col, row) : std::string_view();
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
