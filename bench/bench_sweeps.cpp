// Long temperature sweeps: exact evaluations per temperature of the reference and the fast
// solver, the 99,001- and 990,001-temperature sweeps (10 K to 1000 K in steps of 0.01 K and
// 0.001 K) with the sequential reference sweep and the parallel sweep on one and on all cores,
// the 16,383-step bisection through the subnormal numbers, and the default and 99,001-temperature
// sweeps of every built-in material under both statistics; the default and the 99,001-temperature
// sweeps with the transport quantities against without them.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <utility>

#include "engine/fast_solver.h"
#include "engine/parallel_sweep.h"
#include "engine/run_command.h"
#include "null_run_view.h"
#include "session/grid_cells.h"
#include "session/session.h"

namespace npc {
namespace {

struct SilentReports : MathReportSink {
  void mathReport(const std::string&) override {}
};

// A view that keeps every cell in the session's grid store, as the window does.
class GridRunView : public NullRunView {
 public:
  GridCells cells;
  void blankRow(int row) override { cells.blankRow(row); }
  void blankColumn(int col) override { cells.blankColumn(col); }
  void setCell(int col, int row, const std::string& text) override { cells.setCell(col, row, text); }
  void setRow(std::int64_t row, const std::string (&texts)[5]) override {
    for (int col = 0; col < 5; ++col) cells.setCell(col, static_cast<int>(row), texts[col]);
  }
  void shapeGrid(std::int64_t rows, int cols, int) override {
    cells.setRowCount(static_cast<int>(rows));
    cells.setColCount(cols);
  }
};

EngineState stateFor(double T, double ND, double dED, double NA, double dEA) {
  return stateForTemperature(T, {ND, dED, NA, dEA, 10, 1000, 10});
}

// Exact evaluations per temperature of the starting doping over 10..1000 K, both solvers, as
// counters; the time is that of the fast solver, on one thread, with the neighbouring levels as
// hints as a worker of the parallel sweep solves its run of temperatures. (The reference's count,
// sixty-odd a temperature, is taken over the coarser sweeps only: over 990,001 temperatures it
// would take a quarter of a minute.)
void BM_ExactEvaluationsPerTemperature(benchmark::State& st, double step) {
  SilentReports reports;
  SolverCounters reference, fast;
  const bool withReference = step >= 0.01;
  for (double T = 10; withReference && T <= 1000; T = nextTemperature(T, step)) {
    EngineState s = stateFor(T, 1e16, 39, 1e10, 45);
    solveTemperature(s, reports, &reference);
  }
  for (auto _ : st) {
    fast = SolverCounters{};
    NeighbourLevels hints;
    for (double T = 10; T <= 1000; T = nextTemperature(T, step)) {
      EngineState s = stateFor(T, 1e16, 39, 1e10, 45);
      solveTemperatureFast(s, reports, &fast, &hints);
    }
  }
  const double temperatures = static_cast<double>(fast.temperatures);
  st.counters["temperatures"] = temperatures;
  if (withReference) {
    st.counters["reference_evals_per_T"] = static_cast<double>(reference.exactEvaluations) / temperatures;
    st.counters["fast_over_reference"] =
        static_cast<double>(fast.exactEvaluations) / static_cast<double>(reference.exactEvaluations);
  }
  st.counters["fast_evals_per_T"] = static_cast<double>(fast.exactEvaluations) / temperatures;
  st.counters["steps_per_T"] = static_cast<double>(fast.steps) / temperatures;
  st.counters["s_per_1M_T"] = benchmark::Counter(temperatures * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_ExactEvaluationsPerTemperature, step_10K, 10.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExactEvaluationsPerTemperature, step_0_01K, 0.01)->Unit(benchmark::kMillisecond)->Iterations(1);
// The 990,001 temperatures of the batch mode's comparison with the plain C solver.
BENCHMARK_CAPTURE(BM_ExactEvaluationsPerTemperature, T990001_step_0_001K, 0.001)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same solves with the reference solver, for the time per temperature.
void BM_ReferenceSolverPerTemperature(benchmark::State& st, double step) {
  SilentReports reports;
  std::size_t count = 0;
  for (auto _ : st) {
    count = 0;
    for (double T = 10; T <= 1000; T = nextTemperature(T, step)) {
      EngineState s = stateFor(T, 1e16, 39, 1e10, 45);
      solveTemperature(s, reports);
      ++count;
    }
  }
  st.counters["s_per_1M_T"] = benchmark::Counter(static_cast<double>(count) * 1e-6,
                                               benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_ReferenceSolverPerTemperature, step_10K, 10.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReferenceSolverPerTemperature, step_0_01K, 0.01)->Unit(benchmark::kMillisecond)->Iterations(1);

// Whole sweeps, 10..1000 K with the starting doping, from the boxes to the last published point.
enum class Engine { SequentialReference, ParallelOneThread, ParallelAllCores };

template <typename View>
void runSweep(Engine engine, View& view, EngineState& state, SolverCounters& counters, unsigned& threads) {
  threads = 1;
  if (engine == Engine::SequentialReference) {
    Button1ClickSequential(state, view);
    return;
  }
  if (prepareRun(state, view) != RunOutcome::Completed) return;
  ParallelSweep sweep(state, view, engine == Engine::ParallelOneThread ? 1 : 0);
  threads = sweep.threads();
  sweep.publishReady(std::chrono::milliseconds(0));
  counters = sweep.counters();
}

template <typename View>
void BM_Sweep(benchmark::State& st, const char* step, Engine engine) {
  SolverCounters counters;
  std::int64_t rows = 0;
  unsigned threads = 1;
  for (auto _ : st) {
    View view;
    view.boxes[6] = step;
    if constexpr (requires { view.consentAnswer; }) view.consentAnswer = true;  // OK to a small step
    EngineState state;
    runSweep(engine, view, state, counters, threads);
    rows = state.rowCount;
  }
  st.counters["temperatures"] = static_cast<double>(rows);
  st.counters["threads"] = threads;
  if (engine != Engine::SequentialReference && counters.temperatures > 0) {
    st.counters["fast_evals_per_T"] =
        static_cast<double>(counters.exactEvaluations) / static_cast<double>(counters.temperatures);
  }
  st.counters["s_per_1M_T"] = benchmark::Counter(static_cast<double>(rows) * 1e-6,
                                               benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}

void BM_SweepIntoMemory(benchmark::State& st, const char* step, Engine engine) {
  BM_Sweep<GridRunView>(st, step, engine);
}
void BM_SweepIntoNothing(benchmark::State& st, const char* step, Engine engine) {
  BM_Sweep<NullRunView>(st, step, engine);
}

// A view that keeps nothing but asks for the transport quantities of every point.
class NullTransportView : public NullRunView {
 public:
  bool wantsTransportPoints() const override { return true; }
};
void BM_SweepWithTransportIntoNothing(benchmark::State& st, const char* step, Engine engine) {
  BM_Sweep<NullTransportView>(st, step, engine);
}

// 99,001 temperatures into a grid store (every cell kept, as the window keeps them).
BENCHMARK_CAPTURE(BM_SweepIntoMemory, T99001_sequential_reference, "0.01", Engine::SequentialReference)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_SweepIntoMemory, T99001_fast_one_thread, "0.01", Engine::ParallelOneThread)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_SweepIntoMemory, T99001_fast_all_cores, "0.01", Engine::ParallelAllCores)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
// 990,001 temperatures into a view that keeps nothing.
BENCHMARK_CAPTURE(BM_SweepIntoNothing, T990001_sequential_reference, "0.001", Engine::SequentialReference)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_SweepIntoNothing, T990001_fast_one_thread, "0.001", Engine::ParallelOneThread)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_SweepIntoNothing, T990001_fast_all_cores, "0.001", Engine::ParallelAllCores)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The transport quantities' cost per temperature: the 99,001 temperatures with them, to compare
// with T99001_fast_* of BM_SweepIntoNothing's 990,001 (per 1M T) and with the session's below.
BENCHMARK_CAPTURE(BM_SweepWithTransportIntoNothing, T99001_fast_one_thread, "0.01", Engine::ParallelOneThread)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_SweepIntoNothing, T99001_fast_one_thread, "0.01", Engine::ParallelOneThread)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The default and the 99,001-temperature sweeps through the session as the window runs them
// (every row kept, the held sets' curves filled), with the transport view off and on: on, each
// point's transport quantities are computed on the workers and stored as six numbers of its row
// and five curve points.
void BM_SessionSweep(benchmark::State& st, const char* step, bool transport) {
  struct QuietView : SessionView {
    bool showMessage(const MessageBoxRequest&) override { return true; }
  };
  std::int64_t rows = 0;
  for (auto _ : st) {
    QuietView view;
    Session session(view);
    session.setInputText(7, step);
    ChartViews views;
    views.transport = transport;
    session.setChartViews(views);
    if (session.run() != RunOutcome::Completed) st.SkipWithError("the run did not complete");
    rows = session.state().rowCount;
  }
  st.counters["temperatures"] = static_cast<double>(rows);
  st.counters["s_per_1M_T"] = benchmark::Counter(static_cast<double>(rows) * 1e-6,
                                               benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_SessionSweep, T100_transport_off, "10", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SessionSweep, T100_transport_on, "10", true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SessionSweep, T99001_transport_off, "0.01", false)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_SessionSweep, T99001_transport_on, "0.01", true)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Acceptors only, NA = 1e21 cm^-3, 300 K: EFupper halves down through the subnormal numbers.
void BM_SubnormalWalk16383Steps(benchmark::State& st, bool fastSolver) {
  SilentReports reports;
  SolverCounters counters;
  for (auto _ : st) {
    EngineState s = stateFor(300, 0, 0, 1e21, 45);
    counters = SolverCounters{};
    benchmark::DoNotOptimize(fastSolver ? solveTemperatureFast(s, reports, &counters)
                                        : solveTemperature(s, reports, &counters));
  }
  st.counters["steps"] = static_cast<double>(counters.steps);
  st.counters["exact_evals"] = static_cast<double>(counters.exactEvaluations);
}
BENCHMARK_CAPTURE(BM_SubnormalWalk16383Steps, reference, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SubnormalWalk16383Steps, fast, true)->Unit(benchmark::kMicrosecond);

// The starting doping's sweeps for each built-in material and statistics, through the parallel
// sweep on one worker (each mode through its fast path), into a view that keeps nothing.
void BM_MaterialSweep(benchmark::State& st, MaterialKind kind, Statistics statistics, const char* step) {
  SolverCounters counters;
  std::int64_t rows = 0;
  for (auto _ : st) {
    NullRunView view;
    view.boxes[6] = step;
    EngineState state;
    state.choices.kind = kind;
    state.choices.material = builtInMaterial(kind);
    state.choices.statistics = statistics;
    if (prepareRun(state, view) != RunOutcome::Completed) st.SkipWithError("the run did not start");
    ParallelSweep sweep(state, view, 1);
    sweep.publishReady(std::chrono::milliseconds(0));
    counters = sweep.counters();
    rows = state.rowCount;
  }
  const double temperatures = static_cast<double>(counters.temperatures);
  st.counters["temperatures"] = static_cast<double>(rows);
  st.counters["steps_per_T"] = static_cast<double>(counters.steps) / temperatures;
  st.counters["exact_evals_per_T"] = static_cast<double>(counters.exactEvaluations) / temperatures;
  st.counters["s_per_1M_T"] = benchmark::Counter(static_cast<double>(rows) * 1e-6,
                                               benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}

const bool kMaterialSweepsRegistered = [] {
  const std::pair<const char*, MaterialKind> materials[] = {{"silicon", MaterialKind::Silicon},
                                                            {"germanium", MaterialKind::Germanium},
                                                            {"gallium_arsenide", MaterialKind::GalliumArsenide}};
  const std::pair<const char*, Statistics> statistics[] = {{"boltzmann", Statistics::MaxwellBoltzmann},
                                                           {"fermi_dirac", Statistics::FermiDirac}};
  const std::pair<const char*, const char*> sweeps[] = {{"T100_step_10K", "10"}, {"T99001_step_0_01K", "0.01"}};
  for (const auto& [sweepName, step] : sweeps) {
    for (const auto& [materialName, kind] : materials) {
      for (const auto& [statisticsName, chosen] : statistics) {
        const std::string name = std::string("BM_MaterialSweep/") + materialName + "/" + statisticsName + "/" + sweepName;
        auto* bench = benchmark::RegisterBenchmark(name.c_str(), BM_MaterialSweep, kind, chosen, step);
        bench->Unit(benchmark::kMillisecond)->UseRealTime();
        if (std::string(step) != "10") bench->Iterations(1);
      }
    }
  }
  return true;
}();

}  // namespace
}  // namespace npc

BENCHMARK_MAIN();
