// The program run as a user at its limit on processes and threads (prlimit --nproc): the batch
// mode computes every row as without the limit, the pictures and the window are drawn where a
// thread is left for Qt's drawing, and otherwise each says so in one line; nothing waits for ever.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_test_support.h"

namespace npc {
namespace {

using testing::BatchFiles;
using testing::folderContents;

struct ChildRun {
  int status = -1;
  std::string out, err;
};

// The limit does not hold for root, so the program runs as a user of the test's own (no other
// process runs as it, so nothing else counts against the limit), which owns the test's folder.
// A program that does not end within the time is killed: status 137.
class ThreadLimitFiles : public BatchFiles {
 protected:
  ChildRun run(uid_t user, int limit, const std::string& arguments) {
    if (::lchown(folder.c_str(), user, user) != 0) ADD_FAILURE() << "the folder cannot be given to the user";
    // A sanitized build checks for leaks at the exit on a thread of its own, which the limit
    // may not give: that check stays off here.
    const std::string limited = "env ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" setpriv --reuid=" +
                                std::to_string(user) + " --regid=" + std::to_string(user) +
                                " --clear-groups prlimit --nproc=" + std::to_string(limit) + " -- ";
    return shell(limited + "\"" NPCALC_PROGRAM "\" " + arguments);
  }
  // The same as root, without the limit.
  ChildRun unlimited(const std::string& arguments) { return shell("\"" NPCALC_PROGRAM "\" " + arguments); }

 private:
  ChildRun shell(const std::string& commandLine) {
    const std::string outFile = path("stdout.txt"), errFile = path("stderr.txt");
    const std::string command = "cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + folder +
                                "' QT_QPA_PLATFORM=offscreen timeout -s KILL 120 " + commandLine + " >'" + outFile +
                                "' 2>'" + errFile + "'; echo $?";
    ChildRun result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    if (std::fscanf(pipe, "%d", &result.status) != 1) result.status = -1;
    ::pclose(pipe);
    result.out = read(outFile);
    result.err = read(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return result;
  }
};

// More temperatures than the sweep keeps solved ahead, with every teaching view on the pictures
// (their shaded ranges are filled on Qt's threads).
const std::string kSweep = "--csv --tstep 0.05 --yes";
const std::string kPictures = " --png-dir pictures --show levels,ni,ionisation,regimes";

TEST_F(ThreadLimitFiles, TheBatchModeComputesEveryRowAndDrawsWhereAThreadIsLeft) {
  const ChildRun rows = unlimited(kSweep);
  ASSERT_EQ(rows.status, 0);
  ASSERT_GT(testing::lines(rows.out).size(), 16384u);
  std::filesystem::create_directory(path("pictures"));
  const ChildRun drawn = unlimited(kSweep + kPictures);
  ASSERT_EQ(drawn.status, 0);
  const std::vector<std::string> pictures = folderContents(path("pictures"));
  ASSERT_EQ(pictures.size(), 4u);
  ASSERT_EQ(drawn.err, rows.err);
  // The question about the long sweep, answered by --yes, and then the verdict.
  const std::string question = rows.err.substr(0, rows.err.find("verdict: "));
  ASSERT_EQ(rows.err, question + "verdict: n形半導体\n");

  constexpr uid_t kUser = 47401;
  for (const auto& c : testing::threadLimitCases()) {
    SCOPED_TRACE(c.what);
    const ChildRun plain = run(kUser, c.limit, kSweep);
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, rows.err);
    EXPECT_TRUE(plain.out == rows.out) << "the rows differ from those without the limit";

    std::filesystem::remove_all(path("pictures"));
    std::filesystem::create_directory(path("pictures"));
    ASSERT_EQ(::lchown(path("pictures").c_str(), kUser, kUser), 0);
    const ChildRun withPictures = run(kUser, c.limit, kSweep + kPictures);
    EXPECT_TRUE(withPictures.out == rows.out) << "the rows differ from those without the limit";
    if (c.threadForDrawing) {
      EXPECT_EQ(withPictures.status, 0);
      EXPECT_EQ(withPictures.err, rows.err);
      EXPECT_EQ(folderContents(path("pictures")), pictures);
    } else {
      EXPECT_EQ(withPictures.status, 1);
      EXPECT_EQ(withPictures.err, question + testing::kNoThreadForThePicturesLine + "verdict: n形半導体\n");
      EXPECT_TRUE(folderContents(path("pictures")).empty());
    }
  }
}

// The window's every view rendered offscreen, a long sweep stopped with 中止 among them: drawn,
// or not opened with one line.
TEST_F(ThreadLimitFiles, TheWindowIsDrawnWhereAThreadIsLeftAndSaysSoWhereNone) {
  std::filesystem::create_directory(path("reference"));
  ASSERT_EQ(unlimited("--screenshots reference").status, 0);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path("reference"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  ASSERT_FALSE(names.empty());

  constexpr uid_t kUser = 47402;
  for (const auto& c : testing::threadLimitCases()) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(path("shots"));
    std::filesystem::create_directory(path("shots"));
    ASSERT_EQ(::lchown(path("shots").c_str(), kUser, kUser), 0);
    const ChildRun shots = run(kUser, c.limit, "--screenshots shots");
    std::vector<std::string> rendered;
    for (const auto& entry : std::filesystem::directory_iterator(path("shots"))) {
      rendered.push_back(entry.path().filename().string());
    }
    std::sort(rendered.begin(), rendered.end());
    if (c.threadForDrawing) {
      EXPECT_EQ(shots.status, 0) << shots.err;
      EXPECT_EQ(rendered, names);
    } else {
      EXPECT_EQ(shots.status, 1);
      EXPECT_EQ(shots.err, testing::kNoThreadForTheWindowLine);
      EXPECT_TRUE(rendered.empty());
    }
  }
}

}  // namespace
}  // namespace npc
