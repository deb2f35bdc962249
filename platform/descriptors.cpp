#include "platform/descriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>

namespace npc {

namespace {

// One by one, for a process that cannot open /proc/self/fd: its limit is then the few it has.
std::uint64_t openDescriptorsBelowLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 3;
  constexpr rlim_t kLongestLoop = 1 << 16;
  const rlim_t end = limit.rlim_cur == RLIM_INFINITY ? kLongestLoop : std::min(limit.rlim_cur, kLongestLoop);
  std::uint64_t count = 0;
  for (rlim_t fd = 0; fd < end; ++fd) count += fcntl(static_cast<int>(fd), F_GETFD) != -1;
  return count;
}

}  // namespace

std::uint64_t openDescriptorCount() {
  DIR* folder = opendir("/proc/self/fd");
  if (!folder) return openDescriptorsBelowLimit();
  std::uint64_t count = 0;
  while (const dirent* entry = readdir(folder)) count += entry->d_name[0] != '.';
  closedir(folder);
  return count - 1;  // not the one that read the folder
}

DescriptorRoom makeRoomForDescriptors(std::uint64_t more) {
  DescriptorRoom room;
  room.needed = openDescriptorCount() + more;
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
    room.allowed = room.needed;  // no limit the process can learn: nothing to refuse for
    return room;
  }
  const auto allows = [](rlim_t value, std::uint64_t count) { return value == RLIM_INFINITY || value >= count; };
  if (!allows(limit.rlim_cur, room.needed)) {
    rlimit raised = limit;
    raised.rlim_cur = allows(limit.rlim_max, room.needed) ? static_cast<rlim_t>(room.needed) : limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  room.allowed = limit.rlim_cur == RLIM_INFINITY ? UINT64_MAX : static_cast<std::uint64_t>(limit.rlim_cur);
  return room;
}

}  // namespace npc
