#pragma once
// A check that changes the process (its limits, its signals) run in a child of its own, so the
// test program stays as it was.
#include <sys/wait.h>
#include <unistd.h>

namespace npc::testing {

// How the child ended: its exit status (what `check` returned), or the signal that ended it.
struct ChildEnd {
  bool exited = false;
  int status = -1;
  int signal = 0;
};

template <class Check>
ChildEnd inChildProcess(Check check) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(check());
  int status = 0;
  ChildEnd end;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return end;
  end.exited = WIFEXITED(status);
  end.status = end.exited ? WEXITSTATUS(status) : -1;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

}  // namespace npc::testing
