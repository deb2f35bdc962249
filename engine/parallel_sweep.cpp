#include "engine/parallel_sweep.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/fast_solver.h"
#include "engine/fermi_solver.h"
#include "engine/run_command.h"
#include "platform/processors.h"
#include "platform/threads.h"
#include "platform/vector_registers.h"

namespace npc {

namespace {

// How far the workers may run ahead of the publishing, in temperatures, and how many they take
// at a time: long sweeps in large batches, for a worker wakes the waiting publisher only once its
// whole batch is ready (each wake-up costs the kernel a few microseconds on both sides), short
// ones in small batches, so that every worker gets a share. The window's thread stops publishing
// for a few milliseconds now and then (a repaint, or the system running something else); the
// workers keep solving meanwhile for some 20 ms before they have to wait.
constexpr std::size_t kWindow = 16384;
// Ready temperatures handed to the view in one publishPoints call, at most.
constexpr std::size_t kPublishedTogether = 64;
constexpr std::size_t kSmallestBatch = 16;
constexpr std::size_t kLargestBatch = 512;
// A sweep is split into at least this many batches per worker.
constexpr std::size_t kBatchesPerWorker = 8;

std::size_t batchSize(std::size_t temperatures, unsigned threads) {
  const std::size_t share = temperatures / (kBatchesPerWorker * std::max(1u, threads));
  return std::clamp(share, kSmallestBatch, kLargestBatch);
}
// Sweeps up to this many temperatures are counted exactly before they start (a few milliseconds).
constexpr std::size_t kCountLimit = std::size_t{1} << 26;
constexpr std::size_t kNoIndex = std::numeric_limits<std::size_t>::max();

// The math reports of one solve, compact: the three the model can show by code, anything else
// by its text.
enum ReportCode : std::uint8_t { kOtherReport, kPowDomain, kExpOverflow, kExplOverflow };

// One solved temperature waiting to be published.
struct Slot {
  EngineState state;  // after the solve, or as the solve left it at its fault
  PointRow row;       // its data row, formatted
  TeachingPoint teaching;  // its teaching quantities, when the view wants them
  std::vector<std::uint8_t> reports;
  std::vector<std::string> otherReports;  // texts of the kOtherReport entries, in order
  std::exception_ptr fault;
  std::atomic<bool> ready{false};
};

class SlotReports : public MathReportSink {
 public:
  Slot* slot = nullptr;
  void mathReport(const std::string& text) override {
    if (text == kExplOverflowReport) {
      slot->reports.push_back(kExplOverflow);
    } else if (text == kExpOverflowReport) {
      slot->reports.push_back(kExpOverflow);
    } else if (text == kPowDomainReport) {
      slot->reports.push_back(kPowDomain);
    } else {
      slot->reports.push_back(kOtherReport);
      slot->otherReports.push_back(text);
    }
  }
};

}  // namespace

std::size_t countTemperatures(const SweepParameters& sw, std::size_t limit, bool& exact) {
  exact = true;
  double T = sw.Tstart;
  std::size_t count = 0;
  while (T <= sw.Tend) {
    ++count;
    if (T <= 0) return count;
    if (count >= limit) {
      exact = false;
      const double rest = sw.Tstep > 0 ? (sw.Tend - T) / sw.Tstep : sw.Tstep < 0 ? T / -sw.Tstep + 1 : HUGE_VAL;
      const double largest = static_cast<double>(std::numeric_limits<std::size_t>::max() / 2);
      return count + static_cast<std::size_t>(std::min(std::max(rest, 0.0), largest));
    }
    try {
      T = nextTemperature(T, sw.Tstep);
    } catch (const Exception&) {
      return count;
    }
  }
  return count;
}

struct ParallelSweep::Shared {
  EngineState& state;
  RunView& view;
  const EngineState base;  // what every worker's state starts from
  const bool teaching;     // the view wants the teaching quantities of every point
  std::vector<Slot> slots;
  std::vector<std::thread> workers;

  std::mutex mutex;
  std::condition_variable spaceChanged;  // workers wait here for room in the window
  std::condition_variable resultReady;   // the publisher waits here for the next result
  // The temperature sequence, formed in order under the mutex.
  std::size_t nextIndex = 0;
  double nextT = 0;
  bool exhausted = false;
  std::size_t endIndex = kNoIndex;  // the number of temperatures once exhausted
  double endT = 0;                  // the first T above Tend
  std::exception_ptr walkFault;     // forming the temperature at endIndex faulted
  // The publishing position the window is measured from, and the workers waiting for room in it.
  // The publisher stores the position and then looks for waiters; a worker counts itself among them
  // and then looks at the position (both sequentially consistent): one of the two sees the other,
  // so a worker never sleeps through the room it waits for.
  std::atomic<std::size_t> publishedForWorkers{0};
  std::atomic<unsigned> spaceWaiters{0};
  std::size_t lastSpaceWake = 0;  // the publishing position of the last wake-up (publisher only)
  bool stopping = false;
  SolverCounters counters;

  std::atomic<bool> stopRequested{false};
  std::atomic<bool> cancelRequested{false};
  std::atomic<bool> publisherWaiting{false};
  std::atomic<std::size_t> waitingFor{kNoIndex};  // the index the publisher waits for
  std::atomic<std::size_t> faultIndex{kNoIndex};
  std::atomic<std::size_t> total{0};
  bool totalExact = true;  // set before the workers start
  std::size_t batchLength = kSmallestBatch;  // temperatures a worker claims at a time, set before they start
  std::atomic<std::size_t> publishedCount{0};
  std::atomic<double> lastT{0};
  std::atomic<bool> endedFlag{false};
  bool publishing = false;  // publishReady is running (guards against re-entry from a modal loop)

  Shared(EngineState& s, RunView& v)
      : state(s), view(v), base(s), teaching(v.wantsTeachingPoints()), slots(kWindow) {}

  bool claim(std::vector<std::pair<std::size_t, double>>& batch);
  void work();
  void stopWorkers();
  void lowerFaultIndex(std::size_t index);
};

bool ParallelSweep::Shared::claim(std::vector<std::pair<std::size_t, double>>& batch) {
  std::unique_lock lock(mutex);
  const auto finished = [&] { return stopping || stopRequested.load() || exhausted || nextIndex > faultIndex.load(); };
  // A worker waits for room for a whole batch: woken for less, it would claim a sliver and be
  // back at once (with every worker ahead of a busy publisher, that was most of the publisher's
  // time spent waking workers).
  const auto room = [&] { return nextIndex + batchLength <= publishedForWorkers.load() + kWindow; };
  if (!finished() && !room()) {
    spaceWaiters.fetch_add(1);
    spaceChanged.wait(lock, [&] { return finished() || room(); });
    spaceWaiters.fetch_sub(1);
  }
  if (finished()) return false;
  const std::size_t limit = std::min(publishedForWorkers.load() + kWindow, nextIndex + batchLength);
  while (nextIndex < limit) {
    if (!(nextT <= base.sweep.Tend)) {
      exhausted = true;
      endIndex = nextIndex;
      endT = nextT;
      break;
    }
    batch.emplace_back(nextIndex, nextT);
    ++nextIndex;
    try {
      nextT = nextTemperature(nextT, base.sweep.Tstep);
    } catch (...) {
      // Only a sweep walking far below 0 K gets here, after the faulting temperatures; the
      // sequential sweep would raise this after publishing the temperature before it.
      exhausted = true;
      endIndex = nextIndex;
      walkFault = std::current_exception();
      break;
    }
  }
  if (exhausted) {
    if (!totalExact) total.store(endIndex);
    resultReady.notify_all();
  }
  return !batch.empty();
}

void ParallelSweep::Shared::lowerFaultIndex(std::size_t index) {
  std::size_t current = faultIndex.load();
  while (index < current && !faultIndex.compare_exchange_weak(current, index)) {
  }
  std::lock_guard lock(mutex);
  spaceChanged.notify_all();
}

void ParallelSweep::Shared::work() {
  EngineState local = base;
  SlotReports reports;
  SolverCounters solved;
  std::vector<std::pair<std::size_t, double>> batch;
  batch.reserve(batchLength);
  // A batch is a run of neighbouring temperatures: each solve passes on where its neutral level lay.
  NeighbourLevels hints;
  while (claim(batch)) {
    hints.forget();
    for (const auto& [index, T] : batch) {
      if (stopRequested.load() || index > faultIndex.load()) break;
      Slot& slot = slots[index % kWindow];
      // The publisher read this slot last, on another core: its lines are fetched for writing
      // while the temperature is solved, not when the results are stored.
      for (std::size_t line = 0; line < sizeof(Slot); line += 64) {
        __builtin_prefetch(reinterpret_cast<const char*>(&slot) + line, 1);
      }
      slot.reports.clear();
      slot.otherReports.clear();
      slot.fault = nullptr;
      reports.slot = &slot;
      local.T = T;
      try {
        solveTemperatureFast(local, reports, &solved, &hints);
        slot.row = formatPointRow(local);
        if (teaching) slot.teaching = teachingPoint(local);
      } catch (...) {
        slot.fault = std::current_exception();
        lowerFaultIndex(index);
      }
      slot.state = local;
      // Release: the publisher that sees the flag sees the slot. (A sequentially consistent store
      // would drain the store buffer at every temperature.)
      slot.ready.store(true, std::memory_order_release);
    }
    // The publisher is woken only by the batch that holds the temperature it waits for, once the
    // whole batch is ready: it then catches up in bursts. The fence orders the batch's flags
    // before the look at publisherWaiting, as the publisher sets publisherWaiting before it looks
    // at the flag it waits for: one of the two always sees the other.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (publisherWaiting.load()) {
      const std::size_t wanted = waitingFor.load();
      if (!batch.empty() && wanted >= batch.front().first && wanted <= batch.back().first) {
        // Taking the mutex waits until the publisher sleeps (or has not looked yet); the call
        // after it wakes the publisher without a mutex still held to run into.
        { std::lock_guard lock(mutex); }
        resultReady.notify_one();
      }
    }
    batch.clear();
  }
  std::lock_guard lock(mutex);
  counters += solved;
}

void ParallelSweep::Shared::stopWorkers() {
  stopRequested.store(true);
  {
    std::lock_guard lock(mutex);
    stopping = true;
    spaceChanged.notify_all();
  }
  for (auto& worker : workers) {
    if (worker.joinable()) worker.join();
  }
}

ParallelSweep::ParallelSweep(EngineState& state, RunView& view, unsigned threads)
    : shared_(std::make_unique<Shared>(state, view)) {
  Shared& sh = *shared_;
  state.T = state.sweep.Tstart;
  sh.nextT = state.sweep.Tstart;
  sh.lastT.store(state.sweep.Tstart);
  sh.total.store(countTemperatures(state.sweep, kCountLimit, sh.totalExact));
  if (threads == 0) threads = usableProcessorCount();
  sh.batchLength = batchSize(sh.total.load(), threads);
  sh.workers.reserve(threads);
  try {
    for (unsigned i = 0; i < threads; ++i) {
      std::optional<std::thread> worker = startThread([&sh] { sh.work(); });
      if (!worker) {
        // The system gives no more threads (its limit on them): the sweep runs on those it has.
        if (sh.workers.empty()) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        break;
      }
      sh.workers.push_back(std::move(*worker));
    }
  } catch (...) {
    sh.stopWorkers();
    throw;
  }
}

ParallelSweep::~ParallelSweep() { shared_->stopWorkers(); }

bool ParallelSweep::publishReady(std::chrono::milliseconds budget) {
  const CalledFromLibraryCode fromEventLoop;  // the window calls this from Qt's event loop
  Shared& sh = *shared_;
  if (sh.endedFlag.load()) return true;
  if (sh.publishing) return false;
  sh.publishing = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{sh.publishing};

  const bool limited = budget.count() > 0;
  const auto deadline = std::chrono::steady_clock::now() + budget;
  EngineState& state = sh.state;
  std::size_t published = sh.publishedCount.load();

  auto end = [&] {
    sh.endedFlag.store(true);
    sh.stopWorkers();
  };

  try {
    for (unsigned sincePolled = 0;; ++sincePolled) {
      if (sh.cancelRequested.load()) {
        // As a sequential loop that checks for a stop before each temperature leaves it.
        if (published > 0) {
          try {
            state.T = nextTemperature(state.T, state.sweep.Tstep);
          } catch (const Exception&) {
          }
        }
        end();
        return true;
      }
      Slot& slot = sh.slots[published % kWindow];
      if (!slot.ready.load()) {
        std::unique_lock lock(sh.mutex);
        // All the room there is goes to the workers before the wait: the temperature waited for
        // may not be claimed yet.
        sh.publishedForWorkers.store(published);
        if (sh.spaceWaiters.load() > 0) {
          sh.lastSpaceWake = published;
          sh.spaceChanged.notify_all();
        }
        const auto arrived = [&] {
          return slot.ready.load() || sh.cancelRequested.load() || (sh.exhausted && published == sh.endIndex);
        };
        sh.waitingFor.store(published);
        sh.publisherWaiting.store(true);
        bool ready = true;
        if (limited) {
          ready = sh.resultReady.wait_until(lock, deadline, arrived);
        } else {
          sh.resultReady.wait(lock, arrived);
        }
        sh.publisherWaiting.store(false);
        if (sh.exhausted && published == sh.endIndex) {
          const std::exception_ptr walkFault = sh.walkFault;
          lock.unlock();
          if (!walkFault) state.T = sh.endT;
          end();
          if (walkFault) std::rethrow_exception(walkFault);
          return true;
        }
        if (!ready) return false;
        continue;
      }

      if (slot.fault) {
        // A solve that faults leaves the quantities it had not reached yet as they were before
        // it: in the sequential sweep, those of the temperature published last. So the faulting
        // temperature is solved again here, on the caller's state, showing its reports and
        // raising its fault exactly as the sequential sweep does.
        const std::exception_ptr fault = slot.fault;
        const double faultingT = slot.state.T;
        end();
        state.T = faultingT;
        solveTemperature(state, sh.view);
        std::rethrow_exception(fault);  // not reached: the same solve faults again
      }

      // The reports of this temperature's solve, as its sequential solve would have shown them.
      std::size_t other = 0;
      for (const std::uint8_t code : slot.reports) {
        switch (code) {
          case kPowDomain: sh.view.mathReport(kPowDomainReport); break;
          case kExpOverflow: sh.view.mathReport(kExpOverflowReport); break;
          case kExplOverflow: sh.view.mathReport(kExplOverflowReport); break;
          default: sh.view.mathReport(slot.otherReports[other++]); break;
        }
      }
      // This temperature and the ready ones after it that bring no reports go to the view
      // together: a view that keeps every row stores them in one go. (A ready slot within the
      // window ahead holds the temperature of its place: those before it are all published.)
      const auto solved = [&](Slot& s) { return SolvedPoint{&s.state, &s.row, sh.teaching ? &s.teaching : nullptr}; };
      std::array<SolvedPoint, kPublishedTogether> points;
      std::size_t count = 0;
      points[count++] = solved(slot);
      while (count < kPublishedTogether) {
        Slot& next = sh.slots[(published + count) % kWindow];
        if (!next.ready.load() || next.fault || !next.reports.empty()) break;
        points[count++] = solved(next);
      }
      sh.view.publishPoints(state, std::span(points.data(), count));
      for (std::size_t i = 0; i < count; ++i) {
        // Release stores: the workers reuse the slot only after the mutex below has handed it
        // back, and the counters are only read for progress. (A sequentially consistent store is
        // a full fence at every temperature.)
        sh.slots[published % kWindow].ready.store(false, std::memory_order_release);
        ++published;
        // The room grows 64 temperatures at a time; a waiting worker is woken once there is room
        // for its batch, one worker a batch.
        if (published % 64 == 0 || published < 64) {
          sh.publishedForWorkers.store(published);
          if (sh.spaceWaiters.load() > 0 && published - sh.lastSpaceWake >= sh.batchLength) {
            sh.lastSpaceWake = published;
            { std::lock_guard lock(sh.mutex); }  // as the workers wake the publisher
            sh.spaceChanged.notify_one();
          }
        }
      }
      sh.publishedCount.store(published, std::memory_order_release);
      sh.lastT.store(state.T, std::memory_order_release);
      if (limited && (count > 1 || sincePolled % 16 == 15) && std::chrono::steady_clock::now() >= deadline) {
        return false;
      }
    }
  } catch (...) {
    if (!sh.endedFlag.load()) end();
    throw;
  }
}

void ParallelSweep::cancel() {
  Shared& sh = *shared_;
  sh.cancelRequested.store(true);
  sh.stopRequested.store(true);
  std::lock_guard lock(sh.mutex);
  sh.resultReady.notify_all();
  sh.spaceChanged.notify_all();
}

std::size_t ParallelSweep::total() const { return shared_->total.load(); }
std::size_t ParallelSweep::published() const { return shared_->publishedCount.load(); }
double ParallelSweep::lastPublishedT() const { return shared_->lastT.load(); }
bool ParallelSweep::cancelled() const { return shared_->cancelRequested.load(); }
bool ParallelSweep::ended() const { return shared_->endedFlag.load(); }
unsigned ParallelSweep::threads() const { return static_cast<unsigned>(shared_->workers.size()); }

SolverCounters ParallelSweep::counters() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->counters;
}

}  // namespace npc
