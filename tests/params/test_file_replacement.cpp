// Replacing files for the batch mode: which targets may be replaced at all, and several files
// written so that all of them are replaced or none is, also when a signal arrives meanwhile or
// another process writes the same files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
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

// A signal that arrives while a set is put in place waits until the set is complete, or wholly
// rolled back after a failed rename: the child that wrote it ends by that signal only then, and
// nothing kept or staged is left behind. The child stops after its first rename until the
// parent has sent SIGHUP.
TEST_F(FileReplacement, ASignalDuringTheCommitWaitsForItsEnd) {
  const std::vector<std::string> names{"n.png", "p.png", "ef.png"};
  struct Case {
    const char* what;
    bool renameFails;
    bool unnamed;
  };
  for (const Case& c : {Case{"the set is put in place", false, true}, Case{"a rename fails", true, true},
                        Case{"named staged files", false, false}, Case{"named, a rename fails", true, false}}) {
    SCOPED_TRACE(c.what);
    std::vector<FileToWrite> files;
    for (const std::string& name : names) {
      putContent(pathOf(name), "old");
      files.push_back({pathOf(name), "new"});
    }
    int toChild[2];
    ASSERT_EQ(::pipe2(toChild, O_CLOEXEC), 0);
    int fromChild = -1;
    const pid_t child = testing::startChild(
        [&](int reply) {
          ::signal(SIGHUP, SIG_DFL);
          ::close(toChild[1]);
          detail::WriteTogetherHooks hooks;
          hooks.afterRenaming = [&](std::size_t index) {
            if (index != 0) return;
            testing::tell(reply, "renamed");
            char go = 0;
            while (::read(toChild[0], &go, 1) < 0) {
            }
          };
          const detail::ScopedWriteConditions conditions(
              {c.renameFails ? std::optional(detail::WriteStep::Rename) : std::nullopt, EIO, 2, !c.unnamed});
          detail::writeFilesTogether(files, hooks);
          return 0;  // not reached: SIGHUP ends the child as the signals are let through
        },
        fromChild);
    ASSERT_GT(child, 0);
    ::close(toChild[0]);
    char renamed[7];
    ASSERT_EQ(::read(fromChild, renamed, sizeof renamed), static_cast<ssize_t>(sizeof renamed));
    ::kill(child, SIGHUP);
    ::close(toChild[1]);  // go on
    testing::readToTheEnd(fromChild);
    const testing::ChildEnd end = testing::waitForChild(child);
    EXPECT_EQ(end.signal, SIGHUP);
    for (const std::string& name : names) EXPECT_EQ(contentOf(pathOf(name)), c.renameFails ? "old" : "new") << name;
    EXPECT_EQ(entriesOfFolder(), (std::vector<std::string>{"ef.png", "n.png", "p.png"}));
  }
}

// Two processes writing the same set at once, again and again: each resulting set is wholly one
// writer's, and neither fails. A set over two folders, named in opposite orders by the two,
// never leaves them waiting for each other. Each writer pauses between its renames, so that
// without the folders' locks the sets would mix.
TEST_F(FileReplacement, TwoWritersOfTheSameSetNeverMix) {
  struct Case {
    const char* what;
    std::vector<std::string> first, second;  // the files of the two writers, in their order
  };
  const Case cases[] = {
      {"one folder", {"a/n.png", "a/p.png", "a/ef.png"}, {"a/n.png", "a/p.png", "a/ef.png"}},
      {"two folders in opposite orders", {"a/n.png", "b/p.png"}, {"b/p.png", "a/n.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* folder : {"a", "b"}) {
      fs::remove_all(pathOf(folder));
      fs::create_directory(pathOf(folder));
    }
    const auto filesIn = [&c](char folder) {
      return std::count_if(c.first.begin(), c.first.end(), [folder](const std::string& name) { return name[0] == folder; });
    };
    for (int round = 0; round < 40; ++round) {
      int start[2];
      ASSERT_EQ(::pipe2(start, O_CLOEXEC), 0);
      const auto writer = [&](const std::vector<std::string>& names, const std::string& tag) {
        return [&, names, tag](int) {
          ::alarm(60);  // a writer waiting for ever fails the test instead of hanging it
          ::close(start[1]);
          char go = 0;
          while (::read(start[0], &go, 1) < 0) {
          }
          std::vector<FileToWrite> files;
          std::vector<std::string> bytes;
          bytes.reserve(names.size());
          for (const std::string& name : names) {
            bytes.push_back(tag + " " + name);
            files.push_back({pathOf(name), bytes.back()});
          }
          detail::WriteTogetherHooks hooks;
          hooks.afterRenaming = [](std::size_t) { std::this_thread::sleep_for(std::chrono::microseconds(300)); };
          return detail::writeFilesTogether(files, hooks).ok ? 0 : 1;
        };
      };
      int pipes[2];
      const pid_t first = testing::startChild(writer(c.first, "first"), pipes[0]);
      const pid_t second = testing::startChild(writer(c.second, "second"), pipes[1]);
      ASSERT_GT(first, 0);
      ASSERT_GT(second, 0);
      ::close(start[0]);
      ::close(start[1]);  // both go
      for (const int pipe : pipes) testing::readToTheEnd(pipe);
      EXPECT_EQ(testing::waitForChild(first).exitStatus, 0);
      EXPECT_EQ(testing::waitForChild(second).exitStatus, 0);
      const std::string firstFile = contentOf(pathOf(c.first[0]));
      const std::string winner = firstFile.substr(0, firstFile.find(' '));  // "first" or "second"
      for (const std::string& name : c.first) EXPECT_EQ(contentOf(pathOf(name)), winner + " " + name) << round;
      EXPECT_EQ(std::distance(fs::directory_iterator(pathOf("a")), fs::directory_iterator{}), filesIn('a'));
      EXPECT_EQ(std::distance(fs::directory_iterator(pathOf("b")), fs::directory_iterator{}), filesIn('b'));
    }
  }
}

}  // namespace
}  // namespace npc
