// The engine's costs: one carrier evaluation, one temperature, the default sweep, the
// longest bisection (16,383 steps through the subnormal numbers), and the Fermi-Dirac integral.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/fast_exponential.h"
#include "engine/fast_solver.h"
#include "engine/fermi_dirac.h"
#include "engine/fermi_solver.h"
#include "engine/material.h"
#include "engine/run_command.h"
#include "session/session.h"

namespace npc {
namespace {

struct SilentReports : MathReportSink {
  void mathReport(const std::string&) override {}
};

EngineState stateFor(double T, double ND, double dED, double NA, double dEA) {
  return stateForTemperature(T, {ND, dED, NA, dEA, 10, 1000, 10});
}

void BM_CarrierEvaluation(benchmark::State& st) {
  SilentReports reports;
  EngineState s = stateFor(300, 1e16, 39, 1e10, 45);
  s.EF = temperatureSetup(s, reports) * 0.5L;
  for (auto _ : st) {
    carrierEvaluation(s, reports);
    benchmark::DoNotOptimize(s.n);
  }
}
BENCHMARK(BM_CarrierEvaluation);

// The library's extended exponential against the fast solver's own proven one, over the
// exponents a sweep meets.
void BM_Exponential(benchmark::State& st, bool own) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> exponent(-800, 30);
  std::vector<Extended> arguments(1024);
  for (auto& x : arguments) x = exponent(random);
  std::size_t i = 0;
  for (auto _ : st) {
    const Extended x = arguments[i++ & 1023];
    benchmark::DoNotOptimize(own ? fast::provenExponential(x) : std::exp(x));
  }
}
BENCHMARK_CAPTURE(BM_Exponential, library_expl, false);
BENCHMARK_CAPTURE(BM_Exponential, proven_own, true);

// The exact rules (every mode but silicon with Boltzmann statistics): the temperatures of
// 10..1000 K in steps of 0.1 K solved by the plain bisection and by its fast path, with the
// evaluations at extended precision a temperature as counters.
struct ExactMode {
  MaterialKind kind;
  Statistics statistics;
  double ND;
};

void BM_ExactModeSweep(benchmark::State& st, ExactMode mode, bool fastPath) {
  SilentReports reports;
  ModelChoices choices;
  choices.kind = mode.kind;
  choices.material = builtInMaterial(mode.kind);
  choices.statistics = mode.statistics;
  SolverCounters counters;
  for (auto _ : st) {
    counters = SolverCounters{};
    for (double T = 10; T <= 1000; T += 0.1) {
      EngineState s = stateForTemperature(T, {mode.ND, 39, 1e10, 45, 10, 1000, 10}, choices);
      benchmark::DoNotOptimize(fastPath ? solveTemperatureFast(s, reports, &counters)
                                        : solveTemperature(s, reports, &counters));
    }
  }
  const double temperatures = static_cast<double>(counters.temperatures);
  st.counters["exact_evals_per_T"] = static_cast<double>(counters.exactEvaluations) / temperatures;
  st.counters["s_per_1M_T"] = benchmark::Counter(temperatures * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}

const bool kExactModeSweepsRegistered = [] {
  const std::pair<const char*, ExactMode> modes[] = {
      {"ge_mb", {MaterialKind::Germanium, Statistics::MaxwellBoltzmann, 1e16}},
      {"ge_fd", {MaterialKind::Germanium, Statistics::FermiDirac, 1e16}},
      {"gaas_mb", {MaterialKind::GalliumArsenide, Statistics::MaxwellBoltzmann, 1e16}},
      {"gaas_fd", {MaterialKind::GalliumArsenide, Statistics::FermiDirac, 1e16}},
      {"gaas_fd_nd1e19", {MaterialKind::GalliumArsenide, Statistics::FermiDirac, 1e19}},
      {"si_fd", {MaterialKind::Silicon, Statistics::FermiDirac, 1e16}},
  };
  for (const auto& [name, mode] : modes) {
    for (const bool fastPath : {false, true}) {
      benchmark::RegisterBenchmark((std::string("BM_ExactModeSweep/") + name + (fastPath ? "/fast" : "/plain")).c_str(),
                                   BM_ExactModeSweep, mode, fastPath)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

// One temperature with both solvers.
void BM_OneTemperature300KFast(benchmark::State& st) {
  SilentReports reports;
  EngineState s = stateFor(300, 1e16, 39, 1e10, 45);
  for (auto _ : st) {
    s.T = 300;
    benchmark::DoNotOptimize(solveTemperatureFast(s, reports));
  }
}
BENCHMARK(BM_OneTemperature300KFast);

void BM_OneTemperature300K(benchmark::State& st) {
  SilentReports reports;
  EngineState s = stateFor(300, 1e16, 39, 1e10, 45);
  for (auto _ : st) {
    s.T = 300;
    benchmark::DoNotOptimize(solveTemperature(s, reports));
  }
}
BENCHMARK(BM_OneTemperature300K);

// The solve of one temperature as a worker meets it, without the rows, threads and output around
// it: the starting doping, 10 K to 1000 K in steps of 0.01 K in order, the neighbours' levels
// passed on as hints. Time per temperature, with the exact evaluations and steps per temperature.
void BM_SolvePerTemperatureOfTheStartingSweep(benchmark::State& st) {
  SilentReports reports;
  SolverCounters counters;
  std::int64_t temperatures = 0;
  for (auto _ : st) {
    counters = SolverCounters{};
    NeighbourLevels hints;
    temperatures = 0;
    for (double T = 10; T <= 1000; T = nextTemperature(T, 0.01)) {
      EngineState s = stateFor(T, 1e16, 39, 1e10, 45);
      benchmark::DoNotOptimize(solveTemperatureFast(s, reports, &counters, &hints));
      ++temperatures;
    }
  }
  st.SetItemsProcessed(st.iterations() * temperatures);
  st.counters["ns_per_T"] = benchmark::Counter(static_cast<double>(temperatures) * 1e-9,
                                               benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
  st.counters["exact_evals_per_T"] = static_cast<double>(counters.exactEvaluations) / temperatures;
  st.counters["steps_per_T"] = static_cast<double>(counters.steps) / temperatures;
}
BENCHMARK(BM_SolvePerTemperatureOfTheStartingSweep)->Unit(benchmark::kMillisecond);

void BM_LongestBisection16383Steps(benchmark::State& st) {
  SilentReports reports;
  EngineState s = stateFor(300, 0, 0, 1e21, 45);
  for (auto _ : st) {
    s.T = 300;
    benchmark::DoNotOptimize(solveTemperature(s, reports));
  }
}
BENCHMARK(BM_LongestBisection16383Steps)->Unit(benchmark::kMillisecond);

// The whole Run command of the session with the starting texts, every row kept.
void BM_DefaultSweepRunCommand(benchmark::State& st) {
  struct QuietView : SessionView {
    bool showMessage(const MessageBoxRequest&) override { return true; }
  } view;
  for (auto _ : st) {
    Session session(view);
    benchmark::DoNotOptimize(session.run());
  }
}
BENCHMARK(BM_DefaultSweepRunCommand)->Unit(benchmark::kMillisecond);

// F_1/2 at arguments drawn once (fixed seed) from [from, to), uniformly, and with one in ten of
// them log-uniform from -100 down to the extended exponential's lower end when deep is set.
// Time per iteration is the time of one call.
std::vector<Extended> fermiDiracArguments(Extended from, Extended to, bool deep) {
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<Extended> etas(4096);
  for (std::size_t i = 0; i < etas.size(); ++i) {
    if (deep && i % 10 == 9) {
      etas[i] = -std::exp(std::log(100.0L) + (std::log(-kExplLowerBound) - std::log(100.0L)) * unit(random));
    } else {
      etas[i] = from + (to - from) * static_cast<Extended>(unit(random));
    }
  }
  return etas;
}

void fermiDiracOver(benchmark::State& st, Extended from, Extended to, bool deep) {
  const std::vector<Extended> etas = fermiDiracArguments(from, to, deep);
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(fermiDiracHalf(etas[i]));
    i = (i + 1) % etas.size();
  }
  st.SetItemsProcessed(st.iterations());
}

// What a bisection meets: -100 to 50, and deep negative arguments.
void BM_FermiDiracHalfBisectionSpread(benchmark::State& st) { fermiDiracOver(st, -100, 50, true); }
BENCHMARK(BM_FermiDiracHalfBisectionSpread);

// Each piece on its own: e^eta alone, the series, GSL, the Sommerfeld expansion.
void BM_FermiDiracHalfOneTerm(benchmark::State& st) { fermiDiracOver(st, -11355, -45, false); }
BENCHMARK(BM_FermiDiracHalfOneTerm);
void BM_FermiDiracHalfSeries(benchmark::State& st) { fermiDiracOver(st, -45, -2, false); }
BENCHMARK(BM_FermiDiracHalfSeries);
void BM_FermiDiracHalfGsl(benchmark::State& st) { fermiDiracOver(st, -2, 30, false); }
BENCHMARK(BM_FermiDiracHalfGsl);
void BM_FermiDiracHalfSommerfeld(benchmark::State& st) { fermiDiracOver(st, 30, 1e4L, false); }
BENCHMARK(BM_FermiDiracHalfSommerfeld);

}  // namespace
}  // namespace npc

BENCHMARK_MAIN();
