// Mapping a sweep's room ahead changes none of its contents, whatever the window's thread writes
// meanwhile, and ends when asked, also in the middle of a large region.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/page_prefault.h"

namespace npc {
namespace {

TEST(PagePrefault, LeavesWhatIsWrittenMeanwhileAsItIs) {
  std::vector<std::uint64_t> values;
  values.reserve(std::size_t{8} << 20);  // 64 MB of room, filled while it is mapped
  PagePrefault prefault;
  prefault.start({PagePrefault::roomOf(values)});
  while (values.size() < values.capacity()) values.push_back(values.size() * 2654435761u);
  prefault.stop();
  for (std::size_t k = 0; k < values.size(); ++k) ASSERT_EQ(values[k], k * 2654435761u) << k;
}

TEST(PagePrefault, StopsInAnyStateAndIgnoresWhatIsNotAProperRegion) {
  {
    PagePrefault neverStarted;
    neverStarted.stop();
  }
  std::vector<char> room;
  room.reserve(std::size_t{512} << 20);
  PagePrefault prefault;
  prefault.start({{nullptr, std::size_t{1} << 30}, {room.data(), 100}, PagePrefault::roomOf(room)});
  prefault.start({PagePrefault::roomOf(room)});  // one at a time: ignored
  prefault.stop();  // well before half a gigabyte is mapped, or at its end
  prefault.stop();
  prefault.start({PagePrefault::roomOf(room)});  // a new one after the stop
}  // and its end

}  // namespace
}  // namespace npc
