// Exact evaluations per temperature of the batch figures' sweeps (bench/batch_figures.py): the
// 99,001 temperatures of 10 K to 1000 K in steps of 0.01 K of gallium arsenide with ND 1e19 cm^-3
// and of silicon's starting doping, under both statistics, through the parallel sweep on every
// processor into a view that keeps nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/parallel_sweep.h"
#include "engine/run_command.h"
#include "null_run_view.h"

namespace npc {
namespace {

void BM_BatchSweepCounts(benchmark::State& st, MaterialKind kind, Statistics statistics, const char* nd) {
  SolverCounters counters;
  for (auto _ : st) {
    NullRunView view;
    view.boxes[0] = nd;
    view.boxes[6] = "0.01";
    EngineState state;
    state.choices.kind = kind;
    state.choices.material = builtInMaterial(kind);
    state.choices.statistics = statistics;
    if (prepareRun(state, view) != RunOutcome::Completed) st.SkipWithError("the run did not start");
    ParallelSweep sweep(state, view);
    sweep.publishReady(std::chrono::milliseconds(0));
    counters = sweep.counters();
  }
  const double temperatures = static_cast<double>(counters.temperatures);
  st.counters["exact_evals_per_T"] = static_cast<double>(counters.exactEvaluations) / temperatures;
  st.counters["steps_per_T"] = static_cast<double>(counters.steps) / temperatures;
}

BENCHMARK_CAPTURE(BM_BatchSweepCounts, gallium_arsenide_nd_1e19/boltzmann, MaterialKind::GalliumArsenide,
                  Statistics::MaxwellBoltzmann, "1e19")
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BatchSweepCounts, gallium_arsenide_nd_1e19/fermi_dirac, MaterialKind::GalliumArsenide,
                  Statistics::FermiDirac, "1e19")
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BatchSweepCounts, silicon/boltzmann, MaterialKind::Silicon, Statistics::MaxwellBoltzmann, "1e16")
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BatchSweepCounts, silicon/fermi_dirac, MaterialKind::Silicon, Statistics::FermiDirac, "1e16")
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace npc

BENCHMARK_MAIN();
