// A thread of the program's own runs its work on a thread of its own; where the system gives no
// thread, the start says so instead of throwing.
#include <gtest/gtest.h>

#include <optional>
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

}  // namespace
}  // namespace npc
