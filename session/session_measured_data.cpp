// The session's measured data sets: opened, kept through Run and Clear, removed together; and
// the slopes read off them and off the run's own curves.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "numbers/translation.h"
#include "params/parameter_file.h"
#include "session/session.h"

namespace npc {

namespace {

constexpr std::size_t kMaxMeasuredSets = 4;

std::string measuredSetsFullText() {
  return translate("MeasuredData", "測定データは 4 組まで表示できます。「測定データを消去」で消してから開いてください。");
}

// The fit's quantities are the measured data's, in the same order.
static_assert(static_cast<int>(MeasuredQuantity::HallDensity) == static_cast<int>(FitQuantity::HallDensity) &&
              static_cast<int>(MeasuredQuantity::Resistivity) == static_cast<int>(FitQuantity::Resistivity) &&
              static_cast<int>(MeasuredQuantity::HallCoefficient) == static_cast<int>(FitQuantity::HallCoefficient));

// A cell's number as the grid shows it (8 significant digits: plenty for a slope).
double numberOfCell(const GridCells& cells, int col, int row) {
  const CellText text = cells.cell(col, row);
  const std::string_view view = text.view();
  double value = 0;
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  return error == std::errc() && end == view.data() + view.size() ? value : std::nan("");
}

// The run's rows in [fromT, toT] as slopes read them: T, n, p and the teaching numbers the grid
// keeps beside them (ni and the ionised fractions, detailed_columns.h), the regime by the
// teaching views' rule, and rho and R_H of a run that computed them.
SlopeRun slopeRunOfRows(const GridCells& cells, const SweepParameters& sweep, double fromT, double toT) {
  SlopeRun run(fromT, toT, sweep.ND, sweep.NA);
  for (int row = 1; row < cells.rowCount(); ++row) {
    const double T = numberOfCell(cells, 0, row);
    if (!(T >= std::min(fromT, toT) && T <= std::max(fromT, toT))) continue;
    TeachingPoint point;
    point.ni = numberOfCell(cells, kRunColumns + 1, row);
    point.donorsIonised = numberOfCell(cells, kRunColumns + 2, row);
    point.acceptorsIonised = numberOfCell(cells, kRunColumns + 3, row);
    point.regime = regimeOf(point.ni, sweep.ND, sweep.NA, point.donorsIonised, point.acceptorsIonised);
    // rho and R_H where the run computed them (empty cells read as NaN, and are left out).
    run.add(T, numberOfCell(cells, 1, row), numberOfCell(cells, 2, row), point,
            numberOfCell(cells, kFirstTransportColumn + 3, row), numberOfCell(cells, kFirstTransportColumn + 4, row));
  }
  return run;
}

SlopeQuantity slopeQuantityOf(MeasuredQuantity quantity) {
  switch (quantity) {
    case MeasuredQuantity::Electrons: return SlopeQuantity::Electrons;
    case MeasuredQuantity::Holes: return SlopeQuantity::Holes;
    case MeasuredQuantity::Resistivity: return SlopeQuantity::Resistivity;
    case MeasuredQuantity::Conductivity: return SlopeQuantity::Conductivity;
    case MeasuredQuantity::HallCoefficient: return SlopeQuantity::HallCoefficient;
    default: return SlopeQuantity::HallDensity;
  }
}

}  // namespace

SlopeReading Session::slopeOfRun(SlopeQuantity quantity, double fromT, double toT) const {
  return slopeRunOfRows(cells_, state_.sweep, fromT, toT).read(quantity);
}

SlopeReading Session::slopeOfMeasuredData(std::size_t set, double fromT, double toT) const {
  const MeasuredData& data = measured_.at(set);
  const SlopeQuantity quantity = slopeQuantityOf(data.quantity);
  std::vector<SlopeSample> samples;
  samples.reserve(data.points.size());
  for (const MeasuredPoint& point : data.points) samples.push_back({point.T, point.value});
  const SlopeRun run = slopeRunOfRows(cells_, state_.sweep, fromT, toT);
  SlopeRegime regime = regimeOfRange(run.regimes(), fromT, toT, quantity);
  regime.holesMajority = state_.sweep.NA > state_.sweep.ND;
  return readSlope(quantity, samples, fromT, toT, regime);
}

SampleFitResult Session::fitMeasuredData(std::size_t set, const std::array<bool, kFitParameterCount>& free) const {
  const MeasuredData& data = measured_.at(set);
  SampleFit fit;
  fit.start.ND = static_cast<double>(parseNumberText(inputText(1)));
  fit.start.dED = static_cast<double>(parseNumberText(inputText(2)));
  fit.start.NA = static_cast<double>(parseNumberText(inputText(3)));
  fit.start.dEA = static_cast<double>(parseNumberText(inputText(4)));
  fit.choices = choices_;
  fit.free = free;
  fit.quantity = static_cast<FitQuantity>(static_cast<int>(data.quantity));
  for (const MeasuredPoint& point : data.points) fit.points.push_back({point.T, point.value});
  return fitSample(fit);
}

void Session::applyFit(const SampleFitResult& fit) {
  if (!fit.made || sweepRunning()) return;
  ParameterValues values = toArray(state_.sweep);
  for (std::size_t p = 0; p < kFitParameterCount; ++p) values[p] = fit.value[p];
  const auto texts = boxTextsForLoadedValues(values);
  for (const FitParameter p : fit.freeParameters) writeBox(static_cast<int>(p) + 1, texts[p], /*given=*/true);
}

bool Session::openMeasuredData(const std::string& path, MeasuredQuantity quantity, MeasuredAxis axis) {
  if (measured_.size() >= kMaxMeasuredSets) {
    showMessage(warningMessage(measuredSetsFullText()));
    return false;
  }
  MeasuredReadResult read = readMeasuredFile(path, quantity, axis);
  if (!read.data) {
    showMessage(warningMessage(read.message));
    return false;
  }
  measured_.push_back(std::move(*read.data));
  view_.measuredDataChanged();
  return true;
}

void Session::clearMeasuredData() {
  if (measured_.empty()) return;
  measured_.clear();
  view_.measuredDataChanged();
}

}  // namespace npc
