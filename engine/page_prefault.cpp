#include "engine/page_prefault.h"

#include <cstdint>
#include <system_error>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace npc {

namespace {

constexpr std::uintptr_t kPage = 4096;
// Mapped a stretch at a time, so that a stop takes effect soon and the window's thread, when it
// maps or unmaps memory of its own, never waits long for the lock the mapping holds.
constexpr std::uintptr_t kStretch = std::uintptr_t{256} << 10;
constexpr std::size_t kSmallestRegion = std::size_t{4} << 20;

void mapAhead(const void* data, std::size_t bytes, const std::atomic<bool>& stopRequested) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  // madvise takes whole pages: those lying entirely inside the region.
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t end = (start + bytes) & ~(kPage - 1);
  for (std::uintptr_t first = (start + kPage - 1) & ~(kPage - 1); first < end; first += kStretch) {
    if (stopRequested.load(std::memory_order_relaxed)) return;
    const std::uintptr_t length = end - first < kStretch ? end - first : kStretch;
    // Fails on systems before Linux 5.14 (EINVAL): the pages are then mapped on first touch.
    if (madvise(reinterpret_cast<void*>(first), length, MADV_POPULATE_WRITE) != 0) return;
  }
#else
  (void)data;
  (void)bytes;
  (void)stopRequested;
#endif
}

}  // namespace

void PagePrefault::start(std::vector<std::pair<const void*, std::size_t>> regions) {
  if (thread_.joinable()) return;
  std::erase_if(regions, [](const auto& region) { return region.first == nullptr || region.second < kSmallestRegion; });
  if (regions.empty()) return;
  stopRequested_.store(false);
  try {
    thread_ = std::thread([this, regions = std::move(regions)] {
      for (const auto& [data, bytes] : regions) mapAhead(data, bytes, stopRequested_);
    });
  } catch (const std::system_error&) {
    // No thread to be had (the system's limit on threads): the pages are mapped on first touch.
  }
}

void PagePrefault::stop() {
  if (!thread_.joinable()) return;
  stopRequested_.store(true);
  thread_.join();
}

}  // namespace npc
