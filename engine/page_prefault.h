#pragma once
// Room made for a long sweep, filled with pages ahead of use on a thread of its own.
//
// A sweep of a million temperatures writes a few hundred megabytes into room reserved at its
// start: the grid's cells, the charts' points, the teaching points. Memory the system hands out
// is mapped on first touch, 4 KiB at a time, so the window's thread, which stores every row,
// took a page fault every few dozen rows: an eighth of its time in a long run. Here another
// thread asks the system to map that room ahead (Linux's MADV_POPULATE_WRITE), while the sweep
// solves its first temperatures. Mapping ahead writes nothing: no value depends on it, and where
// the system cannot, the pages are mapped on first touch as before.
#include <atomic>
#include <cstddef>
#include <thread>
#include <utility>
#include <vector>

namespace npc {

class PagePrefault {
 public:
  PagePrefault() = default;
  ~PagePrefault() { stop(); }
  PagePrefault(const PagePrefault&) = delete;
  PagePrefault& operator=(const PagePrefault&) = delete;

  // Maps the pages of [data, data + bytes) ahead, on the thread this starts; regions of less than
  // a few megabytes are left alone. One call a prefault: a second call while one runs is ignored.
  void start(std::vector<std::pair<const void*, std::size_t>> regions);
  // The room a vector has reserved (its capacity).
  template <typename T>
  static std::pair<const void*, std::size_t> roomOf(const std::vector<T>& values) {
    return {values.data(), values.capacity() * sizeof(T)};
  }
  // Ends the mapping ahead (within a few milliseconds) and waits for the thread.
  void stop();

 private:
  std::thread thread_;
  std::atomic<bool> stopRequested_{false};
};

}  // namespace npc
