#pragma once
// The temperature sweep of the Run command on worker threads, published in order.
//
// Temperatures are independent: each is solved from its own start with nothing carried over, so
// worker threads (one per core, each with its own copy of the engine state) solve them with the
// fast solver while the calling thread publishes the results strictly in temperature order
// (where the system gives no thread, the calling thread solves them too, a block before it
// publishes it):
// first the math reports the temperature's solve showed, then its point. The views, the
// messages and the engine state therefore end exactly as the sequential sweep leaves them;
// a fault ends the sweep at its temperature, after the points before it and the reports of the
// faulting solve, by rethrowing the fault on the calling thread. A result that is not finite is
// such a fault (requireFiniteResults, engine/run_command.h).
//
// The temperatures are T := Tstart, then T := T + Tstep (nextTemperature) while T <= Tend, formed
// in order by the workers as they claim them: the sequence is never stored. The workers solve at
// most some sixteen thousand temperatures ahead of the publishing (a shorter sweep no further than
// its own end), so memory stays bounded whatever the number of temperatures.
//
// Use: prepareRun(state, view), then construct the sweep and call publishReady until it returns
// true, either once with no time limit (blocking) or repeatedly with a small budget from an event
// loop, with cancel() behind a stop button. Every RunView call happens inside publishReady on the
// calling thread; view.mathReport may run a modal loop (a call of publishReady from inside that
// loop returns false at once and publishes nothing).
#include <chrono>
#include <cstddef>
#include <memory>

#include "engine/engine_state.h"
#include "engine/fermi_solver.h"
#include "engine/run_view.h"
#include "platform/threads.h"

namespace npc {

// The number of temperatures T := Tstart, T + Tstep, ... while T <= Tend, ending early at the first
// T <= 0 (the model faults there) or where forming the next T overflows. Beyond `limit`
// temperatures the rest is estimated and `exact` is false.
std::size_t countTemperatures(const SweepParameters& sweep, std::size_t limit, bool& exact);

class ParallelSweep {
 public:
  // state: prepared by prepareRun (constants stored, views emptied); the sweep starts at
  // state.sweep.Tstart and sets state.T to it. threads = 0: one worker per processor the program
  // may run on (usableProcessorCount). Where the system gives fewer threads (its limit on them),
  // the sweep runs on those it gives; with none, publishReady solves the temperatures itself on
  // the calling thread, a block at a time just before publishing it: slower, the same results.
  // Never more workers than the sweep has batches of temperatures to claim. They run on `kept`,
  // threads kept from sweep to sweep (so that a run starts none), or on threads of the sweep's
  // own when it is null; one sweep at a time on the same kept threads.
  // state and view must outlive the sweep and are used only inside publishReady (and here).
  ParallelSweep(EngineState& state, RunView& view, unsigned threads = 0, KeptThreads* kept = nullptr);
  // Stops the workers and waits for them; unpublished results are dropped.
  ~ParallelSweep();
  ParallelSweep(const ParallelSweep&) = delete;
  ParallelSweep& operator=(const ParallelSweep&) = delete;

  // Publishes, in temperature order, every solved temperature that is ready, for at most
  // `budget` (0: no limit, wait until the sweep ends). For each temperature its math reports go
  // to view.mathReport, then view.publishPoints publishes it (with the ready temperatures after
  // it that bring no reports) and the state takes its values.
  // The first fault in temperature order is rethrown here, after the reports its solve showed;
  // the sweep has then ended. Returns true once the sweep has ended: every temperature published,
  // stopped by cancel(), or faulted.
  //
  // After the end the state holds the values of the last temperature published and rowCount the
  // number of points; T is the first temperature above Tend after a complete sweep, the next
  // temperature that was not published after a stop, and the faulting temperature after a fault
  // (with the quantities the solve had reached when it faulted).
  bool publishReady(std::chrono::milliseconds budget);

  // Ends the sweep at the next temperature: the points published so far stay. Thread-safe; takes
  // effect at the next call of publishReady (or in the running one). Called from the view's
  // mathReport (a report box's 中止), it ends the sweep before the temperature whose report it
  // was, and that temperature's further reports are not shown.
  void cancel();

  // The number of temperatures of the sweep: those up to Tend, or up to the first at or below 0 K,
  // where the model faults. Exact for sweeps of up to 2^26 temperatures, estimated beyond that
  // until the workers have reached the end.
  std::size_t total() const;
  std::size_t published() const;
  double lastPublishedT() const;  // the temperature of the last point published (Tstart before)
  bool cancelled() const;         // cancel() was called
  bool ended() const;             // publishReady has returned true (or thrown the fault)
  unsigned threads() const;       // the number of worker threads (0: the calling thread solves)

  // What the workers' solvers did so far (complete once the sweep has ended).
  SolverCounters counters() const;

 private:
  struct SweepMachine;  // the workers, the slots they solve into, and the publishing
  std::unique_ptr<SweepMachine> machine_;
};

}  // namespace npc
