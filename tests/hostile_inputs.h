#pragma once
// The hostile inputs that the batch mode and the window must both answer with a clear message
// and nothing else changed, and the file helpers their tables use.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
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

// ---- A system at its limits ------------------------------------------------------------------

// How a file that could not be saved is reported.
inline std::string cannotSaveMessage(const std::string& file, const std::string& reason) {
  return "ファイル「" + file + "」に保存できませんでした（" + reason + "）。";
}

// What the system may answer a writer (a full disk, a quota, a read-only filesystem, a folder
// without write access, the process's file size limit once SIGXFSZ is ignored), and the reason
// the failed save gives for it. Whatever the answer, the old file keeps its bytes and nothing
// temporary is left beside it.
struct HostileWriteError {
  const char* what;
  int error;
  std::string reason;
};

inline std::vector<HostileWriteError> hostileWriteErrors() {
  return {
      {"full disk", ENOSPC, "ディスクの空きが足りません"},
      {"quota exhausted", EDQUOT, "ディスクの空きが足りません"},
      {"read-only filesystem", EROFS, "読み取り専用のファイルシステムです"},
      {"no write access", EACCES, "書き込みが許可されていません"},
      {"file size limit", EFBIG, "ファイルサイズの上限を超えます"},
  };
}

// A symbolic link that another user put into a sticky folder every user may write (/tmp): never
// followed, so that it cannot make the program replace a file of ours. The reason names the
// link and its folder.
inline std::string plantedLinkReason(const std::string& link, const std::string& folder) {
  return "「" + link + "」は他のユーザーのシンボリックリンクで、共有フォルダ「" + folder + "」にあるため、たどりません";
}

// ---- The process at the system's limits --------------------------------------------------------

// A limit the caller sets on the program (prlimit, ulimit), and what the program must give under
// it: never an abort or a death by a signal, but its exit status and a line on stderr that says
// what was too little. Run as a child whose only descriptors are 0 to 2.
struct HostileProcessLimit {
  const char* what;
  int resource;
  rlim_t soft, hard;
  std::vector<std::string> args;
  bool window;  // the window (offscreen) rather than the batch mode
  int status;
  std::string line;  // a line stderr holds
};

// A sanitized program's runtime opens a pipe of its own to tell whether memory can be read (its
// checks of an object's type do): two descriptors more than the program needs.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
inline constexpr rlim_t kSanitizerDescriptors = 2;
#else
inline constexpr rlim_t kSanitizerDescriptors = 0;
#endif

// The pictures' and the window's descriptors are those open (3; the window's stop notice, a pipe,
// 2 more) and 32 for the pictures, 64 for the window.
inline std::vector<HostileProcessLimit> hostileProcessLimits(const std::string& folder) {
  const std::vector<std::string> pictures = {"--csv", "--tstart", "300", "--tend", "310", "--png-dir", folder};
  return {
      {"few descriptors for the pictures", RLIMIT_NOFILE, 8, 8, pictures, false, 1,
       "npcalc: the charts cannot be drawn: too few file descriptors: 8 allowed, 35 needed"},
      {"few descriptors below a hard limit that has room", RLIMIT_NOFILE, 8, 4096, pictures, false, 0,
       "verdict: n形半導体"},
      {"few descriptors and no pictures", RLIMIT_NOFILE, 4 + kSanitizerDescriptors, 4 + kSanitizerDescriptors,
       {"--csv", "--tstart", "300", "--tend", "310"}, false, 0,
       "verdict: n形半導体"},
      {"few descriptors for the window", RLIMIT_NOFILE, 12, 12, {}, true, 1,
       "npcalc: too few file descriptors: 12 allowed, 69 needed"},
      {"a file size limit on stdout", RLIMIT_FSIZE, 99999, 99999, {"--csv", "--tstep", "0.01", "--yes"}, false, 1,
       "npcalc: the results could not be written to the standard output: File too large"},
  };
}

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
