// The processors the program may run on are those of its affinity mask, not the machine's.
#include <gtest/gtest.h>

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
  // Started on one processor of many (taskset, a container's CPU set): one.
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const unsigned onOne = usableProcessorCount();
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(onOne, 1u);
}
#endif

}  // namespace
}  // namespace npc
