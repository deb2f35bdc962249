// The results grid: the model showing the cell store (tests/session/test_grid_cells.cpp) within
// its counts, its coalesced notifications, and the fixed-size view.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>

#include <string>
#include <vector>

#include "ui/results_grid.h"

namespace npc {
namespace {

QString shown(const ResultsGridModel& model, int col, int row) {
  return model.data(model.index(row, col)).toString();
}

TEST(ResultsGridModel, StartsWithOneEmptyRowOfFourColumnsThatCannotBeEdited) {
  ResultsGridModel model;
  EXPECT_EQ(model.RowCount(), 1);
  EXPECT_EQ(model.ColCount(), 4);
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.columnCount(), 4);
  EXPECT_EQ(shown(model, 3, 0), "");
  EXPECT_EQ(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

TEST(ResultsGridModel, CellsOutsideTheCountsStayStoredAndAppearWhenTheCountsGrow) {
  ResultsGridModel model;
  model.setCell(4, 0, "禁制帯幅Eg[eV]");  // column 4 while ColCount is 4, as a run does
  model.setCell(2, 5, "1.0000000E+16");
  model.cells().setNumberCell(5, 1, 1.6243570883511622e10);  // a number, in its column's form
  model.cells().setNumberForm(5, FloatFormat::ffExponent);
  EXPECT_EQ(model.cell(4, 0), "禁制帯幅Eg[eV]");
  model.publishPendingChanges();
  EXPECT_EQ(model.columnCount(), 4);

  model.setColCount(6);
  model.setRowCount(6);
  model.publishPendingChanges();
  EXPECT_EQ(model.columnCount(), 6);
  EXPECT_EQ(shown(model, 4, 0), QStringLiteral("禁制帯幅Eg[eV]"));
  EXPECT_EQ(shown(model, 2, 5), "1.0000000E+16");
  EXPECT_EQ(shown(model, 5, 1), "1.6243571E+10");

  // Lowering the counts hides; raising them again shows the same texts.
  model.setRowCount(1);
  model.setColCount(2);
  model.publishPendingChanges();
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.cell(2, 5), "1.0000000E+16");
  model.setRowCount(6);
  model.setColCount(6);
  model.publishPendingChanges();
  EXPECT_EQ(shown(model, 2, 5), "1.0000000E+16");
  EXPECT_EQ(shown(model, 5, 1), "1.6243571E+10");
}

struct NotificationLog {
  explicit NotificationLog(ResultsGridModel& model) {
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [this](const QModelIndex&, int first, int last) { rowsInserted.push_back({first, last}); });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [this](const QModelIndex&, int first, int last) { rowsRemoved.push_back({first, last}); });
    QObject::connect(&model, &QAbstractItemModel::columnsInserted,
                     [this](const QModelIndex&, int first, int last) { columnsInserted.push_back({first, last}); });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex& a, const QModelIndex& b) {
      dataChanged.push_back({a.row(), a.column(), b.row(), b.column()});
    });
  }
  std::vector<std::vector<int>> rowsInserted, rowsRemoved, columnsInserted, dataChanged;
};

TEST(ResultsGridModel, ARunsChangesAreAnnouncedTogetherWhenTheEventLoopRuns) {
  ResultsGridModel model;
  model.setCell(0, 0, "old");
  model.publishPendingChanges();
  NotificationLog log(model);

  // A run of 100 rows as the Run command writes them.
  for (int row = 1; row <= 100; ++row) {
    for (int col = 0; col < 5; ++col) model.setCell(col, 0, "caption" + std::to_string(col));
    for (int col = 0; col < 5; ++col) model.setCell(col, row, std::to_string(row * 10 + col));
    model.setRowCount(row + 1);
    model.setColCount(5);
  }
  EXPECT_TRUE(log.rowsInserted.empty());
  EXPECT_EQ(model.rowCount(), 1);  // the views still see the old shape
  EXPECT_EQ(model.RowCount(), 101);

  QCoreApplication::processEvents();
  EXPECT_EQ(log.rowsInserted, (std::vector<std::vector<int>>{{1, 100}}));
  EXPECT_EQ(log.columnsInserted, (std::vector<std::vector<int>>{{4, 4}}));
  // Only row 0 of four columns was shown before: new rows and columns need no word of their own.
  EXPECT_EQ(log.dataChanged, (std::vector<std::vector<int>>{{0, 0, 0, 3}}));
  EXPECT_EQ(model.rowCount(), 101);
  EXPECT_EQ(shown(model, 4, 100), "1004");

  // Rewriting a cell with its own text is no change at all.
  model.setCell(0, 0, "caption0");
  model.setRowCount(5);
  QCoreApplication::processEvents();
  EXPECT_EQ(log.dataChanged.size(), 1u);
  EXPECT_EQ(log.rowsRemoved, (std::vector<std::vector<int>>{{5, 100}}));
}

TEST(ResultsGridView, FixedSizesHiddenHeadersAndRememberedColumnWidths) {
  ResultsGridView view;
  view.resize(409, 353);
  EXPECT_TRUE(view.horizontalHeader()->isHidden());
  EXPECT_TRUE(view.verticalHeader()->isHidden());
  EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(view.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  EXPECT_EQ(view.columnWidth(0), 100);
  EXPECT_EQ(view.columnWidth(3), 100);
  EXPECT_EQ(view.rowHeight(0), 24);

  // A width set for a column beyond the count is taken when the column appears.
  view.setColWidth(6, 40);
  view.shapeGrid(200000, 7, 50);
  QCoreApplication::processEvents();
  EXPECT_EQ(view.model()->rowCount(), 200000);
  EXPECT_EQ(view.columnWidth(0), 50);
  EXPECT_EQ(view.columnWidth(4), 100);
  EXPECT_EQ(view.columnWidth(6), 40);
  EXPECT_EQ(view.rowHeight(199999), 24);
  EXPECT_EQ(view.rowViewportPosition(199999) - view.rowViewportPosition(0), 199999 * 24);

  // The grid never scrolls by itself: writing the last row leaves the first in view.
  view.grid().setCell(0, 199999, "last");
  QCoreApplication::processEvents();
  EXPECT_EQ(view.rowAt(0), 0);
}

}  // namespace
}  // namespace npc
