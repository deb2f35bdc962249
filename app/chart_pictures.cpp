// The batch mode's pictures of the charts, drawn by the window's own chart widget.
#include <QApplication>

#include <memory>
#include <string>
#include <utility>

#include "app/drawing_threads.h"
#include "app/qt_process_limits.h"
#include "app/window_main.h"
#include "ui/chart_export.h"
#include "ui/chart_teaching_views.h"
#include "ui/chart_widget.h"
#include "ui/fonts.h"
#include "ui/program_language.h"

namespace npc {

ChartPictures drawChartPictures(const ChartPictureData& data) {
  // No display is needed or used, whatever the environment names. The batch mode's error stream
  // carries its own messages only: Qt's remarks about the environment (no runtime folder, no
  // session) say nothing about the pictures. Its fatal messages are the exception: one line, and
  // the program ends with status 1 (the rows are out, the file saved).
  std::unique_ptr<QApplication> app;
  if (!QApplication::instance()) {
    // Qt's platform plugin fails without a word when descriptors run out.
    if (std::string shortage = descriptorShortage(kPictureDescriptors); !shortage.empty()) {
      return {{}, std::move(shortage)};
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "npcalc";
    static char* argv[] = {name, nullptr};
    static const char kFatalLead[] = "npcalc: the charts cannot be drawn: ";
    endOnQtFatalMessages(kFatalLead, OtherQtMessages::Dropped);
    app = std::make_unique<QApplication>(argc, argv);
    endOnQtFatalMessages(kFatalLead, OtherQtMessages::Shown);
    installFontSubstitutions();
    installProgramTextsIntoApplication();  // the charts' titles in the batch mode's language
  }
  // Qt draws large areas on threads of its pool and waits for them: without one it would wait
  // for ever (drawing_threads.h).
  if (const int held = holdQtDrawingThreads(); held <= 0) {
    if (held == kQtDrawingThreadLost) (void)app.release();  // its end would wait for ever
    return {{}, "no thread can be started (the process limit): the drawing needs one"};
  }

  // The window's charts with the run's points added in the run's order, and its teaching views:
  // the same series, the same axes, the same picture.
  const QString subtitle = QString::fromStdString(data.subtitle);
  ChartWidget charts[4];
  for (int number = 1; number <= 3; ++number) configureChart(charts[number - 1], number, subtitle);
  ChartSettings ionisation = ionisationChartSettings();
  ionisation.subtitle = subtitle;
  charts[3].setSettings(ionisation);
  TeachingChartViews views(charts[0], charts[1], charts[2], charts[3]);
  views.showViews(data.views);
  views.showHeldSets(data.held);
  for (std::size_t curve = 0; curve < kTeachingCurveCount; ++curve) {
    const std::vector<double>& xy = data.teaching[curve];
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) views.addCurvePoint(static_cast<TeachingCurve>(curve), xy[i], xy[i + 1]);
  }
  if (data.views.regimes) views.setRegimeRanges(data.regimes, data.degenerate);
  for (std::size_t c = 0; c < 3; ++c) {
    const std::vector<double>& xy = data.points[c];
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) charts[c].addPoint(xy[i], xy[i + 1]);
    charts[c].setMarkedRanges(ChartWidget::notNeutralMarks(data.notNeutral));
  }

  ChartPictures pictures;
  const int count = data.views.ionisation ? 4 : 3;
  for (int c = 0; c < count; ++c) {
    charts[c].resize(385, 345);
    const QByteArray png = chartPngBytes(charts[c], data.scale);
    if (png.isEmpty()) {
      pictures.error = "a picture could not be made";
      return pictures;
    }
    pictures.png[static_cast<std::size_t>(c)] = png.toStdString();
  }
  return pictures;
}

}  // namespace npc
