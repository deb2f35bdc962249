#pragma once
// The signals the program answers: those that ask it to stop, and the one of a file grown past
// its size limit.
#include <atomic>

namespace npc {

// The stop signals: SIGINT (Ctrl+C), SIGTERM (kill, a shutdown) and SIGHUP (the terminal or the
// session that started the program has closed). SIGQUIT keeps its default: a core to look at.
//
// SweepFlag: the signal is recorded, and a running sweep that looks at the record stops at its
// next temperature (the batch mode); every further signal is recorded again.
// EventLoop: the signal is recorded and written as a byte to the stop notice, a descriptor that an
// event loop watches (the window). A second signal of the same kind ends the program at once, by
// that signal's default action: a window that cannot answer the first is not kept alive by it.
enum class StopSignalUse { SweepFlag, EventLoop };

// Catches the stop signals from now on; a signal the caller ignores (SIGINT of a background job,
// SIGHUP under nohup) stays ignored. False, with nothing caught, when the stop notice of an event
// loop cannot be made (no descriptor left): the signals then keep their default action, so that
// they are never caught and forgotten.
bool catchStopSignals(StopSignalUse use);

// The last stop signal that arrived, 0 before any.
const std::atomic<int>& stopSignalReceived();

// The stop notice's descriptor (readable once a stop signal has arrived), -1 without one.
int stopSignalNotice();

// Reads what the stop notice holds, so that it stays readable only for a further signal.
void emptyStopSignalNotice();

// When a stop signal has arrived: ends the program by it (its default action), so that the
// caller (a shell loop) sees which signal ended it. Returns otherwise.
void endByStopSignalReceived();

// A write beyond the file size limit (RLIMIT_FSIZE, ulimit -f) fails with EFBIG, as a full disk
// fails with ENOSPC, instead of ending the program by SIGXFSZ without a word: the program says
// what could not be written.
void ignoreFileSizeSignal();

}  // namespace npc
