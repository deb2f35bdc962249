// The window module's drawing of chart pictures for the batch mode.
#include <QApplication>

#include "app/chart_pictures_abi.h"
#include "ui/chart_export.h"
#include "ui/chart_widget.h"
#include "ui/fonts.h"

extern "C" __attribute__((visibility("default"))) int npcalcDrawChartPictures(const NpcalcChartPoints* charts,
                                                                               int scale, NpcalcPictureSink sink,
                                                                               void* context) {
  // No display is needed or used, whatever the environment names. The batch mode's error stream
  // carries its own messages only: Qt's remarks about the environment (no runtime folder, no
  // session) say nothing about the pictures.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const QtMessageHandler previousHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  struct RestoreHandler {
    QtMessageHandler handler;
    ~RestoreHandler() { qInstallMessageHandler(handler); }
  } restoreHandler{previousHandler};
  int argc = 1;
  char name[] = "npcalc";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  npc::installFontSubstitutions();

  for (int number = 1; number <= 3; ++number) {
    // The window's chart with the run's points added in the run's order: the same series, the
    // same axes, the same picture.
    npc::ChartWidget chart;
    npc::configureChart(chart, number);
    chart.resize(385, 345);
    const NpcalcChartPoints& points = charts[number - 1];
    for (std::size_t i = 0; i < points.count; ++i) chart.addPoint(points.xy[2 * i], points.xy[2 * i + 1]);
    const QByteArray png = npc::chartPngBytes(chart, scale);
    if (png.isEmpty()) return 1;
    sink(context, number, png.constData(), static_cast<std::size_t>(png.size()));
  }
  return 0;
}
