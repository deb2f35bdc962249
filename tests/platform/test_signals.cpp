// The stop signals: recorded for a sweep, or written to the stop notice for an event loop whose
// second signal of a kind ends the program; a signal the caller ignores stays ignored; the end by
// the signal received. Each case runs in a child: its signals are its own.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "child_process.h"
#include "platform/signals.h"

namespace npc {
namespace {

bool noticeReadable() {
  pollfd watched{stopSignalNotice(), POLLIN, 0};
  return poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN);
}

TEST(StopSignals, ForASweepEachIsRecordedAndTheProgramGoesOn) {
  const testing::ChildEnd end = testing::inChildProcess([] {
    if (!catchStopSignals(StopSignalUse::SweepFlag) || stopSignalReceived().load() != 0) return 10;
    for (const int number : {SIGHUP, SIGINT, SIGTERM, SIGHUP}) {
      raise(number);
      if (stopSignalReceived().load() != number) return 11;
    }
    return stopSignalNotice() == -1 ? 0 : 12;
  });
  EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
  EXPECT_EQ(end.status, 0);
}

TEST(StopSignals, ForAnEventLoopTheNoticeBecomesReadableAndASecondSignalEndsTheProgram) {
  for (const int number : {SIGHUP, SIGINT, SIGTERM}) {
    SCOPED_TRACE(number);
    const testing::ChildEnd end = testing::inChildProcess([number] {
      if (!catchStopSignals(StopSignalUse::EventLoop) || noticeReadable()) return 10;
      raise(number);
      if (stopSignalReceived().load() != number || !noticeReadable()) return 11;
      emptyStopSignalNotice();
      if (noticeReadable()) return 12;
      raise(number);  // ends the child by the signal
      return 13;
    });
    EXPECT_FALSE(end.exited) << "status " << end.status;
    EXPECT_EQ(end.signal, number);
  }
}

TEST(StopSignals, OneTheCallerIgnoresStaysIgnored) {
  // nohup ignores SIGHUP; a shell's background job, SIGINT.
  const testing::ChildEnd end = testing::inChildProcess([] {
    signal(SIGHUP, SIG_IGN);
    if (!catchStopSignals(StopSignalUse::EventLoop)) return 10;
    raise(SIGHUP);
    return stopSignalReceived().load() == 0 && !noticeReadable() ? 0 : 11;
  });
  EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
  EXPECT_EQ(end.status, 0);
}

TEST(StopSignals, TheProgramEndsByTheSignalReceivedOrGoesOnWithoutOne) {
  const testing::ChildEnd none = testing::inChildProcess([] {
    catchStopSignals(StopSignalUse::SweepFlag);
    endByStopSignalReceived();
    return 0;
  });
  EXPECT_TRUE(none.exited);
  const testing::ChildEnd hangUp = testing::inChildProcess([] {
    catchStopSignals(StopSignalUse::SweepFlag);
    raise(SIGHUP);
    endByStopSignalReceived();
    return 0;
  });
  EXPECT_FALSE(hangUp.exited);
  EXPECT_EQ(hangUp.signal, SIGHUP);
}

}  // namespace
}  // namespace npc
