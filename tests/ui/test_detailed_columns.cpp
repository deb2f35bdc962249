// The results grid's detailed columns (表示 > 詳しい列): Ei, ni and the ionised fractions after
// the run's five columns, in the grid, its copy and its CSV file. The 300 K values are those of
// make_teaching_values.py (mpmath) for silicon, ND = 1e16, NA = 1e10, both levels 45 meV.
#include <QAction>
#include <QTest>

#include <algorithm>
#include <cstring>

#include "main_window_fixture.h"

namespace npc {
namespace {

const char* const kRunHeader = "温度Ｔ[K],n(T)[cm^-3],p(T)[cm^-3],フェルミ準位EF[eV],禁制帯幅Eg[eV]";
const char* const kDetailedHeader = "真性準位Ei[eV],真性キャリア密度ni[cm^-3],ND+/ND,NA-/NA";
const char* const kDetailed300 = "0.5239989,1.6243571E+10,0.99604061,1";

std::vector<std::string> csvLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 3;  // after the byte-order mark
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

struct DetailedColumnsTest : testing::MainWindowTest {
  ResultsGridModel& grid() const { return form->StringGrid1->grid(); }
  void runFrom300To(const char* end) {
    setBoxes({"1e16", "45", "1e10", "45", "300", end, "10"});
    form->Button1->click();
    grid().publishPendingChanges();
  }
  std::string detailedCells(int row) const {
    std::string text;
    for (int col = 5; col < 9; ++col) text += (col > 5 ? "," : "") + cell(col, row);
    return text;
  }
};

TEST_F(DetailedColumnsTest, SwitchedOnAfterARunShowAtOnceInTheGridItsCopyAndItsCsvAndOffGiveTodaysGrid) {
  runFrom300To("310");
  const std::string todays = grid().csvFileText();
  ASSERT_EQ(grid().ColCount(), 5);
  EXPECT_FALSE(form->DetailedColumnsItem->isChecked());

  form->DetailedColumnsItem->trigger();
  grid().publishPendingChanges();
  EXPECT_EQ(grid().ColCount(), 9);
  EXPECT_EQ(grid().columnCount(), 9);
  EXPECT_EQ(grid().data(grid().index(1, 6)).toString(), "1.6243571E+10");
  const std::vector<std::string> csv = csvLines(grid().csvFileText());
  ASSERT_EQ(csv.size(), 3u);
  EXPECT_EQ(csv[0], std::string(kRunHeader) + "," + kDetailedHeader);
  EXPECT_EQ(csv[1].substr(csv[1].size() - std::strlen(kDetailed300)), kDetailed300);
  EXPECT_EQ(std::count(csv[2].begin(), csv[2].end(), ','), 8);
  form->StringGrid1->selectAll();
  const std::string copied = form->StringGrid1->selectedText();
  const std::string firstRow = copied.substr(copied.find('\n') + 1, copied.find('\n', copied.find('\n') + 1) - copied.find('\n') - 1);
  EXPECT_EQ(std::count(firstRow.begin(), firstRow.end(), '\t'), 8);
  EXPECT_EQ(firstRow.substr(firstRow.rfind("\t0.5239989")), "\t0.5239989\t1.6243571E+10\t0.99604061\t1");

  form->DetailedColumnsItem->trigger();
  grid().publishPendingChanges();
  EXPECT_EQ(grid().ColCount(), 5);
  EXPECT_EQ(grid().columnCount(), 5);
  EXPECT_EQ(grid().csvFileText(), todays);
  EXPECT_EQ(cell(5, 0), "");
}

TEST_F(DetailedColumnsTest, RunAndClearBlankAllNineColumns) {
  // On before any run: the empty grid stays as it is until a run shapes it.
  form->DetailedColumnsItem->trigger();
  EXPECT_EQ(grid().ColCount(), 4);
  runFrom300To("350");
  EXPECT_EQ(grid().ColCount(), 9);
  EXPECT_EQ(detailedCells(0), kDetailedHeader);
  EXPECT_EQ(detailedCells(1), kDetailed300);

  // A shorter run leaves nothing of the longer one's rows, in any column.
  runFrom300To("310");
  EXPECT_EQ(grid().RowCount(), 3);
  EXPECT_EQ(detailedCells(1), kDetailed300);
  for (int row = 3; row <= 6; ++row) EXPECT_EQ(detailedCells(row), ",,,") << row;

  form->Button2->click();
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 9; ++col) EXPECT_EQ(cell(col, row), "") << col << "," << row;
  }
  EXPECT_EQ(grid().csvFileText(), "\xEF\xBB\xBF,,,,,,,,\r\n,,,,,,,,\r\n,,,,,,,,\r\n");
}

}  // namespace
}  // namespace npc
