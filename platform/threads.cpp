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
