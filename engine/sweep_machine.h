#pragma once
// The machine behind ParallelSweep (parallel_sweep.h): what its workers and its publisher share,
// and the steps of each. The workers' side is in sweep_workers.cpp, the publishing side and the
// sweep itself in parallel_sweep.cpp.
//
// Temperature i is solved into slot i % slots.size(). A worker claims a batch of
// temperatures in order (forming the sequence as it goes), solves each into its slot and flags it
// ready; the publisher takes the slots in order, hands their reports and points to the view and
// gives them back, and so hands the workers the space to solve further ahead. Where the system
// gives no worker thread at all, the publisher claims and solves the batches itself, one at a time
// as it reaches them.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_state.h"
#include "engine/fermi_solver.h"
#include "engine/parallel_sweep.h"
#include "engine/run_command.h"
#include "engine/run_view.h"
#include "engine/teaching_quantities.h"
#include "engine/transport.h"
#include "platform/threads.h"

namespace npc {

struct ParallelSweep::SweepMachine {
  // The most temperatures the workers may have solved ahead of the publishing, and how many they
  // take at a time: long sweeps in large batches, for a worker wakes the waiting publisher only
  // once its whole batch is ready (each wake-up costs the kernel a few microseconds on both
  // sides), short ones in small batches, so that every worker gets a share. The window's thread
  // stops publishing for a few milliseconds now and then (a repaint, or the system running
  // something else); the workers keep solving meanwhile for some 20 ms before they have to wait.
  static constexpr std::size_t kMostSolvedAhead = 16384;
  // A shorter sweep gets only the slots it fills (a power of two, so that a slot is found by a
  // mask), and never fewer than one publishPoints call's worth: a 100-temperature run of the
  // slider builds 128 slots, not 16,384 (some 13 MB).
  static constexpr std::size_t kFewestSlots = 64;
  static constexpr std::size_t kSmallestBatch = 16;
  static constexpr std::size_t kLargestBatch = 512;
  // A sweep is split into at least this many batches per worker.
  static constexpr std::size_t kBatchesPerWorker = 8;
  // Ready temperatures handed to the view in one publishPoints call, at most.
  static constexpr std::size_t kPublishedTogether = 64;
  // The batch of a publisher that solves its temperatures itself: one publishPoints call's worth,
  // so that a stop and the budget of publishReady are looked at after every few milliseconds.
  static constexpr std::size_t kCallingThreadBatch = kPublishedTogether;
  // The publishing hands the workers space this many temperatures at a time.
  static constexpr std::size_t kSpaceHandedOnEvery = 64;
  static constexpr std::size_t kNoIndex = std::numeric_limits<std::size_t>::max();

  // The math reports of one solve, compact: the three the model can show by code, anything else
  // by its text.
  enum ReportCode : std::uint8_t { kOtherReport, kPowDomain, kExpOverflow, kExplOverflow };

  // One solved temperature waiting to be published.
  struct Slot {
    EngineState state;  // after the solve, or as the solve left it at its fault
    PointRow row;       // its data row, formatted
    TeachingPoint teaching;  // its teaching quantities, when the view wants them
    TransportPoint transport;  // its transport quantities, when the view wants them
    std::vector<std::uint8_t> reports;
    std::vector<std::string> otherReports;  // texts of the kOtherReport entries, in order
    std::exception_ptr fault;
    std::atomic<bool> ready{false};
  };

  // Temperatures claimed by a worker, (index, T), in order.
  using Batch = std::vector<std::pair<std::size_t, double>>;
  // The points handed to the view in one publishPoints call.
  using PointBlock = std::array<SolvedPoint, kPublishedTogether>;

  // How long one call of publishReady may publish: no limit for a budget of 0.
  struct Deadline {
    explicit Deadline(std::chrono::milliseconds budget)
        : limited(budget.count() > 0), at(std::chrono::steady_clock::now() + budget) {}
    const bool limited;
    const std::chrono::steady_clock::time_point at;
  };

  EngineState& state;
  RunView& view;
  const EngineState base;  // what every worker's state starts from
  const bool teaching;     // the view wants the teaching quantities of every point
  const bool transport;    // and the transport quantities (computed from the teaching ones)
  // The view's rows as text (RunView::rowTextForm), or null for points. As text, a slot keeps its
  // row's TextRow (in textRows, at the slot's place) and the state only of a row that ends a
  // block; the rows' text goes to their batch's block of text, and a batch's slots are flagged
  // ready together once its text is whole.
  const RowTextForm* const textForm;
  std::vector<TextRow> textRows;
  // One block of text a batch, used in turn: as many as the batches the slots can hold, and two
  // more for the batches cut by the ring's ends. Each on a cache line of its own: workers append
  // to neighbouring blocks at once, and a shared line would move between their cores at every row.
  struct alignas(64) BlockText {
    std::string text;
  };
  std::vector<BlockText> blockTexts;
  std::string& blockTextOf(std::size_t index) { return blockTexts[(index / batchLength) % blockTexts.size()].text; }
  std::vector<Slot> slots;  // used in turn: at most kMostSolvedAhead, a power of two
  std::size_t slotMask = 0;  // slots.size() - 1
  // The threads the workers run on: kept by the caller from sweep to sweep, or the sweep's own.
  std::unique_ptr<KeptThreads> ownThreads;
  KeptThreads::Team workers;
  // What a worker solves with (sweep_workers.cpp). The publisher has one when no worker thread
  // could be started: it then solves the temperatures itself.
  struct WorkerKit;
  std::unique_ptr<WorkerKit> callingThreadKit;

  std::mutex mutex;
  std::condition_variable spaceChanged;  // workers wait here for space to solve ahead into
  std::condition_variable resultReady;   // the publisher waits here for the next result
  // The temperature sequence, formed in order under the mutex.
  std::size_t nextIndex = 0;
  double nextT = 0;
  bool exhausted = false;
  std::size_t endIndex = kNoIndex;  // the number of temperatures once exhausted
  double endT = 0;                  // the first T above Tend
  std::exception_ptr walkFault;     // forming the temperature at endIndex faulted
  // The publishing position the workers' space ahead is measured from, and the workers waiting
  // for space. The publisher stores the position and then looks for waiters; a worker counts
  // itself among them and then looks at the position (both sequentially consistent): one of the
  // two sees the other, so a worker never sleeps through the space it waits for.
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

  // Both in sweep_workers.cpp, where WorkerKit is complete.
  SweepMachine(EngineState& s, RunView& v, std::size_t temperatures);
  ~SweepMachine();

  Slot& slotOf(std::size_t index) { return slots[index & slotMask]; }
  // The slots a sweep of this many temperatures uses.
  static std::size_t slotCount(std::size_t temperatures);

  // ---- The workers (sweep_workers.cpp) --------------------------------------------------------
  // A solve's math reports, kept in its slot for the publisher to show.
  class SlotReports;
  // The temperatures a worker claims at a time, for a sweep of this many on this many workers.
  static std::size_t batchSize(std::size_t temperatures, unsigned threads);
  // Starts up to `threads` workers on the kept threads (or the sweep's own when none are given),
  // never more than the sweep has batches: as many as the system gives. With none, the publisher
  // gets its callingThreadKit and solves the batches itself (solveOnCallingThread).
  void startWorkers(unsigned threads, KeptThreads* kept);
  void work();
  // Solves the kit's batch into its slots, flagging each ready, and stops early at a stop or
  // beyond a fault.
  void solveBatch(WorkerKit& kit);
  // The same for a view that takes its rows as text: each row formed into the batch's block of
  // text, the slots flagged ready together at the end.
  void solveBatchAsText(WorkerKit& kit);
  // Without workers, on the publishing thread: the next batch, from the temperature at
  // `published` on (every one before it published), claimed and solved as a worker would.
  void solveOnCallingThread(std::size_t published);
  // The next batch of temperatures, once there is space ahead for it; false when there is none.
  bool claim(Batch& batch);
  void lowerFaultIndex(std::size_t index);
  void wakePublisherIfWaitingIn(const Batch& batch);
  void stopWorkers();

  // ---- The publishing, step by step (parallel_sweep.cpp, on the calling thread) ---------------
  enum class Waited { SlotReady, OutOfTime, SweepEnd };
  Waited waitForSlot(std::size_t index, const Deadline& deadline);
  void handMathReports(const Slot& slot);
  std::size_t gatherReadyBlock(std::size_t first, PointBlock& points);
  // As text: the ready rows from `first` on within its batch (and the ring), up to the next with
  // reports or a fault, handed to the view as one block. Returns how many.
  std::size_t publishTextBlock(std::size_t first);
  void handBackSlots(std::size_t& published, std::size_t count);
  void giveWorkersSpace(std::size_t published);
  bool endOnCancel(std::size_t published);
  bool endAtSweepEnd();
  [[noreturn]] void endOnFault(const Slot& slot);
  void endSweep();
};

}  // namespace npc
