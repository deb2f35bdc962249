// The standard output's writing: a write that fails at the file size limit cuts a file written
// at its end back to its last whole line and counts only what stands; a file written over in its
// middle keeps what follows, and the count says the line stands partly written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "child_process.h"
#include "platform/descriptor_output.h"
#include "platform/signals.h"

namespace npc {
namespace {

constexpr rlim_t kSizeLimit = 1000;
constexpr int kRowBytes = 9, kRowsAWrite = 7, kWriteBytes = kRowBytes * kRowsAWrite;

std::string row(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "row %04d\n", number);
  return text;
}

std::string fileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct FileCase {
  const char* what;
  std::string before;  // the file's bytes before
  int openFlags;       // besides O_WRONLY
  bool cutBack;
};

TEST(DescriptorOutput, AFileSizeLimitReachedMidRowLeavesWholeRowsAtTheFilesEnd) {
  const std::string file = ::testing::TempDir() + "npcalc-descriptor-output-" + std::to_string(getpid());
  const FileCase cases[] = {
      {"written from its start (> file)", "", O_TRUNC, true},
      {"appended to (>> file)", "earlier line\n", O_APPEND, true},
      {"written over in its middle (1<> file)", std::string(2000, 'x'), 0, false},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(file, std::ios::binary) << c.before;
    // The child writes rows a few at a time until a write fails, and returns what of the failed
    // write stands.
    const testing::ChildEnd end = testing::inChildProcess([&] {
      ignoreFileSizeSignal();
      const rlimit limit{kSizeLimit, kSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 250;
      const int fd = open(file.c_str(), O_WRONLY | c.openFlags);
      DescriptorOutput output(fd);
      for (int first = 0;; first += kRowsAWrite) {
        std::string rows;
        for (int r = first; r < first + kRowsAWrite; ++r) rows += row(r);
        const std::streamsize standing = output.sputn(rows.data(), kWriteBytes);
        if (standing == kWriteBytes) continue;
        if (errno != EFBIG) return 251;
        // Failed once, failed for good.
        if (output.sputn(rows.data(), 1) != 0 || errno != EFBIG || output.pubsync() != -1) return 252;
        return static_cast<int>(standing);
      }
    });
    ASSERT_TRUE(end.exited);
    ASSERT_LT(end.status, 250);
    const std::string bytes = fileBytes(file);
    if (c.cutBack) {
      ASSERT_EQ(bytes.substr(0, c.before.size()), c.before);
      const std::string ours = bytes.substr(c.before.size());
      const int rows = static_cast<int>(ours.size()) / kRowBytes;
      EXPECT_EQ(ours.size() % kRowBytes, 0u);
      EXPECT_GT(bytes.size(), kSizeLimit - kRowBytes);
      for (int r = 0; r < rows; ++r) EXPECT_EQ(ours.substr(static_cast<std::size_t>(r) * kRowBytes, kRowBytes), row(r));
      // The count of the failed write: its whole rows alone.
      EXPECT_EQ(end.status, static_cast<int>(ours.size()) % kWriteBytes);
      EXPECT_EQ(end.status % kRowBytes, 0);
    } else {
      // The bytes after the limit are the file's own: nothing is cut, and the count ends inside a row.
      ASSERT_EQ(bytes.size(), c.before.size());
      EXPECT_EQ(bytes.substr(kSizeLimit), c.before.substr(kSizeLimit));
      EXPECT_EQ(end.status, static_cast<int>(kSizeLimit) % kWriteBytes);
      EXPECT_NE(end.status % kRowBytes, 0);
    }
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace npc
