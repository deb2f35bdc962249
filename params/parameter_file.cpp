// The parameter file (*.n_p): its text, and reading its seven numbers.
#include "params/parameter_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "numbers/exact_number_text.h"
#include "numbers/number_text.h"
#include "numbers/translation.h"
#include "params/delimited_text.h"

namespace npc {

namespace {

// Why the seven numbers of a file were not all read: after `numbersRead` numbers the reading
// failed as `failure` says.
std::string notEnoughNumbersText(const std::string& fileName, DoubleStreamInput::Failure failure,
                                 int numbersRead) {
  const std::string read = std::to_string(numbersRead);
  const std::string ordinal = std::to_string(numbersRead + 1);
  switch (failure) {
    case DoubleStreamInput::Failure::BeyondDoubleRange:
      return substitute(
          translate("Files", "ファイル「%1」から7つの数値を読み取れませんでした（%2個目の数値が倍精度の範囲を超えています）。"),
          {fileName, ordinal});
    case DoubleStreamInput::Failure::EndOfText:
      return numbersRead == 0
                 ? substitute(translate("Files", "ファイル「%1」に数値がありません（7個必要です）。"), {fileName})
                 : substitute(translate("Files", "ファイル「%1」には数値が%2個しかありません（7個必要です）。"),
                              {fileName, read});
    default:
      return substitute(
          translate("Files", "ファイル「%1」から7つの数値を読み取れませんでした（%2個目が数値ではありません）。"),
          {fileName, ordinal});
  }
}

// A file that was not opened, and why (fileErrorReason, notRegularFileReason, noFileNameReason).
std::string cannotOpenText(const std::string& path, const std::string& reason) {
  return substitute(translate("Files", "ファイル「%1」を開けませんでした（%2）。"), {path, reason});
}

}  // namespace

std::string parameterFileText(const ParameterValues& values) {
  // As many digits as give each number back: a file loaded again runs the numbers that were
  // saved, not their 6-digit roundings.
  std::string text;
  for (double value : values) {
    text += exactStreamOutputDouble(value);
    text += " \r\n";
  }
  return text;
}

std::string parameterFileText(const ParameterValues& values, const ParameterSettings& settings) {
  std::string text = parameterFileText(values);
  for (const auto& [key, value] : settings) text += key + "=" + value + "\r\n";
  return text;
}

ParameterWriteResult writeParameterFile(const std::string& path, const ParameterValues& values,
                                        const ParameterSettings& settings) {
  return writeFileAtomically(path, parameterFileText(values, settings));
}

namespace {

// The `key=value` lines of a text; anything else is skipped. A line ends at CR LF (our own
// files, and Windows editors), at LF (Unix) or at a lone CR (classic Mac OS editors): each is
// one line end, and the empty lines between a CR and an LF have no `=` to keep.
ParameterSettings settingLines(const std::string& text) {
  const auto trimmed = [](std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
  };
  ParameterSettings settings;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos) {
      std::string key = trimmed(line.substr(0, equals));
      if (!key.empty()) settings.emplace_back(std::move(key), trimmed(line.substr(equals + 1)));
    }
    start = end + 1;
  }
  return settings;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reading

void ParameterReadResult::applyTo(ParameterValues& fields) const {
  for (int i = 0; i < numbersRead; ++i)
    fields[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i)];
}

namespace {

// Reads the seven numbers; only the file's name in the error text comes from outside.
ParameterReadResult readParameterNumbers(DoubleStreamInput& input, const std::string& fileName) {
  ParameterReadResult result;
  // Editors add a byte-order mark to UTF-8 files, and our own CSV files carry one; only at the
  // very start is it a mark rather than a character that is no number.
  input.skipIfNext(kUtf8ByteOrderMark);
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    double value = 0;
    if (!input.read(value)) break;
    result.values[i] = value;
    ++result.numbersRead;
  }
  result.charactersRead = input.charactersTaken();
  if (result.numbersRead == static_cast<int>(kParameterCount)) {
    result.status = ParameterReadResult::Ok;
    return result;
  }

  result.status = ParameterReadResult::NotEnoughNumbers;
  result.errorText = notEnoughNumbersText(fileName, input.failure(), result.numbersRead);
  return result;
}

}  // namespace

ParameterReadResult readParameterText(const std::string& text, const std::string& fileName) {
  DoubleStreamInput input(text);
  return readParameterNumbers(input, fileName);
}

ParameterReadResult readParameterSource(const DoubleStreamInput::Source& source,
                                        std::size_t pieceCharacters, const std::string& fileName) {
  DoubleStreamInput input(source, pieceCharacters);
  return readParameterNumbers(input, fileName);
}

namespace detail {

ParameterReadResult readParameterFileInPieces(const std::string& path, std::size_t pieceBytes) {
  auto cannotOpen = [&](const std::string& reason) {
    ParameterReadResult result;
    result.status = ParameterReadResult::CannotOpen;
    result.errorText = cannotOpenText(path, reason);
    return result;
  };
  if (path.empty()) return cannotOpen(noFileNameReason());
  // Only a regular file is read. A FIFO would wait for a writer and a device might never end
  // (or act on being opened): they are refused before they are opened where the path already
  // names one, and by what the descriptor holds in case the path changed meanwhile. Opening
  // without blocking lets a FIFO that appears in between be refused too.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (std::string reason = notRegularFileReason(info.st_mode); !reason.empty())
      return cannotOpen(reason);
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return cannotOpen(fileErrorReason(errno, true));
  // The descriptor stays non-blocking: a regular file reads the same either way.
  const std::string reason = ::fstat(fd, &info) == 0 ? notRegularFileReason(info.st_mode)
                                                      : fileErrorReason(errno, true);
  if (!reason.empty()) {
    ::close(fd);
    return cannotOpen(reason);
  }

  // The file is read piece by piece as the numbers need it, and no further than the piece that
  // holds the end of the seventh: a huge file chosen by mistake is neither read whole nor held
  // in memory. A read error ends the text as the end of the file would.
  const auto readPiece = [fd](char* buffer, std::size_t capacity) -> std::size_t {
    ssize_t got;
    do {
      got = ::read(fd, buffer, capacity);
    } while (got < 0 && errno == EINTR);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  };
  DoubleStreamInput input(readPiece, pieceBytes);
  ParameterReadResult result = readParameterNumbers(input, path);
  // Settings may follow the numbers: a little more of the file, no more than they can take.
  if (result.ok()) result.settings = settingLines(input.takeText(kParameterSettingsCharacters));
  ::close(fd);
  return result;
}

}  // namespace detail

ParameterReadResult readParameterFile(const std::string& path) {
  return detail::readParameterFileInPieces(path, kParameterFilePieceBytes);
}

}  // namespace npc
