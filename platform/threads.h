#pragma once
// Starting a thread of the program's own, and keeping threads for work that comes again.
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace npc {

// Starts `work` on a new thread that first clears the upper halves of its vector registers
// (vector_registers.h), so that no caller has to remember it. Returns the thread, to be joined by
// the caller, or std::nullopt when the system gives no thread (its limit on threads: the
// std::system_error of the start is taken here, never thrown). Memory for the thread's own copy
// of `work` is not the system's limit: std::bad_alloc goes on to the caller.
//
// An exception that escapes `work` ends the program (std::terminate), as with any thread: work
// that can fail catches its exceptions itself and hands them to the thread that joins.
std::optional<std::thread> startThread(std::function<void()> work);

// How many more threads the system gives the process now, counting up to `most`: that many are
// started together, ended, and their ends waited for until the system has taken them off the
// user's count again (on Linux the count drops a moment after a join returns), so that as many
// starts after it find the room these found, unless another program of the user takes it first.
int startableThreadCount(int most);

// Threads kept for work that comes again and again (a sweep at every move of a slider): a start
// costs the kernel some tens of microseconds a thread, and the window would pay it at every run.
// The threads are started with startThread (clean vector registers, as many as the system gives)
// the first time they are wanted, wait between runs, and end with the object. Their vector
// registers are cleared again before each work, so that whatever ran on them before leaves no
// state behind.
class KeptThreads {
 public:
  // The threads running one work: join() (or the destructor) waits until each has returned
  // from it.
  class Team {
   public:
    Team() = default;
    Team(Team&& other) noexcept;
    Team& operator=(Team&& other) noexcept;
    ~Team();
    unsigned size() const { return size_; }
    void join();

   private:
    friend class KeptThreads;
    struct Work;  // the work, and how many of the team still run it
    KeptThreads* owner_ = nullptr;
    std::shared_ptr<Work> work_;
    unsigned size_ = 0;
  };

  KeptThreads();
  // Waits for every team's work and ends the threads.
  ~KeptThreads();
  KeptThreads(const KeptThreads&) = delete;
  KeptThreads& operator=(const KeptThreads&) = delete;

  // Runs `work` once on each of up to `count` threads: kept ones that are idle first, then new
  // ones as far as the system gives them. The team's size says how many run it (0 where the
  // system gives no thread and none is idle). The work must not let an exception escape (as with
  // startThread), and the team must be joined before this object ends.
  Team start(unsigned count, std::function<void()> work);
  // The threads kept now, working or idle.
  unsigned kept() const;

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

}  // namespace npc
