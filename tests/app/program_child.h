#pragma once
// The built program as a child process under limits of its own (setrlimit in the child before
// exec), its output in files, signalled once it is ready, and never waited for forever.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/hostile_inputs.h"

namespace npc::testing {

struct ChildLimit {
  int resource;  // RLIMIT_NOFILE, RLIMIT_FSIZE, ...
  rlim_t soft, hard;
};

struct ProgramStart {
  std::vector<std::string> args;  // after the program's name
  std::vector<ChildLimit> limits;
  std::vector<std::pair<std::string, std::string>> environment;  // set in the child
  std::string outFile, errFile;
  bool appendToOut = false;  // `>> outFile` instead of `> outFile`
  // Sent once the program has opened its stop notice (a pipe among its descriptors: the window
  // catches its stop signals), and `settle` later: by then the window shows and waits.
  int signalWhenReady = 0;
  std::chrono::milliseconds settle{1000};
};

struct ProgramEnd {
  bool exited = false, signalled = false, timedOut = false;
  int status = -1, signal = 0;
  std::string out, err;
};

// True once the process has a pipe open (its own stdout and stderr are files).
inline bool hasPipeOpen(pid_t child) {
  const std::string folder = "/proc/" + std::to_string(child) + "/fd";
  DIR* fds = ::opendir(folder.c_str());
  if (!fds) return false;
  bool pipe = false;
  while (const dirent* entry = ::readdir(fds)) {
    char target[PATH_MAX] = {};
    if (::readlink((folder + "/" + entry->d_name).c_str(), target, sizeof target - 1) > 0 &&
        std::string(target).rfind("pipe:", 0) == 0) {
      pipe = true;
    }
  }
  ::closedir(fds);
  return pipe;
}

inline ProgramEnd runProgram(const std::string& program, ProgramStart start) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(start.outFile.c_str(), O_WRONLY | O_CREAT | (start.appendToOut ? O_APPEND : O_TRUNC), 0644);
    const int err = ::open(start.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::close_range(3, ~0U, 0);  // nothing of the test's own: the program's descriptors are its own
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) ::unsetenv(name);
    for (const auto& [name, value] : start.environment) ::setenv(name.c_str(), value.c_str(), 1);
    for (int number : {SIGINT, SIGTERM, SIGHUP}) ::signal(number, SIG_DFL);
    for (const ChildLimit& limit : start.limits) {
      const rlimit value{limit.soft, limit.hard};
      if (::setrlimit(limit.resource, &value) != 0) ::_exit(126);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& arg : start.args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ProgramEnd end;
  int status = 0;
  bool signalSent = start.signalWhenReady == 0;
  std::optional<std::chrono::steady_clock::time_point> readySince;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    if (::waitpid(child, &status, WNOHANG) == child) break;
    const auto now = std::chrono::steady_clock::now();
    if (now > giveUp) {
      end.timedOut = true;
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    if (!signalSent && !readySince && hasPipeOpen(child)) readySince = now;
    if (!signalSent && readySince && now >= *readySince + start.settle) {
      ::kill(child, start.signalWhenReady);
      signalSent = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  end.exited = WIFEXITED(status);
  end.status = end.exited ? WEXITSTATUS(status) : -1;
  end.signalled = WIFSIGNALED(status);
  end.signal = end.signalled ? WTERMSIG(status) : 0;
  end.out = fileBytes(start.outFile);
  end.err = fileBytes(start.errFile);
  return end;
}

}  // namespace npc::testing
