// Symbolic links in a sticky folder that every user may write (/tmp): another user could plant
// `res.n_p -> ~/important.txt` there, so a link in such a folder is followed only when it is
// ours or the folder owner's; every other link is followed as always.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "params/atomic_file.h"
#include "temporary_folder.h"
#include "tests/hostile_inputs.h"

namespace npc {
namespace {

namespace fs = std::filesystem;

using testing::cannotSaveMessage;
using testing::plantedLinkReason;

constexpr uid_t kAnotherUser = 65534;

class SharedFolderLinks : public testing::TemporaryFolder {
 protected:
  void SetUp() override {
    TemporaryFolder::SetUp();
    // Handing a link to another user takes root's privilege, which the tests have in CI.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user takes root";
    shared_ = pathOf("shared");
    fs::create_directory(shared_);
    putContent(pathOf("important.txt"), "important");
  }

  // The shared folder with these permission bits and owner.
  void makeFolder(mode_t mode, uid_t owner) const {
    ASSERT_EQ(::chown(shared_.c_str(), owner, owner), 0);
    ASSERT_EQ(::chmod(shared_.c_str(), mode), 0);
  }

  // A link `name` in the shared folder to `to`, belonging to `owner`.
  std::string plant(const std::string& name, const std::string& to, uid_t owner) const {
    const std::string link = shared_ + "/" + name;
    fs::create_symlink(to, link);
    EXPECT_EQ(::lchown(link.c_str(), owner, owner), 0);
    return link;
  }

  // Every way the program writes through `path`, each refused with `refusal` (or all writing the
  // important file when it is empty).
  void expectEveryWriter(const std::string& path, const std::string& refusal) {
    const std::string expected = refusal.empty() ? "" : cannotSaveMessage(path, refusal);
    EXPECT_EQ(replacementRefusal(path, {1, 2}), expected);
    EXPECT_EQ(stagingRefusal(path), expected);
    EXPECT_EQ(writeFilesTogether({{path, "together"}}).errorText, expected);
    EXPECT_EQ(contentOf(pathOf("important.txt")), refusal.empty() ? "together" : "important");
    EXPECT_EQ(writeFileAtomically(path, "alone").errorText, expected);
    EXPECT_EQ(contentOf(pathOf("important.txt")), refusal.empty() ? "alone" : "important");
    EXPECT_TRUE(fs::is_symlink(path));  // the link stays a link
  }

  std::string shared_;
};

TEST_F(SharedFolderLinks, FollowedOnlyWhenOursOrTheFolderOwnersInASharedFolder) {
  struct Case {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  };
  const uid_t us = ::geteuid();
  const Case cases[] = {
      {"another user's link in a sticky folder all may write", 01777, us, kAnotherUser, false},
      {"our own link in another user's sticky folder", 01777, kAnotherUser, us, true},
      {"the folder owner's link in its sticky folder", 01777, kAnotherUser, kAnotherUser, true},
      {"a folder all may write, not sticky", 0777, us, kAnotherUser, true},
      {"a sticky folder only its group may write", 01775, us, kAnotherUser, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    putContent(pathOf("important.txt"), "important");
    fs::remove(shared_ + "/res.n_p");
    makeFolder(c.folderMode, c.folderOwner);
    const std::string link = plant("res.n_p", "../important.txt", c.linkOwner);
    expectEveryWriter(link, c.followed ? "" : plantedLinkReason(link, shared_));
    EXPECT_EQ(entriesOfFolder(), (std::vector<std::string>{"important.txt", "shared"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(shared_), fs::directory_iterator{}), 1);
  }
}

// Every link of a chain is judged in its own folder: a planted link behind one of ours is
// refused, and the refusal names it.
TEST_F(SharedFolderLinks, APlantedLinkFurtherDownAChain) {
  makeFolder(01777, ::geteuid());
  const std::string planted = plant("second", "../important.txt", kAnotherUser);
  const std::string ours = plant("first", "second", ::geteuid());
  fs::create_symlink("shared/first", pathOf("mine.n_p"));
  for (const std::string& path : {ours, pathOf("mine.n_p")}) {
    SCOPED_TRACE(path);
    expectEveryWriter(path, plantedLinkReason(planted, shared_));
  }
  // A link that leads to nothing yet: the file would be created where the planted link leads.
  const std::string toNothing = plant("dangling", "../created.txt", kAnotherUser);
  EXPECT_EQ(writeFileAtomically(toNothing, "x").errorText,
            cannotSaveMessage(toNothing, plantedLinkReason(toNothing, shared_)));
  EXPECT_EQ(replacementRefusal(toNothing, {1, 2}), cannotSaveMessage(toNothing, plantedLinkReason(toNothing, shared_)));
  EXPECT_FALSE(fs::exists(pathOf("created.txt")));
}

}  // namespace
}  // namespace npc
