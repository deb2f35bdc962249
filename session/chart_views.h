#pragma once
// Which teaching views the charts show: the energy levels on the Fermi-level chart, the
// intrinsic carrier density on the n and p charts, the ionisation chart, the shaded regimes, the
// horizontal axis and the scale of the n and p axes. One set of switches, kept in memory only,
// that the window's 表示 menu and the batch mode's --show and --x-axis both set; every view is off
// at start, and then every chart and picture is exactly what it was without them.
#include <optional>
#include <string>

#include "engine/teaching_quantities.h"

namespace npc {

// The horizontal axis of every chart: 1000/T, as the points are published, or T itself.
enum class ChartXAxis { InverseTemperature, Temperature };
// The vertical axis of the n and p charts.
enum class CarrierAxisScale { Logarithmic, Linear };

struct ChartViews {
  bool levels = false;      // Ec, Ev, Ei, ED and EA beside EF
  bool intrinsic = false;   // ni(T) on the n and p charts
  bool ionisation = false;  // the chart of ND+/ND and NA-/NA
  bool regimes = false;     // freeze-out, extrinsic and intrinsic ranges shaded on n and p
  bool transport = false;     // the 輸送 tab: mobilities, resistivity and the Hall coefficient
  bool conductivity = false;  // sigma as a second line on the resistivity chart
  ChartXAxis xAxis = ChartXAxis::InverseTemperature;
  CarrierAxisScale carrierScale = CarrierAxisScale::Logarithmic;
  bool operator==(const ChartViews&) const = default;
};

// The command line's names of the views, as --show lists them: "levels", "ni", "ionisation",
// "regimes", "transport" separated by commas. Nothing when a name is not one of them or the list is empty.
std::optional<ChartViews> chartViewsOfList(const std::string& list, ChartViews views = {});
// --x-axis: "1000/t" or "t".
std::optional<ChartXAxis> chartXAxisOfKey(const std::string& key);

// The names the shaded ranges carry: "凍結領域", "外因性領域", "真性領域".
std::string regimeName(Regime regime);

}  // namespace npc
