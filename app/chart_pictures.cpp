// The batch mode's pictures of the charts, drawn by the window's own chart widget.
#include <QApplication>

#include <memory>

#include "app/window_main.h"
#include "ui/chart_export.h"
#include "ui/chart_widget.h"
#include "ui/fonts.h"
#include "ui/program_language.h"

namespace npc {

ChartPictures drawChartPictures(const std::array<std::vector<double>, 3>& points, int scale,
                                const std::string& subtitle) {
  // No display is needed or used, whatever the environment names. The batch mode's error stream
  // carries its own messages only: Qt's remarks about the environment (no runtime folder, no
  // session) say nothing about the pictures.
  std::unique_ptr<QApplication> app;
  if (!QApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "npcalc";
    static char* argv[] = {name, nullptr};
    const QtMessageHandler previousHandler =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    installFontSubstitutions();
    installProgramTextsIntoApplication();  // the charts' titles in the batch mode's language
  }

  ChartPictures pictures;
  for (int number = 1; number <= 3; ++number) {
    // The window's chart with the run's points added in the run's order: the same series, the
    // same axes, the same picture.
    ChartWidget chart;
    configureChart(chart, number, QString::fromStdString(subtitle));
    chart.resize(385, 345);
    const std::vector<double>& xy = points[static_cast<std::size_t>(number - 1)];
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) chart.addPoint(xy[i], xy[i + 1]);
    const QByteArray png = chartPngBytes(chart, scale);
    if (png.isEmpty()) {
      pictures.error = "a picture could not be made";
      return pictures;
    }
    pictures.png[static_cast<std::size_t>(number - 1)] = png.toStdString();
  }
  return pictures;
}

}  // namespace npc
