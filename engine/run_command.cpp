#include "engine/run_command.h"

#include <cmath>

#include "engine/fermi_solver.h"
#include "engine/parallel_sweep.h"

namespace npc {

namespace {

// Box k (1..7) feeds the k-th field of the sweep parameters.
double SweepParameters::*const kBoxFields[7] = {&SweepParameters::ND,     &SweepParameters::dED,
                                                &SweepParameters::NA,     &SweepParameters::dEA,
                                                &SweepParameters::Tstart, &SweepParameters::Tend,
                                                &SweepParameters::Tstep};

}  // namespace

bool stepCannotAdvance(const SweepParameters& sw) {
  // No temperature is visited, or the first one (at or below 0 K) ends the run with a fault.
  if (!(sw.Tstart <= sw.Tend) || sw.Tstart <= 0) return false;
  if (sw.Tstep == 0) return true;
  // The spacing of doubles grows with T, so a rising sweep stalls first near Tend and a falling
  // one (which ends with a fault below 0 K) near Tstart. A step of exactly half the spacing only
  // stalls on an even significand, so the neighbour below is checked as well.
  const double largest = sw.Tstep > 0 ? sw.Tend : sw.Tstart;
  const double below = std::nextafter(largest, 0.0);
  return nextTemperature(largest, sw.Tstep) == largest || nextTemperature(below, sw.Tstep) == below;
}

void readSweepParameters(EngineState& s, const RunView& view, int* failedBox) {
  int box = 1;
  try {
    for (; box <= 7; ++box) {
      const Extended value = parseNumberText(view.boxText(box));
      s.sweep.*kBoxFields[box - 1] = storeDouble(value);
    }
  } catch (...) {
    if (failedBox) *failedBox = box;
    throw;
  }
}

RunOutcome prepareRun(EngineState& s, RunView& view) {
  readSweepParameters(s, view);
  return checkAndClear(s, view);
}

RunOutcome checkAndClear(EngineState& s, RunView& view) {
  if (!(s.sweep.Tstep >= 1)) {
    if (!view.askConsent(consentText())) return RunOutcome::Cancelled;
  }
  if (s.sweep.Tstart >= s.sweep.Tend) view.inform(orderWarningText());
  if (s.sweep.Tstart > 1000 || s.sweep.Tend > 1000) {
    view.inform(rangeStopText());
    return RunOutcome::RangeStopped;
  }
  // A step that cannot advance T would sweep forever: refuse it before anything is cleared.
  if (stepCannotAdvance(s.sweep)) {
    view.inform(stepStallText());
    return RunOutcome::StepStalled;
  }
  if (!view.admitSweep(s.sweep)) return RunOutcome::Refused;

  storeModelConstants(s);
  s.rowCount = 0;
  for (int i = 0; i <= 4; ++i) {
    view.blankRow(i);
    view.blankColumn(i);
  }
  s.rowCount = 0;
  view.setVerdict("");
  for (int chart = 1; chart <= 3; ++chart) view.clearSeries(chart);
  return RunOutcome::Completed;
}

PointRow formatPointRow(const EngineState& s) {
  const Extended nShown = static_cast<Extended>(s.n) * 1e-6;  // m^-3 to cm^-3
  const Extended pShown = static_cast<Extended>(s.p) * 1e-6;
  PointRow row;
  row.cells[0] = formatNumber(s.T, FloatFormat::ffGeneral, 8, 4);
  row.cells[1] = formatNumber(nShown, FloatFormat::ffExponent, 8, 4);
  row.cells[2] = formatNumber(pShown, FloatFormat::ffExponent, 8, 4);
  row.cells[3] = formatNumber(s.EF, FloatFormat::ffGeneral, 8, 4);
  row.cells[4] = formatNumber(s.EgShown, FloatFormat::ffGeneral, 8, 4);
  row.x = storeDouble(1000 / static_cast<Extended>(s.T));
  row.y[0] = storeDouble(nShown);
  row.y[1] = storeDouble(pShown);
  row.y[2] = storeDouble(s.EF);
  row.notNeutral = s.notNeutral;
  return row;
}

void requireFiniteResults(const EngineState& s, const TeachingPoint* teaching, const TransportPoint* transport) {
  // Quiet tests (isinf, isnan): a comparison with NaN would itself be the invalid operation.
  const auto require = [](Extended value) {  // EF is extended: tested as it is, not rounded
    if (std::isinf(value)) throw EOverflow();
    if (std::isnan(value)) throw EInvalidOp();
  };
  require(s.n);
  require(s.p);
  require(s.EF);
  require(s.EgShown);
  if (teaching) {
    require(teaching->Ei);
    require(teaching->ni);
    require(teaching->donorsIonised);
    require(teaching->acceptorsIonised);
  }
  if (!transport) return;
  for (const double value : {transport->muN, transport->muP, transport->sigma, transport->rho, transport->RH, transport->muH}) {
    require(value);
  }
}

const PublishedTexts& publishedTexts() {
  // Every published point shows them again: translated once for each translator a thread
  // publishes under.
  struct Translated {
    TextTranslator translatedBy = nullptr;
    bool filled = false;
    PublishedTexts texts;
  };
  thread_local Translated cache;
  const TextTranslator translator = installedTextTranslator();
  if (!cache.filled || cache.translatedBy != translator) {
    for (int col = 0; col < 5; ++col) cache.texts.header[col] = headerText(col);
    cache.texts.verdictN = verdictNText();
    cache.texts.verdictP = verdictPText();
    cache.texts.verdictIntrinsic = verdictIntrinsicText();
    cache.translatedBy = translator;
    cache.filled = true;
  }
  return cache.texts;
}

PointOutputs formPointOutputs(const SolvedPoint& point, const PublishedTexts& texts) {
  const EngineState& s = *point.state;
  PointOutputs out{point.row, point.teaching, point.transport, texts.header, {nullptr, nullptr}, 0};
  // Three separate tests; equal doping overrides the comparison of n and p (in m^-3).
  if (s.n > s.p) out.verdicts[out.verdictCount++] = &texts.verdictN;
  if (s.n < s.p) out.verdicts[out.verdictCount++] = &texts.verdictP;
  if (s.sweep.ND == s.sweep.NA) out.verdicts[out.verdictCount++] = &texts.verdictIntrinsic;
  return out;
}

namespace {

// The stages of a view told point by point through its operations: the chart points, the
// teaching and transport quantities, the header row, the data row; then the grid's shape and the
// verdicts.
// Given blocks of one, they tell each point as the sequential sweep always has.
struct OperationsOneByOne {
  RunView& view;
  const std::string* header = nullptr;

  void headerRow(const std::string* texts) { header = texts; }
  void point(const PointOutputs& out, std::int64_t row) {
    const PointRow& values = *out.row;
    for (int chart = 1; chart <= 3; ++chart) {
      view.addPoint(chart, values.x, values.y[chart - 1], kChartColours[chart - 1]);
    }
    if (out.teaching) view.addTeachingPoint(values.x, *out.teaching);
    if (out.transport) view.addTransportPoint(values.x, *out.transport);
    for (int col = 0; col < 5; ++col) view.setCell(col, 0, header[col]);
    view.setRow(row, values.cells);
  }
  void blockEnd(const PointOutputs& last, std::int64_t rowCount) {
    view.shapeGrid(rowCount + 1, 5, kShapedCol0Width);
    for (int i = 0; i < last.verdictCount; ++i) view.setVerdict(*last.verdicts[i]);
  }
};

}  // namespace

void RunView::publishPoints(EngineState& s, std::span<const SolvedPoint> points) {
  for (const SolvedPoint& point : points) publishInOrder(s, std::span(&point, 1), OperationsOneByOne{*this});
}

RunOutcome Button1Click(EngineState& s, RunView& view) {
  const RunOutcome prepared = prepareRun(s, view);
  if (prepared != RunOutcome::Completed) return prepared;
  ParallelSweep sweep(s, view);
  sweep.publishReady(std::chrono::milliseconds(0));
  return RunOutcome::Completed;
}

RunOutcome Button1ClickSequential(EngineState& s, RunView& view) {
  const RunOutcome prepared = prepareRun(s, view);
  if (prepared != RunOutcome::Completed) return prepared;
  // Each temperature formed where it was solved, as a sweep's worker forms it, then published.
  const bool teaching = view.wantsTeachingPoints();
  const bool transport = view.wantsTransportPoints();
  TeachingPoint teachingValues;
  TransportPoint transportValues;
  s.T = s.sweep.Tstart;
  while (s.T <= s.sweep.Tend) {
    solveTemperature(s, view);
    const PointRow row = formatPointRow(s);
    if (teaching || transport) teachingValues = teachingPoint(s);
    if (transport) transportValues = transportPoint(s, teachingValues);
    requireFiniteResults(s, teaching ? &teachingValues : nullptr, transport ? &transportValues : nullptr);
    const SolvedPoint point{&s, &row, teaching ? &teachingValues : nullptr, transport ? &transportValues : nullptr};
    view.publishPoints(s, std::span(&point, 1));
    s.T = nextTemperature(s.T, s.sweep.Tstep);
  }
  return RunOutcome::Completed;
}

}  // namespace npc
