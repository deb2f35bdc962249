// Hostile inputs through the batch mode: each gives its clear message, and nothing else changes:
// no row is computed, the saved file keeps its bytes and the folder holds what it held.
#include <sys/stat.h>

#include <filesystem>

#include "session/messages.h"

#include "batch_test_support.h"

namespace npc {
namespace {

using testing::batch;
using testing::BatchFiles;
using testing::folderContents;
using testing::lines;

// The numbers of a loaded file as the program writes them: a save after the failed run writes
// the same bytes again.
const std::string kLoadedFile = "1e+15 \r\n30 \r\n1e+09 \r\n40 \r\n20 \r\n30 \r\n5 \r\n";

TEST_F(BatchFiles, HostileBoxTexts) {
  write(path("run.n_p"), kLoadedFile);
  write(path("notes.txt"), "other file");
  const auto contents = folderContents(folder);
  for (const auto& c : testing::hostileBoxTexts()) {
    SCOPED_TRACE(c.what);
    const auto r = batch({"--csv", path("run.n_p"), "--nd", c.text, "--save", path("run.n_p")});
    EXPECT_EQ(r.status, 1);
    // The save was asked for before the run: it leaves the file as it was, and says so.
    EXPECT_EQ(r.err, "error: " + testing::notANumberMessage(c.shown) +
                         "\nnpcalc: the text of --nd cannot be read as a number\n警告: " + saveSkippedText(path("run.n_p")) +
                         "\nverdict: \n");
    EXPECT_EQ(r.out, ",,,\n");  // the empty grid: nothing was computed
    EXPECT_EQ(folderContents(folder), contents);
  }
}

TEST_F(BatchFiles, HostileParameterFiles) {
  const auto cases = testing::makeHostileParameterFiles(folder);
  write(path("saved.n_p"), kLoadedFile);
  const auto contents = folderContents(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto r = batch({"--csv", c.file, "--save", path("saved.n_p")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "警告: " + c.warning + "\n");
    EXPECT_TRUE(r.out.empty());  // nothing run, nothing saved
    EXPECT_EQ(folderContents(folder), contents);
  }
}

TEST_F(BatchFiles, HugeAndJapaneseNamedFilesThatHoldTheNumbers) {
  testing::makeHugeFileWithTheNumbersFirst(path("big.n_p"));
  std::filesystem::create_directory(path("測定 データ"));
  const std::string japanese = path("測定 データ/ドナー 1e16.n_p");
  // The huge file is read up to its seventh number and run; its numbers are saved under the
  // Japanese name, which then loads the same.
  for (const std::string& file : {path("big.n_p"), japanese}) {
    SCOPED_TRACE(file);
    const auto r = batch({"--csv", file, "--save", japanese});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "verdict: n形半導体\n");
    EXPECT_EQ(lines(r.out).size(), 3u);  // 300 and 310 K
    EXPECT_EQ(read(japanese), testing::kSavedNumbersOfTheHugeFile);
  }
}

TEST_F(BatchFiles, SaveThatCannotWriteLosesNothing) {
  write(path("readonly.n_p"), kLoadedFile);
  ::chmod(path("readonly.n_p").c_str(), 0444);
  std::filesystem::create_directory(path("folder.n_p"));
  const auto contents = folderContents(folder);
  // A read-only file: the run is kept, the save fails after it.
  const auto readOnly = batch({"--csv", "--tstart", "300", "--tend", "310", "--save", path("readonly.n_p")});
  EXPECT_EQ(readOnly.status, 1);
  // The system's sentence, then the file and why, on the one line of the message.
  EXPECT_EQ(readOnly.err, "警告: ファイルが開けませんでした。 ファイル「" + path("readonly.n_p") +
                              "」に保存できませんでした（読み取り専用のファイルです）。\nverdict: n形半導体\n");
  EXPECT_EQ(lines(readOnly.out).size(), 3u);
  // A missing folder, a folder, a device, a FIFO: refused before the run.
  ::mkfifo(path("fifo.n_p").c_str(), 0644);
  const auto withFifo = folderContents(folder);
  for (const std::string& target : {path("ない フォルダ/p.n_p"), path("folder.n_p"), std::string("/dev/null"),
                                    path("fifo.n_p")}) {
    SCOPED_TRACE(target);
    const auto r = batch({"--csv", "--tstart", "300", "--tend", "310", "--save", target});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("警告: ファイル「" + target + "」", 0), 0u) << r.err;
    EXPECT_EQ(lines(r.err).size(), 1u);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(folderContents(folder), withFifo);
  }
  ::unlink(path("fifo.n_p").c_str());
  // A read-only file can still be loaded.
  EXPECT_EQ(batch({"--csv", path("readonly.n_p")}).status, 0);
}

}  // namespace
}  // namespace npc
