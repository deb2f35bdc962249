#pragma once
// Open file descriptors: how many the process has, and room for more under its limit.
#include <cstdint>

namespace npc {

// The descriptors the process has open now (0, 1 and 2 among them), counted in /proc/self/fd, or
// where that cannot be read (no /proc, or no descriptor left to read it with) one by one below
// the limit.
std::uint64_t openDescriptorCount();

// Room for more descriptors: what the limit on open descriptors allows (RLIMIT_NOFILE's soft
// limit: the descriptors 0 to allowed - 1) against what is needed.
struct DescriptorRoom {
  std::uint64_t allowed = 0;
  std::uint64_t needed = 0;
  bool enough() const { return allowed >= needed; }
};

// Makes room for `more` descriptors beyond those open now: a soft limit below that is raised,
// as far as the hard limit lets it and no further than needed (a program that asks for a million
// descriptors it never opens only makes every loop over them longer). The hard limit is never
// touched, even where the process could raise it.
DescriptorRoom makeRoomForDescriptors(std::uint64_t more);

}  // namespace npc
