// The parallel sweep and its publishing side: the calling thread takes the solved temperatures in
// order from their slots and hands them to the view (the workers are in sweep_workers.cpp, what
// both share in sweep_machine.h).
#include "engine/parallel_sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "engine/sweep_machine.h"
#include "platform/processors.h"
#include "platform/vector_registers.h"

namespace npc {

namespace {

// Sweeps up to this many temperatures are counted exactly before they start (a few milliseconds).
constexpr std::size_t kCountLimit = std::size_t{1} << 26;

// Marks publishReady as running while it runs: a call from inside a modal loop of view.mathReport
// finds it set and publishes nothing.
class PublishingNow {
 public:
  explicit PublishingNow(bool& flag) : flag_(flag) { flag_ = true; }
  ~PublishingNow() { flag_ = false; }
  PublishingNow(const PublishingNow&) = delete;
  PublishingNow& operator=(const PublishingNow&) = delete;

 private:
  bool& flag_;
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

// ---- The publishing ---------------------------------------------------------------------------

auto ParallelSweep::SweepMachine::waitForSlot(std::size_t index, const Deadline& deadline) -> Waited {
  std::unique_lock lock(mutex);
  // All the space there is goes to the workers before the wait: the temperature waited for may
  // not be claimed yet.
  publishedForWorkers.store(index);
  if (spaceWaiters.load() > 0) {
    lastSpaceWake = index;
    spaceChanged.notify_all();
  }
  const Slot& slot = slotOf(index);
  const auto arrived = [&] { return slot.ready.load() || cancelRequested.load() || (exhausted && index == endIndex); };
  waitingFor.store(index);
  publisherWaiting.store(true);
  bool ready = true;
  if (deadline.limited) {
    ready = resultReady.wait_until(lock, deadline.at, arrived);
  } else {
    resultReady.wait(lock, arrived);
  }
  publisherWaiting.store(false);
  if (exhausted && index == endIndex) return Waited::SweepEnd;
  return ready ? Waited::SlotReady : Waited::OutOfTime;
}

void ParallelSweep::SweepMachine::handMathReports(const Slot& slot) {
  // The reports of this temperature's solve, as its sequential solve would have shown them. A
  // report answered with a stop (the view cancels the sweep from inside mathReport) is the last.
  std::size_t other = 0;
  for (const std::uint8_t code : slot.reports) {
    if (cancelRequested.load()) return;
    switch (code) {
      case kPowDomain: view.mathReport(kPowDomainReport); break;
      case kExpOverflow: view.mathReport(kExpOverflowReport); break;
      case kExplOverflow: view.mathReport(kExplOverflowReport); break;
      default: view.mathReport(slot.otherReports[other++]); break;
    }
  }
}

std::size_t ParallelSweep::SweepMachine::gatherReadyBlock(std::size_t first, PointBlock& points) {
  // The temperature at `first` (ready, reports handed) and the ready ones after it that bring no
  // reports go to the view together: a view that keeps every row stores them in one go. (A ready
  // slot within the temperatures solved ahead holds the temperature of its place: those before it
  // are all published.)
  const auto solved = [&](Slot& s) {
    return SolvedPoint{&s.state, &s.row, teaching ? &s.teaching : nullptr, transport ? &s.transport : nullptr};
  };
  std::size_t count = 0;
  points[count++] = solved(slotOf(first));
  while (count < kPublishedTogether) {
    Slot& next = slotOf(first + count);
    if (!next.ready.load() || next.fault || !next.reports.empty()) break;
    points[count++] = solved(next);
  }
  return count;
}

std::size_t ParallelSweep::SweepMachine::publishTextBlock(std::size_t first) {
  // A batch's rows are ready together, their text in its one block: the rows up to the batch's
  // end, the ring's end or the next row with reports or a fault go as one block, whose last row's
  // state the worker kept.
  const std::size_t batchEnd = (first / batchLength + 1) * batchLength;
  const std::size_t ringEnd = (first | slotMask) + 1;
  const std::size_t end = std::min(batchEnd, ringEnd);
  std::size_t count = 1;
  while (first + count < end) {
    const Slot& next = slotOf(first + count);
    if (!next.ready.load(std::memory_order_acquire) || next.fault || !next.reports.empty()) break;
    ++count;
  }
  const std::span<const TextRow> rows(&textRows[first & slotMask], count);
  const std::string_view text(blockTextOf(first));
  view.publishPoints(state, TextRowBlock{text.substr(rows.front().textBegin, rows.back().textEnd - rows.front().textBegin),
                                         rows, &slotOf(first + count - 1).state});
  return count;
}

void ParallelSweep::SweepMachine::handBackSlots(std::size_t& published, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // Release stores: the workers reuse the slot only after the mutex below has handed it back,
    // and the counters are only read for progress. (A sequentially consistent store is a full
    // fence at every temperature.)
    slotOf(published).ready.store(false, std::memory_order_release);
    ++published;
    if (published % kSpaceHandedOnEvery == 0 || published < kSpaceHandedOnEvery) giveWorkersSpace(published);
  }
  publishedCount.store(published, std::memory_order_release);
  lastT.store(state.T, std::memory_order_release);
}

void ParallelSweep::SweepMachine::giveWorkersSpace(std::size_t published) {
  // A waiting worker is woken once there is space for its batch, one worker a batch.
  publishedForWorkers.store(published);
  if (spaceWaiters.load() > 0 && published - lastSpaceWake >= batchLength) {
    lastSpaceWake = published;
    { std::lock_guard lock(mutex); }  // as the workers wake the publisher
    spaceChanged.notify_one();
  }
}

bool ParallelSweep::SweepMachine::endOnCancel(std::size_t published) {
  // As a sequential loop that checks for a stop before each temperature leaves it.
  if (published > 0) {
    try {
      state.T = nextTemperature(state.T, state.sweep.Tstep);
    } catch (const Exception&) {
    }
  }
  endSweep();
  return true;
}

bool ParallelSweep::SweepMachine::endAtSweepEnd() {
  // The workers set exhausted, endT and walkFault together under the mutex, once: the wait that
  // saw them under the mutex sees them all.
  const std::exception_ptr fault = walkFault;
  if (!fault) state.T = endT;
  endSweep();
  if (fault) std::rethrow_exception(fault);
  return true;
}

void ParallelSweep::SweepMachine::endOnFault(const Slot& slot) {
  // A solve that faults leaves the quantities it had not reached yet as they were before it: in
  // the sequential sweep, those of the temperature published last. So the faulting temperature
  // is solved again here, on the caller's state, showing its reports and raising its fault
  // exactly as the sequential sweep does. A solve that ended but left a value that is not finite
  // (requireFiniteResults) does not fault again: the state then holds its values, as in the
  // sequential sweep, and the worker's exception ends the sweep.
  const std::exception_ptr fault = slot.fault;
  const double faultingT = slot.state.T;
  endSweep();
  state.T = faultingT;
  solveTemperature(state, view);
  std::rethrow_exception(fault);
}

void ParallelSweep::SweepMachine::endSweep() {
  endedFlag.store(true);
  stopWorkers();
}

// ---- ParallelSweep ----------------------------------------------------------------------------

ParallelSweep::ParallelSweep(EngineState& state, RunView& view, unsigned threads, KeptThreads* kept) {
  bool exact = true;
  const std::size_t temperatures = countTemperatures(state.sweep, kCountLimit, exact);
  machine_ = std::make_unique<SweepMachine>(state, view, temperatures);
  SweepMachine& m = *machine_;
  state.T = state.sweep.Tstart;
  m.nextT = state.sweep.Tstart;
  m.lastT.store(state.sweep.Tstart);
  m.total.store(temperatures);
  m.totalExact = exact;
  if (threads == 0) threads = usableProcessorCount();
  m.batchLength = SweepMachine::batchSize(temperatures, threads);
  m.startWorkers(threads, kept);
}

ParallelSweep::~ParallelSweep() { machine_->stopWorkers(); }

bool ParallelSweep::publishReady(std::chrono::milliseconds budget) {
  const CalledFromLibraryCode fromEventLoop;  // the window calls this from Qt's event loop
  SweepMachine& m = *machine_;
  if (m.endedFlag.load()) return true;
  if (m.publishing) return false;
  const PublishingNow publishingNow(m.publishing);
  const SweepMachine::Deadline deadline(budget);
  std::size_t published = m.publishedCount.load();
  SweepMachine::PointBlock points;
  try {
    for (unsigned sincePolled = 0;; ++sincePolled) {
      if (m.cancelRequested.load()) return m.endOnCancel(published);
      const SweepMachine::Slot& slot = m.slotOf(published);
      if (!slot.ready.load()) {
        // Without workers the temperature is solved here first (or found beyond the end).
        if (m.callingThreadKit) m.solveOnCallingThread(published);
        switch (m.waitForSlot(published, deadline)) {
          case SweepMachine::Waited::SlotReady: continue;
          case SweepMachine::Waited::OutOfTime: return false;
          case SweepMachine::Waited::SweepEnd: return m.endAtSweepEnd();
        }
      }
      if (slot.fault) m.endOnFault(slot);
      m.handMathReports(slot);
      // Stopped from a report of this temperature: it is not published.
      if (!slot.reports.empty() && m.cancelRequested.load()) return m.endOnCancel(published);
      std::size_t count = 0;
      if (m.textForm) {
        count = m.publishTextBlock(published);
      } else {
        count = m.gatherReadyBlock(published, points);
        m.view.publishPoints(m.state, std::span(points.data(), count));
      }
      m.handBackSlots(published, count);
      // The clock is read after a block of points, or after every sixteenth single one.
      if (deadline.limited && (count > 1 || sincePolled % 16 == 15) && std::chrono::steady_clock::now() >= deadline.at) {
        return false;
      }
    }
  } catch (...) {
    if (!m.endedFlag.load()) m.endSweep();
    throw;
  }
}

void ParallelSweep::cancel() {
  SweepMachine& m = *machine_;
  m.cancelRequested.store(true);
  m.stopRequested.store(true);
  std::lock_guard lock(m.mutex);
  m.resultReady.notify_all();
  m.spaceChanged.notify_all();
}

std::size_t ParallelSweep::total() const { return machine_->total.load(); }
std::size_t ParallelSweep::published() const { return machine_->publishedCount.load(); }
double ParallelSweep::lastPublishedT() const { return machine_->lastT.load(); }
bool ParallelSweep::cancelled() const { return machine_->cancelRequested.load(); }
bool ParallelSweep::ended() const { return machine_->endedFlag.load(); }
unsigned ParallelSweep::threads() const { return machine_->workers.size(); }

SolverCounters ParallelSweep::counters() const {
  std::lock_guard lock(machine_->mutex);
  return machine_->counters;
}

}  // namespace npc
