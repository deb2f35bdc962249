// Hostile inputs through the batch mode: each gives its clear message, and nothing else changes:
// no row is computed, the saved file keeps its bytes and the folder holds what it held.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "batch_test_support.h"

namespace npc {
namespace {

using testing::batch;
using testing::BatchFiles;
using testing::lines;

// The numbers of a loaded file, as the program writes them: a save after the failed run writes
// the same bytes again.
const std::string kLoadedFile = "1e+15 \r\n30 \r\n1e+09 \r\n40 \r\n20 \r\n30 \r\n5 \r\n";

std::string notANumber(const std::string& shownText) {
  return "error: '" + shownText + "' は浮動小数点数ではありません.\nverdict: \n";
}

TEST_F(BatchFiles, HostileBoxTexts) {
  struct Case {
    const char* what;
    std::string text;   // given as the donor density
    std::string shown;  // how the message shows it
  };
  const std::string manyDigits(10000, '9');
  const std::string longExponent = "1e" + std::string(10000, '1');
  const Case cases[] = {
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
  write(path("run.n_p"), kLoadedFile);
  write(path("notes.txt"), "other file");
  const auto contents = folderContents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = batch({"--csv", path("run.n_p"), "--nd", c.text, "--save", path("run.n_p")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, notANumber(c.shown));
    EXPECT_EQ(lines(r.err).size(), 2u);  // one line a message
    EXPECT_EQ(r.out, ",,,\n");           // the empty grid: nothing was computed
    EXPECT_EQ(folderContents(), contents);
  }
}

TEST_F(BatchFiles, HostileParameterFiles) {
  const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18);
  write(path("binary.n_p"), binary);
  write(path("empty.n_p"), "");
  std::filesystem::create_directory(path("folder.n_p"));
  {
    std::ofstream digits(path("digits.n_p"), std::ios::binary);
    const std::string block(1 << 20, '7');
    for (int i = 0; i < 100; ++i) digits << block;  // 100 MB of one number
  }
  const std::string japanese = path("測定 データ/ドナー 1e16.n_p");
  std::filesystem::create_directory(path("測定 データ"));
  write(japanese, "");

  struct Case {
    std::string file;
    std::string warning;  // after "ファイル「<file>」"
  };
  const Case cases[] = {
      {path("binary.n_p"), "から7つの数値を読み取れませんでした（1個目が数値ではありません）。"},
      {path("empty.n_p"), "に数値がありません（7個必要です）。"},
      {path("folder.n_p"), "を開けませんでした（フォルダです）。"},
      {path("digits.n_p"),
       "から7つの数値を読み取れませんでした（1個目の数値が倍精度の範囲を超えています）。"},
      {japanese, "に数値がありません（7個必要です）。"},
      {path("missing folder/p.n_p"), "を開けませんでした（ファイルがありません）。"},
  };
  write(path("saved.n_p"), kLoadedFile);
  const auto contents = folderContents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto r = batch({"--csv", c.file, "--save", path("saved.n_p")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "警告: ファイル「" + c.file + "」" + c.warning + "\n");
    EXPECT_TRUE(r.out.empty());  // nothing run, nothing saved
    EXPECT_EQ(folderContents(), contents);
  }
}

TEST_F(BatchFiles, HugeAndJapaneseNamedFilesThatHoldTheNumbers) {
  // Seven numbers, then 100 MB of anything: read up to the seventh and run.
  {
    std::ofstream big(path("big.n_p"), std::ios::binary);
    big << "1e16 39 1e10 45 300 310 10\n";
    const std::string block(1 << 20, '\xA5');
    for (int i = 0; i < 100; ++i) big << block;
  }
  const std::string japanese = path("測定 データ/ドナー 1e16.n_p");
  std::filesystem::create_directory(path("測定 データ"));
  write(japanese, kLoadedFile);
  for (const std::string& file : {path("big.n_p"), japanese}) {
    SCOPED_TRACE(file);
    const auto r = batch({"--csv", file, "--tend", "310", "--save", japanese});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "verdict: n形半導体\n");
    EXPECT_EQ(lines(r.out).size(), 3u);
  }
  EXPECT_EQ(read(japanese), "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n300 \r\n310 \r\n10 \r\n");
}

TEST_F(BatchFiles, SaveThatCannotWriteLosesNothing) {
  write(path("readonly.n_p"), kLoadedFile);
  ::chmod(path("readonly.n_p").c_str(), 0444);
  std::filesystem::create_directory(path("folder.n_p"));
  const auto contents = folderContents();
  for (const std::string& target : {path("readonly.n_p"), path("missing folder/p.n_p"),
                                    path("folder.n_p")}) {
    SCOPED_TRACE(target);
    const auto r = batch({"--csv", "--tstart", "300", "--tend", "310", "--save", target});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "警告: ファイルが開けませんでした。\nverdict: n形半導体\n");
    EXPECT_EQ(lines(r.out).size(), 3u);  // the run itself is kept
    EXPECT_EQ(folderContents(), contents);
  }
  // A read-only file can still be loaded.
  EXPECT_EQ(batch({"--csv", path("readonly.n_p")}).status, 0);
}

}  // namespace
}  // namespace npc
