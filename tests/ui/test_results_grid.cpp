// The results grid: the cell store that keeps texts outside the counts, its coalesced
// notifications, and the fixed-size view.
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
  EXPECT_EQ(model.cell(4, 0), "禁制帯幅Eg[eV]");
  model.publishPendingChanges();
  EXPECT_EQ(model.columnCount(), 4);

  model.setColCount(5);
  model.setRowCount(6);
  model.publishPendingChanges();
  EXPECT_EQ(model.columnCount(), 5);
  EXPECT_EQ(shown(model, 4, 0), QStringLiteral("禁制帯幅Eg[eV]"));
  EXPECT_EQ(shown(model, 2, 5), "1.0000000E+16");

  // Lowering the counts hides; raising them again shows the same texts.
  model.setRowCount(1);
  model.setColCount(2);
  model.publishPendingChanges();
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.cell(2, 5), "1.0000000E+16");
  model.setRowCount(6);
  model.setColCount(5);
  model.publishPendingChanges();
  EXPECT_EQ(shown(model, 2, 5), "1.0000000E+16");
}

TEST(ResultsGridModel, NumberCellsReadInTheGridsFormsAndGiveWayToTextsAndBlanks) {
  ResultsGridModel model;
  model.setRowCount(3);
  model.cells().setNumberCell(5, 1, 1.6243570883511622e10);
  model.cells().setNumberCell(5, 2, 0.523998898648916);
  model.cells().setNumberCell(5, 4, -0.0);  // beyond RowCount
  model.setCell(6, 1, "text");
  model.cells().setNumberCell(6, 1, 1.0);  // a number replaces a text
  EXPECT_EQ(model.cell(5, 2), "0.5239989");
  model.cells().setNumberForm(5, FloatFormat::ffExponent);
  EXPECT_EQ(model.cell(5, 1), "1.6243571E+10");
  EXPECT_EQ(model.cell(5, 2), "5.2399890E-1");
  EXPECT_EQ(model.cell(6, 1), "1");
  EXPECT_EQ(model.cell(5, 3), "");
  model.setColCount(7);
  model.publishPendingChanges();
  EXPECT_EQ(shown(model, 5, 1), "1.6243571E+10");

  model.setCell(5, 1, "over");  // a text replaces a number
  EXPECT_EQ(model.cell(5, 1), "over");
  model.setCell(6, 1, "");
  EXPECT_EQ(model.cell(6, 1), "");
  model.blankRow(2);
  EXPECT_EQ(model.cell(5, 2), "");
  model.blankColumn(5);  // rows within the count only
  EXPECT_EQ(model.cell(5, 1), "");
  EXPECT_EQ(model.cell(5, 4), "0.0000000E+0");
}

TEST(ResultsGridModel, BlankRowEmptiesEveryColumnAndBlankColumnOnlyTheRowsWithinTheCount) {
  ResultsGridModel model;
  model.setRowCount(3);
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 8; ++col) model.setCell(col, row, "r" + std::to_string(row) + "c" + std::to_string(col));
  }

  model.blankRow(1);
  for (int col = 0; col < 8; ++col) EXPECT_EQ(model.cell(col, 1), "") << col;  // beyond ColCount too
  EXPECT_EQ(model.cell(7, 2), "r2c7");

  model.blankColumn(6);
  EXPECT_EQ(model.cell(6, 0), "");
  EXPECT_EQ(model.cell(6, 2), "");
  EXPECT_EQ(model.cell(6, 3), "r3c6");  // row 3 is beyond RowCount 3
  EXPECT_EQ(model.cell(5, 0), "r0c5");

  // A column with nothing stored below the count is emptied as a whole.
  model.setRowCount(10);
  model.blankColumn(0);
  for (int row = 0; row < 6; ++row) EXPECT_EQ(model.cell(0, row), "") << row;

  // Blanking keeps the counts.
  EXPECT_EQ(model.RowCount(), 10);
  EXPECT_EQ(model.ColCount(), 4);
  // Out of range is harmless.
  model.blankRow(1000);
  model.blankColumn(1000);
  model.setCell(-1, 0, "x");
  EXPECT_EQ(model.cell(-1, 0), "");
}

TEST(ResultsGridModel, LongTextsAreReplacedBlankedAndTheirRoomReused) {
  ResultsGridModel model;
  const std::string longA = "フェルミ準位EF[eV]";
  const std::string longB = "a text that is longer than fifteen bytes";
  const std::string exactly15 = "123456789012345";
  model.setCell(0, 0, longA);
  model.setCell(1, 0, exactly15);
  EXPECT_EQ(model.cell(0, 0), longA);
  EXPECT_EQ(model.cell(1, 0), exactly15);
  model.setCell(0, 0, longB);
  EXPECT_EQ(model.cell(0, 0), longB);
  model.setCell(0, 0, "short");
  EXPECT_EQ(model.cell(0, 0), "short");
  model.setCell(0, 1, longA);
  model.blankRow(1);
  model.setCell(3, 2, longB);  // takes the room that row 1's text left
  EXPECT_EQ(model.cell(0, 1), "");
  EXPECT_EQ(model.cell(3, 2), longB);
  model.setCell(0, 0, longA);
  EXPECT_EQ(model.cell(0, 0), longA);
  EXPECT_EQ(model.cell(3, 2), longB);
  EXPECT_EQ(model.cell(1, 0), exactly15);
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

TEST(GridCells, ARowWrittenAtOnceStoresAsCellByCellAndIsOneChangeOfTheCellsItChanged) {
  struct Changes : GridCells::Listener {
    std::vector<std::vector<int>> cells;  // firstRow, lastRow, firstCol, lastCol
    void cellsChanged(int firstRow, int lastRow, int firstCol, int lastCol) override {
      cells.push_back({firstRow, lastRow, firstCol, lastCol});
    }
    void countsChanged() override {}
  } changes;
  GridCells byRow, byCell;
  byRow.setListener(&changes);
  byRow.reserveRows(1000, 5, 4);  // room only: nothing to see
  EXPECT_EQ(byRow.rowCount(), 1);
  EXPECT_EQ(byRow.cell(4, 999), "");
  EXPECT_TRUE(changes.cells.empty());

  const std::string row[5] = {"300", "9.9685429E+15", "1.3473826E+04", "0.8726", "1.1245"};
  byRow.setRowCells(7, row);
  for (int col = 0; col < 5; ++col) byCell.setCell(col, 7, row[col]);
  EXPECT_EQ(changes.cells, (std::vector<std::vector<int>>{{7, 7, 0, 4}}));

  // The same texts again change nothing; a row differing in its middle cells is told as those.
  byRow.setRowCells(7, row);
  const std::string changed[5] = {"300", "1", "", "0.8726", "1.1245"};
  byRow.setRowCells(7, changed);
  for (int col = 0; col < 5; ++col) byCell.setCell(col, 7, changed[col]);
  EXPECT_EQ(changes.cells, (std::vector<std::vector<int>>{{7, 7, 0, 4}, {7, 7, 1, 2}}));

  // The detailed numbers of a row: stored as number by number, told as one change.
  const double numbers[4] = {0.55958737, 8.1466540e-266, 1.0000002e-6, 1};
  byRow.setRowNumbers(7, 5, numbers);
  for (int col = 5; col < 9; ++col) byCell.setNumberCell(col, 7, numbers[col - 5]);
  EXPECT_EQ(changes.cells.back(), (std::vector<int>{7, 7, 5, 8}));
  byRow.setRowCount(8);
  byCell.setRowCount(8);
  byRow.setColCount(9);
  byCell.setColCount(9);
  EXPECT_EQ(byRow.csvFileText(), byCell.csvFileText());
  EXPECT_EQ(byRow.cell(6, 7), byCell.cell(6, 7));
  EXPECT_FALSE(byRow.cell(6, 7).empty());
}

TEST(GridCells, TheNextRowOfARunStoresAsCellByCellWhateverItsCellsHold) {
  // Rows 1, 2, ... written at once as a run writes them (five texts, then four detailed numbers),
  // against the same cells one by one; the rows meet a number already in one of their text cells,
  // a long text, an empty text, a column written ahead of the others, and a text in a number
  // column.
  const std::string plain[5] = {"10", "1.0E+16", "2.5E-234", "0.9", "1.17"};
  const std::string longText[5] = {"11", "a text longer than fifteen bytes", "3", "0.8", "1.16"};
  const std::string withEmpty[5] = {"12", "", "4", "0.7", "1.15"};
  struct Case {
    const char* name;
    const std::string (*texts)[5];
    int numberInColumn;  // a number already in this column of the row, or -1
    int columnAhead;     // this column already holds the next row too, or -1
    int textInColumn = -1;  // a text already in this number column of the row, or -1
  };
  const Case cases[] = {{"plain", &plain, -1, -1},
                        {"over a number", &plain, 2, -1},
                        {"long text", &longText, -1, -1},
                        {"empty text", &withEmpty, -1, -1},
                        {"a column ahead", &plain, -1, 3},
                        {"a text among the numbers", &plain, -1, -1, 7},
                        {"plain again", &plain, -1, -1}};
  GridCells byRow, byCell;
  byRow.reserveRows(16, 5, 4);
  for (GridCells* grid : {&byRow, &byCell}) {
    for (int col = 0; col < 5; ++col) grid->setCell(col, 0, "caption");
  }
  for (int row = 1; row <= 7; ++row) {
    const Case& c = cases[row - 1];
    SCOPED_TRACE(c.name);
    for (GridCells* grid : {&byRow, &byCell}) {
      if (c.numberInColumn >= 0) grid->setNumberCell(c.numberInColumn, row, 42.5);
      if (c.columnAhead >= 0) grid->setCell(c.columnAhead, row + 1, "ahead");
      if (c.textInColumn >= 0) grid->setCell(c.textInColumn, row, "text");
    }
    byRow.setRowCells(row, *c.texts);
    for (int col = 0; col < 5; ++col) byCell.setCell(col, row, (*c.texts)[col]);
    const double numbers[4] = {row * 1.5, 1e-300 / row, -0.25 * row, 1};
    byRow.setRowNumbers(row, 5, numbers);
    for (int col = 5; col < 9; ++col) byCell.setNumberCell(col, row, numbers[col - 5]);
    for (GridCells* grid : {&byRow, &byCell}) {
      grid->setRowCount(row + 2);
      grid->setColCount(9);
    }
    EXPECT_EQ(byRow.csvFileText(), byCell.csvFileText());
    for (int col = 0; col < 5; ++col) EXPECT_EQ(byRow.cell(col, row), (*c.texts)[col]);
  }
}

}  // namespace
}  // namespace npc
