#include "platform/memory.h"

#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "platform/threads.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace npc {

std::uint64_t availableMemoryBytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  std::string unit;
  while (meminfo >> key >> kilobytes >> unit) {
    if (key == "MemAvailable:") return kilobytes * 1024;
  }
  return 0;
}

namespace {

constexpr std::uintptr_t kPage = 4096;
// Mapped a stretch at a time, so that a stop takes effect soon and the window's thread, when it
// maps or unmaps memory of its own, never waits long for the lock the mapping holds.
constexpr std::uintptr_t kStretch = std::uintptr_t{256} << 10;
constexpr std::size_t kSmallestRegion = std::size_t{4} << 20;

void mapAhead(const MemoryRegion& region, const std::atomic<bool>& stopRequested) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  // madvise takes whole pages: those lying entirely inside the region.
  const auto start = reinterpret_cast<std::uintptr_t>(region.data);
  const std::uintptr_t end = (start + region.bytes) & ~(kPage - 1);
  for (std::uintptr_t first = (start + kPage - 1) & ~(kPage - 1); first < end; first += kStretch) {
    if (stopRequested.load(std::memory_order_relaxed)) return;
    const std::uintptr_t length = end - first < kStretch ? end - first : kStretch;
    // Fails on systems before Linux 5.14 (EINVAL): the pages are then mapped on first touch.
    if (madvise(reinterpret_cast<void*>(first), length, MADV_POPULATE_WRITE) != 0) return;
  }
#else
  (void)region;
  (void)stopRequested;
#endif
}

}  // namespace

void MemoryMapAhead::start(std::vector<MemoryRegion> regions) {
  if (running()) return;
  stop();  // the thread of an earlier start that went through its regions
  std::erase_if(regions, [](const MemoryRegion& region) { return region.data == nullptr || region.bytes < kSmallestRegion; });
  if (regions.empty()) return;
  stopRequested_.store(false);
  running_.store(true);
  std::optional<std::thread> thread = startThread([this, regions = std::move(regions)] {
    for (const MemoryRegion& region : regions) mapAhead(region, stopRequested_);
    running_.store(false, std::memory_order_release);
  });
  if (thread) {
    thread_ = std::move(*thread);
  } else {
    running_.store(false);  // no thread to be had: the pages are mapped on first touch
  }
}

void MemoryMapAhead::stop() {
  if (!thread_.joinable()) return;
  stopRequested_.store(true);
  thread_.join();
}

}  // namespace npc
