// A sweep's row (the texts of T, n and p in cm^-3, EF, Eg as the grid and the CSV show them, and
// the chart points), formed as the workers form it: the quick formatter against the path through
// the rounded digits that it replaced. One iteration is one row; the rows are those of a solved
// default sweep, 10 to 1000 K (every 241st temperature of the 0.001 K sweep).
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
    const SweepParameters sweep{1e16, 39, 1e10, 45, 10, 1000, 0.001};
    EngineState s = stateForTemperature(10, sweep);
    std::vector<EngineState> solved;
    for (std::size_t i = 0; i < kRows; ++i) {
      s.T = 10 + static_cast<double>(i * 241) * sweep.Tstep;
      solveTemperatureFast(s, reports);
      solved.push_back(s);
    }
    return solved;
  }();
  return rows;
}

// A row as formatPointRow forms it (T and Eg are doubles, the others extended; the texts, then
// the chart points), with either formatter.
template <class Formatter>
PointRow rowWith(const EngineState& s, Formatter format) {
  const Extended nShown = static_cast<Extended>(s.n) * 1e-6;
  const Extended pShown = static_cast<Extended>(s.p) * 1e-6;
  PointRow row;
  row.cells[0] = format(s.T, FloatFormat::ffGeneral, 8, 4);
  row.cells[1] = format(nShown, FloatFormat::ffExponent, 8, 4);
  row.cells[2] = format(pShown, FloatFormat::ffExponent, 8, 4);
  row.cells[3] = format(s.EF, FloatFormat::ffGeneral, 8, 4);
  row.cells[4] = format(s.EgShown, FloatFormat::ffGeneral, 8, 4);
  row.x = storeDouble(1000 / static_cast<Extended>(s.T));
  row.y[0] = storeDouble(nShown);
  row.y[1] = storeDouble(pShown);
  row.y[2] = storeDouble(s.EF);
  row.notNeutral = s.notNeutral;
  return row;
}

void BM_Row_RoundedDigitsOld(benchmark::State& st) {
  const std::vector<EngineState>& rows = solvedRows();
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(rowWith(rows[i++ % kRows], [](auto value, FloatFormat format, int precision, int digits) {
      return detail::formatNumberByRoundedDigits(value, format, precision, digits);
    }));
  }
}
BENCHMARK(BM_Row_RoundedDigitsOld);

void BM_Row_QuickNew(benchmark::State& st) {
  const std::vector<EngineState>& rows = solvedRows();
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(rowWith(rows[i++ % kRows], [](auto value, FloatFormat format, int precision, int digits) {
      return formatNumber(value, format, precision, digits);
    }));
  }
}
BENCHMARK(BM_Row_QuickNew);

// The engine's own formatPointRow, as the workers call it (the quick formatter).
void BM_FormatPointRow(benchmark::State& st) {
  const std::vector<EngineState>& rows = solvedRows();
  std::size_t i = 0;
  for (auto _ : st) benchmark::DoNotOptimize(formatPointRow(rows[i++ % kRows]));
}
BENCHMARK(BM_FormatPointRow);

}  // namespace
}  // namespace npc

BENCHMARK_MAIN();
