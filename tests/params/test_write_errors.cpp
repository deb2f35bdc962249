// Writers on a system at its limits: a full disk, a quota, a read-only filesystem, a folder
// without write access, the file size limit. Whichever step the system refuses, the old file
// keeps its bytes, the failure names the file and why, and the folder holds nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "params/atomic_file.h"
#include "temporary_folder.h"
#include "tests/hostile_inputs.h"

namespace npc {
namespace {

namespace fs = std::filesystem;

using detail::ScopedWriteConditions;
using detail::WriteConditions;
using detail::WriteStep;
using testing::cannotSaveMessage;
using testing::hostileWriteErrors;

class WriteErrors : public testing::TemporaryFolder {
 protected:
  // Whether this folder's filesystem stages unnamed files (O_TMPFILE): then a new file is
  // linked, and nothing at all is named before it is in place.
  bool unnamedFiles() const {
    const int fd = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }
};

const char* stepName(WriteStep step) {
  switch (step) {
    case WriteStep::Create: return "create";
    case WriteStep::Write: return "write";
    case WriteStep::Flush: return "flush";
    case WriteStep::Link: return "link";
    case WriteStep::Rename: return "rename";
  }
  return "";
}

constexpr WriteStep kSteps[] = {WriteStep::Create, WriteStep::Write, WriteStep::Flush, WriteStep::Link,
                                WriteStep::Rename};

// The steps a write goes through: an unnamed file is linked (a new target at once, an existing
// one under a temporary name that is renamed over it); a named file is only renamed.
bool stepRuns(WriteStep step, bool unnamed, bool targetExists) {
  if (step == WriteStep::Link) return unnamed;
  if (step == WriteStep::Rename) return !unnamed || targetExists;
  return true;
}

TEST_F(WriteErrors, EveryKindAtEveryStepKeepsTheOldFileAndLeavesNothing) {
  const std::string path = pathOf("res.n_p");
  for (const bool unnamed : {unnamedFiles(), false}) {
    for (const bool targetExists : {true, false}) {
      for (const WriteStep step : kSteps) {
        if (!stepRuns(step, unnamed, targetExists)) continue;
        for (const auto& kind : hostileWriteErrors()) {
          SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") + (targetExists ? ", replacing" : ", creating") +
                       ", " + stepName(step) + ": " + kind.what);
          fs::remove(path);
          if (targetExists) putContent(path, "old");
          FileWriteResult result;
          {
            const ScopedWriteConditions conditions({step, kind.error, 1, !unnamed});
            result = writeFileAtomically(path, "new");
          }
          EXPECT_FALSE(result.ok);
          EXPECT_EQ(result.errorText, cannotSaveMessage(path, kind.reason));
          if (targetExists) {
            EXPECT_EQ(contentOf(path), "old");
            EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"res.n_p"});
          } else {
            EXPECT_TRUE(entriesOfFolder().empty());
          }
        }
      }
    }
  }
  // The conditions went with their object: the same write now succeeds.
  ASSERT_TRUE(writeFileAtomically(path, "new").ok);
  EXPECT_EQ(contentOf(path), "new");
}

// A set refused at any step of any of its files, before or in the middle of its renames: every
// old file is back, the message names the file that failed, and nothing kept or staged stays.
TEST_F(WriteErrors, ASetRefusedAtAnyStepOfAnyFileStaysWhollyOld) {
  const std::vector<std::string> names{"n.png", "p.png", "ef.png"};
  for (const bool unnamed : {unnamedFiles(), false}) {
    for (const WriteStep step : kSteps) {
      if (!stepRuns(step, unnamed, true)) continue;
      for (int failing = 1; failing <= 3; ++failing) {
        SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") + ", " + stepName(step) + " of file " +
                     std::to_string(failing));
        std::vector<FileToWrite> files;
        for (const std::string& name : names) {
          putContent(pathOf(name), "old " + name);
          files.push_back({pathOf(name), "new"});
        }
        FileWriteResult result;
        {
          const ScopedWriteConditions conditions({step, ENOSPC, failing, !unnamed});
          result = writeFilesTogether(files);
        }
        EXPECT_EQ(result.errorText, cannotSaveMessage(files[failing - 1].path, "ディスクの空きが足りません"));
        for (const std::string& name : names) EXPECT_EQ(contentOf(pathOf(name)), "old " + name) << name;
        EXPECT_EQ(entriesOfFolder(), (std::vector<std::string>{"ef.png", "n.png", "p.png"}));
      }
    }
  }
}

// The process's real file size limit: with SIGXFSZ ignored the write fails with EFBIG as a full
// disk fails, for one file and for a set; with SIGXFSZ as the system leaves it the process is
// killed mid-write, and an unnamed staged file dies with it.
TEST_F(WriteErrors, TheFileSizeLimit) {
  const std::string path = pathOf("res.n_p");
  const std::string other = pathOf("ef.png");
  const std::string big(100, 'x');
  const auto writeUnderTheLimit = [&](bool ignoreTheSignal, bool unnamed) {
    return testing::runInChild([&](int reply) {
      ::signal(SIGXFSZ, ignoreTheSignal ? SIG_IGN : SIG_DFL);
      const rlimit limit{16, 16};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
      const ScopedWriteConditions conditions({{}, 0, 1, !unnamed});
      testing::tell(reply, writeFileAtomically(path, big).errorText + "\n");
      testing::tell(reply, writeFilesTogether({{other, "small"}, {path, big}}).errorText);
      return 0;
    });
  };
  for (const bool unnamed : {unnamedFiles(), false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    putContent(path, "old");
    const testing::ChildEnd end = writeUnderTheLimit(true, unnamed);
    EXPECT_EQ(end.exitStatus, 0);
    const std::string tooBig = cannotSaveMessage(path, "ファイルサイズの上限を超えます");
    EXPECT_EQ(end.told, tooBig + "\n" + tooBig);
    EXPECT_EQ(contentOf(path), "old");
    EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"res.n_p"});
  }
  if (unnamedFiles()) {
    const testing::ChildEnd killed = writeUnderTheLimit(false, true);
    EXPECT_EQ(killed.signal, SIGXFSZ);
    EXPECT_EQ(contentOf(path), "old");
    EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"res.n_p"});
  }
}

// ---------------------------------------------------------------------------------------------
// The probe before a run

// The probe creates the staged file and removes it: a folder that refuses it is found before the
// run. An existing file that may not be written is the writing's to refuse.
TEST_F(WriteErrors, TheProbeFindsAFolderThatRefusesTheNewFile) {
  putContent(pathOf("plain"), "x");
  putContent(pathOf("readonly.n_p"), "old");
  fs::permissions(pathOf("readonly.n_p"), fs::perms::owner_read);
  const std::pair<std::string, std::string> cases[] = {
      {pathOf("new.n_p"), ""},
      {pathOf("readonly.n_p"), ""},
      {pathOf("missing/new.n_p"), "フォルダがありません"},
      {pathOf("plain/new.n_p"), "パスの途中にフォルダでない名前があります"},
      {folder_.string(), "フォルダです"},
      {"", "ファイル名が指定されていません"},
  };
  for (const bool unnamed : {unnamedFiles(), false}) {
    const ScopedWriteConditions conditions({{}, 0, 1, !unnamed});
    for (const auto& [path, reason] : cases) {
      EXPECT_EQ(stagingRefusal(path), reason.empty() ? "" : cannotSaveMessage(path, reason)) << path;
    }
  }
  for (const auto& kind : hostileWriteErrors()) {
    const ScopedWriteConditions conditions({WriteStep::Create, kind.error, 1, false});
    EXPECT_EQ(stagingRefusal(pathOf("new.n_p")), cannotSaveMessage(pathOf("new.n_p"), kind.reason)) << kind.what;
  }
  EXPECT_EQ(contentOf(pathOf("readonly.n_p")), "old");
  EXPECT_EQ(entriesOfFolder(), (std::vector<std::string>{"plain", "readonly.n_p"}));
}

// For a user without root's privilege, a folder without write access refuses the probe and the
// writers alike, and one that grants it does not.
TEST_F(WriteErrors, AFolderWithoutWriteAccess) {
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  const fs::path locked = folder_ / "locked";
  const fs::path open = folder_ / "open";
  fs::create_directory(locked);
  fs::create_directory(open);
  putContent((locked / "old.n_p").string(), "old");
  fs::permissions(locked / "old.n_p", fs::perms::all);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(open, fs::perms::all);
  const std::string lockedOld = (locked / "old.n_p").string();
  const std::string lockedNew = (locked / "new.n_p").string();
  const std::string openNew = (open / "new.n_p").string();
  const testing::ChildEnd end = testing::runInChild([&](int reply) {
    if (!testing::becomeAnUnprivilegedUser()) return 2;
    for (const std::string& path : {lockedOld, lockedNew, openNew}) testing::tell(reply, stagingRefusal(path) + "\n");
    testing::tell(reply, writeFileAtomically(lockedOld, "new").errorText + "\n");
    testing::tell(reply, writeFilesTogether({{openNew, "new"}, {lockedNew, "new"}}).errorText + "\n");
    return 0;
  });
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_EQ(end.exitStatus, 0);
  const std::string denied = "書き込みが許可されていません";
  EXPECT_EQ(end.told, cannotSaveMessage(lockedOld, denied) + "\n" + cannotSaveMessage(lockedNew, denied) + "\n\n" +
                          cannotSaveMessage(lockedOld, denied) + "\n" + cannotSaveMessage(lockedNew, denied) + "\n");
  EXPECT_EQ(contentOf(lockedOld), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator{}), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(open), fs::directory_iterator{}), 0);
}

}  // namespace
}  // namespace npc
