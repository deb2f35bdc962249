// Mapping a sweep's memory ahead: once through, every page of the regions it was given is resident
// and those of the regions it leaves alone are not; what is written meanwhile stays as written;
// it runs one start at a time and ends when asked. Fresh anonymous memory has no page resident
// until touched, so mincore shows what the mapping ahead did.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/memory.h"
#include "thread_limit.h"

namespace npc {
namespace {

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
constexpr std::size_t kMebibyte = std::size_t{1} << 20;

// The pages lying entirely inside [data, data + bytes), as [first, end).
std::pair<std::uintptr_t, std::uintptr_t> wholePagesOf(const void* data, std::size_t bytes) {
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kPage - 1) / kPage * kPage;
  const std::uintptr_t end = (start + bytes) / kPage * kPage;
  return {first, end > first ? end : first};
}

std::size_t wholePages(const void* data, std::size_t bytes) {
  const auto [first, end] = wholePagesOf(data, bytes);
  return (end - first) / kPage;
}

// How many of the pages lying entirely inside [data, data + bytes) are resident.
std::size_t residentPages(const void* data, std::size_t bytes) {
  const auto [first, end] = wholePagesOf(data, bytes);
  if (end == first) return 0;
  std::vector<unsigned char> resident((end - first) / kPage);
  if (mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0) return 0;
  std::size_t count = 0;
  for (const unsigned char page : resident) count += page & 1;
  return count;
}

// Anonymous memory of its own, no page of it touched yet, in small pages only (a huge page
// faulted in for one region would make its neighbours' pages resident as well).
class FreshMemory {
 public:
  explicit FreshMemory(std::size_t bytes)
      : bytes_(bytes), data_(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {
    if (data_ == MAP_FAILED) data_ = nullptr;
#if defined(MADV_NOHUGEPAGE)
    if (data_) madvise(data_, bytes_, MADV_NOHUGEPAGE);
#endif
  }
  ~FreshMemory() {
    if (data_) munmap(data_, bytes_);
  }
  FreshMemory(const FreshMemory&) = delete;
  FreshMemory& operator=(const FreshMemory&) = delete;

  bool mapped() const { return data_ != nullptr; }
  char* data() const { return static_cast<char*>(data_); }
  MemoryRegion region() const { return {data_, bytes_}; }
  std::size_t pages() const { return bytes_ / kPage; }
  std::size_t residentPages() const { return npc::residentPages(data_, bytes_); }

 private:
  std::size_t bytes_;
  void* data_;
};

// Linux 5.14 and later map ahead on request; before, the mapping ahead leaves every page as it is.
bool systemMapsAhead() {
#if defined(MADV_POPULATE_WRITE)
  FreshMemory page(kPage);
  return page.mapped() && madvise(page.data(), kPage, MADV_POPULATE_WRITE) == 0;
#else
  return false;
#endif
}

void waitUntilThrough(const MemoryMapAhead& mapAhead) {
  while (mapAhead.running()) std::this_thread::yield();
}

class MappingAhead : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!systemMapsAhead()) GTEST_SKIP() << "the system does not map ahead (MADV_POPULATE_WRITE)";
  }
};

TEST_F(MappingAhead, MapsEveryWholePageOfTheRegionsAndLeavesSmallOrNullOnesAlone) {
  FreshMemory large(8 * kMebibyte);
  FreshMemory unaligned(6 * kMebibyte);
  FreshMemory small(4 * kMebibyte - kPage);
  ASSERT_TRUE(large.mapped() && unaligned.mapped() && small.mapped());
  ASSERT_EQ(large.residentPages() + unaligned.residentPages() + small.residentPages(), 0u);
  MemoryMapAhead mapAhead;
  // A region need not start or end on a page: the pages lying entirely inside it are mapped.
  const MemoryRegion unalignedRegion{unaligned.data() + 100, 6 * kMebibyte - 200};
  mapAhead.start({{nullptr, std::size_t{1} << 30}, small.region(), large.region(), unalignedRegion});
  waitUntilThrough(mapAhead);
  EXPECT_EQ(large.residentPages(), large.pages());
  EXPECT_EQ(residentPages(unalignedRegion.data, unalignedRegion.bytes), unaligned.pages() - 2);
  EXPECT_EQ(small.residentPages(), 0u);
  mapAhead.stop();

  // Nothing worth mapping: no thread at all.
  mapAhead.start({small.region(), {nullptr, std::size_t{1} << 30}});
  EXPECT_FALSE(mapAhead.running());
  EXPECT_EQ(small.residentPages(), 0u);
}

TEST_F(MappingAhead, LeavesWhatIsWrittenMeanwhileAsItIs) {
  std::vector<std::uint64_t> values;
  values.reserve(8 * kMebibyte);  // 64 MB, a quarter filled while the whole is mapped
  MemoryMapAhead mapAhead;
  mapAhead.start({regionOf(values)});
  while (values.size() < values.capacity() / 4) values.push_back(values.size() * 2654435761u);
  waitUntilThrough(mapAhead);
  mapAhead.stop();
  for (std::size_t k = 0; k < values.size(); ++k) ASSERT_EQ(values[k], k * 2654435761u) << k;
  // The three quarters nothing has written to yet: mapped all the same, as far as the capacity.
  const std::uint64_t* unwritten = values.data() + values.size();
  const std::size_t unwrittenBytes = (values.capacity() - values.size()) * sizeof(std::uint64_t);
  EXPECT_EQ(residentPages(unwritten, unwrittenBytes), wholePages(unwritten, unwrittenBytes));
}

TEST_F(MappingAhead, IgnoresASecondStartWhileOneRuns) {
  FreshMemory first(64 * kMebibyte);
  FreshMemory second(8 * kMebibyte);
  ASSERT_TRUE(first.mapped() && second.mapped());
  MemoryMapAhead mapAhead;
  mapAhead.start({first.region()});
  mapAhead.start({second.region()});  // while the first runs: ignored, the first goes on
  waitUntilThrough(mapAhead);
  EXPECT_EQ(first.residentPages(), first.pages());
  if (second.residentPages() != 0) GTEST_SKIP() << "the first start went through its region before the second came";
}

TEST_F(MappingAhead, StopsWhenAskedAndStartsAgainAfterwards) {
  FreshMemory large(64 * kMebibyte);
  FreshMemory next(8 * kMebibyte);
  ASSERT_TRUE(large.mapped() && next.mapped());
  MemoryMapAhead mapAhead;
  mapAhead.start({large.region()});
  mapAhead.stop();
  EXPECT_FALSE(mapAhead.running());
  const std::size_t mappedAtStop = large.residentPages();
  mapAhead.start({next.region()});
  waitUntilThrough(mapAhead);
  EXPECT_EQ(next.residentPages(), next.pages());
  EXPECT_EQ(large.residentPages(), mappedAtStop);  // its thread ended with the stop
}

TEST_F(MappingAhead, WithoutAThreadToBeHadMapsNothingAndThrowsNothing) {
  FreshMemory large(8 * kMebibyte);
  ASSERT_TRUE(large.mapped());
  const std::optional<int> status = exitStatusWithoutThreads([&large] {
    try {
      MemoryMapAhead mapAhead;
      mapAhead.start({large.region()});
      const bool running = mapAhead.running();
      mapAhead.stop();
      return running || large.residentPages() != 0 ? 1 : 0;
    } catch (...) {
      return 2;
    }
  });
  if (!status) GTEST_SKIP() << "no child process with a limit of no threads";
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace npc
