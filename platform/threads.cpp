#include "platform/threads.h"

#if defined(__linux__)
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <string>
#include <system_error>
#include <utility>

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

bool threadCanBeStarted() {
#if defined(__linux__)
  std::atomic<pid_t> id{0};
  std::optional<std::thread> probe = startThread([&id] { id.store(::gettid()); });
  if (!probe) return false;
  probe->join();
  // The kernel counts a thread off its user as it releases it, just before its entry in
  // /proc/self/task goes; the join returns a little earlier, when the thread has left its code.
  // (Without /proc the entry is never found, and nothing is waited for.)
  const std::string entry = "/proc/self/task/" + std::to_string(id.load());
  const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (::access(entry.c_str(), F_OK) == 0 && std::chrono::steady_clock::now() < giveUpAt) {
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  return true;
#else
  std::optional<std::thread> probe = startThread([] {});
  if (probe) probe->join();
  return probe.has_value();
#endif
}

}  // namespace npc
