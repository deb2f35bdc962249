// Room for descriptors: the soft limit raised as far as needed and the hard limit allows, never
// lowered, the hard limit never touched; and the count of those open, even with none left to
// read /proc/self/fd with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "child_process.h"
#include "platform/descriptors.h"

namespace npc {
namespace {

// The soft limit after the room was made.
enum class SoftLimit { OpenAndMore, Hard, Unchanged };

struct RoomCase {
  const char* what;
  rlim_t soft, hard;
  std::uint64_t more;
  bool enough;
  SoftLimit after;
};

TEST(MakeRoomForDescriptors, RaisesTheSoftLimitAsFarAsNeededAndTheHardLimitAllows) {
  const RoomCase cases[] = {
      {"raised just as far as needed", 16, 4096, 64, true, SoftLimit::OpenAndMore},
      {"raised to the hard limit, still too few", 16, 40, 64, false, SoftLimit::Hard},
      {"a soft limit with room is left as it is", 2048, 4096, 64, true, SoftLimit::Unchanged},
  };
  for (const RoomCase& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::ChildEnd end = testing::inChildProcess([&c] {
      const rlimit start{c.soft, c.hard};
      if (setrlimit(RLIMIT_NOFILE, &start) != 0) return 10;
      const std::uint64_t open = openDescriptorCount();
      const DescriptorRoom room = makeRoomForDescriptors(c.more);
      rlimit now{};
      getrlimit(RLIMIT_NOFILE, &now);
      if (now.rlim_max != c.hard) return 11;  // even root's hard limit stays
      if (room.enough() != c.enough || room.needed != open + c.more) return 12;
      if (room.allowed != now.rlim_cur) return 13;
      const rlim_t expected = c.after == SoftLimit::OpenAndMore ? open + c.more
                              : c.after == SoftLimit::Hard      ? c.hard
                                                                : c.soft;
      return now.rlim_cur == expected ? 0 : 14;
    });
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
  }
}

TEST(OpenDescriptorCount, CountsEachOpenedOneAlsoWithNoneLeftToReadTheirFolder) {
  const testing::ChildEnd end = testing::inChildProcess([] {
    close_range(3, ~0U, 0);  // 0 to 2 alone, so the ones opened below follow them without a gap
    const std::uint64_t before = openDescriptorCount();
    if (before != 3) return 9;
    int opened[5];
    for (int& fd : opened) fd = open("/dev/null", O_RDONLY);
    if (openDescriptorCount() != before + 5) return 10;
    // Every descriptor the limit allows in use: /proc/self/fd cannot be opened, they are counted
    // one by one.
    const rlimit full{before + 5, before + 5};
    if (setrlimit(RLIMIT_NOFILE, &full) != 0) return 11;
    if (open("/dev/null", O_RDONLY) != -1) return 12;
    if (openDescriptorCount() != before + 5) return 13;
    close(opened[0]);
    return openDescriptorCount() == before + 4 ? 0 : 14;
  });
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
}

}  // namespace
}  // namespace npc
