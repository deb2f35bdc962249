// The program itself on the command line: signals, output that cannot be written, closed
// descriptors, files behind the output, --help and --version, and the window with no display.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "batch_test_support.h"

namespace npc {
namespace {

using testing::BatchFiles;
using testing::lines;

// The program run through the shell: its exit status as the shell reports it ($?), and stdout
// and stderr.
struct ShellRun {
  int status = -1;
  std::string out, err;
};

ShellRun shell(const std::string& folder, const std::string& commandLine) {
  const std::string errFile = folder + "/stderr.txt";
  const std::string command = "cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM sh -c '" +
                              commandLine + "' 2>'" + errFile + "'; echo \"status=$?\"";
  ShellRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, got);
  ::pclose(pipe);
  const std::size_t at = run.out.rfind("status=");
  if (at != std::string::npos) {
    run.status = std::stoi(run.out.substr(at + 7));
    run.out.erase(at);
  }
  run.err = testing::fileBytes(errFile);
  return run;
}

const std::string kProgram = "\"" NPCALC_PROGRAM "\"";

TEST_F(BatchFiles, HelpVersionAndUsageErrors) {
  const ShellRun help = shell(folder, kProgram + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: npcalc --csv", 0), 0u);
  EXPECT_EQ(help.err, "");
  const ShellRun version = shell(folder, kProgram + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "npcalc 1.0\n");

  // An argument with a newline in it shows as one line, its control character made visible.
  const auto usage = testing::batch({"--csv", "--x\ny"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(lines(usage.err)[0], "npcalc: unknown argument '--x␊y'");
}

TEST_F(BatchFiles, BatchModeIsJapaneseWhateverTheEnvironmentUnlessLangEnglish) {
  // Scripts read the header row: an English environment changes nothing.
  const ShellRun japanese = shell(folder, "LANGUAGE=en LANG=en_US.UTF-8 " + kProgram + " --csv --tend 20");
  EXPECT_EQ(japanese.status, 0);
  EXPECT_EQ(lines(japanese.out)[0], "温度Ｔ[K],n(T)[cm^-3],p(T)[cm^-3],フェルミ準位EF[eV],禁制帯幅Eg[eV]");
  EXPECT_EQ(lines(japanese.err).back(), "verdict: n形半導体");

  const ShellRun english = shell(folder, "LANG=ja_JP.UTF-8 " + kProgram + " --lang en --csv --tend 20");
  EXPECT_EQ(english.status, 0);
  EXPECT_EQ(lines(english.out)[0], "T [K],n(T) [cm^-3],p(T) [cm^-3],Fermi level [eV],Band gap [eV]");
  EXPECT_EQ(lines(english.out)[1], lines(japanese.out)[1]);  // numbers never change with the language
  EXPECT_EQ(lines(english.err).back(), "verdict: n-type");

  // Messages, the option standing anywhere; pictures drawn with the English charts.
  const ShellRun message = shell(folder, "mkdir pictures; " + kProgram + " --csv --nd 1e16x --png-dir pictures --lang=en");
  EXPECT_EQ(message.status, 1);
  EXPECT_EQ(lines(message.err)[0], "error: '1e16x' is not a floating-point number.") << message.err;
  EXPECT_EQ(read(path("pictures/n.png")).rfind("\x89PNG", 0), 0u);
  const ShellRun file = shell(folder, kProgram + " --lang en --csv missing.n_p");
  EXPECT_EQ(file.status, 1);
  EXPECT_EQ(lines(file.err)[0], "Warning: Could not open the file 'missing.n_p' (no such file).") << file.err;

  const ShellRun unknown = shell(folder, kProgram + " --lang fr --csv");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("ja or en"), std::string::npos);
  EXPECT_EQ(unknown.out, "");
}

TEST_F(BatchFiles, TheWindowWithoutADisplaySaysSoInOneLine) {
  const ShellRun run = shell(folder, kProgram);
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(lines(run.err).size(), 1u) << run.err;
  EXPECT_NE(run.err.find("--csv"), std::string::npos);
}

TEST_F(BatchFiles, OutputThatCannotBeWrittenIsAnError) {
  const ShellRun full = shell(folder, kProgram + " --csv > /dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(lines(full.err).back().rfind("npcalc: the results could not be written", 0), 0u) << full.err;

  // A closed stdout is opened on /dev/null: the file saved never takes its place.
  const ShellRun closed = shell(folder, kProgram + " --csv --save saved.n_p >&-");
  EXPECT_EQ(closed.status, 0);
  EXPECT_EQ(read(path("saved.n_p")).size(), 43u);
}

TEST_F(BatchFiles, SaveNeverReplacesTheFileBehindTheOutput) {
  write(path("res.csv"), "old");
  const ShellRun run = shell(folder, kProgram + " --csv --save /dev/stdout >> res.csv");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read(path("res.csv")), "old");  // refused before the run: nothing written
  EXPECT_NE(run.err.find("/dev/stdout"), std::string::npos);
}

// Starts the program with its output in files, stops it with a signal once rows have come out.
struct SignalledRun {
  bool signalled = false;
  int signal = 0;
  std::string out, err;
};

SignalledRun stopWithSignal(const std::string& folder, int signalNumber, std::vector<std::string> args) {
  const std::string outFile = folder + "/out.csv", errFile = folder + "/err.txt";
  ::unlink(outFile.c_str());  // a file of an earlier run must not pass for this run's rows
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(NPCALC_PROGRAM)};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(NPCALC_PROGRAM, argv.data());
    ::_exit(127);
  }
  // Rows come out as they are computed: wait for the first ones, then signal.
  for (int i = 0; i < 6000 && testing::fileBytes(outFile).size() < 100000; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, signalNumber);
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFSIGNALED(status), WIFSIGNALED(status) ? WTERMSIG(status) : 0, testing::fileBytes(outFile),
          testing::fileBytes(errFile)};
}

TEST_F(BatchFiles, ASignalStopsTheSweepKeepsEveryRowThenEndsTheProgramByIt) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    // 9,900,001 temperatures: far longer than the wait for the first rows.
    const SignalledRun run = stopWithSignal(
        folder, signalNumber, {"--csv", "--tstep", "0.0001", "--yes", "--save", path("stopped.n_p")});
    EXPECT_TRUE(run.signalled);
    EXPECT_EQ(run.signal, signalNumber);
    const auto rows = lines(run.out);
    ASSERT_GT(rows.size(), 1000u);
    EXPECT_LT(rows.size(), 9900002u);
    EXPECT_EQ(rows[0], "温度Ｔ[K],n(T)[cm^-3],p(T)[cm^-3],フェルミ準位EF[eV],禁制帯幅Eg[eV]");
    EXPECT_EQ(run.out.back(), '\n');  // the last row is whole
    EXPECT_EQ(rows[1].rfind("10,", 0), 0u);
    EXPECT_EQ(lines(run.err).back(), "verdict: n形半導体");
    EXPECT_EQ(read(path("stopped.n_p")), "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n10 \r\n1000 \r\n0.0001 \r\n");
  }
}

}  // namespace
}  // namespace npc

namespace npc {
namespace {

// --measured draws the set's markers on its chart's picture, and on no other.
TEST_F(BatchFiles, MeasuredPointsAreDrawnOnTheirChartsPicture) {
  {
    std::ofstream data(folder + "/holes.txt");
    data << "T p\n300 1e15\n400 2e15\n500 5e15\n";
  }
  const std::string run = kProgram + " --csv --nd 0 --na 1e15 --tstart 250 --tend 550 --tstep 10 --png-dir ";
  const ShellRun plain = shell(folder, "mkdir plain measured; " + run + "plain >/dev/null");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const ShellRun measured = shell(folder, run + "measured --measured holes.txt --quantity p >/dev/null");
  ASSERT_EQ(measured.status, 0) << measured.err;
  EXPECT_EQ(testing::fileBytes(folder + "/plain/n.png"), testing::fileBytes(folder + "/measured/n.png"));
  EXPECT_NE(testing::fileBytes(folder + "/plain/p.png"), testing::fileBytes(folder + "/measured/p.png"));
}

}  // namespace
}  // namespace npc

namespace npc {
namespace {

// What --slope and --fit print instead of the rows goes out the rows' way: a full disk is said.
TEST_F(BatchFiles, ASlopeOrAFitThatCannotBeWrittenSaysSo) {
  for (const std::string options : {"--slope 30:60 --tstart 30 --tend 100 --tstep 1",
                                    "--measured " NPCALC_SOURCE_EXAMPLE " --quantity n --fit nd"}) {
    SCOPED_TRACE(options);
    const ShellRun r = shell(folder, kProgram + " --csv " + options + " >/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("npcalc: the results could not be written to the standard output"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace npc
