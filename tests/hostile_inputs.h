#pragma once
// The hostile inputs that the batch mode and the window must both answer with a clear message
// and nothing else changed, and the file helpers their tables use.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace npc::testing {

inline std::string fileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void putFileBytes(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// `start`, then `fill` up to 100 MB, written a megabyte at a time.
inline void writeHundredMegabytes(const std::string& file, const std::string& start, char fill) {
  constexpr std::size_t kSize = std::size_t{100} << 20;
  std::ofstream out(file, std::ios::binary);
  out << start;
  const std::string block(1 << 20, fill);
  for (std::size_t written = start.size(); written < kSize; written += block.size())
    out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), kSize - written)));
}

// The entries below a folder with the bytes of its small files, to tell that nothing changed.
inline std::vector<std::string> folderContents(const std::string& folder) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    entries.push_back(entry.is_regular_file() && entry.file_size() < (1 << 20)
                          ? name + "=" + fileBytes(entry.path().string())
                          : name);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A text typed into the donor density's box, and how the error box shows it.
struct HostileBoxText {
  const char* what;
  std::string text;
  std::string shown;
};

inline std::vector<HostileBoxText> hostileBoxTexts() {
  const std::string manyDigits(10000, '9');
  const std::string longExponent = "1e" + std::string(10000, '1');
  return {
      {"empty", "", ""},
      {"10,000 digits", manyDigits, manyDigits},
      {"an exponent of 10,000 digits", longExponent, longExponent},
      {"full-width digit", "１e16", "１e16"},
      {"Unicode minus", "−5", "−5"},
      {"NUL byte", std::string("1\0e16", 5), "1␀e16"},
      {"newline", "1e16\n2", "1e16␊2"},
      {"nan", "nan", "nan"},
      {"inf", "inf", "inf"},
      {"hexadecimal", "0x10", "0x10"},
  };
}

inline std::string notANumberMessage(const std::string& shownText) {
  return "'" + shownText + "' は浮動小数点数ではありません.";
}

// A parameter file that cannot be loaded, and the warning it gives.
struct HostileFile {
  std::string file;
  std::string warning;
};

// Makes the files in `folder`: binary, empty, a folder, a FIFO (which must not block the
// reading), 100 MB of one number, an empty file with a Japanese name with spaces in a Japanese
// folder; and names a path through a missing folder.
inline std::vector<HostileFile> makeHostileParameterFiles(const std::string& folder) {
  const auto path = [&](const std::string& name) { return folder + "/" + name; };
  putFileBytes(path("binary.n_p"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18));
  putFileBytes(path("empty.n_p"), "");
  std::filesystem::create_directory(path("folder.n_p"));
  ::mkfifo(path("fifo.n_p").c_str(), 0644);
  writeHundredMegabytes(path("digits.n_p"), "", '7');
  std::filesystem::create_directory(path("測定 データ"));
  putFileBytes(path("測定 データ/ドナー 1e16.n_p"), "");
  const auto warning = [](const std::string& file, const std::string& fault) {
    return HostileFile{file, "ファイル「" + file + "」" + fault};
  };
  return {
      warning(path("binary.n_p"), "から7つの数値を読み取れませんでした（1個目が数値ではありません）。"),
      warning(path("empty.n_p"), "に数値がありません（7個必要です）。"),
      warning(path("folder.n_p"), "を開けませんでした（フォルダです）。"),
      warning(path("fifo.n_p"), "を開けませんでした（通常のファイルではありません）。"),
      warning(path("digits.n_p"),
              "から7つの数値を読み取れませんでした（1個目の数値が倍精度の範囲を超えています）。"),
      warning(path("測定 データ/ドナー 1e16.n_p"), "に数値がありません（7個必要です）。"),
      warning(path("ない フォルダ/p.n_p"), "を開けませんでした（ファイルがありません）。"),
  };
}

// Seven numbers first, then 100 MB of anything.
inline void makeHugeFileWithTheNumbersFirst(const std::string& file) {
  writeHundredMegabytes(file, "1e16 39 1e10 45 300 310 10\n", '\xA5');
}

// The bytes Save writes for the numbers of that file.
inline const std::string kSavedNumbersOfTheHugeFile =
    "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n300 \r\n310 \r\n10 \r\n";

// ---- At the system's limit on a user's processes and threads ---------------------------------

// A limit on the processes and threads of the user the program runs as (RLIMIT_NPROC, as
// `prlimit --nproc=N` sets it), the program itself counted, and what it must give: every row,
// the same bytes as without the limit, always; the pictures and the window where a thread is
// left for Qt's drawing, and otherwise one line that says so.
struct ThreadLimitCase {
  const char* what;
  int limit;
  bool threadForDrawing;
};

inline std::vector<ThreadLimitCase> threadLimitCases() {
  return {
      {"the program alone", 1, false},
      {"one thread beside it", 2, true},
      {"two threads beside it", 3, true},
  };
}

inline const std::string kNoThreadForTheWindowLine =
    "npcalc: no thread can be started (the process limit): the window needs one\n";
inline const std::string kNoThreadForThePicturesLine =
    "npcalc: the charts cannot be drawn: no thread can be started (the process limit): the drawing needs one\n";

}  // namespace npc::testing
