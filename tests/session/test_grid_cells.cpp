// The results grid's cell store: texts and numbers kept outside the grid's counts, long texts
// and their room, rows written at once as a run writes them, and the changes told to a listener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/grid_cells.h"

namespace npc {
namespace {

// Every change told to the listener, as (firstRow, lastRow, firstCol, lastCol).
struct ChangeLog : GridCells::Listener {
  std::vector<std::vector<int>> cells;
  int counts = 0;
  void cellsChanged(int firstRow, int lastRow, int firstCol, int lastCol) override {
    cells.push_back({firstRow, lastRow, firstCol, lastCol});
  }
  void countsChanged() override { ++counts; }
};

TEST(GridCells, NumberCellsReadInTheGridsFormsAndGiveWayToTextsAndBlanks) {
  GridCells cells;
  cells.setRowCount(3);
  cells.setNumberCell(5, 1, 1.6243570883511622e10);
  cells.setNumberCell(5, 2, 0.523998898648916);
  cells.setNumberCell(5, 4, -0.0);  // beyond the row count
  cells.setCell(6, 1, "text");
  cells.setNumberCell(6, 1, 1.0);  // a number replaces a text
  EXPECT_EQ(cells.cell(5, 2), "0.5239989");
  cells.setNumberForm(5, FloatFormat::ffExponent);
  EXPECT_EQ(cells.cell(5, 1), "1.6243571E+10");
  EXPECT_EQ(cells.cell(5, 2), "5.2399890E-1");
  EXPECT_EQ(cells.cell(6, 1), "1");
  EXPECT_EQ(cells.cell(5, 3), "");

  cells.setCell(5, 1, "over");  // a text replaces a number
  EXPECT_EQ(cells.cell(5, 1), "over");
  cells.setCell(6, 1, "");  // and so does an empty one
  EXPECT_EQ(cells.cell(6, 1), "");
  cells.blankRow(2);
  EXPECT_EQ(cells.cell(5, 2), "");
  cells.blankColumn(5);  // rows within the count only
  EXPECT_EQ(cells.cell(5, 1), "");
  EXPECT_EQ(cells.cell(5, 4), "0.0000000E+0");
}

TEST(GridCells, BlankRowEmptiesEveryColumnAndBlankColumnOnlyTheRowsWithinTheCount) {
  GridCells cells;
  cells.setRowCount(3);
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 8; ++col) cells.setCell(col, row, "r" + std::to_string(row) + "c" + std::to_string(col));
  }

  cells.blankRow(1);
  for (int col = 0; col < 8; ++col) EXPECT_EQ(cells.cell(col, 1), "") << col;  // beyond the column count too
  EXPECT_EQ(cells.cell(7, 2), "r2c7");

  cells.blankColumn(6);
  EXPECT_EQ(cells.cell(6, 0), "");
  EXPECT_EQ(cells.cell(6, 2), "");
  EXPECT_EQ(cells.cell(6, 3), "r3c6");  // row 3 is beyond the row count of 3
  EXPECT_EQ(cells.cell(5, 0), "r0c5");

  // A column with nothing stored below the count is emptied as a whole.
  cells.setRowCount(10);
  cells.blankColumn(0);
  for (int row = 0; row < 6; ++row) EXPECT_EQ(cells.cell(0, row), "") << row;

  // Blanking keeps the counts.
  EXPECT_EQ(cells.rowCount(), 10);
  EXPECT_EQ(cells.colCount(), 4);
  // Out of range is harmless.
  cells.blankRow(1000);
  cells.blankColumn(1000);
  cells.setCell(-1, 0, "x");
  cells.setCell(0, -1, "x");
  EXPECT_EQ(cells.cell(-1, 0), "");
  EXPECT_EQ(cells.cell(0, -1), "");
}

TEST(GridCells, LongTextsAreReplacedBlankedAndTheirRoomReused) {
  GridCells cells;
  const std::string longA = "フェルミ準位EF[eV]";
  const std::string longB = "a text that is longer than fifteen bytes";
  const std::string exactly15 = "123456789012345";
  cells.setCell(0, 0, longA);
  cells.setCell(1, 0, exactly15);
  EXPECT_EQ(cells.cell(0, 0), longA);
  EXPECT_EQ(cells.cell(1, 0), exactly15);
  cells.setCell(0, 0, longB);
  EXPECT_EQ(cells.cell(0, 0), longB);
  cells.setCell(0, 0, "short");
  EXPECT_EQ(cells.cell(0, 0), "short");
  cells.setCell(0, 1, longA);
  cells.blankRow(1);
  cells.setCell(3, 2, longB);  // takes the room that row 1's text left
  EXPECT_EQ(cells.cell(0, 1), "");
  EXPECT_EQ(cells.cell(3, 2), longB);
  cells.setCell(0, 0, longA);
  EXPECT_EQ(cells.cell(0, 0), longA);
  EXPECT_EQ(cells.cell(3, 2), longB);
  EXPECT_EQ(cells.cell(1, 0), exactly15);
}

TEST(GridCells, EveryWriteThatChangesACellIsToldAndNoOtherIs) {
  ChangeLog changes;
  GridCells cells;
  cells.setListener(&changes);
  cells.reserveRows(1000, 5, 4);  // room only: nothing to see
  EXPECT_EQ(cells.rowCount(), 1);
  EXPECT_EQ(cells.cell(4, 999), "");
  EXPECT_TRUE(changes.cells.empty());

  const std::string row[5] = {"300", "9.9685429E+15", "1.3473826E+04", "0.8726", "1.1245"};
  cells.setRowCells(7, row);
  const double numbers[4] = {0.55958737, 8.1466540e-266, 1.0000002e-6, 1};
  cells.setRowNumbers(7, 5, numbers);
  EXPECT_EQ(changes.cells, (std::vector<std::vector<int>>{{7, 7, 0, 4}, {7, 7, 5, 8}}));

  struct Write {
    const char* name;
    int col, row;
    std::string text;
    std::vector<int> told;  // empty: no change
  };
  const Write writes[] = {
      {"its own text again", 0, 7, "300", {}},
      {"another text", 1, 7, "1", {7, 7, 1, 1}},
      {"empty over a number", 6, 7, "", {7, 7, 6, 6}},
      {"empty where the number was", 6, 7, "", {}},
      {"empty in a cell never written", 2, 50, "", {}},
      {"a long text beyond the columns", 9, 0, "a text longer than fifteen bytes", {0, 0, 9, 9}},
      {"the long text again", 9, 0, "a text longer than fifteen bytes", {}},
      {"a short text over the long one", 9, 0, "short", {0, 0, 9, 9}},
  };
  for (const Write& write : writes) {
    SCOPED_TRACE(write.name);
    changes.cells.clear();
    cells.setCell(write.col, write.row, write.text);
    EXPECT_EQ(cells.cell(write.col, write.row), write.text);
    EXPECT_EQ(changes.cells, write.told.empty() ? std::vector<std::vector<int>>{}
                                                : std::vector<std::vector<int>>{write.told});
  }

  // A row written again is told as the cells that changed; the same texts again change nothing.
  changes.cells.clear();
  cells.setRowCells(7, row);
  const std::string middle[5] = {"300", "9.9685429E+15", "", "0.8726", "1.1245"};
  cells.setRowCells(7, middle);
  cells.setRowCells(7, middle);
  EXPECT_EQ(changes.cells, (std::vector<std::vector<int>>{{7, 7, 1, 1}, {7, 7, 2, 2}}));

  // While changes are held, they are told once as the block that holds them all.
  changes.cells.clear();
  {
    const GridCells::ChangesTogether together(cells);
    cells.setCell(3, 20, "a");
    cells.setCell(1, 12, "b");
    cells.setRowNumbers(15, 5, numbers);
    EXPECT_TRUE(changes.cells.empty());
  }
  EXPECT_EQ(changes.cells, (std::vector<std::vector<int>>{{12, 20, 1, 8}}));
  EXPECT_EQ(changes.counts, 0);
}

TEST(GridCells, RowsWrittenAtOnceStoreAsCellByCellWhateverTheirCellsHold) {
  // Rows 1, 2, ... written at once as a run writes them (five texts, then four detailed numbers),
  // against the same cells one by one; the rows meet a number already in one of their text cells,
  // a long text, an empty text, a column written ahead of the others, a text in a number column,
  // and texts of their own written before.
  const std::string plain[5] = {"10", "1.0E+16", "2.5E-234", "0.9", "1.17"};
  const std::string longText[5] = {"11", "a text longer than fifteen bytes", "3", "0.8", "1.16"};
  const std::string withEmpty[5] = {"12", "", "4", "0.7", "1.15"};
  struct Case {
    const char* name;
    const std::string (*texts)[5];
    int numberInColumn = -1;  // a number already in this column of the row
    int columnAhead = -1;     // this column already holds the next row too
    int textInColumn = -1;    // a text already in this number column of the row
    const std::string (*writtenBefore)[5] = nullptr;  // the row already holds these texts
  };
  const Case cases[] = {{"plain", &plain},
                        {"over a number", &plain, 2},
                        {"long text", &longText},
                        {"empty text", &withEmpty},
                        {"a column ahead", &plain, -1, 3},
                        {"a text among the numbers", &plain, -1, -1, 7},
                        {"over texts of its own, one long", &plain, -1, -1, -1, &longText},
                        {"empty over texts", &withEmpty, -1, -1, -1, &plain},
                        {"plain again", &plain}};
  GridCells byRow, byCell;
  byRow.reserveRows(16, 5, 4);
  for (GridCells* grid : {&byRow, &byCell}) {
    for (int col = 0; col < 5; ++col) grid->setCell(col, 0, "caption");
  }
  int row = 0;
  for (const Case& c : cases) {
    ++row;
    SCOPED_TRACE(c.name);
    for (GridCells* grid : {&byRow, &byCell}) {
      if (c.numberInColumn >= 0) grid->setNumberCell(c.numberInColumn, row, 42.5);
      if (c.columnAhead >= 0) grid->setCell(c.columnAhead, row + 1, "ahead");
      if (c.textInColumn >= 0) grid->setCell(c.textInColumn, row, "text");
      if (c.writtenBefore) grid->setRowCells(row, *c.writtenBefore);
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
    EXPECT_FALSE(byRow.cell(6, row).empty());
  }
}

}  // namespace
}  // namespace npc
