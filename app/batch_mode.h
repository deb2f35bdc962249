#pragma once
// The batch mode: the Run command without a window. The session's box texts start as the
// window's starting texts, options replace them, the same Run command runs, every row goes to
// the output as CSV as it is published, and every message is a line on the error stream.
#include <array>
#include <atomic>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "session/chart_views.h"
#include "session/held_sets.h"
#include "session/not_neutral_rows.h"
#include "session/regime_ranges.h"
#include "session/teaching_curves.h"
#include "params/measured_data.h"
#include "session/transport_curves.h"

namespace npc {

// The PNG files of the three charts of a run, or why they could not be drawn.
struct ChartPictures {
  // n.png, p.png, ef.png; ionisation.png with the ionisation view; mobility.png, resistivity.png
  // and hall.png with the transport view (kTransportPictureNames).
  std::array<std::string, 7> png;
  std::string error;  // empty when drawn
};

// The transport charts' curves for the pictures, kept while the transport view is on: x, y
// pairs (x = 1000/T) in the order the run published them, each reduced as the charts' points
// are (ChartPointReducer), R_H with its sign; and the ranges of x whose points lie beyond the
// mobility model's range (TransportPoint::outsideModelRange), drawn dashed: each from the last
// point inside the range (if any) through the points beyond it to the next point inside (if any).
struct TransportPictureData {
  std::vector<double> electronMobility;  // muN [cm^2/Vs]
  std::vector<double> holeMobility;      // muP [cm^2/Vs]
  std::vector<double> resistivity;       // rho [Ohm cm]
  std::vector<double> conductivity;      // sigma [S/cm], drawn with views.conductivity
  std::vector<double> hallCoefficient;   // R_H [cm^3/C]; the picture draws |R_H|
  std::vector<std::pair<double, double>> outsideModelRanges;  // x from, x to
  // A curve by its place in the transport curves' order (session/transport_curves.h).
  const std::vector<double>& curve(TransportCurve which) const {
    switch (which) {
      case CurveElectronMobility: return electronMobility;
      case CurveHoleMobility: return holeMobility;
      case CurveResistivity: return resistivity;
      case CurveConductivity: return conductivity;
      default: return hallCoefficient;
    }
  }
};

// What the pictures are drawn from: the charts' points (x, y pairs in the order the run added
// them), the teaching quantities' curves, regimes and degenerate ranges (kept only when a view
// shows them), the transport quantities' curves (kept only with the transport view), the views
// chosen, the held sets, the scale, and the subtitle that names what the
// results were computed with (empty for the default).
struct ChartPictureData {
  std::array<std::vector<double>, 3> points;
  std::array<std::vector<double>, kTeachingCurveCount> teaching;
  std::vector<RegimeRange> regimes;
  std::vector<NotNeutralRange> notNeutral;  // marked on the three charts whatever the views
  std::vector<DegenerateRange> degenerate;
  ChartViews views;
  std::vector<HeldSet> held;
  TransportPictureData transport;
  // The measured data sets drawn beside the model; the Hall density goes on the p chart when
  // the run's majority carriers are holes.
  std::vector<MeasuredData> measured;
  bool holesMajority = false;
  int scale = 1;
  std::string subtitle;
};

// Draws the pictures. Made from a function of ChartPictureData, or from one of the three
// charts' points, the scale and the subtitle alone (a drawer that knows no teaching views).
class ChartPictureDrawer {
 public:
  using ThreeCharts = std::array<std::vector<double>, 3>;
  ChartPictureDrawer() = default;
  template <class Draw>
    requires std::is_invocable_r_v<ChartPictures, Draw&, const ChartPictureData&>
  ChartPictureDrawer(Draw draw) : draw_(std::move(draw)) {}
  template <class Draw>
    requires std::is_invocable_r_v<ChartPictures, Draw&, const ThreeCharts&, int, const std::string&>
  ChartPictureDrawer(Draw draw)
      : draw_([draw = std::move(draw)](const ChartPictureData& data) mutable {
          return draw(data.points, data.scale, data.subtitle);
        }) {}
  explicit operator bool() const { return static_cast<bool>(draw_); }
  ChartPictures operator()(const ChartPictureData& data) const { return draw_(data); }

 private:
  std::function<ChartPictures(const ChartPictureData&)> draw_;
};

// The report page of a run (--report) as PDF bytes, or why it could not be made.
struct ReportPdf {
  std::string pdf;
  std::string error;  // empty when made
};
class Session;
// The report drawn from the session after the run, the charts' data (as for the pictures) and
// the texts of the row nearest 300 K (T, n, p, EF, ni; none when no row was published).
using ReportDrawer = std::function<ReportPdf(const Session&, const ChartPictureData&,
                                             const std::optional<std::array<std::string, 5>>&)>;

// args: the arguments after the program name, starting with "--csv" (or "--help", "--version").
// Returns the exit status: 0 when the sweep ran to its end, 1 when the command ended early or a
// file could not be written, 2 for a usage error.
// programName: the program file's name without its folder, for the captions of the messages.
// drawCharts: used only for --png-dir; drawReport only for --report.
// stopSignal: when it holds a signal number (set by a signal handler), the sweep stops at the
// next temperature and the run ends as after 中止; the caller then ends by that signal.
int runBatchMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::string& programName = "npcalc", const ChartPictureDrawer& drawCharts = {},
                 const std::atomic<int>* stopSignal = nullptr, const ReportDrawer& drawReport = {});

// The command line's usage text and version line.
extern const char* const kBatchUsage;
std::string versionLine();

// The file names of the chart pictures, chart 1 to 3, and of the ionisation chart's.
inline const std::array<std::string, 3> kChartPictureNames = {"n.png", "p.png", "ef.png"};
inline const std::string kIonisationPictureName = "ionisation.png";
// The transport charts' pictures, with the transport view (ChartPictures::png[4..6]).
inline const std::array<std::string, 3> kTransportPictureNames = {"mobility.png", "resistivity.png", "hall.png"};

// The batch mode's report page (app/report_pictures.cpp), drawn as the pictures are.
ReportPdf drawReportPdf(const Session& session, const ChartPictureData& data,
                        const std::optional<std::array<std::string, 5>>& keyRow);

}  // namespace npc
