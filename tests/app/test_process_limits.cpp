// The program at the edges of what the system gives it: few descriptors, a file size limit on
// its output, an output that takes no more, and the stop signals in the window. Each case runs
// the built program as a child with its limits set before exec.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "batch_test_support.h"
#include "platform/descriptor_output.h"
#include "program_child.h"

namespace npc {
namespace {

using testing::BatchFiles;
using testing::lines;

struct ProcessLimits : BatchFiles {
  testing::ProgramEnd run(testing::ProgramStart start) {
    start.outFile = path("out.csv");
    start.errFile = path("err.txt");
    return testing::runProgram(NPCALC_PROGRAM, std::move(start));
  }
  static bool hasLine(const std::string& text, const std::string& line) {
    const std::vector<std::string> all = lines(text);
    return std::find(all.begin(), all.end(), line) != all.end();
  }
  // Every line whole: ended by '\n', five cells (the header's too).
  static void expectWholeRows(const std::string& out, std::size_t from = 0) {
    ASSERT_GT(out.size(), from);
    EXPECT_EQ(out.back(), '\n');
    for (const std::string& row : lines(out.substr(from))) EXPECT_EQ(std::count(row.begin(), row.end(), ','), 4) << row;
  }
};

TEST_F(ProcessLimits, UnderEachHostileLimitTheProgramSaysWhatWasTooLittleAndNeverAborts) {
  for (const testing::HostileProcessLimit& limit : testing::hostileProcessLimits(path("pictures"))) {
    SCOPED_TRACE(limit.what);
    std::filesystem::remove_all(path("pictures"));
    std::filesystem::create_directory(path("pictures"));
    testing::ProgramStart start;
    start.args = limit.args;
    start.limits = {{limit.resource, limit.soft, limit.hard}};
    if (limit.window) start.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
    const testing::ProgramEnd end = run(start);
    ASSERT_TRUE(end.exited) << "signal " << end.signal << (end.timedOut ? " (did not end)" : "") << "\n" << end.err;
    EXPECT_EQ(end.status, limit.status) << end.err;
    EXPECT_TRUE(hasLine(end.err, limit.line)) << end.err;
    if (limit.window) {
      EXPECT_EQ(lines(end.err).size(), 1u) << end.err;
      continue;
    }
    // Rows, then the verdict, whatever else went wrong; a picture drawn only with its descriptors.
    expectWholeRows(end.out);
    EXPECT_TRUE(hasLine(end.err, "verdict: n形半導体")) << end.err;
    if (limit.args.back() == path("pictures")) {
      EXPECT_EQ(std::filesystem::exists(path("pictures/n.png")), limit.status == 0);
    }
  }
}

TEST_F(ProcessLimits, AFileSizeLimitLeavesTheRowsBeforeTheFileAndWholeRowsAfterThem) {
  // Appended to a file (>>): its bytes stay, the rows stop at the last whole one, and the limit
  // applies to the whole file.
  const std::string before = "earlier,rows,of,a,run\n";
  write(path("out.csv"), before);
  testing::ProgramStart start;
  start.args = {"--csv", "--tstep", "0.01", "--yes"};
  start.limits = {{RLIMIT_FSIZE, 65536, 65536}};
  start.appendToOut = true;
  const testing::ProgramEnd end = run(start);
  ASSERT_TRUE(end.exited) << end.signal;
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(lines(end.err).back(), "npcalc: the results could not be written to the standard output: File too large");
  EXPECT_EQ(end.out.substr(0, before.size()), before);
  EXPECT_LE(end.out.size(), 65536u);
  EXPECT_GT(end.out.size(), 65536u - 100);  // only the cut row is gone
  expectWholeRows(end.out, before.size());
}

TEST_F(ProcessLimits, AStopSignalClosesTheWindowWithoutAQuestionEvenWhileOneWaits) {
  // A step below 1 K asks its question when the file opens; ΔEA = 45000 down from 300 K shows a
  // math report some rows into the sweep, which waits in its box meanwhile.
  write(path("question.n_p"), "1e16 \r\n39 \r\n1e10 \r\n45 \r\n10 \r\n1000 \r\n0.01 \r\n");
  write(path("report.n_p"), "1e16 \r\n39 \r\n1e10 \r\n45000 \r\n300 \r\n300 \r\n-10 \r\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int signal;
  };
  const std::vector<Case> cases = {
      {"the window alone", {}, SIGTERM},
      {"the question of a small step", {path("question.n_p")}, SIGHUP},
      {"the question of a small step", {path("question.n_p")}, SIGTERM},
      {"the question of a small step", {path("question.n_p")}, SIGINT},
      {"a math report during a sweep", {path("report.n_p")}, SIGHUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", signal " + std::to_string(c.signal));
    testing::ProgramStart start;
    start.args = c.args;
    start.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
    // Few descriptors below a hard limit with room: the window raises its own.
    start.limits = {{RLIMIT_NOFILE, 12, 4096}};
    start.signalWhenReady = c.signal;
    const testing::ProgramEnd end = run(start);
    EXPECT_FALSE(end.timedOut) << "the window waited for an answer";
    EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
    EXPECT_EQ(end.status, 0) << end.err;
  }
}

// The batch mode's output on a pipe that takes no more: a pipe cannot be cut back, so the line
// says that the last row stands cut short. (A pipe has no size limit; a full one that does not
// wait, O_NONBLOCK, fails the same way with EAGAIN.)
TEST(BatchOutputOnAPipe, AWriteThatFailsMidRowSaysTheRowStandsCutShort) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  ASSERT_EQ(::fcntl(ends[1], F_SETPIPE_SZ, 4096), 4096);
  DescriptorOutput pipeOutput(ends[1]);
  std::ostream out(&pipeOutput);
  std::ostringstream err;
  // 991 rows: some 60 kB in one write, of which the pipe takes 4096 bytes.
  const int status = runBatchMode({"--csv", "--tstep", "1"}, out, err);
  std::string inPipe(8192, '\0');
  inPipe.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(ends[0], inPipe.data(), inPipe.size()))));
  ::close(ends[0]);
  ::close(ends[1]);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(lines(err.str()).back(), std::string("npcalc: the results could not be written to the standard output: ") +
                                         std::strerror(EAGAIN) + "; its last row stands cut short");
  ASSERT_EQ(inPipe.size(), 4096u);
  EXPECT_NE(inPipe.back(), '\n');
}

}  // namespace
}  // namespace npc
