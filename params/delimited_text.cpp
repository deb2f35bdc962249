#include "params/delimited_text.h"

namespace npc {

void appendDelimitedCell(std::string& out, std::string_view text, char separator) {
  const char needsQuotes[] = {separator, '"', '\r', '\n', '\0'};
  if (text.find_first_of(needsQuotes) == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string csvCell(std::string_view text) {
  std::string cell;
  appendCsvCell(cell, text);
  return cell;
}

}  // namespace npc
