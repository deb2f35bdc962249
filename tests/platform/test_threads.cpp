// A thread of the program's own runs its work on a thread of its own; where the system gives no
// thread, the start says so instead of throwing; the threads found startable can be started next.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <stdexcept>
#include <thread>

#include "platform/threads.h"
#include "thread_limit.h"

namespace npc {
namespace {

TEST(StartThread, RunsTheWorkOnTheThreadItStarts) {
  std::thread::id ranOn;
  std::optional<std::thread> thread = startThread([&ranOn] { ranOn = std::this_thread::get_id(); });
  ASSERT_TRUE(thread.has_value());
  const std::thread::id started = thread->get_id();
  thread->join();
  EXPECT_EQ(ranOn, started);
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(StartThread, GivesNoThreadBeyondTheSystemsLimitAndThrowsNothing) {
  constexpr int kNoThread = 0, kThreadStarted = 1, kThrew = 2, kWorkRanHere = 3;
  const std::optional<int> status = exitStatusWithoutThreads([] {
    bool ran = false;
    try {
      std::optional<std::thread> thread = startThread([&ran] { ran = true; });
      if (!thread) return ran ? kWorkRanHere : kNoThread;
      thread->join();
      return kThreadStarted;
    } catch (...) {
      return kThrew;
    }
  });
  if (!status) GTEST_SKIP() << "no child process with a limit of no threads";
  EXPECT_EQ(*status, kNoThread);
}

// Counted up to the number asked, or to the system's limit.
TEST(StartableThreadCount, UpToTheNumberAskedOrTheLimit) {
  EXPECT_EQ(startableThreadCount(3), 3);
  EXPECT_EQ(startableThreadCount(0), 0);
  const std::optional<int> none = exitStatusWithoutThreads([] { return startableThreadCount(4); });
  ASSERT_TRUE(none.has_value()) << "no child process with a limit of no threads";
  EXPECT_EQ(*none, 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A user of its own, so that no other test's child counts against its limit.
    constexpr uid_t kUser = 47390;
    const rlimit fourInAll{4, 4};  // the child itself and three threads
    if (::setgid(kUser) != 0 || ::setuid(kUser) != 0 || ::setrlimit(RLIMIT_NPROC, &fourInAll) != 0) ::_exit(126);
    ::_exit(startableThreadCount(10));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
}

// A user allowed one more process or thread than it has: the room a probe found is there for the
// start after it, round after round (the kernel counts an ended thread off a moment after its
// join; the test waits for the thread it started itself to be gone before the next round).
TEST(StartableThreadCount, LeavesTheRoomItFoundForTheStartsAfterIt) {
  constexpr int kRounds = 3000;
  constexpr int kNotSetUp = 126, kNoRoomFound = 125, kRoomGone = 1;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A user of its own, so that no other test's child counts against its limit.
    constexpr uid_t kUser = 47391;
    const rlimit oneMore{2, 2};  // the child itself and one thread
    if (::setgid(kUser) != 0 || ::setuid(kUser) != 0 || ::setrlimit(RLIMIT_NPROC, &oneMore) != 0) ::_exit(kNotSetUp);
    for (int round = 0; round < kRounds; ++round) {
      if (startableThreadCount(1) != 1) ::_exit(kNoRoomFound);
      std::atomic<pid_t> id{0};
      std::optional<std::thread> thread = startThread([&id] { id.store(::gettid()); });
      if (!thread) ::_exit(kRoomGone);
      thread->join();
      const std::string entry = "/proc/self/task/" + std::to_string(id.load());
      while (::access(entry.c_str(), F_OK) == 0) std::this_thread::yield();
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Kept threads: each of a team's threads runs the work once; the next team runs on the same
// threads, starting none, and a larger one starts only the difference.
TEST(KeptThreads, TeamsRunOnTheSameThreadsAndStartOnlyWhatIsMissing) {
  KeptThreads kept;
  std::mutex mutex;
  std::set<std::thread::id> ranOn;
  const auto record = [&] {
    std::lock_guard lock(mutex);
    ranOn.insert(std::this_thread::get_id());
  };
  KeptThreads::Team first = kept.start(3, record);
  EXPECT_EQ(first.size(), 3u);
  first.join();
  const std::set<std::thread::id> firstThreads = ranOn;
  EXPECT_EQ(firstThreads.size(), 3u);
  EXPECT_FALSE(firstThreads.contains(std::this_thread::get_id()));

  ranOn.clear();
  kept.start(2, record).join();
  EXPECT_EQ(kept.kept(), 3u);
  EXPECT_EQ(ranOn.size(), 2u);
  EXPECT_TRUE(std::includes(firstThreads.begin(), firstThreads.end(), ranOn.begin(), ranOn.end()));

  std::atomic<int> runs{0};
  kept.start(5, [&] { ++runs; }).join();
  EXPECT_EQ(runs.load(), 5);
  EXPECT_EQ(kept.kept(), 5u);
}

// Joining waits for the work of every thread of the team, however long each takes.
TEST(KeptThreads, JoinWaitsForEveryThreadOfTheTeam) {
  KeptThreads kept;
  std::atomic<int> finished{0};
  {
    KeptThreads::Team team = kept.start(4, [&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++finished;
    });
  }  // the team's end joins it
  EXPECT_EQ(finished.load(), 4);
}

// Where the system gives no thread, a team has none and nothing runs (the caller does the work).
TEST(KeptThreads, NoTeamBeyondTheSystemsLimit) {
  const std::optional<int> status = exitStatusWithoutThreads([] {
    KeptThreads kept;
    std::atomic<bool> ran{false};
    KeptThreads::Team team = kept.start(3, [&ran] { ran = true; });
    team.join();
    return static_cast<int>(team.size()) + (ran.load() ? 10 : 0) + static_cast<int>(kept.kept()) * 20;
  });
  if (!status) GTEST_SKIP() << "no child process with a limit of no threads";
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace npc
