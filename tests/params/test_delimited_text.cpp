// Delimited text: the one quoting rule of CSV files and of the tab-separated copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/delimited_text.h"

namespace npc {
namespace {

TEST(DelimitedText, CellsAreQuotedOnlyWhenTheyNeedIt) {
  struct Case {
    std::string text;
    char separator;
    std::string written;
  };
  const Case cases[] = {
      {"1.5E+16", ',', "1.5E+16"},
      {"温度Ｔ[K]", ',', "温度Ｔ[K]"},
      {"", ',', ""},
      {"a,b", ',', "\"a,b\""},
      {"say \"x\"", ',', "\"say \"\"x\"\"\""},
      {"two\nlines", ',', "\"two\nlines\""},
      {"cr\r", ',', "\"cr\r\""},
      // The separator decides: a comma needs no quotes between tabs, a tab does.
      {"a,b", '\t', "a,b"},
      {"a\tb", '\t', "\"a\tb\""},
      {"a\tb", ',', "a\tb"},
  };
  for (const Case& c : cases) {
    std::string out = "<";
    appendDelimitedCell(out, c.text, c.separator);
    EXPECT_EQ(out, "<" + c.written) << c.text;
  }
  EXPECT_EQ(csvCell("a,b"), "\"a,b\"");
}

TEST(DelimitedText, RowsOfARectangleEachEndWithTheLineEnd) {
  const std::vector<std::vector<std::string>> table = {{"T", "n"}, {"300", "1,5"}, {"310", ""}};
  const auto cell = [&](int col, int row) -> const std::string& { return table[row][col]; };
  std::string csv;
  appendDelimitedRows(csv, 0, 3, 0, 2, ',', "\r\n", cell);
  EXPECT_EQ(csv, "T,n\r\n300,\"1,5\"\r\n310,\r\n");
  std::string tsv;
  appendDelimitedRows(tsv, 1, 3, 1, 2, '\t', "\n", cell);
  EXPECT_EQ(tsv, "1,5\n\n");
  std::string none;
  appendDelimitedRows(none, 2, 2, 0, 2, ',', "\n", cell);
  EXPECT_EQ(none, "");
}

}  // namespace
}  // namespace npc
