#pragma once
// Running a check where the system gives no new thread: in a child process whose user may have no
// more processes than it has (RLIMIT_NPROC of 0). The limit does not hold for root, so a child of
// root first becomes the user nobody.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

namespace npc {

// What `check` returned (0 to 125) in the child, or std::nullopt when the child could not be set
// up so (no fork, no user nobody): the caller skips.
template <class Check>
std::optional<int> exitStatusWithoutThreads(Check check) {
  constexpr int kNotSetUp = 126;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(kNotSetUp);
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(kNotSetUp);
    ::_exit(check());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == kNotSetUp) {
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}

}  // namespace npc
