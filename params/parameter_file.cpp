// The parameter file (*.n_p): its text, and reading its seven numbers.
#include "params/parameter_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "numbers/number_text.h"

namespace npc {

std::string parameterFileText(const ParameterValues& values) {
  std::string text;
  for (double value : values) {
    text += streamOutputDouble(value);
    text += " \r\n";
  }
  return text;
}

ParameterWriteResult writeParameterFile(const std::string& path, const ParameterValues& values) {
  return writeFileAtomically(path, parameterFileText(values));
}

// ---------------------------------------------------------------------------------------------
// Reading

void ParameterReadResult::applyTo(ParameterValues& fields) const {
  for (int i = 0; i < numbersRead; ++i)
    fields[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i)];
}

ParameterReadResult readParameterText(const std::string& text, const std::string& fileName) {
  ParameterReadResult result;
  DoubleStreamInput input(text);
  std::size_t failedReadStart = 0;
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    failedReadStart = input.position();
    double value = 0;
    if (!input.read(value)) break;
    result.values[i] = value;
    ++result.numbersRead;
  }
  if (result.numbersRead == static_cast<int>(kParameterCount)) {
    result.status = ParameterReadResult::Ok;
    return result;
  }

  result.status = ParameterReadResult::NotEnoughNumbers;
  const std::string file = "ファイル「" + fileName + "」";
  const std::string_view rest = std::string_view(text).substr(failedReadStart);
  const bool onlyWhiteSpaceLeft = rest.find_first_not_of(" \t\n\r\v\f") == std::string_view::npos;
  const std::string_view scanned =
      std::string_view(text).substr(failedReadStart, input.position() - failedReadStart);
  const bool digitsScanned = scanned.find_first_of("0123456789") != std::string_view::npos;
  const std::string ordinal = std::to_string(result.numbersRead + 1) + "個目";
  if (onlyWhiteSpaceLeft) {
    result.errorText = result.numbersRead == 0
                           ? file + "に数値がありません（7個必要です）。"
                           : file + "には数値が" + std::to_string(result.numbersRead) +
                                 "個しかありません（7個必要です）。";
  } else if (digitsScanned) {
    result.errorText = file + "から7つの数値を読み取れませんでした（" + ordinal +
                       "の数値が倍精度の範囲を超えています）。";
  } else {
    result.errorText =
        file + "から7つの数値を読み取れませんでした（" + ordinal + "が数値ではありません）。";
  }
  return result;
}

namespace detail {

ParameterReadResult readParameterFileInPieces(const std::string& path,
                                              std::size_t firstPieceBytes) {
  auto cannotOpen = [&](const std::string& reason) {
    ParameterReadResult result;
    result.status = ParameterReadResult::CannotOpen;
    result.errorText = "ファイル「" + path + "」を開けませんでした（" + reason + "）。";
    return result;
  };
  if (path.empty()) return cannotOpen("ファイル名が指定されていません");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return cannotOpen(fileErrorReason(errno, true));
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return cannotOpen("フォルダです");
  }

  // Read in growing pieces until the seven numbers are decided: a reader that stopped at least
  // three characters before the end of what has been read (a number looks ahead at most over an
  // 'e' and a sign) gives the same result whatever follows. A huge file chosen by mistake is
  // thus not read whole; a read error ends the text as the end of the file would.
  constexpr std::size_t kLargestPiece = std::size_t{16} << 20;
  std::size_t piece = std::max<std::size_t>(firstPieceBytes, 1);
  std::string text;
  for (;;) {
    const std::size_t oldSize = text.size();
    text.resize(oldSize + piece);
    ssize_t got;
    do {
      got = ::read(fd, text.data() + oldSize, piece);
    } while (got < 0 && errno == EINTR);
    text.resize(oldSize + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got <= 0) break;  // end of file or a read error

    DoubleStreamInput probe(text);
    double ignored = 0;
    for (std::size_t i = 0; i < kParameterCount && probe.read(ignored); ++i) {
    }
    if (probe.position() + 3 <= text.size()) break;
    piece = std::min(piece * 2, kLargestPiece);
  }
  ::close(fd);
  return readParameterText(text, path);
}

}  // namespace detail

ParameterReadResult readParameterFile(const std::string& path) {
  return detail::readParameterFileInPieces(path, std::size_t{64} << 10);
}

}  // namespace npc
