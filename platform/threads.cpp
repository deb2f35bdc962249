#include "platform/threads.h"

#if defined(__linux__)
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/vector_registers.h"

namespace npc {

std::optional<std::thread> startThread(std::function<void()> work) {
  try {
    return std::thread([work = std::move(work)] {
      clearUpperVectorRegisters();  // not the creating thread's leftovers
      work();
    });
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

int startableThreadCount(int most) {
  std::mutex mutex;
  std::condition_variable ended;
  bool end = false;
  std::vector<std::thread> held;
  std::vector<long> ids(static_cast<std::size_t>(std::max(most, 0)), 0);
  held.reserve(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    std::optional<std::thread> thread = startThread([&, i] {
#if defined(__linux__)
      ids[i] = ::gettid();
#endif
      std::unique_lock lock(mutex);
      ended.wait(lock, [&] { return end; });
    });
    if (!thread) break;
    held.push_back(std::move(*thread));
  }
  {
    std::lock_guard lock(mutex);
    end = true;
  }
  ended.notify_all();
  for (std::thread& thread : held) thread.join();
#if defined(__linux__)
  // The kernel counts a thread off its user as it releases it, just before its entry in
  // /proc/self/task goes; the join returns a little earlier, when the thread has left its code.
  // (Without /proc no entry is found, and nothing is waited for.)
  const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (std::size_t i = 0; i < held.size(); ++i) {
    const std::string entry = "/proc/self/task/" + std::to_string(ids[i]);
    while (::access(entry.c_str(), F_OK) == 0 && std::chrono::steady_clock::now() < giveUpAt) {
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
  }
#endif
  return static_cast<int>(held.size());
}

}  // namespace npc

namespace npc {

struct KeptThreads::Team::Work {
  std::function<void()> work;
  unsigned running = 0;  // under the owner's mutex
  std::condition_variable done;
};

struct KeptThreads::Shared {
  struct Kept {
    std::thread thread;
    std::shared_ptr<Team::Work> given;  // the work to run next, under the mutex
    bool busy = false;                  // given work, not yet returned from it
    bool end = false;
    std::condition_variable wake;
  };
  mutable std::mutex mutex;
  std::vector<std::unique_ptr<Kept>> threads;
#if defined(__linux__)
  pid_t process = ::getpid();  // the threads are this process's: a forked child has none of them
#endif

  // In a child forked from the process that started them the threads are not there: their
  // records are left behind untouched (joining or detaching them there is not defined).
  void forgetThreadsOfTheParent() {
#if defined(__linux__)
    if (::getpid() == process) return;
    process = ::getpid();
    new std::vector<std::unique_ptr<Kept>>(std::move(threads));  // never freed, on purpose
    threads.clear();
#endif
  }

  void serve(Kept& kept) {
    std::unique_lock lock(mutex);
    for (;;) {
      kept.wake.wait(lock, [&] { return kept.given || kept.end; });
      if (!kept.given) return;
      const std::shared_ptr<Team::Work> work = std::move(kept.given);
      lock.unlock();
      clearUpperVectorRegisters();  // not the leftovers of the work that ran here before
      work->work();
      lock.lock();
      kept.busy = false;
      if (--work->running == 0) work->done.notify_all();
    }
  }
};

KeptThreads::KeptThreads() : shared_(std::make_unique<Shared>()) {}

KeptThreads::~KeptThreads() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->forgetThreadsOfTheParent();
    for (auto& kept : shared_->threads) {
      kept->end = true;
      kept->wake.notify_one();
    }
  }
  for (auto& kept : shared_->threads) kept->thread.join();
}

KeptThreads::Team KeptThreads::start(unsigned count, std::function<void()> work) {
  Team team;
  team.owner_ = this;
  team.work_ = std::make_shared<Team::Work>();
  team.work_->work = std::move(work);
  std::lock_guard lock(shared_->mutex);
  shared_->forgetThreadsOfTheParent();
  for (auto& kept : shared_->threads) {
    if (team.size_ == count) break;
    if (kept->busy) continue;
    kept->given = team.work_;
    kept->busy = true;
    ++team.size_;
    kept->wake.notify_one();
  }
  while (team.size_ < count) {
    auto kept = std::make_unique<Shared::Kept>();
    kept->given = team.work_;  // taken at once: the thread waits for the mutex held here
    kept->busy = true;
    Shared::Kept& own = *kept;
    std::optional<std::thread> thread = startThread([shared = shared_.get(), &own] { shared->serve(own); });
    // The system gives no more threads (its limit on them): the team runs on those it has.
    if (!thread) break;
    kept->thread = std::move(*thread);
    shared_->threads.push_back(std::move(kept));
    ++team.size_;
  }
  team.work_->running = team.size_;
  return team;
}

unsigned KeptThreads::kept() const {
  std::lock_guard lock(shared_->mutex);
  return static_cast<unsigned>(shared_->threads.size());
}

KeptThreads::Team::Team(Team&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), work_(std::move(other.work_)), size_(std::exchange(other.size_, 0)) {}

KeptThreads::Team& KeptThreads::Team::operator=(Team&& other) noexcept {
  if (this != &other) {
    join();
    owner_ = std::exchange(other.owner_, nullptr);
    work_ = std::move(other.work_);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

KeptThreads::Team::~Team() { join(); }

void KeptThreads::Team::join() {
  if (!owner_ || !work_) return;
  std::unique_lock lock(owner_->shared_->mutex);
  work_->done.wait(lock, [&] { return work_->running == 0; });
  lock.unlock();
  work_.reset();
  owner_ = nullptr;
}

}  // namespace npc
