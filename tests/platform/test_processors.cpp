// The processors the program may run on are those of its affinity mask, not the machine's.
#include <gtest/gtest.h>

#include "one_processor.h"
#include "platform/processors.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace npc {
namespace {

#if defined(__linux__)
TEST(UsableProcessorCount, IsTheCountOfTheAffinityMask) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(usableProcessorCount(), static_cast<unsigned>(CPU_COUNT(&all)));
  unsigned onOne = 0;
  {
    const OnOneProcessor pinned;
    ASSERT_TRUE(pinned.pinned());
    onOne = usableProcessorCount();
  }
  EXPECT_EQ(onOne, 1u);
}
#endif

}  // namespace
}  // namespace npc
