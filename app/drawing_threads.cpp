#include "app/drawing_threads.h"

#include <QSemaphore>
#include <QString>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/processors.h"
#include "platform/threads.h"

namespace npc {

namespace {

// A start the system refused: Qt says so with a warning, from the thread that asked, before the
// pool's start returns.
std::atomic<bool> startRefused{false};
QtMessageHandler handlerBefore = nullptr;

void noteRefusedStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
    startRefused.store(true);
    return;  // the program says it in its own words, if it must
  }
  if (handlerBefore) handlerBefore(type, context, text);
}

// Each warming task holds its thread until every thread is started, so that each start is a new
// thread of the pool.
struct WarmingGate {
  QSemaphore running;
  QSemaphore release;
};

// The threads the pool is given: as many as it would start by itself (`most`), unless the
// system's limit leaves fewer beside a sweep's workers (one a processor); then what is left
// beside them, and one at least (the sweep then runs on fewer workers, or on the window's own
// thread). None where the system gives none.
int threadsForThePool(int most) {
  const int workers = static_cast<int>(usableProcessorCount());
  const int startable = startableThreadCount(most + workers);
  if (startable == 0) return 0;
  return std::clamp(startable - workers, 1, most);
}

int startQtDrawingThreads() {
  // A start that neither runs nor is refused within this time is taken as lost.
  constexpr int kStartWaitMs = 5000;
  QThreadPool* pool = QThreadPool::globalInstance();
  // A thread the pool let go might not be had again.
  pool->setExpiryTimeout(-1);
  const int given = threadsForThePool(std::max(1, pool->maxThreadCount()));
  const auto gate = std::make_shared<WarmingGate>();
  startRefused.store(false);
  handlerBefore = qInstallMessageHandler(noteRefusedStart);
  int asked = 0;
  bool lost = false;
  // The pool is asked for a thread only where the system has just given one: a start it refuses
  // would leave the pool a thread that never runs.
  while (asked < given && startableThreadCount(1) == 1) {
    pool->start([gate] {
      gate->running.release();
      gate->release.acquire();
    });
    ++asked;
    if (startRefused.load() || !gate->running.tryAcquire(1, kStartWaitMs)) {
      lost = true;  // another program of the user took the room in between
      break;
    }
  }
  qInstallMessageHandler(handlerBefore);
  gate->release.release(asked);
  // Held to the threads it has, the pool hands a part to one of them that is free, or queues it
  // for the next that is, and never starts a thread again.
  if (asked > 0) pool->setMaxThreadCount(asked);
  return lost ? kQtDrawingThreadLost : asked;
}

}  // namespace

int holdQtDrawingThreads() {
  static const int held = startQtDrawingThreads();
  return held;
}

}  // namespace npc
