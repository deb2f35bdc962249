// The texts of a sweep's row (T, n and p in cm^-3, EF, Eg as the grid and the CSV show them),
// formed as the workers form them: the quick formatter against the path through the rounded
// digits that it replaced. One iteration is one row; the rows are those of a solved default
// sweep, 10 to 1000 K.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/carrier_model.h"
#include "engine/fast_solver.h"
#include "engine/run_command.h"
#include "numbers/number_text.h"
#include "numbers/rounded_digits_format.h"

namespace npc {
namespace {

struct SilentReports : MathReportSink {
  void mathReport(const std::string&) override {}
};

constexpr std::size_t kRows = 4096;

const std::vector<EngineState>& solvedRows() {
  static const std::vector<EngineState> rows = [] {
    SilentReports reports;
    const SweepParameters sweep{1e16, 39, 1e10, 45, 10, 1000, 990.0 / kRows};
    EngineState s = stateForTemperature(10, sweep);
    std::vector<EngineState> solved;
    for (std::size_t i = 0; i < kRows; ++i) {
      s.T = 10 + static_cast<double>(i) * sweep.Tstep;
      solveTemperatureFast(s, reports);
      solved.push_back(s);
    }
    return solved;
  }();
  return rows;
}

// The five cells as formatPointRow forms them (T and Eg are doubles, the others extended), with
// either formatter.
template <class Formatter>
void rowTexts(benchmark::State& st, Formatter format) {
  const std::vector<EngineState>& rows = solvedRows();
  std::string cells[5];
  std::size_t i = 0;
  for (auto _ : st) {
    const EngineState& s = rows[i++ % kRows];
    cells[0] = format(s.T, FloatFormat::ffGeneral, 8, 4);
    cells[1] = format(static_cast<Extended>(s.n) * 1e-6, FloatFormat::ffExponent, 8, 4);
    cells[2] = format(static_cast<Extended>(s.p) * 1e-6, FloatFormat::ffExponent, 8, 4);
    cells[3] = format(s.EF, FloatFormat::ffGeneral, 8, 4);
    cells[4] = format(s.EgShown, FloatFormat::ffGeneral, 8, 4);
    benchmark::DoNotOptimize(cells);
  }
}
void BM_RowTexts_RoundedDigitsOld(benchmark::State& st) {
  rowTexts(st, [](auto value, FloatFormat format, int precision, int digits) {
    return detail::formatNumberByRoundedDigits(value, format, precision, digits);
  });
}
BENCHMARK(BM_RowTexts_RoundedDigitsOld);

void BM_RowTexts_QuickNew(benchmark::State& st) {
  rowTexts(st, [](auto value, FloatFormat format, int precision, int digits) {
    return formatNumber(value, format, precision, digits);
  });
}
BENCHMARK(BM_RowTexts_QuickNew);

// The whole of what a worker forms for a row: the texts and the chart points.
void BM_FormatPointRow(benchmark::State& st) {
  const std::vector<EngineState>& rows = solvedRows();
  std::size_t i = 0;
  for (auto _ : st) benchmark::DoNotOptimize(formatPointRow(rows[i++ % kRows]));
}
BENCHMARK(BM_FormatPointRow);

}  // namespace
}  // namespace npc

BENCHMARK_MAIN();
