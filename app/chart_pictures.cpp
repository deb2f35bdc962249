// The batch mode's pictures of the charts and its report page, drawn by the window's own chart
// widget.
#include <QApplication>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "app/batch_mode.h"
#include "app/drawing_threads.h"
#include "app/qt_process_limits.h"
#include "app/window_main.h"
#include "ui/chart_export.h"
#include "ui/chart_teaching_views.h"
#include "ui/chart_transport_views.h"
#include "ui/chart_widget.h"
#include "ui/fonts.h"
#include "ui/measured_data_views.h"
#include "ui/program_language.h"
#include "ui/report_page.h"

namespace npc {

namespace {

// The application the drawing needs, made when there is none (the batch mode), and the drawing
// threads Qt waits for. error: why nothing can be drawn.
struct OffscreenDrawing {
  std::unique_ptr<QApplication> app;
  std::string error;
};

OffscreenDrawing startOffscreenDrawing() {
  // No display is needed or used, whatever the environment names. The batch mode's error stream
  // carries its own messages only: Qt's remarks about the environment (no runtime folder, no
  // session) say nothing about the pictures. Its fatal messages are the exception: one line, and
  // the program ends with status 1 (the rows are out, the file saved).
  OffscreenDrawing drawing;
  if (!QApplication::instance()) {
    // Qt's platform plugin fails without a word when descriptors run out.
    if (std::string shortage = descriptorShortage(kPictureDescriptors); !shortage.empty()) {
      drawing.error = std::move(shortage);
      return drawing;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "npcalc";
    static char* argv[] = {name, nullptr};
    static const char kFatalLead[] = "npcalc: the charts cannot be drawn: ";
    endOnQtFatalMessages(kFatalLead, OtherQtMessages::Dropped);
    drawing.app = std::make_unique<QApplication>(argc, argv);
    endOnQtFatalMessages(kFatalLead, OtherQtMessages::Shown);
    installFontSubstitutions();
    installProgramTextsIntoApplication();  // the charts' titles in the batch mode's language
  }
  // Qt draws large areas on threads of its pool and waits for them: without one it would wait
  // for ever (drawing_threads.h).
  if (const int held = holdQtDrawingThreads(); held <= 0) {
    if (held == kQtDrawingThreadLost) (void)drawing.app.release();  // its end would wait for ever
    drawing.error = "no thread can be started (the process limit): the drawing needs one";
  }
  return drawing;
}

// The window's charts configured as the window configures them, the run's subtitle on each: the
// n, p, EF and ionisation charts, then the mobility, resistivity and Hall charts.
struct ConfiguredCharts {
  explicit ConfiguredCharts(const QString& subtitle) {
    for (int number = 1; number <= 3; ++number) configureChart(charts[number - 1], number, subtitle);
    const ChartSettings others[] = {ionisationChartSettings(), transportChartSettings(TransportChart::Mobility),
                                    transportChartSettings(TransportChart::Resistivity),
                                    transportChartSettings(TransportChart::HallCoefficient)};
    for (std::size_t c = 0; c < std::size(others); ++c) {
      ChartSettings settings = others[c];
      settings.subtitle = subtitle;
      charts[3 + c].setSettings(settings);
    }
  }
  ChartWidget charts[7];
};

// The window's charts with the run's points added in the run's order, and its teaching views:
// the same series, the same axes, the same picture.
class RunCharts : public ConfiguredCharts {
 public:
  explicit RunCharts(const ChartPictureData& data)
      : ConfiguredCharts(QString::fromStdString(data.subtitle)),
        views_(charts[0], charts[1], charts[2], charts[3]),
        transport_(charts[4], charts[5], charts[6]),
        measured_(charts[0], charts[1]) {
    views_.showViews(data.views);
    views_.showHeldSets(data.held);
    if (data.views.transport) showTransport(data);
    for (std::size_t curve = 0; curve < kTeachingCurveCount; ++curve) {
      const std::vector<double>& xy = data.teaching[curve];
      for (std::size_t i = 0; i + 1 < xy.size(); i += 2) views_.addCurvePoint(static_cast<TeachingCurve>(curve), xy[i], xy[i + 1]);
    }
    if (data.views.regimes) views_.setRegimeRanges(data.regimes, data.degenerate);
    for (std::size_t c = 0; c < 3; ++c) {
      const std::vector<double>& xy = data.points[c];
      for (std::size_t i = 0; i + 1 < xy.size(); i += 2) charts[c].addPoint(xy[i], xy[i + 1]);
      charts[c].setMarkedRanges(ChartWidget::notNeutralMarks(data.notNeutral));
    }
    // The measured data sets beside the model, on their charts as in the window.
    measured_.addChart(MeasuredQuantity::Resistivity, charts[5]);
    measured_.addChart(MeasuredQuantity::Conductivity, charts[5]);
    measured_.addChart(MeasuredQuantity::HallCoefficient, charts[6]);
    measured_.show(data.measured, data.holesMajority);
    for (ChartWidget& chart : charts) chart.resize(385, 345);  // as in the window
  }

 private:
  void showTransport(const ChartPictureData& data) {
    transport_.showViews(data.views);
    transport_.showHeldSets(data.held);
    const std::pair<TransportCurve, const std::vector<double>*> curves[] = {
        {CurveElectronMobility, &data.transport.electronMobility},
        {CurveHoleMobility, &data.transport.holeMobility},
        {CurveResistivity, &data.transport.resistivity},
        {CurveConductivity, &data.transport.conductivity},
        {CurveHallCoefficient, &data.transport.hallCoefficient}};
    for (const auto& [curve, xy] : curves) {
      for (std::size_t i = 0; i + 1 < xy->size(); i += 2) transport_.addCurvePoint(curve, (*xy)[i], (*xy)[i + 1]);
    }
    std::vector<AxisRange> outside;
    for (const auto& [from, to] : data.transport.outsideModelRanges) outside.push_back({std::min(from, to), std::max(from, to)});
    transport_.setOutsideModelRanges(std::move(outside));
  }

  TeachingChartViews views_;
  TransportChartViews transport_;
  MeasuredDataViews measured_;
};

}  // namespace

ChartPictures drawChartPictures(const ChartPictureData& data) {
  OffscreenDrawing drawing = startOffscreenDrawing();
  if (!drawing.error.empty()) return {{}, std::move(drawing.error)};
  RunCharts run(data);
  ChartWidget (&charts)[7] = run.charts;

  ChartPictures pictures;
  for (int c = 0; c < 7; ++c) {
    const bool shown = c < 3 || (c == 3 ? data.views.ionisation : data.views.transport);
    if (!shown) continue;
    const QByteArray png = chartPngBytes(charts[c], data.scale);
    if (png.isEmpty()) {
      pictures.error = "a picture could not be made";
      return pictures;
    }
    pictures.png[static_cast<std::size_t>(c)] = png.toStdString();
  }
  return pictures;
}

ReportPdf drawReportPdf(const Session& session, const ChartPictureData& data,
                        const std::optional<std::array<std::string, 5>>& keyRow) {
  OffscreenDrawing drawing = startOffscreenDrawing();
  if (!drawing.error.empty()) return {{}, std::move(drawing.error)};
  const RunCharts run(data);
  const QByteArray pdf = reportPdfBytes(reportContents(session, keyRow, data.regimes),
                                        {&run.charts[0], &run.charts[1], &run.charts[2],
                                         data.views.transport ? &run.charts[5] : nullptr});
  if (pdf.isEmpty()) return {{}, "the page could not be made"};
  return {pdf.toStdString(), {}};
}

}  // namespace npc
