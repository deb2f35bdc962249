// The parallel sweep against the sequential sweep of the reference solver: the same messages in
// the same order, the same points, cells, verdicts and grid shape, the same final engine state,
// the same fault; with any number of workers, blocking or in small time slices, and with none
// where the system gives no thread; and a stop that keeps what was published.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/fermi_solver.h"
#include "engine/parallel_sweep.h"
#include "engine/run_command.h"
#include "engine_state_bits.h"
#include "one_processor.h"
#include "recording_view.h"
#include "thread_limit.h"

namespace npc {
namespace {

using testing::RecordingView;
using testing::sameEngineState;
using Boxes = std::vector<std::string>;
using std::chrono::milliseconds;

struct SweepRun {
  EngineState state;
  RecordingView view;
  RunOutcome outcome = RunOutcome::Completed;
  std::string fault;  // the message of the exception that ended the run
  std::size_t total = 0;
  unsigned workers = 0;  // the sweep's worker threads
  SolverCounters counters;
};

SweepRun sequentialRun(const Boxes& boxes, const ModelChoices& choices = {}) {
  SweepRun run;
  run.state.choices = choices;
  run.view.boxes = boxes;
  try {
    run.outcome = Button1ClickSequential(run.state, run.view);
  } catch (const Exception& e) {
    run.fault = e.message();
  }
  return run;
}

SweepRun parallelRun(const Boxes& boxes, unsigned threads, milliseconds budget, const ModelChoices& choices = {}) {
  SweepRun run;
  run.state.choices = choices;
  run.view.boxes = boxes;
  try {
    run.outcome = prepareRun(run.state, run.view);
    if (run.outcome == RunOutcome::Completed) {
      ParallelSweep sweep(run.state, run.view, threads);
      run.total = sweep.total();
      run.workers = sweep.threads();
      while (!sweep.publishReady(budget)) {
      }
      run.counters = sweep.counters();
      EXPECT_TRUE(sweep.ended());
      EXPECT_EQ(sweep.published(), static_cast<std::size_t>(run.state.rowCount));
    }
  } catch (const Exception& e) {
    run.fault = e.message();
  }
  return run;
}

void expectSameRun(const SweepRun& expected, const SweepRun& actual) {
  EXPECT_EQ(expected.outcome, actual.outcome);
  EXPECT_EQ(expected.fault, actual.fault);
  EXPECT_EQ(expected.view.messages, actual.view.messages);
  EXPECT_EQ(expected.view.calls, actual.view.calls);
  for (int chart = 0; chart < 3; ++chart) EXPECT_EQ(expected.view.series[chart], actual.view.series[chart]) << chart;
  EXPECT_EQ(expected.view.cells, actual.view.cells);
  EXPECT_EQ(expected.view.verdictWrites, actual.view.verdictWrites);
  EXPECT_EQ(expected.view.rowCount, actual.view.rowCount);
  EXPECT_EQ(expected.view.colCount, actual.view.colCount);
  EXPECT_EQ(expected.view.col0Width, actual.view.col0Width);
  EXPECT_TRUE(sameEngineState(expected.state, actual.state));
}

struct SweepCase {
  const char* name;
  Boxes boxes;
  bool faults;
  ModelChoices choices = {};
};

ModelChoices choicesOf(MaterialKind kind, Statistics statistics) {
  ModelChoices choices;
  choices.kind = kind;
  choices.material = builtInMaterial(kind);
  choices.statistics = statistics;
  return choices;
}
const ModelChoices kGermaniumBoltzmann = choicesOf(MaterialKind::Germanium, Statistics::MaxwellBoltzmann);
const ModelChoices kGalliumArsenideFermiDirac = choicesOf(MaterialKind::GalliumArsenide, Statistics::FermiDirac);
const ModelChoices kSiliconFermiDirac = choicesOf(MaterialKind::Silicon, Statistics::FermiDirac);

const SweepCase kSweeps[] = {
    {"starting values", {"1e16", "39", "1e10", "45", "10", "1000", "10"}, false},
    {"down through 0 K", {"1e16", "39", "1e10", "45", "20", "30", "-10"}, true},
    {"below 1.1 K with overflow reports, then 0 K", {"1e16", "39", "1e10", "45", "5", "10", "-0.25"}, true},
    {"overflow reports", {"1e16", "39", "1e16", "1100", "0.5", "3", "0.05"}, false},
    {"starting below 0 K", {"1e16", "39", "1e10", "45", "-20", "10", "10"}, true},
    {"subnormal walk", {"0", "0", "1e21", "45", "290", "310", "10"}, false},
    {"start above end", {"1e16", "39", "1e10", "45", "500", "400", "10"}, false},
    {"one temperature", {"1e16", "39", "1e10", "45", "300", "300", "10"}, false},
    {"equal doping", {"1e16", "39", "1e16", "45", "10", "1000", "7"}, false},
    {"range stop", {"1e16", "39", "1e10", "45", "10", "1001", "10"}, false},
    {"germanium", {"1e16", "39", "1e10", "45", "10", "1000", "10"}, false, kGermaniumBoltzmann},
    {"germanium below 1.1 K with overflow reports", {"1e16", "39", "1e16", "1100", "0.5", "3", "0.05"}, false,
     kGermaniumBoltzmann},
    {"degenerate gallium arsenide, Fermi-Dirac", {"1e19", "5.8", "1e10", "31", "10", "1000", "10"}, false,
     kGalliumArsenideFermiDirac},
    {"Fermi-Dirac below 1.1 K", {"1e16", "39", "1e16", "1100", "0.5", "3", "0.05"}, false, kSiliconFermiDirac},
    {"Fermi-Dirac down through 0 K", {"1e21", "45", "1e10", "45", "20", "30", "-10"}, true, kSiliconFermiDirac},
};

TEST(ParallelSweep, SameAsTheSequentialSweep) {
  for (const auto& c : kSweeps) {
    const SweepRun expected = sequentialRun(c.boxes, c.choices);
    EXPECT_EQ(!expected.fault.empty(), c.faults) << c.name;
    EXPECT_EQ(expected.state.choices, c.choices) << c.name;  // the run computes with them, keeps them
    for (const unsigned threads : {1u, 2u, 5u}) {
      for (const int budget : {0, 1}) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " threads, budget " +
                     std::to_string(budget));
        const SweepRun actual = parallelRun(c.boxes, threads, milliseconds(budget), c.choices);
        expectSameRun(expected, actual);
        if (expected.outcome == RunOutcome::Completed) {
          EXPECT_EQ(actual.total, expected.view.series[0].size() + (c.faults ? 1 : 0));
        }
      }
    }
  }
}

// Where the system gives no thread at all, the calling thread solves every temperature itself,
// with the same results: every sweep above, a long one past the slots and a fault far into it,
// and a stop between two slices.
TEST(ParallelSweep, SameAsTheSequentialSweepWithoutAnyThread) {
  std::vector<std::pair<SweepCase, SweepRun>> expected;
  for (const auto& c : kSweeps) expected.emplace_back(c, sequentialRun(c.boxes, c.choices));
  const Boxes longSweep = {"1e16", "39", "1e10", "45", "10", "1000", "0.05"};
  const Boxes longFault = {"1e16", "39", "1e10", "45", "3", "10", "-0.001"};
  expected.push_back({{"long sweep", longSweep, false}, sequentialRun(longSweep)});
  expected.push_back({{"long sweep into 0 K", longFault, true}, sequentialRun(longFault)});
  // More temperatures than the sweep has slots (16384): each slot is solved into again.
  ASSERT_GT(expected[expected.size() - 2].second.view.series[0].size(), 16384u);

  const std::optional<int> status = exitStatusWithoutThreads([&] {
    for (const auto& [c, sequential] : expected) {
      for (const int budget : {0, 1}) {
        SCOPED_TRACE(std::string(c.name) + ", budget " + std::to_string(budget));
        const SweepRun actual = parallelRun(c.boxes, 4, milliseconds(budget), c.choices);
        EXPECT_EQ(actual.workers, 0u);
        expectSameRun(sequential, actual);
        if (!c.faults && actual.outcome == RunOutcome::Completed) {
          EXPECT_EQ(actual.counters.temperatures, sequential.view.series[0].size());
        }
      }
    }
    // A stop between two slices of one millisecond keeps what was published, and only that.
    const SweepRun& full = expected[expected.size() - 2].second;
    SweepRun run;
    run.view.boxes = longSweep;
    EXPECT_EQ(prepareRun(run.state, run.view), RunOutcome::Completed);
    ParallelSweep sweep(run.state, run.view);
    while (sweep.published() < 300) EXPECT_FALSE(sweep.publishReady(milliseconds(1)));
    sweep.cancel();
    EXPECT_TRUE(sweep.publishReady(milliseconds(1)));
    const std::size_t k = sweep.published();
    EXPECT_LT(k, full.view.series[0].size());
    const auto& all = full.view.series[0];
    EXPECT_EQ(run.view.series[0], std::vector<testing::RecordedPoint>(all.begin(), all.begin() + static_cast<long>(k)));
    EXPECT_EQ(run.state.rowCount, static_cast<int>(k));
    return ::testing::Test::HasFailure() ? 1 : 0;
  });
  ASSERT_TRUE(status.has_value()) << "no child process with a limit of no threads";
  EXPECT_EQ(*status, 0);
}

TEST(ParallelSweep, LongSweepsBeyondTheWindowAndAFaultFarIntoIt) {
  const Boxes cases[] = {{"1e16", "39", "1e10", "45", "10", "1000", "0.1"},
                         {"1e16", "39", "1e10", "45", "3", "10", "-0.001"}};
  for (const auto& boxes : cases) {
    SCOPED_TRACE(boxes[6]);
    const SweepRun expected = sequentialRun(boxes);
    ASSERT_GT(expected.view.series[0].size(), 2999u);
    expectSameRun(expected, parallelRun(boxes, 2, milliseconds(0)));
    expectSameRun(expected, parallelRun(boxes, 3, milliseconds(2)));
  }
}

TEST(ParallelSweep, TheRunCommandSweepsInParallelAcrossRuns) {
  // Two runs on the same state and views: the second starts from what the first left.
  SweepRun sequential, parallel;
  for (SweepRun* run : {&sequential, &parallel}) {
    for (const Boxes& boxes : {Boxes{"1e16", "39", "1e10", "45", "10", "1000", "10"},
                               Boxes{"1e15", "45", "1e14", "45", "4", "6", "-1"}}) {
      run->view.boxes = boxes;
      try {
        run->outcome = run == &sequential ? Button1ClickSequential(run->state, run->view)
                                          : Button1Click(run->state, run->view);
      } catch (const Exception& e) {
        run->fault = e.message();
      }
    }
  }
  EXPECT_EQ(parallel.fault, EZeroDivide().message());
  expectSameRun(sequential, parallel);
}

TEST(ParallelSweep, StopKeepsThePublishedPoints) {
  const Boxes boxes = {"1e16", "39", "1e10", "45", "10", "1000", "0.1"};
  const SweepRun full = sequentialRun(boxes);
  SweepRun run;
  run.view.boxes = boxes;
  ASSERT_EQ(prepareRun(run.state, run.view), RunOutcome::Completed);
  ParallelSweep sweep(run.state, run.view, 2);
  EXPECT_EQ(sweep.total(), full.view.series[0].size());
  while (sweep.published() < 300) ASSERT_FALSE(sweep.publishReady(milliseconds(1)));
  sweep.cancel();
  EXPECT_TRUE(sweep.publishReady(milliseconds(1)));
  EXPECT_TRUE(sweep.cancelled());
  EXPECT_TRUE(sweep.ended());

  const std::size_t k = sweep.published();
  ASSERT_LT(k, full.view.series[0].size());
  for (int chart = 0; chart < 3; ++chart) {
    const auto& all = full.view.series[chart];
    EXPECT_EQ(run.view.series[chart], std::vector<testing::RecordedPoint>(all.begin(), all.begin() + k));
  }
  EXPECT_EQ(run.state.rowCount, static_cast<int>(k));
  EXPECT_EQ(run.view.rowCount, static_cast<int>(k) + 1);
  EXPECT_EQ(run.view.rowText(static_cast<int>(k)), full.view.rowText(static_cast<int>(k)));
  EXPECT_EQ(run.view.cell(0, static_cast<int>(k) + 1), "");

  // The state holds the last published temperature; T has moved on to the next one.
  EngineState last = run.state;
  last.T = sweep.lastPublishedT();
  solveTemperature(last, run.view);
  EXPECT_EQ(run.state.T, nextTemperature(last.T, 0.1));
  last.T = run.state.T;
  EXPECT_TRUE(sameEngineState(last, run.state));
  EXPECT_NEAR(last.T, 10 + 0.1 * static_cast<double>(k), 1e-6);
}

TEST(ParallelSweep, StopBeforeAnythingIsPublished) {
  RecordingView view;
  EngineState state;
  ASSERT_EQ(prepareRun(state, view), RunOutcome::Completed);
  ParallelSweep sweep(state, view);
  sweep.cancel();
  EXPECT_TRUE(sweep.publishReady(milliseconds(0)));
  EXPECT_EQ(sweep.published(), 0u);
  EXPECT_EQ(state.T, 10);
  EXPECT_EQ(state.rowCount, 0);
  EXPECT_TRUE(view.series[0].empty());
}

// A view whose math report runs a modal loop that calls back into the sweep, as a window's
// timer would.
class ReenteringView : public RecordingView {
 public:
  ParallelSweep* sweep = nullptr;
  int reentries = 0;
  void mathReport(const std::string& text) override {
    RecordingView::mathReport(text);
    if (sweep) {
      EXPECT_FALSE(sweep->publishReady(milliseconds(1)));
      ++reentries;
    }
  }
};

TEST(ParallelSweep, ACallFromInsideAMathReportPublishesNothing) {
  const Boxes boxes = {"1e16", "39", "1e16", "1100", "0.5", "3", "0.05"};
  const SweepRun expected = sequentialRun(boxes);
  SweepRun actual;
  ReenteringView view;
  view.boxes = boxes;
  ASSERT_EQ(prepareRun(actual.state, view), RunOutcome::Completed);
  {
    ParallelSweep sweep(actual.state, view, 2);
    view.sweep = &sweep;
    while (!sweep.publishReady(milliseconds(1))) {
    }
    view.sweep = nullptr;
  }
  EXPECT_GT(view.reentries, 0);
  actual.view = view;
  expectSameRun(expected, actual);
}

// The fixed cost of a run: never more workers than the sweep has batches, and threads kept from
// run to run, so that a run starts none; the runs on kept threads are the sequential runs.
TEST(ParallelSweep, NoMoreWorkersThanBatchesAndTheKeptThreadsServeRunAfterRun) {
  struct Run {
    const SweepCase& sweep;
    unsigned workers, keptAfter;
  };
  // One temperature is one batch: one worker. A hundred are batches for all four.
  const Run runs[] = {{kSweeps[7], 1, 1}, {kSweeps[0], 4, 4}, {kSweeps[7], 1, 4}, {kSweeps[12], 4, 4}};
  KeptThreads kept;
  for (const Run& r : runs) {
    SCOPED_TRACE(r.sweep.name);
    SweepRun run;
    run.state.choices = r.sweep.choices;
    run.view.boxes = r.sweep.boxes;
    ASSERT_EQ(prepareRun(run.state, run.view), RunOutcome::Completed);
    {
      ParallelSweep sweep(run.state, run.view, 4, &kept);
      EXPECT_EQ(sweep.threads(), r.workers);
      while (!sweep.publishReady(milliseconds(0))) {
      }
    }
    expectSameRun(sequentialRun(r.sweep.boxes, r.sweep.choices), run);
    EXPECT_EQ(kept.kept(), r.keptAfter);
  }
}

#if defined(__linux__)
TEST(ParallelSweep, StartsOneWorkerPerProcessorItMayRunOn) {
  // Started on one processor of many (taskset, a container's CPU set), a sweep starts one worker.
  SweepRun run;
  run.view.boxes = kSweeps[0].boxes;
  ASSERT_EQ(prepareRun(run.state, run.view), RunOutcome::Completed);
  unsigned threads = 0;
  int processors = 0;
  {
    const OnOneProcessor pinned;
    ASSERT_TRUE(pinned.pinned());
    processors = pinned.allCount();
    ParallelSweep sweep(run.state, run.view);
    threads = sweep.threads();
    sweep.publishReady(milliseconds(0));
  }
  EXPECT_EQ(threads, 1u);
  expectSameRun(sequentialRun(kSweeps[0].boxes), run);
  // On all of them again, as many workers as processors, given a sweep with a batch for each.
  run.state.sweep.Tstep = 0.01;
  ParallelSweep again(run.state, run.view);
  EXPECT_EQ(again.threads(), static_cast<unsigned>(processors));
}
#endif

}  // namespace
}  // namespace npc
