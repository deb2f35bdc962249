#pragma once
// Memory: how much the system has available, and mapping a long sweep's memory ahead of use.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace npc {

// MemAvailable of /proc/meminfo in bytes (what can be had without swapping), 0 when unknown.
std::uint64_t availableMemoryBytes();

// A stretch of memory: its start and its length in bytes.
struct MemoryRegion {
  const void* data = nullptr;
  std::size_t bytes = 0;
};

// The memory a vector has reserved (its capacity, not only its size).
template <class T>
MemoryRegion regionOf(const std::vector<T>& values) {
  return {values.data(), values.capacity() * sizeof(T)};
}

// Memory reserved for a long sweep, mapped ahead of use on a thread of its own.
//
// A sweep of a million temperatures writes a few hundred megabytes into memory reserved at its
// start: the grid's cells, the charts' points, the teaching points. Memory the system hands out
// is mapped on first touch, 4 KiB at a time, so the window's thread, which stores every row,
// took a page fault every few dozen rows: an eighth of its time in a long run. Here another
// thread asks the system to map that memory ahead (Linux's MADV_POPULATE_WRITE), while the sweep
// solves its first temperatures.
//
// Mapping ahead can never change a value: it asks for the pages to be there, as a write would
// have them, and writes nothing into them. What the owner writes meanwhile stays as written; where
// the system cannot map ahead, the pages are mapped on first touch as before.
//
// The owner stops it before the regions' memory is freed or moved (a vector that grows, a store
// that is cleared): mapping ahead memory that is gone makes pages resident that nothing needs, or
// pages that the allocator has handed on. The destructor stops it too, but only as a safety net
// for an early exit (an exception), not as the way to end it.
class MemoryMapAhead {
 public:
  MemoryMapAhead() = default;
  ~MemoryMapAhead() { stop(); }
  MemoryMapAhead(const MemoryMapAhead&) = delete;
  MemoryMapAhead& operator=(const MemoryMapAhead&) = delete;

  // Maps the pages of the regions ahead, one region after the other, on a thread this starts;
  // regions of less than a few megabytes are left alone. One at a time: while one runs, a second
  // start is ignored. Without a thread to be had, nothing is mapped ahead.
  void start(std::vector<MemoryRegion> regions);
  // Ends the mapping ahead (within a few milliseconds, also in the middle of a large region) and
  // waits for its thread.
  void stop();
  // A start is still mapping: neither stopped nor through its regions.
  bool running() const { return running_.load(std::memory_order_acquire); }

 private:
  std::thread thread_;
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> running_{false};
};

}  // namespace npc
