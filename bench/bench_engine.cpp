// The engine's costs: one carrier evaluation, one temperature, the default sweep, and the
// longest bisection (16,383 steps through the subnormal numbers).
#include <benchmark/benchmark.h>

#include "engine/fermi_solver.h"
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

void BM_OneTemperature300K(benchmark::State& st) {
  SilentReports reports;
  EngineState s = stateFor(300, 1e16, 39, 1e10, 45);
  for (auto _ : st) {
    s.T = 300;
    benchmark::DoNotOptimize(solveTemperature(s, reports));
  }
}
BENCHMARK(BM_OneTemperature300K);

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

}  // namespace
}  // namespace npc

BENCHMARK_MAIN();
