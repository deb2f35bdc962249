// The parameter file (*.n_p): its text, writing it safely and reading it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "params/parameter_file.h"

namespace npc {
namespace {

namespace fs = std::filesystem;

const ParameterValues kStartingValues{1e16, 39, 1e10, 45, 10, 1000, 10};
const ParameterValues kZeros{0, 0, 0, 0, 0, 0, 0};

// A fresh folder for each test, removed afterwards.
class ParameterFileFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "npcalc-params-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder_ = name;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
  }

  std::string pathOf(const std::string& name) const { return (folder_ / name).string(); }

  static std::string contentOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  static void putContent(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
  }

  std::vector<std::string> entriesOfFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

// ---------------------------------------------------------------------------------------------
// The text

TEST(ParameterFileText, StartingValuesAre43Bytes) {
  const std::string text = parameterFileText(kStartingValues);
  EXPECT_EQ(text, "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n10 \r\n1000 \r\n10 \r\n");
  EXPECT_EQ(text.size(), 43u);
}

TEST(ParameterFileText, SevenZerosAre28Bytes) {
  const std::string text = parameterFileText(kZeros);
  EXPECT_EQ(text, "0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n");
  EXPECT_EQ(text.size(), 28u);
}

TEST(ParameterFileText, SixSignificantDigits) {
  const std::string text = parameterFileText({1234567, 0.00001, 0.5, 2.35e16, 1.25e16, -3, 1e-300});
  EXPECT_EQ(text, "1.23457e+06 \r\n1e-05 \r\n0.5 \r\n2.35e+16 \r\n1.25e+16 \r\n-3 \r\n1e-300 \r\n");
}

TEST(ParameterFileText, OnlyAsciiOfTheFile) {
  const std::string text = parameterFileText({1234567, 0.00001, 0.5, -2.35e16, 1e-300, 39, 0});
  for (char c : text) {
    EXPECT_NE(std::string("0123456789.e+- \r\n").find(c), std::string::npos) << int(c);
  }
}

// ---------------------------------------------------------------------------------------------
// Writing

TEST_F(ParameterFileFolder, WritesTheStartingValuesByteForByte) {
  const std::string path = pathOf("start.n_p");
  const ParameterWriteResult result = writeParameterFile(path, kStartingValues);
  ASSERT_TRUE(result.ok) << result.errorText;
  EXPECT_TRUE(result.errorText.empty());
  EXPECT_EQ(contentOf(path), "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n10 \r\n1000 \r\n10 \r\n");
  EXPECT_EQ(fs::file_size(path), 43u);
  EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"start.n_p"});
}

TEST_F(ParameterFileFolder, WritesSevenZeros) {
  const std::string path = pathOf("zeros.n_p");
  ASSERT_TRUE(writeParameterFile(path, kZeros));
  EXPECT_EQ(contentOf(path), "0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n");
  EXPECT_EQ(fs::file_size(path), 28u);
}

TEST_F(ParameterFileFolder, ReplacesAnExistingFileKeepingItsPermissions) {
  const std::string path = pathOf("old.n_p");
  putContent(path, std::string(1000, 'x'));
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(writeParameterFile(path, kZeros));
  EXPECT_EQ(contentOf(path), parameterFileText(kZeros));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"old.n_p"});
}

TEST_F(ParameterFileFolder, NewFileGetsThePermissionsOfTheFileCreationMask) {
  const mode_t mask = ::umask(027);
  const std::string path = pathOf("new.n_p");
  const ParameterWriteResult result = writeParameterFile(path, kZeros);
  ::umask(mask);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ParameterFileFolder, WritesThroughASymbolicLink) {
  const std::string real = pathOf("real.n_p");
  const std::string link = pathOf("link.n_p");
  putContent(real, "old");
  fs::create_symlink("real.n_p", link);
  ASSERT_TRUE(writeParameterFile(link, kStartingValues));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contentOf(real), parameterFileText(kStartingValues));
}

TEST_F(ParameterFileFolder, FailsInAMissingFolderAndLeavesNothing) {
  const std::string path = pathOf("missing/file.n_p");
  const ParameterWriteResult result = writeParameterFile(path, kStartingValues);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(static_cast<bool>(result));
  EXPECT_EQ(result.errorText,
            "ファイル「" + path + "」に保存できませんでした（フォルダがありません）。");
  EXPECT_TRUE(entriesOfFolder().empty());
}

TEST_F(ParameterFileFolder, FailsOnAReadOnlyFileAndKeepsItsContent) {
  // Also when the tests run as root, who could write the file: no write bit means read-only.
  const std::string path = pathOf("readonly.n_p");
  putContent(path, "1 \r\n2 \r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ParameterWriteResult result = writeParameterFile(path, kStartingValues);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.errorText,
            "ファイル「" + path + "」に保存できませんでした（読み取り専用のファイルです）。");
  EXPECT_EQ(contentOf(path), "1 \r\n2 \r\n");
  EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"readonly.n_p"});
}

TEST_F(ParameterFileFolder, FailsOnAReadOnlyFileThroughALink) {
  const std::string path = pathOf("readonly.n_p");
  putContent(path, "old");
  fs::permissions(path, fs::perms::owner_read);
  fs::create_symlink("readonly.n_p", pathOf("link.n_p"));
  EXPECT_FALSE(writeParameterFile(pathOf("link.n_p"), kStartingValues).ok);
  EXPECT_EQ(contentOf(path), "old");
  EXPECT_EQ(entriesOfFolder(), (std::vector<std::string>{"link.n_p", "readonly.n_p"}));
}

TEST_F(ParameterFileFolder, FailsInAFolderWithoutWriteAccess) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  const fs::path locked = folder_ / "locked";
  fs::create_directory(locked);
  putContent((locked / "old.n_p").string(), "old");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const ParameterWriteResult result = writeParameterFile((locked / "old.n_p").string(), kZeros);
  const ParameterWriteResult created = writeParameterFile((locked / "new.n_p").string(), kZeros);
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(created.ok);
  EXPECT_EQ(contentOf((locked / "old.n_p").string()), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator{}), 1);
}

TEST_F(ParameterFileFolder, FailsOnAFolderAsTarget) {
  fs::create_directory(folder_ / "sub");
  const ParameterWriteResult result = writeParameterFile(pathOf("sub"), kZeros);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.errorText,
            "ファイル「" + pathOf("sub") + "」に保存できませんでした（フォルダです）。");
  EXPECT_TRUE(fs::is_directory(folder_ / "sub"));
  EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"sub"});
}

TEST_F(ParameterFileFolder, FailsWhenAFileStandsForAFolder) {
  putContent(pathOf("plain"), "x");
  EXPECT_FALSE(writeParameterFile(pathOf("plain/file.n_p"), kZeros).ok);
  EXPECT_EQ(contentOf(pathOf("plain")), "x");
}

TEST(WriteParameterFile, FailsWithoutAName) {
  const ParameterWriteResult result = writeParameterFile("", kZeros);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.errorText,
            "ファイル「」に保存できませんでした（ファイル名が指定されていません）。");
}

// ---------------------------------------------------------------------------------------------
// Reading

TEST_F(ParameterFileFolder, ReadsWhatWasWritten) {
  const std::string path = pathOf("start.n_p");
  ASSERT_TRUE(writeParameterFile(path, kStartingValues));
  const ParameterReadResult result = readParameterFile(path);
  EXPECT_EQ(result.status, ParameterReadResult::Ok);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.numbersRead, 7);
  EXPECT_EQ(result.values, kStartingValues);
  EXPECT_TRUE(result.errorText.empty());
}

TEST_F(ParameterFileFolder, RoundTripThroughTheText) {
  const std::string path = pathOf("densities.n_p");
  const ParameterValues values{2.35e16, 39, 1.25e16, 45, 10, 300, 0.5};
  ASSERT_TRUE(writeParameterFile(path, values));
  EXPECT_EQ(contentOf(path), "2.35e+16 \r\n39 \r\n1.25e+16 \r\n45 \r\n10 \r\n300 \r\n0.5 \r\n");
  const ParameterReadResult result = readParameterFile(path);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.values, values);
}

TEST_F(ParameterFileFolder, RoundTripRoundsToSixDigits) {
  const std::string path = pathOf("six.n_p");
  ASSERT_TRUE(writeParameterFile(path, {1234567, 0.00001, 1.0 / 3.0, 0, 0, 0, 0}));
  const ParameterReadResult result = readParameterFile(path);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.values, (ParameterValues{1234570, 0.00001, 0.333333, 0, 0, 0, 0}));
}

TEST_F(ParameterFileFolder, ReadsSevenNumbersOnOneLine) {
  const std::string path = pathOf("oneline.n_p");
  putContent(path, "1.5e16 39 0 0 100 300 5");
  const ParameterReadResult result = readParameterFile(path);
  ASSERT_TRUE(result.ok()) << result.errorText;
  EXPECT_EQ(result.values, (ParameterValues{1.5e16, 39, 0, 0, 100, 300, 5}));
}

TEST_F(ParameterFileFolder, AnyWhiteSpaceSeparatesAndTextAfterTheSeventhIsIgnored) {
  const std::string path = pathOf("spaced.n_p");
  putContent(path, "\t1e16\n\n  39\r\n1e10\v45\f10 1000\n10 and then some words 8 9\n");
  const ParameterReadResult result = readParameterFile(path);
  ASSERT_TRUE(result.ok()) << result.errorText;
  EXPECT_EQ(result.values, kStartingValues);
}

TEST_F(ParameterFileFolder, WordOnTheFourthLine) {
  const std::string path = pathOf("word.n_p");
  putContent(path, "2e16 \r\n40 \r\n3e10 \r\nabc \r\n10 \r\n1000 \r\n10 \r\n");
  const ParameterReadResult result = readParameterFile(path);
  EXPECT_EQ(result.status, ParameterReadResult::NotEnoughNumbers);
  EXPECT_EQ(result.numbersRead, 3);
  EXPECT_EQ(result.values, (ParameterValues{2e16, 40, 3e10, 0, 0, 0, 0}));
  EXPECT_EQ(
      result.errorText,
      "ファイル「" + path + "」から7つの数値を読み取れませんでした（4個目が数値ではありません）。");

  // Open's rule: the first three fields take the file's numbers, the others keep theirs.
  ParameterValues fields = kStartingValues;
  result.applyTo(fields);
  EXPECT_EQ(fields, (ParameterValues{2e16, 40, 3e10, 45, 10, 1000, 10}));
}

TEST_F(ParameterFileFolder, ShortFile) {
  const std::string path = pathOf("short.n_p");
  putContent(path, "1e16 \r\n39 \r\n");
  const ParameterReadResult result = readParameterFile(path);
  EXPECT_EQ(result.status, ParameterReadResult::NotEnoughNumbers);
  EXPECT_EQ(result.numbersRead, 2);
  EXPECT_EQ(result.errorText,
            "ファイル「" + path + "」には数値が2個しかありません（7個必要です）。");
}

TEST_F(ParameterFileFolder, EmptyFile) {
  const std::string path = pathOf("empty.n_p");
  putContent(path, "");
  const ParameterReadResult result = readParameterFile(path);
  EXPECT_EQ(result.status, ParameterReadResult::NotEnoughNumbers);
  EXPECT_EQ(result.numbersRead, 0);
  EXPECT_EQ(result.errorText, "ファイル「" + path + "」に数値がありません（7個必要です）。");
  ParameterValues fields = kStartingValues;
  result.applyTo(fields);
  EXPECT_EQ(fields, kStartingValues);
}

TEST_F(ParameterFileFolder, NumberBeyondTheDoubleRange) {
  const std::string path = pathOf("huge.n_p");
  putContent(path, "1e16 1e400 0 0 10 100 10");
  const ParameterReadResult result = readParameterFile(path);
  EXPECT_EQ(result.status, ParameterReadResult::NotEnoughNumbers);
  EXPECT_EQ(result.numbersRead, 1);
  EXPECT_EQ(
      result.errorText,
      "ファイル「" + path +
          "」から7つの数値を読み取れませんでした（2個目の数値が倍精度の範囲を超えています）。");
}

TEST_F(ParameterFileFolder, MissingFile) {
  const std::string path = pathOf("missing.n_p");
  const ParameterReadResult result = readParameterFile(path);
  EXPECT_EQ(result.status, ParameterReadResult::CannotOpen);
  EXPECT_EQ(result.numbersRead, 0);
  EXPECT_EQ(result.errorText,
            "ファイル「" + path + "」を開けませんでした（ファイルがありません）。");
  ParameterValues fields = kStartingValues;
  result.applyTo(fields);
  EXPECT_EQ(fields, kStartingValues);
}

TEST_F(ParameterFileFolder, FolderCannotBeOpened) {
  const ParameterReadResult result = readParameterFile(folder_.string());
  EXPECT_EQ(result.status, ParameterReadResult::CannotOpen);
  EXPECT_EQ(result.errorText,
            "ファイル「" + folder_.string() + "」を開けませんでした（フォルダです）。");
}

TEST(ReadParameterFile, EmptyNameCannotBeOpened) {
  const ParameterReadResult result = readParameterFile("");
  EXPECT_EQ(result.status, ParameterReadResult::CannotOpen);
  EXPECT_EQ(result.errorText, "ファイル「」を開けませんでした（ファイル名が指定されていません）。");
}

TEST_F(ParameterFileFolder, PathIsTakenLiterally) {
  const std::string path = pathOf("$(echo x) 'quoted' *.n_p");
  ASSERT_TRUE(writeParameterFile(path, kStartingValues));
  EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"$(echo x) 'quoted' *.n_p"});
  EXPECT_TRUE(readParameterFile(path).ok());
}

// Reading in pieces gives the same numbers wherever the pieces end.
TEST_F(ParameterFileFolder, ReadingInPiecesOfEverySize) {
  const std::string path = pathOf("pieces.n_p");
  const std::string content = "  1.5e+16 \r\n-39 \r\n1e1 \r\n45.25 \r\n1e-5 \r\n1000 \r\n2.5e+0x";
  putContent(path, content);
  const ParameterReadResult whole = readParameterText(content, path);
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(whole.values, (ParameterValues{1.5e16, -39, 10, 45.25, 1e-5, 1000, 2.5}));
  for (std::size_t piece = 1; piece <= content.size() + 1; ++piece) {
    const ParameterReadResult result = detail::readParameterFileInPieces(path, piece);
    EXPECT_EQ(result.status, whole.status) << "piece " << piece;
    EXPECT_EQ(result.values, whole.values) << "piece " << piece;
  }
}

TEST_F(ParameterFileFolder, ExponentAtTheEndOfAPiece) {
  // "2e" at the end of a piece must not end the number before the exponent's digits arrive.
  const std::string path = pathOf("exponent.n_p");
  const std::string content = "1 2 3 4 5 6 2e+5";
  putContent(path, content);
  for (std::size_t piece = 1; piece <= content.size(); ++piece) {
    const ParameterReadResult result = detail::readParameterFileInPieces(path, piece);
    ASSERT_TRUE(result.ok()) << "piece " << piece;
    EXPECT_EQ(result.values[6], 2e5) << "piece " << piece;
  }
}

TEST_F(ParameterFileFolder, LargeFileWithTheNumbersFirst) {
  const std::string path = pathOf("large.n_p");
  putContent(path, parameterFileText(kStartingValues) + std::string(1 << 20, 'x'));
  const ParameterReadResult result = readParameterFile(path);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.values, kStartingValues);
  EXPECT_EQ(result.charactersRead, kParameterFilePieceBytes);  // one piece, not the whole file
}

// The peak of this process's resident memory since the last reset, in bytes; -1 where the
// kernel cannot reset it.
long long residentPeakSinceReset(bool reset) {
  if (reset) {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    if (!clear) return -1;
  }
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  }
  return -1;
}

// Files of 100 MB chosen by mistake: read in pieces with memory that stays flat, and no further
// than the numbers need.
TEST_F(ParameterFileFolder, HundredMegabyteFiles) {
  constexpr std::size_t kSize = std::size_t{100} << 20;
  struct Case {
    std::string name, start;
    char fill;
    ParameterReadResult::Status status;
    std::string error;  // after the file's name
    bool readWhole;
  };
  const Case cases[] = {
      {"numbers-first.n_p", parameterFileText(kStartingValues), '\xA5', ParameterReadResult::Ok, "", false},
      {"digits.n_p", "", '7', ParameterReadResult::NotEnoughNumbers,
       "」から7つの数値を読み取れませんでした（1個目の数値が倍精度の範囲を超えています）。", true},
      {"fraction.n_p", "1 2 3 4 5 6 0.", '3', ParameterReadResult::Ok, "", true},
      {"blanks.n_p", "1e16 39 ", ' ', ParameterReadResult::NotEnoughNumbers,
       "」には数値が2個しかありません（7個必要です）。", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = pathOf(c.name);
    {
      std::ofstream file(path, std::ios::binary);
      file << c.start;
      const std::string block(1 << 20, c.fill);
      for (std::size_t written = c.start.size(); written < kSize; written += block.size())
        file.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), kSize - written)));
    }
    const bool measured = residentPeakSinceReset(true) >= 0;
    const long long before = residentPeakSinceReset(false);
    const ParameterReadResult result = readParameterFile(path);
    const long long growth = residentPeakSinceReset(false) - before;
    EXPECT_EQ(result.status, c.status);
    if (!c.error.empty()) {
      EXPECT_EQ(result.errorText, "ファイル「" + path + c.error);
    }
    if (c.readWhole) {
      EXPECT_EQ(result.charactersRead, kSize);
    } else {
      EXPECT_LE(result.charactersRead, kParameterFilePieceBytes);
    }
    if (measured) {
      EXPECT_LT(growth, 16 << 20) << "resident memory grew by " << growth << " bytes";
    }
    if (c.name == "fraction.n_p") {
      EXPECT_EQ(result.values[6], 1.0 / 3.0);
    }
    fs::remove(path);
  }
}

}  // namespace
}  // namespace npc
