/*
 * Calls runBatchMode in the test's own process with string streams in place of stdout and stderr,
 * so exit status, results and messages can be checked apart. A test passes the arguments to
 * batch() and splits the output with lines(); tests that need files derive from BatchFiles, whose
 * folder exists from SetUp to TearDown.
 */
#pragma once
// Running the batch mode in a test: its exit status and both streams, and a fresh folder for
// the files a test reads and writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_mode.h"
#include "tests/hostile_inputs.h"

namespace npc::testing {

struct BatchResult {
  int status;
  std::string out, err;
};

inline BatchResult batch(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = runBatchMode(args, out, err);
  return {status, out.str(), err.str()};
}

// getline drops the newline, and a final newline adds no empty entry: "a\nb\n" gives two lines,
// empty text none.
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

struct BatchFiles : ::testing::Test {
  std::string folder = ::testing::TempDir() + "npcalc-batch-" +
                       std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override {
    std::error_code ignored;
    // Owner rights come back first, since remove_all cannot empty a directory its owner may not
    // write to.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(folder, ignored);
  }
  std::string path(const std::string& name) const { return folder + "/" + name; }
  static std::string read(const std::string& file) { return fileBytes(file); }
  static void write(const std::string& file, const std::string& bytes) { putFileBytes(file, bytes); }
};

}  // namespace npc::testing
