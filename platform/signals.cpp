/*
 * Stop signals become state that ordinary code can look at: the handler stores the number in an
 * atomic and, once a pipe exists, also writes it there as a byte. The pipe is made before the
 * handler is installed, so that a failure leaves the signals' actions as they were.
 */
#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace npc {

namespace {

std::atomic<int> lastStopSignal{0};
int noticeRead = -1, noticeWrite = -1;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only what a signal handler may do: an atomic store and write(2), errno kept for the code the
// signal interrupted.
void recordStopSignal(int signalNumber) {
  lastStopSignal.store(signalNumber);
  if (noticeWrite >= 0) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = write(noticeWrite, &byte, 1);  // a full pipe already says it
    errno = savedErrno;
  }
}

}  // namespace

bool catchStopSignals(StopSignalUse use) {
  struct sigaction action {};
  action.sa_handler = recordStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (use == StopSignalUse::EventLoop) {
    int ends[2];
    if (noticeRead < 0) {
      if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
      noticeRead = ends[0];
      noticeWrite = ends[1];
    }
    // Each signal falls back to its default action by itself: a SIGTERM after a SIGINT is still
    // recorded.
    action.sa_flags |= SA_RESETHAND;
  }
  for (const int signalNumber : kStopSignals) {
    struct sigaction previous {};
    // A null action only reads the present one, so an ignored signal is found before it is
    // replaced.
    sigaction(signalNumber, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) sigaction(signalNumber, &action, nullptr);
  }
  return true;
}

const std::atomic<int>& stopSignalReceived() { return lastStopSignal; }

int stopSignalNotice() { return noticeRead; }

void emptyStopSignalNotice() {
  if (noticeRead < 0) return;
  char bytes[64];
  // The pipe does not block: once it is empty, read returns -1 and the loop ends.
  while (read(noticeRead, bytes, sizeof bytes) > 0) {
  }
}

void endByStopSignalReceived() {
  const int signalNumber = lastStopSignal.load();
  if (signalNumber == 0) return;
  // With the handler still in place, raise would only record the signal again.
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void ignoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

}  // namespace npc
