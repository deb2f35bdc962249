// Reading measured data files (measured_data.h).
#include "params/measured_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "numbers/translation.h"
#include "params/atomic_file.h"
#include "params/delimited_text.h"

namespace npc {

namespace {

// ---- Texts ---------------------------------------------------------------------------------
std::string cannotOpenText(const std::string& name, const std::string& reason) {
  return substitute(translate("MeasuredData", "測定データ「%1」を開けませんでした（%2）。"), {name, reason});
}
// The 8 MB in this message is fixed text, so it has to change together with kMeasuredFileBytes.
std::string tooLargeText(const std::string& name) {
  return substitute(translate("MeasuredData", "測定データ「%1」は大きすぎます（8 MB まで）。データは読み込まれませんでした。"),
                    {name});
}
std::string noRowsText(const std::string& name) {
  return substitute(translate("MeasuredData", "測定データ「%1」に数値の行がありません。データは読み込まれませんでした。"),
                    {name});
}
std::string unreadableLineText(const std::string& name, const std::string& line, const std::string& text) {
  return substitute(translate("MeasuredData",
                              "測定データ「%1」の %2 行目「%3」を読めません: 温度と測定値の 2 つの数値が必要です。"
                              "データは読み込まれませんでした。"),
                    {name, line, text});
}
// The 1000 K limit is written out in the message, so it must be kept in step with
// kMeasuredHighestTemperature.
std::string temperatureOutOfRangeText(const std::string& name, const std::string& line, const std::string& text) {
  return substitute(translate("MeasuredData",
                              "測定データ「%1」の %2 行目「%3」: 温度は 0 K より高く 1000 K 以下でなければなりません。"
                              "データは読み込まれませんでした。"),
                    {name, line, text});
}
std::string notPositiveText(const std::string& name, const std::string& line, const std::string& text) {
  return substitute(translate("MeasuredData",
                              "測定データ「%1」の %2 行目「%3」: 測定値は対数軸に描くため 0 より大きくなければなりません。"
                              "データは読み込まれませんでした。"),
                    {name, line, text});
}
std::string zeroHallText(const std::string& name, const std::string& line, const std::string& text) {
  return substitute(translate("MeasuredData",
                              "測定データ「%1」の %2 行目「%3」: R_H は |R_H| を対数軸に描くため 0 であってはなりません。"
                              "データは読み込まれませんでした。"),
                    {name, line, text});
}

// Indexed by the value of MeasuredQuantity, so the order here must follow the enum's. The entries
// stay untranslated until measuredQuantityLabel passes them to translate() with the same context.
const char* const kQuantityLabels[kMeasuredQuantityCount] = {
    NPC_TRANSLATE_NOOP("MeasuredData", "n [cm⁻³]"),       NPC_TRANSLATE_NOOP("MeasuredData", "p [cm⁻³]"),
    NPC_TRANSLATE_NOOP("MeasuredData", "ρ [Ω·cm]"),        NPC_TRANSLATE_NOOP("MeasuredData", "σ [S/cm]"),
    NPC_TRANSLATE_NOOP("MeasuredData", "R_H [cm³/C]"),     NPC_TRANSLATE_NOOP("MeasuredData", "ホール密度 1/(q|R_H|) [cm⁻³]"),
};

// ---- Reading -------------------------------------------------------------------------------

// A line as a message quotes it: at most 60 characters (whole UTF-8 characters), control
// characters as spaces.
std::string quotedLine(std::string_view line) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    // In UTF-8 the bytes after a character's first one have the form 10xxxxxx. Counting only the
    // other bytes counts characters, and the cut below always falls before a whole one.
    const bool startsCharacter = (c & 0xC0) != 0x80;
    // The 61st character triggers the cut, so a line of exactly 60 is quoted in full without the
    // ellipsis.
    if (startsCharacter && ++characters > 60) {
      out += "…";
      break;
    }
    out += (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
  }
  return out;
}

// The result is a view into the same characters, not a copy, so it is valid only as long as the
// caller's text.
std::string_view trimmed(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  // A spreadsheet may quote a cell: "1.5" reads as 1.5.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

// The cells of a line: split at its separator (';', else a tab, else ',', else runs of spaces),
// each trimmed, empty cells at its end left out (a spreadsheet writes them for empty columns).
// decimalComma: the separator leaves a comma inside a number to be its decimal comma.
std::vector<std::string_view> cellsOfLine(std::string_view line, bool& decimalComma) {
  std::vector<std::string_view> cells;
  char separator = ' ';
  // The order of these tests decides what a comma means: "300,5;1,2" splits at the semicolon into
  // 300.5 and 1.2, while "300,5" alone splits at the comma into 300 and 5.
  if (line.find(';') != std::string_view::npos) separator = ';';
  else if (line.find('\t') != std::string_view::npos) separator = '\t';
  else if (line.find(',') != std::string_view::npos) separator = ',';
  decimalComma = separator == ';' || separator == '\t';
  // A run of spaces counts as one separator, so this branch yields no cell for the gaps. With the
  // other separators, each occurrence ends a cell.
  if (separator == ' ') {
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\r')) ++i;
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\r') ++i;
      if (i > start) cells.push_back(trimmed(line.substr(start, i - start)));
    }
    return cells;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(separator, start);
    // Empty cells between separators are kept: "300,,5" gives three cells, which readMeasuredText
    // refuses instead of taking 5 for the second column.
    cells.push_back(trimmed(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  while (!cells.empty() && cells.back().empty()) cells.pop_back();
  return cells;
}

// A cell as a finite number: the whole cell, in decimal or exponent form with an optional sign,
// a comma standing for the point where decimalComma allows it.
std::optional<double> numberOfCell(std::string_view cell, bool decimalComma) {
  // An empty cell is no number, and the length limit keeps the copy below small whatever the line
  // holds.
  if (cell.empty() || cell.size() > 64) return std::nullopt;
  std::string text(cell);
  if (decimalComma) {
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos) {
      // A cell with both a comma and a point, or with two commas, such as "1.234,5", is refused
      // and not guessed at. A single comma is always decimal here: "1,234" reads as 1.234.
      if (text.find('.') != std::string::npos || text.find(',', comma + 1) != std::string::npos) return std::nullopt;
      text[comma] = '.';
    }
  }
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars accepts a leading minus but no leading plus, so "+1.5" is read from its first
  // digit.
  if (*first == '+') ++first;
  // Only digits, a point, an exponent and signs: from_chars would also take "inf" and "nan".
  for (const char* c = first; c != last; ++c) {
    if (!((*c >= '0' && *c <= '9') || *c == '.' || *c == 'e' || *c == 'E' || *c == '-' || *c == '+')) return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // The check on end refuses cells that only begin with a number: "12-3" stops after 12. A number
  // beyond the range of a double, such as 1e999, comes back as an error.
  if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// Keys are compared exactly, in lower case only; an unknown key gives nullopt, leaving the caller
// to report it.
std::optional<MeasuredQuantity> measuredQuantityOfKey(std::string_view key) {
  if (key == "n") return MeasuredQuantity::Electrons;
  if (key == "p") return MeasuredQuantity::Holes;
  if (key == "rho") return MeasuredQuantity::Resistivity;
  if (key == "sigma") return MeasuredQuantity::Conductivity;
  if (key == "rh") return MeasuredQuantity::HallCoefficient;
  if (key == "nh") return MeasuredQuantity::HallDensity;
  return std::nullopt;
}

std::optional<MeasuredAxis> measuredAxisOfKey(std::string_view key) {
  if (key == "t" || key == "T") return MeasuredAxis::Temperature;
  if (key == "1000/t" || key == "1000/T") return MeasuredAxis::InverseTemperature;
  return std::nullopt;
}

std::string measuredQuantityLabel(MeasuredQuantity quantity) {
  return translate("MeasuredData", kQuantityLabels[static_cast<int>(quantity)]);
}

// Rows are collected in a local MeasuredData that moves into the result only after the last line
// has passed, so every early return leaves result.data empty with a message set.
MeasuredReadResult readMeasuredText(std::string_view text, const std::string& name, MeasuredQuantity quantity,
                                    MeasuredAxis axis) {
  MeasuredReadResult result;
  // Exactly kMeasuredFileBytes is still accepted. readMeasuredFile relies on this check too: it
  // stops reading once past the limit and leaves the refusal to this line.
  if (text.size() > kMeasuredFileBytes) {
    result.message = tooLargeText(name);
    return result;
  }
  // Left in place, the mark would become part of the first cell, and a first row of numbers would
  // no longer read as one.
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  MeasuredData data;
  data.name = name;
  data.quantity = quantity;
  bool headerPassed = false;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(start, end - start);
    // For a last line without a line feed this steps past the end of the text and ends the loop. A
    // final line feed produces no extra empty line.
    start = end + 1;
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // one an editor shows.
    ++lineNumber;
    const std::string_view line = trimmed(raw);
    if (line.empty() || line.front() == '#') continue;
    bool decimalComma = false;
    const std::vector<std::string_view> cells = cellsOfLine(line, decimalComma);
    // A line of separators alone, such as ",", leaves no cells at all, hence the test before
    // cells[0].
    const std::optional<double> first = cells.empty() ? std::nullopt : numberOfCell(cells[0], decimalComma);
    const std::optional<double> second = cells.size() < 2 ? std::nullopt : numberOfCell(cells[1], decimalComma);
    const std::string number = std::to_string(lineNumber);
    // A third cell refuses the row even when the first two are numbers, since nothing tells which
    // columns are meant.
    if (!first.has_value() || !second.has_value() || cells.size() != 2) {
      // The first line of words before any number is a header: its columns' names.
      const bool words = !first.has_value() && !second.has_value();
      if (words && !headerPassed && data.points.empty()) {
        headerPassed = true;
        continue;
      }
      result.message = unreadableLineText(name, number, quotedLine(raw));
      return result;
    }
    // Once a row of numbers has been seen, a later line of words is an error and not a header.
    headerPassed = true;
    const double x = first.value_or(0);
    const double value = second.value_or(0);
    double T = x;
    // For 1000/T, 4 becomes 250 K, and 0.5 becomes 2000 K, which the range check refuses. Zero or
    // a negative x becomes 0, avoiding the division and failing the same check.
    if (axis == MeasuredAxis::InverseTemperature) T = x > 0 ? 1000 / x : 0;
    if (!(T > 0 && T <= kMeasuredHighestTemperature) || !std::isfinite(T)) {
      result.message = temperatureOutOfRangeText(name, number, quotedLine(raw));
      return result;
    }
    // R_H may have either sign because its magnitude is drawn, so only 0 is refused; other
    // quantities must be above 0 for the logarithmic axis.
    if (quantity == MeasuredQuantity::HallCoefficient ? value == 0 : !(value > 0)) {
      result.message = quantity == MeasuredQuantity::HallCoefficient ? zeroHallText(name, number, quotedLine(raw))
                                                                     : notPositiveText(name, number, quotedLine(raw));
      return result;
    }
    // T is stored in kelvin whichever axis the file used, and R_H keeps its sign.
    data.points.push_back({T, value});
  }
  // Reached with no points when the text is empty or holds only blank lines, comments and a
  // header.
  if (data.points.empty()) {
    result.message = noRowsText(name);
    return result;
  }
  result.data = std::move(data);
  return result;
}

MeasuredReadResult readMeasuredFile(const std::string& path, MeasuredQuantity quantity, MeasuredAxis axis) {
  const std::string name = std::filesystem::path(path).filename().string();
  MeasuredReadResult result;
  if (path.empty()) {
    result.message = cannotOpenText(name, noFileNameReason());
    return result;
  }
  // Only a regular file is read, as the parameter file is: a FIFO or a device is refused before
  // it is opened, and by what the descriptor holds in case the path changed meanwhile.
  struct stat info {};
  // A failed stat is not reported here: the open below is still tried, and its own error gives the
  // reason.
  if (::stat(path.c_str(), &info) == 0) {
    if (std::string reason = notRegularFileReason(info.st_mode); !reason.empty()) {
      result.message = cannotOpenText(name, reason);
      return result;
    }
  }
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, O_NOCTTY keeps a terminal
  // from becoming the controlling one, and O_CLOEXEC closes the descriptor in programs started by
  // exec.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    result.message = cannotOpenText(name, fileErrorReason(errno, true));
    return result;
  }
  std::string reason = ::fstat(fd, &info) == 0 ? notRegularFileReason(info.st_mode) : fileErrorReason(errno, true);
  std::string text;
  if (reason.empty()) {
    // One byte more than may be loaded tells a file too large, however its size was reported.
    char buffer[65536];
    // The size is tested before each read, so the text can pass the limit by at most one buffer,
    // 65536 bytes.
    while (text.size() <= kMeasuredFileBytes) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      // A signal interrupted the read before any data arrived, so it is simply tried again.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        // The reason is taken from errno at once, because the close below may change it.
        reason = fileErrorReason(errno, true);
        break;
      }
      if (got == 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  // A read error discards what was already read; otherwise a file cut short could pass for a
  // complete series.
  if (!reason.empty()) {
    result.message = cannotOpenText(name, reason);
    return result;
  }
  return readMeasuredText(text, name, quantity, axis);
}

}  // namespace npc
