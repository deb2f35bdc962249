#include "params/delimited_text.h"

namespace npc {

void appendDelimitedCell(std::string& out, std::string_view text, char separator) {
  // A plain scan: the cells are short, and a search for any of four characters costs a
  // library call per character (a batch sweep writes half a million cells).
  bool plain = true;
  for (const char c : text) {
    if (c == separator || c == '"' || c == '\r' || c == '\n') {
      plain = false;
      break;
    }
  }
  if (plain) {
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
