// Replacing files for the batch mode: which targets may be replaced at all, and several files
// written so that all of them are replaced or none is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "params/atomic_file.h"
#include "temporary_folder.h"

namespace npc {
namespace {

namespace fs = std::filesystem;

using FileReplacement = testing::TemporaryFolder;

std::string refusedBecause(const std::string& path, const std::string& reason) {
  return "ファイル「" + path + "」に保存できませんでした（" + reason + "）。";
}

ino_t inodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// ---------------------------------------------------------------------------------------------
// What may be replaced

TEST_F(FileReplacement, RefusesWhatIsNotARegularFile) {
  putContent(pathOf("plain.n_p"), "x");
  fs::create_symlink("plain.n_p", pathOf("link.n_p"));
  fs::create_symlink("missing.n_p", pathOf("dangling.n_p"));
  ASSERT_EQ(::mkfifo(pathOf("fifo").c_str(), 0600), 0);
  fs::create_symlink("fifo", pathOf("link-to-fifo"));
  fs::create_directory(pathOf("folder"));
  const std::pair<std::string, std::string> cases[] = {
      {pathOf("plain.n_p"), ""},
      {pathOf("link.n_p"), ""},
      {pathOf("new.n_p"), ""},       // created in an existing folder
      {pathOf("dangling.n_p"), ""},  // created where the link leads
      {pathOf("fifo"), "通常のファイルではありません"},
      {pathOf("link-to-fifo"), "通常のファイルではありません"},
      {"/dev/null", "通常のファイルではありません"},
      {pathOf("folder"), "フォルダです"},
      {pathOf("missing/new.n_p"), "フォルダがありません"},
      {pathOf("plain.n_p/new.n_p"), "パスの途中にフォルダでない名前があります"},
      {"", "ファイル名が指定されていません"},
  };
  for (const auto& [path, reason] : cases) {
    EXPECT_EQ(replacementRefusal(path, {1, 2}), reason.empty() ? "" : refusedBecause(path, reason))
        << path;
  }
  EXPECT_EQ(contentOf(pathOf("plain.n_p")), "x");
  EXPECT_EQ(entriesOfFolder(), (std::vector<std::string>{"dangling.n_p", "fifo", "folder",
                                                         "link-to-fifo", "link.n_p", "plain.n_p"}));
}

// Whatever name leads to it, the file behind a descriptor is never replaced: the program's own
// output would be lost.
TEST_F(FileReplacement, RefusesTheFileBehindADescriptor) {
  const std::string output = pathOf("res.csv");
  const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  fs::create_symlink("res.csv", pathOf("link.csv"));
  fs::create_hard_link(output, pathOf("hard.csv"));
  putContent(pathOf("other.csv"), "");
  const std::string behind = "と同じファイルです";
  const std::string fdName = "開いているファイル（記述子" + std::to_string(fd) + "）";
  for (const std::string& path : {output, pathOf("link.csv"), pathOf("hard.csv"),
                                  "/proc/self/fd/" + std::to_string(fd)}) {
    EXPECT_EQ(replacementRefusal(path, {fd}), refusedBecause(path, fdName + behind)) << path;
    EXPECT_EQ(replacementRefusal(path, {1, 2}), "") << path;
  }
  EXPECT_EQ(replacementRefusal(pathOf("other.csv"), {fd}), "");

  // npcalc --csv --save /dev/stdout > res.csv
  std::fflush(stdout);
  const int savedOutput = ::dup(1);
  ::dup2(fd, 1);
  const std::string throughStdout = replacementRefusal("/dev/stdout", {1, 2});
  const std::string byName = replacementRefusal(output, {1, 2});
  ::dup2(savedOutput, 1);
  ::close(savedOutput);
  ::close(fd);
  EXPECT_EQ(throughStdout, refusedBecause("/dev/stdout", "標準出力" + behind));
  EXPECT_EQ(byName, refusedBecause(output, "標準出力" + behind));
}

// ---------------------------------------------------------------------------------------------
// Several files together

TEST_F(FileReplacement, WritesAllFiles) {
  fs::create_directory(pathOf("sub"));
  putContent(pathOf("n.png"), "old n");
  putContent(pathOf("sub/ef.png"), "old ef");
  fs::permissions(pathOf("n.png"), fs::perms::owner_read | fs::perms::owner_write);
  const FileWriteResult result = writeFilesTogether(
      {{pathOf("n.png"), "N"}, {pathOf("p.png"), "P"}, {pathOf("sub/ef.png"), "EF"}});
  ASSERT_TRUE(result.ok) << result.errorText;
  EXPECT_TRUE(result.errorText.empty());
  EXPECT_EQ(contentOf(pathOf("n.png")), "N");
  EXPECT_EQ(contentOf(pathOf("p.png")), "P");
  EXPECT_EQ(contentOf(pathOf("sub/ef.png")), "EF");
  EXPECT_EQ(fs::status(pathOf("n.png")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(entriesOfFolder(), (std::vector<std::string>{"n.png", "p.png", "sub"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(pathOf("sub")), fs::directory_iterator{}), 1);
  EXPECT_TRUE(writeFilesTogether({}).ok);
}

// One file that cannot be staged: nothing is renamed, every old file keeps its content, and the
// message is the one writeFileAtomically gives for that file.
TEST_F(FileReplacement, OneFileThatCannotBeWrittenChangesNone) {
  putContent(pathOf("readonly.png"), "old r");
  fs::permissions(pathOf("readonly.png"), fs::perms::owner_read);
  fs::create_directory(pathOf("folder.png"));
  const std::pair<std::string, std::string> unwritable[] = {
      {pathOf("readonly.png"), "読み取り専用のファイルです"},
      {pathOf("folder.png"), "フォルダです"},
      {pathOf("missing/p.png"), "フォルダがありません"},
  };
  for (const auto& [path, reason] : unwritable) {
    SCOPED_TRACE(path);
    putContent(pathOf("n.png"), "old n");
    const FileWriteResult result = writeFilesTogether(
        {{pathOf("n.png"), "N"}, {path, "P"}, {pathOf("ef.png"), "EF"}});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorText, refusedBecause(path, reason));
    EXPECT_EQ(result.errorText, writeFileAtomically(path, "P").errorText);
    EXPECT_EQ(contentOf(pathOf("n.png")), "old n");
    EXPECT_EQ(contentOf(pathOf("readonly.png")), "old r");
    EXPECT_EQ(entriesOfFolder(), (std::vector<std::string>{"folder.png", "n.png", "readonly.png"}));
  }
}

// The third rename fails after two files are in place: they get their old files back (the very
// files where hard links keep them), the file created is removed, and nothing temporary stays.
TEST_F(FileReplacement, RenameFailingMidwayPutsTheOldFilesBack) {
  for (const bool asCopies : {false, true}) {
    SCOPED_TRACE(asCopies ? "kept as copies" : "kept as hard links");
    fs::remove_all(pathOf("ef.png"));
    putContent(pathOf("n.png"), "old n");
    fs::permissions(pathOf("n.png"), fs::perms::owner_read | fs::perms::owner_write |
                                         fs::perms::group_read);
    const ino_t oldInode = inodeOf(pathOf("n.png"));
    detail::WriteTogetherHooks hooks;
    hooks.keepOldFilesAsCopies = asCopies;
    hooks.beforeRenaming = [this] {
      fs::create_directory(pathOf("ef.png"));  // a folder that is not empty cannot be replaced
      putContent(pathOf("ef.png/inside"), "x");
    };
    const FileWriteResult result = detail::writeFilesTogether(
        {{pathOf("n.png"), "N"}, {pathOf("p.png"), "P"}, {pathOf("ef.png"), "EF"}}, hooks);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorText, refusedBecause(pathOf("ef.png"), "フォルダです"));
    EXPECT_EQ(contentOf(pathOf("n.png")), "old n");
    EXPECT_EQ(fs::status(pathOf("n.png")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    if (!asCopies) {
      EXPECT_EQ(inodeOf(pathOf("n.png")), oldInode);
    }
    EXPECT_EQ(entriesOfFolder(), (std::vector<std::string>{"ef.png", "n.png"}));
    EXPECT_EQ(contentOf(pathOf("ef.png/inside")), "x");
  }
}

}  // namespace
}  // namespace npc
