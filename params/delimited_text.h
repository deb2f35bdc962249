#pragma once
// Tables as delimited text: CSV files and the tab-separated text that spreadsheets paste cell by
// cell. One quoting rule for both: a cell that holds the separator, a quote or a line break is
// put in quotes, with every quote inside doubled; any other cell is written as it stands.
#include <string>
#include <string_view>

namespace npc {

// The UTF-8 byte-order mark: our CSV files start with it, so that spreadsheet programs read them
// as UTF-8; the parameter file's reader skips it where an editor put it.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Appends one cell to out, quoted where it needs it.
void appendDelimitedCell(std::string& out, std::string_view text, char separator);
inline void appendCsvCell(std::string& out, std::string_view text) { appendDelimitedCell(out, text, ','); }

// Quotes a CSV cell where it needs it.
std::string csvCell(std::string_view text);

// Appends rows [firstRow, lastRow) of columns [firstCol, lastCol) to out: cells joined by the
// separator, every row ended by lineEnd. cellText(col, row) gives a cell's text (anything a
// string_view can be made from).
template <class CellText>
void appendDelimitedRows(std::string& out, int firstRow, int lastRow, int firstCol, int lastCol,
                         char separator, std::string_view lineEnd, CellText&& cellText) {
  for (int row = firstRow; row < lastRow; ++row) {
    for (int col = firstCol; col < lastCol; ++col) {
      if (col > firstCol) out += separator;
      appendDelimitedCell(out, cellText(col, row), separator);
    }
    out += lineEnd;
  }
}

}  // namespace npc
