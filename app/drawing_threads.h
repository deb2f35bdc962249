#pragma once
// The threads Qt's drawing works on, started while the system gives them and kept.
//
// Qt's raster drawing splits large fills, image scaling and image conversions into parts, hands
// them to QThreadPool::globalInstance() and waits for all of them. A part handed to a thread the
// system refused to start (its limit on a user's processes and threads) is never run, and the
// drawing waits forever: a window that maps black and never answers, pictures never written. So
// the pool's threads are started once, at the start, before a sweep's workers take what the
// system gives (leaving room for them where the limit allows), are kept for the rest of the
// program, and the pool is held to the threads it has: it never asks the system for another.
namespace npc {

// Call once the application object exists (its platform starts its own threads first), before
// anything is drawn; later calls return the first call's answer. Returns the number of threads
// the pool works on; 0 when the system gives none, and Qt cannot draw what it would split;
// kQtDrawingThreadLost when a start was refused after all (another program of the same user
// took the room just found): the pool then holds a thread that never runs, and the application
// object's end would wait for it for ever, so the object is not destroyed after that answer.
constexpr int kQtDrawingThreadLost = -1;
int holdQtDrawingThreads();

}  // namespace npc
