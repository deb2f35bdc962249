// A sample's fit as the lab's homework asks for it: 40 points of n (silicon, ND 1e15, NA 1e13,
// ΔED 45 meV, 10 to 400 K every 10 K, with 2 % noise), ND, NA and ΔED free, from ND 1e16, NA
// 1e12, ΔED 30 meV. The whole process with its output is timed from outside by fit_figures.sh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/material.h"
#include "engine/sample_fit.h"

namespace npc {
namespace {

SampleFit fortyPoints() {
  SampleFit fit;
  const SweepParameters truth{1e15, 45, 1e13, 45, 0, 0, 0};
  fit.start = {1e16, 30, 1e12, 45, 0, 0, 0};
  fit.free = {true, true, true, false};
  fit.quantity = FitQuantity::Electrons;
  std::mt19937 generator(7);
  std::uniform_real_distribution<double> uniform(0, 1);
  for (int i = 1; i <= 40; ++i) {
    const double T = 10.0 * i;
    // A Gaussian factor by Box-Muller.
    const double g = std::sqrt(-2 * std::log(1 - uniform(generator))) * std::cos(2 * M_PI * uniform(generator));
    fit.points.push_back({T, modelQuantity(truth, fit.choices, FitQuantity::Electrons, T) * (1 + 0.02 * g)});
  }
  return fit;
}

void BM_FitFortyPointsThreeFree(benchmark::State& st) {
  const SampleFit fit = fortyPoints();
  int iterations = 0;
  for (auto _ : st) {
    const SampleFitResult r = fitSample(fit);
    iterations = r.iterations;
    benchmark::DoNotOptimize(r.value);
  }
  st.counters["iterations"] = iterations;
}
BENCHMARK(BM_FitFortyPointsThreeFree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace npc

BENCHMARK_MAIN();
