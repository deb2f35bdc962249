// The workers of the parallel sweep: each claims batches of temperatures in order, solves them
// with the fast solver on its own copy of the engine state and leaves each result in its slot.
#include <algorithm>
#include <bit>
#include <memory>

#include "engine/fast_solver.h"
#include "engine/sweep_machine.h"
#include "platform/threads.h"
#include "platform/vector_registers.h"

namespace npc {

class ParallelSweep::SweepMachine::SlotReports : public MathReportSink {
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

std::size_t ParallelSweep::SweepMachine::batchSize(std::size_t temperatures, unsigned threads) {
  const std::size_t share = temperatures / (kBatchesPerWorker * std::max(1u, threads));
  return std::clamp(share, kSmallestBatch, kLargestBatch);
}

// What one worker solves with, kept from batch to batch.
struct ParallelSweep::SweepMachine::WorkerKit {
  explicit WorkerKit(const SweepMachine& machine) : local(machine.base) { batch.reserve(machine.batchLength); }
  EngineState local;
  EngineState other = local;  // rows as text: the state before local's, in turn with it
  PointRow row;               // rows as text: the row being formed
  SlotReports reports;
  SolverCounters solved;
  Batch batch;
  // A batch is a run of neighbouring temperatures: each solve passes on where its neutral level lay.
  NeighbourLevels hints;
};

std::size_t ParallelSweep::SweepMachine::slotCount(std::size_t temperatures) {
  return std::bit_ceil(std::clamp(temperatures, kFewestSlots, kMostSolvedAhead));
}

ParallelSweep::SweepMachine::SweepMachine(EngineState& s, RunView& v, std::size_t temperatures)
    : state(s), view(v), base(s), teaching(v.wantsTeachingPoints()), transport(v.wantsTransportPoints()), textForm(v.rowTextForm()),
      slots(slotCount(temperatures)), slotMask(slots.size() - 1) {
  if (textForm) textRows.resize(slots.size());
}

ParallelSweep::SweepMachine::~SweepMachine() = default;

void ParallelSweep::SweepMachine::startWorkers(unsigned threads, KeptThreads* kept) {
  // A worker beyond the sweep's batches would only start and wait.
  const std::size_t batches = std::max<std::size_t>(1, (total.load() + batchLength - 1) / batchLength);
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, batches));
  if (!kept) {
    ownThreads = std::make_unique<KeptThreads>();
    kept = ownThreads.get();
  }
  if (textForm) blockTexts.resize(slots.size() / batchLength + 2);
  // The system gives fewer threads than asked (its limit on them): the sweep runs on those it gave.
  workers = kept->start(threads, [this] { work(); });
  if (workers.size() == 0) {
    // None at all: the publishing thread solves each batch as it reaches it, a block of points
    // at a time, and publishes it at once.
    batchLength = kCallingThreadBatch;
    callingThreadKit = std::make_unique<WorkerKit>(*this);
    if (textForm) blockTexts.resize(slots.size() / batchLength + 2);
  }
}

bool ParallelSweep::SweepMachine::claim(Batch& batch) {
  std::unique_lock lock(mutex);
  const auto finished = [&] { return stopping || stopRequested.load() || exhausted || nextIndex > faultIndex.load(); };
  // A worker waits for space for a whole batch: woken for less, it would claim a sliver and be
  // back at once (with every worker ahead of a busy publisher, that was most of the publisher's
  // time spent waking workers).
  const auto spaceForBatch = [&] { return nextIndex + batchLength <= publishedForWorkers.load() + slots.size(); };
  if (!finished() && !spaceForBatch()) {
    spaceWaiters.fetch_add(1);
    spaceChanged.wait(lock, [&] { return finished() || spaceForBatch(); });
    spaceWaiters.fetch_sub(1);
  }
  if (finished()) return false;
  const std::size_t limit = std::min(publishedForWorkers.load() + slots.size(), nextIndex + batchLength);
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

void ParallelSweep::SweepMachine::lowerFaultIndex(std::size_t index) {
  std::size_t current = faultIndex.load();
  while (index < current && !faultIndex.compare_exchange_weak(current, index)) {
  }
  std::lock_guard lock(mutex);
  spaceChanged.notify_all();
}

void ParallelSweep::SweepMachine::work() {
  WorkerKit kit(*this);
  while (claim(kit.batch)) {
    if (textForm) {
      solveBatchAsText(kit);
    } else {
      solveBatch(kit);
    }
    wakePublisherIfWaitingIn(kit.batch);
    kit.batch.clear();
  }
  std::lock_guard lock(mutex);
  counters += kit.solved;
}

void ParallelSweep::SweepMachine::solveBatch(WorkerKit& kit) {
  kit.hints.forget();
  for (const auto& [index, T] : kit.batch) {
    if (stopRequested.load() || index > faultIndex.load()) break;
    Slot& slot = slotOf(index);
    // The publisher read this slot last, on another core: its lines are fetched for writing
    // while the temperature is solved, not when the results are stored.
    for (std::size_t line = 0; line < sizeof(Slot); line += 64) {
      __builtin_prefetch(reinterpret_cast<const char*>(&slot) + line, 1);
    }
    slot.reports.clear();
    slot.otherReports.clear();
    slot.fault = nullptr;
    kit.reports.slot = &slot;
    EngineState& local = kit.local;
    local.T = T;
    try {
      solveTemperatureFast(local, kit.reports, &kit.solved, &kit.hints);
      slot.row = formatPointRow(local);
      if (teaching || transport) slot.teaching = teachingPoint(local);
      if (transport) slot.transport = transportPoint(local, slot.teaching);
      requireFiniteResults(local, teaching ? &slot.teaching : nullptr, transport ? &slot.transport : nullptr);
    } catch (...) {
      slot.fault = std::current_exception();
      lowerFaultIndex(index);
    }
    slot.state = local;
    // Release: the publisher that sees the flag sees the slot. (A sequentially consistent store
    // would drain the store buffer at every temperature.)
    slot.ready.store(true, std::memory_order_release);
  }
}

void ParallelSweep::SweepMachine::solveBatchAsText(WorkerKit& kit) {
  kit.hints.forget();
  const std::size_t first = kit.batch.front().first;
  std::string& text = blockTextOf(first);
  text.clear();
  // Two states in turn, each solve on the one before the last (a solve leaves the same results
  // whatever state it starts from): the state of the row before the current one stays, for a
  // row with reports or a fault ends the block before it.
  EngineState* current = &kit.local;
  EngineState* previous = &kit.other;
  // The verdicts as indices: formPointOutputs points into the texts it is given.
  static const PublishedTexts verdictPlaces;
  std::size_t solved = 0;
  for (const auto& [index, T] : kit.batch) {
    if (stopRequested.load() || index > faultIndex.load()) break;
    Slot& slot = slotOf(index);
    TextRow& out = textRows[index & slotMask];
    // As solveBatch's: the lines the publisher read last are fetched for writing while a
    // temperature is solved, here those of the next row (only the ones written at every row).
    const Slot& nextSlot = slotOf(index + 1);
    __builtin_prefetch(&nextSlot.reports, 1);
    __builtin_prefetch(&nextSlot.ready, 1);
    const TextRow& nextOut = textRows[(index + 1) & slotMask];
    for (std::size_t line = 0; line < sizeof(TextRow); line += 64) {
      __builtin_prefetch(reinterpret_cast<const char*>(&nextOut) + line, 1);
    }
    slot.reports.clear();
    slot.otherReports.clear();
    slot.fault = nullptr;
    kit.reports.slot = &slot;
    current->T = T;
    try {
      solveTemperatureFast(*current, kit.reports, &kit.solved, &kit.hints);
      kit.row = formatPointRow(*current);
      const TeachingPoint* taught = nullptr;
      if (teaching || transport) out.teaching = teachingPoint(*current);
      if (teaching) taught = &out.teaching;
      // The transport quantities go into the row's text only: the text form is all that needs them.
      TransportPoint transported;
      if (transport) transported = transportPoint(*current, out.teaching);
      const TransportPoint* carried = transport ? &transported : nullptr;
      requireFiniteResults(*current, taught, carried);
      const SolvedPoint point{current, &kit.row, taught, carried};
      out.textBegin = static_cast<std::uint32_t>(text.size());
      textForm->appendRow(point, text);
      out.textEnd = static_cast<std::uint32_t>(text.size());
      out.x = kit.row.x;
      for (int chart = 0; chart < 3; ++chart) out.y[chart] = kit.row.y[chart];
      out.notNeutral = kit.row.notNeutral;
      out.temperature = kit.row.cells[0];
      const PointOutputs said = formPointOutputs(point, verdictPlaces);
      out.verdictCount = static_cast<std::uint8_t>(said.verdictCount);
      for (int i = 0; i < said.verdictCount; ++i) {
        out.verdicts[i] = said.verdicts[i] == &verdictPlaces.verdictN ? 0 : said.verdicts[i] == &verdictPlaces.verdictP ? 1 : 2;
      }
    } catch (...) {
      slot.fault = std::current_exception();
      lowerFaultIndex(index);
    }
    // The states the publisher takes: of a row before one with reports or a fault, of a faulting
    // row (its temperature), of the ring's last slot, and of the batch's last row (below).
    if ((slot.fault || !slot.reports.empty()) && index != first) slotOf(index - 1).state = *previous;
    if (slot.fault || (index & slotMask) == slotMask) slot.state = *current;
    ++solved;
    std::swap(current, previous);
  }
  if (solved == 0) return;
  slotOf(first + solved - 1).state = *previous;  // the last row solved, swapped into previous
  // Release: the publisher that sees a flag sees the batch's text and rows.
  for (std::size_t i = 0; i < solved; ++i) slotOf(first + i).ready.store(true, std::memory_order_release);
}

void ParallelSweep::SweepMachine::solveOnCallingThread(std::size_t published) {
  WorkerKit& kit = *callingThreadKit;
  // The views ran between two batches, on whatever vector registers they use (vector_registers.h).
  clearUpperVectorRegisters();
  // Everything solved so far is published, so the space ahead is all there: the claim never
  // waits for it.
  publishedForWorkers.store(published);
  if (claim(kit.batch)) {
    if (textForm) {
      solveBatchAsText(kit);
    } else {
      solveBatch(kit);
    }
  }
  kit.batch.clear();
  std::lock_guard lock(mutex);
  counters += kit.solved;
  kit.solved = SolverCounters{};
}

void ParallelSweep::SweepMachine::wakePublisherIfWaitingIn(const Batch& batch) {
  // The publisher is woken only by the batch that holds the temperature it waits for, once the
  // whole batch is ready: it then catches up in bursts. The fence orders the batch's flags
  // before the look at publisherWaiting, as the publisher sets publisherWaiting before it looks
  // at the flag it waits for: one of the two always sees the other.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (!publisherWaiting.load()) return;
  const std::size_t wanted = waitingFor.load();
  if (!batch.empty() && wanted >= batch.front().first && wanted <= batch.back().first) {
    // Taking the mutex waits until the publisher sleeps (or has not looked yet); the call
    // after it wakes the publisher without a mutex still held to run into.
    { std::lock_guard lock(mutex); }
    resultReady.notify_one();
  }
}

void ParallelSweep::SweepMachine::stopWorkers() {
  stopRequested.store(true);
  {
    std::lock_guard lock(mutex);
    stopping = true;
    spaceChanged.notify_all();
  }
  workers.join();
}

}  // namespace npc
