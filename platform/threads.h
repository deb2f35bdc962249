#pragma once
// Starting a thread of the program's own.
#include <functional>
#include <optional>
#include <thread>

namespace npc {

// Starts `work` on a new thread that first clears the upper halves of its vector registers
// (vector_registers.h), so that no caller has to remember it. Returns the thread, to be joined by
// the caller, or std::nullopt when the system gives no thread (its limit on threads: the
// std::system_error of the start is taken here, never thrown). Memory for the thread's own copy
// of `work` is not the system's limit: std::bad_alloc goes on to the caller.
//
// An exception that escapes `work` ends the program (std::terminate), as with any thread: work
// that can fail catches its exceptions itself and hands them to the thread that joins.
std::optional<std::thread> startThread(std::function<void()> work);

// How many more threads the system gives the process now, counting up to `most`: that many are
// started together, ended, and their ends waited for until the system has taken them off the
// user's count again (on Linux the count drops a moment after a join returns), so that as many
// starts after it find the room these found, unless another program of the user takes it first.
int startableThreadCount(int most);

}  // namespace npc
