#pragma once
// Runs the calling thread on one processor of those it may use, as `taskset` or a container's CPU
// set would start the program, until the object goes; then on all of them again.
#include <sched.h>

namespace npc {

class OnOneProcessor {
 public:
  OnOneProcessor() {
    ok_ = sched_getaffinity(0, sizeof all_, &all_) == 0;
    if (!ok_) return;
    int first = 0;
    while (!CPU_ISSET(first, &all_)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ok_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~OnOneProcessor() {
    if (ok_) sched_setaffinity(0, sizeof all_, &all_);
  }
  OnOneProcessor(const OnOneProcessor&) = delete;
  OnOneProcessor& operator=(const OnOneProcessor&) = delete;

  // Whether the thread now runs on one processor.
  bool pinned() const { return ok_; }
  // The processors it may use otherwise.
  int allCount() const { return CPU_COUNT(&all_); }

 private:
  cpu_set_t all_{};
  bool ok_ = false;
};

}  // namespace npc
