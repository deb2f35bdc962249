// The screenshots of measured data and slopes (make screenshots, app/screenshots.cpp).
#include "app/screenshot_measured_data.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cmath>
#include <random>
#include <string>

#include "ui/Unit1.h"

namespace npc {

namespace {

// A sample's data as a lab would take them: the chart's own curve at every fifth point, each
// value off by a few per cent (a fixed seed: the same picture every time), written as a
// spreadsheet in a language with a decimal comma exports it. Empty when the chart has no curve.
QString measuredFileOf(const ChartWidget& chart, const QString& path, const char* header) {
  std::mt19937 generator(20261218);
  std::normal_distribution<double> noise(0, 0.03);
  QString text = QStringLiteral("# made from the model with 3 % noise\n") + QString::fromLatin1(header) + '\n';
  const ChartSeries& series = chart.series();
  for (std::size_t i = 0; i < series.size(); i += 5) {
    const double T = 1000 / series[i].x;
    const double value = series[i].y * std::exp(noise(generator));
    if (!(value > 0)) continue;
    text += QString::number(T, 'g', 6).replace('.', ',') + ';' + QString::number(value, 'E', 4).replace('.', ',') + '\n';
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(text.toUtf8());
  return path;
}

}  // namespace

// Silicon with ND 1e15, NA 1e13 and ΔED 45 meV from 30 to 400 K: the measured n beside the model,
// then the slope of its freeze-out (30 to 50 K) read off the points, with its plain fit beside.
// Germanium with ND 1e14 from 77 to 500 K: the measured resistivity's rise and fall beside the
// model's.
bool renderMeasuredData(TForm1& form, const std::function<bool(QWidget&, const QString&)>& save) {
  QTemporaryDir folder;
  if (!folder.isValid()) return false;
  bool ok = true;
  QString texts[7];
  for (int b = 1; b <= 7; ++b) texts[b - 1] = form.box(b)->text();
  const auto run = [&form](std::initializer_list<std::pair<int, const char*>> boxes) {
    for (const auto& [box, text] : boxes) form.box(box)->setText(QString::fromLatin1(text));
    form.Button1Click(nullptr);
  };
  const auto open = [&form](const QString& path, MeasuredQuantity quantity) {
    return !path.isEmpty() &&
           form.session().openMeasuredData(QFile::encodeName(path).toStdString(), quantity, MeasuredAxis::Temperature);
  };

  run({{1, "1e15"}, {2, "45"}, {3, "1e13"}, {4, "45"}, {5, "30"}, {6, "400"}, {7, "1"}});
  ok = open(measuredFileOf(*form.Chart1, folder.filePath("sample-7-n.csv"), "T [K];n [cm^-3]"), MeasuredQuantity::Electrons) && ok;
  form.PageControl1->setCurrentWidget(form.TabSheet1);
  ok = save(form, "measured-electrons") && ok;
  form.ViewPlainSlope->trigger();
  form.readSlope(form.Chart1, 30, 50);
  ok = save(form, "measured-slope") && ok;
  form.ViewPlainSlope->trigger();
  // The fit of ND, NA and ΔED to those points from other starting values, with its residuals.
  for (const auto& [box, text] : {std::pair{1, "1e16"}, {2, "30"}, {3, "1e12"}}) form.box(box)->setText(QString::fromLatin1(text));
  form.fitDialogScript = [&](FitDialog& dialog) {
    dialog.fitNow();
    dialog.show();
    ok = save(dialog, "measured-fit") && ok;
    dialog.reject();
  };
  form.FitMeasuredData1->trigger();
  form.fitDialogScript = nullptr;

  form.ClearMeasuredData->trigger();
  form.ViewTransport->trigger();
  form.MaterialGermanium->trigger();
  form.N2->trigger();
  run({{1, "1e14"}, {3, "0"}, {5, "77"}, {6, "500"}, {7, "1"}});
  ok = open(measuredFileOf(*form.Chart6, folder.filePath("ge-bar-rho.csv"), "T [K];rho [Ohm cm]"), MeasuredQuantity::Resistivity) && ok;
  form.PageControl1->setCurrentWidget(form.TabSheet6);
  form.TransportPages->setCurrentWidget(form.ResistivitySheet);
  ok = save(form, "measured-resistivity") && ok;

  form.ClearMeasuredData->trigger();
  form.ViewTransport->trigger();
  form.MaterialSilicon->trigger();
  form.N2->trigger();
  for (int b = 1; b <= 7; ++b) form.box(b)->setText(texts[b - 1]);
  form.PageControl1->setCurrentWidget(form.TabSheet1);
  return ok;
}

}  // namespace npc
