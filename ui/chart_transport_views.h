#pragma once
// The transport charts, the same in the window's 輸送 tab and in the batch mode's pictures: the
// mobilities (muN the main line, muP beside it), the resistivity (rho, and sigma as a second line
// when it is switched on) and the Hall coefficient's magnitude |R_H|, where the temperatures of
// R_H < 0 are shaded and each sign change is named with its temperature. Values of the empirical
// model beyond the temperatures its fit was made for are drawn dashed. The held sets' transport
// curves are drawn under the live lines as on the other charts.
#include <QCoreApplication>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/transport.h"
#include "session/chart_views.h"
#include "session/held_sets.h"
#include "session/transport_curves.h"
#include "ui/chart_widget.h"

namespace npc {

// One held set's transport curves as x, y pairs (x = 1000/T), and its name in the legend.
struct HeldTransportCurves {
  std::string name;
  std::array<const std::vector<double>*, kTransportCurveCount> curves{};  // null: none kept
};

class TransportChartViews {
  Q_DECLARE_TR_FUNCTIONS(TransportChartViews)

 public:
  // The three charts, configured already (transportChartSettings); they must outlive this object.
  TransportChartViews(ChartWidget& mobility, ChartWidget& resistivity, ChartWidget& hall);

  // A published temperature's transport quantities (x = 1000/T), in the sweep's order.
  void addTransportPoint(double x, const TransportPoint& point);
  // One curve's point, for curves kept per curve (the batch mode's pictures), in the sweep's
  // order; R_H with its sign.
  void addCurvePoint(TransportCurve curve, double x, double y);
  // The ranges of x whose values lie beyond the model's range, as kept per curve (drawn dashed).
  void setOutsideModelRanges(std::vector<AxisRange> ranges);
  // Every point of the run goes (a run starts, クリア).
  void clear();

  // While a sweep runs the shaded R_H < 0 ranges and the dashed ranges, which move with every
  // point, reach the charts only at showPending (when the charts may draw); outside one, at once.
  void setDeferred(bool deferred);
  void showPending();

  // The horizontal axis, and sigma on the resistivity chart.
  void showViews(const ChartViews& views);
  // The held sets' transport curves under the live lines, named as on the other charts
  // (heldSetLegend); a set that kept none draws none.
  void showHeldSets(const std::vector<HeldSet>& sets, const ModelChoices& current = {});
  void showHeldCurves(const std::vector<HeldTransportCurves>& sets);

  // The temperatures [K] where R_H changed its sign, in the sweep's order (between the two
  // points around it, linear in T).
  const std::vector<double>& signChangeTemperatures() const { return signChanges_; }
  // The name of a sign change as the Hall chart prints it: "符号反転 512.3 K".
  static QString signChangeText(double temperature);
  // The name of the shaded ranges: "R_H < 0".
  static QString negativeRangeName();

  ChartWidget& mobilityChart() const { return mobility_; }
  ChartWidget& resistivityChart() const { return resistivity_; }
  ChartWidget& hallChart() const { return hall_; }

 private:
  // The Hall coefficient's sign, its ranges and changes, as the points come.
  void followHallSign(double x, double RH);
  // Whether a point lies beyond the model's range, as the points come.
  void followModelRange(double x, bool outside);
  // The shaded ranges and dashed ranges reach the charts (now, or at showPending).
  void changed();
  void showRanges();
  // The live lines' names in the legends: muN and muP, rho beside sigma, and "現在の結果" beside
  // held sets.
  void nameLiveLines();

  ChartWidget& mobility_;
  ChartWidget& resistivity_;
  ChartWidget& hall_;
  int holeMobility_ = 0, conductivity_ = 0;  // the second lines' overlays
  // The held sets' overlays, per curve.
  std::array<std::array<int, kMaxHeldSets>, kTransportCurveCount> held_{};
  ChartViews views_;
  bool heldShown_ = false;

  // The Hall sign: the last point with R_H != 0, the ranges of R_H < 0 (the last one open while
  // R_H stays negative) and the sign changes.
  struct HallSample {
    double x, RH;
  };
  std::optional<HallSample> lastHall_;
  std::vector<ShadedRange> negative_;
  bool negativeOpen_ = false;
  std::vector<double> signChanges_;
  std::vector<ShadedRange> signChangeMarks_;
  // The ranges beyond the model's range (the last one open while the points stay beyond it).
  std::vector<AxisRange> outside_;
  bool outsideOpen_ = false;
  std::optional<double> lastX_;
  bool deferred_ = false;
  bool pending_ = false;
};

}  // namespace npc
