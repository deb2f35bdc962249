#pragma once
// A piece of a test run in a child process of its own: for what kills a process (a signal, the
// file size limit) or changes it for good (its limits, its user), and for writers racing.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace npc::testing {

// How a child ended, and what it told its parent.
struct ChildEnd {
  int exitStatus = -1;  // when it exited
  int signal = 0;       // when a signal ended it
  std::string told;
};

// Writes `text` to the parent's pipe.
inline void tell(int pipe, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(pipe, text.data(), text.size());
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Waits for a child and reads how it ended.
inline ChildEnd waitForChild(pid_t child) {
  ChildEnd end;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

// Starts `work(pipe)` in a child process, which ends with the status work returns; returns the
// child and the reading end of the pipe.
template <class Work>
pid_t startChild(Work work, int& reading) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    int status = 99;
    try {
      status = work(ends[1]);
    } catch (...) {
    }
    ::_exit(status);
  }
  ::close(ends[1]);
  reading = ends[0];
  return child;
}

// Reads what the child tells until it closes its end (it ended).
inline std::string readToTheEnd(int pipe) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe, buffer, sizeof buffer)) != 0;) {
    if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe);
  return text;
}

// Runs `work(pipe)` in a child process and waits for it.
template <class Work>
ChildEnd runInChild(Work work) {
  int reading = -1;
  const pid_t child = startChild(work, reading);
  if (child < 0) return {};
  std::string told = readToTheEnd(reading);
  ChildEnd end = waitForChild(child);
  end.told = std::move(told);
  return end;
}

// Run as root, the child becomes the user nobody, for whom a folder's permissions count (root
// may write any folder); run as another user it stays that user. False when that failed.
inline bool becomeAnUnprivilegedUser() {
  if (::geteuid() != 0) return true;
  constexpr uid_t kNobody = 65534;
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
         ::setresuid(kNobody, kNobody, kNobody) == 0;
}

}  // namespace npc::testing
