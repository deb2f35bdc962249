#include "app/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QAction>
#include <QActionGroup>
#include <QProgressDialog>
#include <QTimer>

#include <iostream>
#include <optional>

#include "app/screenshot_measured_data.h"
#include "app/screenshot_transport.h"
#include "ui/About.h"
#include "ui/Unit1.h"
#include "ui/chart_teaching_views.h"
#include "ui/explore_window.h"
#include "ui/help.h"
#include "ui/report_page.h"

namespace npc {

namespace {

// The prefix of the files' names of the set being rendered ("en-" for the English set).
QString namePrefix;

bool save(QWidget& widget, const QDir& dir, const QString& name) {
  QApplication::processEvents();
  const QString path = dir.filePath(namePrefix + name + ".png");
  const bool ok = widget.grab().save(path);
  std::cout << (ok ? "wrote " : "could not write ") << path.toStdString() << "\n";
  return ok;
}

bool saveMenu(QMenu& menu, QPoint at, const QDir& dir, const QString& name) {
  menu.popup(at);
  const bool ok = save(menu, dir, name);
  menu.hide();
  return ok;
}

// The teaching views of the 表示 menu, one picture each, then every view off again.
bool renderTeachingViews(TForm1& form, const QDir& dir) {
  bool ok = true;
  const auto shoot = [&](QAction* item, QWidget* tab, const char* name) {
    if (item) item->trigger();
    form.PageControl1->setCurrentWidget(tab);
    ok = save(form, dir, name) && ok;
    if (item && item->isCheckable() && item->actionGroup() == nullptr) item->trigger();  // off again
  };
  form.Button1Click(nullptr);
  shoot(form.ViewLevels, form.TabSheet3, "view-levels");
  shoot(form.ViewIntrinsic, form.TabSheet1, "view-intrinsic-density");
  shoot(form.ViewIonisation, form.TabSheet5, "view-ionisation");
  shoot(form.ViewRegimes, form.TabSheet1, "view-regimes");
  shoot(form.XAxisTemperature, form.TabSheet1, "view-temperature-axis");
  form.XAxisInverseTemperature->trigger();
  // A linear density against T up to 600 K: freeze-out, then the plateau of the donors.
  form.Edit6->setText("600");
  form.Button1Click(nullptr);
  form.CarrierAxisLinear->trigger();
  shoot(form.XAxisTemperature, form.TabSheet1, "view-linear-axis");
  form.CarrierAxisLogarithmic->trigger();
  form.XAxisInverseTemperature->trigger();
  form.Edit6->setText("1000");

  // Three held sets of other donor densities under the live curves.
  const QString density = form.Edit1->text();
  for (const char* nd : {"1e14", "1e15", "1e17"}) {
    form.Edit1->setText(nd);
    form.Button1Click(nullptr);
    form.HoldResults->trigger();
  }
  form.Edit1->setText(density);
  form.Button1Click(nullptr);
  shoot(nullptr, form.TabSheet1, "view-held-sets");
  shoot(nullptr, form.TabSheet3, "view-held-sets-fermi");
  // Every view together, on the temperature axis.
  for (QAction* item : {form.ViewLevels, form.ViewIntrinsic, form.ViewIonisation, form.ViewRegimes, form.XAxisTemperature}) {
    item->trigger();
  }
  shoot(nullptr, form.TabSheet2, "view-all-holes");
  shoot(nullptr, form.TabSheet3, "view-all-fermi");
  shoot(nullptr, form.TabSheet5, "view-all-ionisation");
  for (QAction* item : {form.ViewLevels, form.ViewIntrinsic, form.ViewIonisation, form.ViewRegimes, form.XAxisInverseTemperature}) {
    item->trigger();
  }
  form.ClearHeldResults->trigger();
  return ok;
}

// Results that are not what a neutral sample would give, shown as such: gallium arsenide with
// 1e19 donors under Maxwell-Boltzmann statistics (its level held at Ec, the range marked) beside
// the Fermi-Dirac curves held; and the status line after a sweep stopped with 中止.
bool renderHonestResults(TForm1& form, const QDir& dir) {
  bool ok = true;
  form.MaterialGalliumArsenide->trigger();
  form.StatisticsFermiDirac->trigger();
  form.Edit1->setText("1e19");
  form.Edit2->setText("5.8");
  form.Edit3->setText("0");
  form.Button1Click(nullptr);
  form.HoldResults->trigger();
  form.StatisticsBoltzmann->trigger();
  form.Button1Click(nullptr);
  const std::pair<QWidget*, const char*> tabs[] = {{form.TabSheet1, "honest-not-neutral-electrons"},
                                                   {form.TabSheet3, "honest-not-neutral-fermi"},
                                                   {form.TabSheet4, "honest-not-neutral-grid"}};
  for (const auto& [tab, name] : tabs) {
    form.PageControl1->setCurrentWidget(tab);
    ok = save(form, dir, name) && ok;
  }
  form.ClearHeldResults->trigger();
  form.MaterialSilicon->trigger();
  form.N2->trigger();

  // A long sweep stopped as soon as its progress dialog shows.
  form.Edit7->setText("0.01");
  const int delay = form.progressDelayMs;
  form.progressDelayMs = 0;
  QTimer::singleShot(0, &form, [&form] {
    if (form.sweepProgress()) form.sweepProgress()->cancel();
  });
  form.Button1Click(nullptr);
  form.progressDelayMs = delay;
  form.PageControl1->setCurrentWidget(form.TabSheet1);
  ok = save(form, dir, "honest-stopped") && ok;
  form.Edit7->setText("10");
  form.Button1Click(nullptr);
  return ok;
}

// A chart of its own with everything another one shows: settings, lines, overlays, ranges.
void copyChart(const ChartWidget& from, ChartWidget& to) {
  to.setSettings(from.settings());
  to.setBottomAxis(from.bottomAxis());
  for (const ChartSeries::Point& p : from.series()) to.addPoint(p.x, p.y);
  for (int i = 0; i < from.overlayCount(); ++i) {
    const int overlay = to.addOverlay(from.overlayStyle(i));
    for (const ChartSeries::Point& p : from.overlaySeries(i)) to.addOverlayPoint(overlay, p.x, p.y);
    to.setOverlayVisible(overlay, from.overlayVisible(i));
  }
  to.setShadedRanges(from.shadedRanges());
  to.setMarkedRanges(from.markedRanges());
}

bool savePicture(const ChartWidget& chart, const QDir& dir, const QString& name) {
  const QString path = dir.filePath(namePrefix + name + ".png");
  const bool ok = chart.picture().save(path);
  std::cout << (ok ? "wrote " : "could not write ") << path.toStdString() << "\n";
  return ok;
}

// The axes with data that strains them: exactly compensated doping (ND = NA), whose densities
// fall through hundreds of decades, labelled every fiftieth; and charts at full-screen size,
// where the lines at the ends of their ranges (EF reaching Ec, NA-/NA at 1) stay clear of the frame.
bool renderChartAxes(TForm1& form, const QDir& dir) {
  bool ok = true;
  const QString donors = form.Edit1->text(), acceptors = form.Edit3->text();
  form.Edit3->setText(donors);
  form.Button1Click(nullptr);
  form.PageControl1->setCurrentWidget(form.TabSheet1);
  ok = save(form, dir, "axes-compensated-electrons") && ok;
  form.PageControl1->setCurrentWidget(form.TabSheet2);
  ok = save(form, dir, "axes-compensated-holes") && ok;

  form.Edit1->setText("1e15");
  form.Edit3->setText(acceptors);
  form.ViewLevels->trigger();
  form.ViewIonisation->trigger();
  form.Button1Click(nullptr);
  const std::pair<ChartWidget*, const char*> charts[] = {{form.Chart3, "axes-full-screen-fermi"},
                                                         {form.Chart4, "axes-full-screen-ionisation"}};
  for (const auto& [chart, name] : charts) {
    ChartWidget large;
    copyChart(*chart, large);
    large.resize(1920, 1080);
    ok = savePicture(large, dir, name) && ok;
  }
  form.ViewLevels->trigger();
  form.ViewIonisation->trigger();
  form.Edit1->setText(donors);
  form.Button1Click(nullptr);
  return ok;
}

// For the classroom: the grid of a run scrolled down and right, its header row and temperatures
// still in place; and the input panel naming germanium as soon as it is chosen, its levels in the
// boxes, before any run. The window is left as it was.
bool renderLabelsThatStay(TForm1& form, const QDir& dir) {
  bool ok = true;
  form.PageControl1->setCurrentWidget(form.TabSheet4);
  form.StringGrid1->verticalScrollBar()->setValue(40);
  form.StringGrid1->horizontalScrollBar()->setValue(1);
  ok = save(form, dir, "main-run-grid-scrolled") && ok;
  form.StringGrid1->verticalScrollBar()->setValue(0);
  form.StringGrid1->horizontalScrollBar()->setValue(0);
  form.PageControl1->setCurrentWidget(form.TabSheet1);
  form.MaterialGermanium->trigger();
  ok = save(form, dir, "main-material-germanium") && ok;
  // The longest name, with the other statistics.
  form.MaterialGalliumArsenide->trigger();
  form.StatisticsFermiDirac->trigger();
  ok = save(form, dir, "main-material-gallium-arsenide-fermi-dirac") && ok;
  form.MaterialSilicon->trigger();
  form.StatisticsBoltzmann->trigger();
  return ok;
}

// The window grown to a 1920x1080 screen (offscreen there is no maximising: it is resized to it)
// with every view on and three held sets of silicon, germanium and gallium arsenide; then the
// charts side by side. Back at the starting size afterwards.
bool renderGrownWindow(TForm1& form, const QDir& dir) {
  bool ok = true;
  form.MaterialSilicon->trigger();
  form.StatisticsBoltzmann->trigger();
  form.N2->trigger();
  for (QAction* material : {form.MaterialSilicon, form.MaterialGermanium, form.MaterialGalliumArsenide}) {
    material->trigger();
    form.Button1Click(nullptr);
    form.HoldResults->trigger();
  }
  form.MaterialSilicon->trigger();
  form.Button1Click(nullptr);
  const std::initializer_list<QAction*> views = {form.ViewLevels, form.ViewIntrinsic, form.ViewIonisation,
                                                 form.ViewRegimes, form.XAxisTemperature};
  for (QAction* item : views) item->trigger();
  form.resize(1920, 1080);
  const std::pair<QWidget*, const char*> tabs[] = {{form.TabSheet1, "grown-electrons"},
                                                   {form.TabSheet3, "grown-fermi"},
                                                   {form.TabSheet4, "grown-grid"}};
  for (const auto& [tab, name] : tabs) {
    form.PageControl1->setCurrentWidget(tab);
    ok = save(form, dir, name) && ok;
  }
  form.ViewSideBySide->trigger();
  ok = save(form, dir, "grown-side-by-side") && ok;
  ok = saveMenu(*form.ViewMenu, form.mapToGlobal(QPoint(130, 20)), dir, "grown-menu-view") && ok;
  form.ViewSideBySide->trigger();
  form.resize(TForm1::startingSize());
  for (QAction* item : {form.ViewLevels, form.ViewIntrinsic, form.ViewIonisation, form.ViewRegimes,
                        form.XAxisInverseTemperature}) {
    item->trigger();
  }
  form.ClearHeldResults->trigger();
  form.PageControl1->setCurrentWidget(form.TabSheet1);
  return ok;
}

// The teaching views as a class reads them: the regimes named above the plot with their border
// temperatures, on both axes; three held sets of silicon, germanium and gallium arsenide with
// every view on, each named in full by its material; and the same n chart at a projector's
// width, its legend beside the plot.
bool renderReadableViews(TForm1& form, const QDir& dir) {
  bool ok = true;
  form.ViewRegimes->trigger();
  form.Button1Click(nullptr);
  form.PageControl1->setCurrentWidget(form.TabSheet1);
  ok = save(form, dir, "view-regimes-borders") && ok;
  form.XAxisTemperature->trigger();
  ok = save(form, dir, "view-regimes-borders-temperature") && ok;
  form.XAxisInverseTemperature->trigger();
  form.ViewRegimes->trigger();

  for (QAction* material : {form.MaterialSilicon, form.MaterialGermanium, form.MaterialGalliumArsenide}) {
    material->trigger();
    form.Button1Click(nullptr);
    form.HoldResults->trigger();
  }
  form.MaterialSilicon->trigger();
  form.Button1Click(nullptr);
  QAction* const views[] = {form.ViewLevels, form.ViewIntrinsic, form.ViewIonisation, form.ViewRegimes};
  for (QAction* item : views) item->trigger();
  const std::pair<QWidget*, const char*> tabs[] = {{form.TabSheet1, "view-held-materials-electrons"},
                                                   {form.TabSheet2, "view-held-materials-holes"},
                                                   {form.TabSheet3, "view-held-materials-fermi"},
                                                   {form.TabSheet5, "view-held-materials-ionisation"}};
  for (const auto& [tab, name] : tabs) {
    form.PageControl1->setCurrentWidget(tab);
    ok = save(form, dir, name) && ok;
  }
  // The n chart at 900 pixels: the same lines and shades on a chart of its own.
  {
    ChartWidget wide[4];
    for (int c = 1; c <= 3; ++c) configureChart(wide[c - 1], c);
    wide[3].setSettings(ionisationChartSettings());
    TeachingChartViews wideViews(wide[0], wide[1], wide[2], wide[3]);
    wideViews.showHeldSets(form.session().heldSets(), form.session().runChoices());
    const ChartSeries& n = form.Chart1->series();
    for (std::size_t i = 0; i < n.size(); ++i) wide[0].addPoint(n[i].x, n[i].y);
    wide[0].setShadedRanges(form.Chart1->shadedRanges());
    wide[0].resize(900, 520);
    const QString path = dir.filePath(namePrefix + "view-held-materials-wide.png");
    const bool saved = wide[0].picture().save(path);
    std::cout << (saved ? "wrote " : "could not write ") << path.toStdString() << "\n";
    ok = saved && ok;
  }
  for (QAction* item : views) item->trigger();
  form.ClearHeldResults->trigger();

  // The marks of the rows that are not neutral and the hatch where Boltzmann statistics fail, over
  // the regimes' shades: GaAs with 1e19 donors under Maxwell-Boltzmann statistics.
  form.MaterialGalliumArsenide->trigger();
  form.Edit1->setText("1e19");
  form.Edit2->setText("5.8");
  form.Edit3->setText("0");
  form.ViewRegimes->trigger();
  form.Button1Click(nullptr);
  form.PageControl1->setCurrentWidget(form.TabSheet1);
  ok = save(form, dir, "view-regimes-marked") && ok;
  form.ViewRegimes->trigger();
  form.MaterialSilicon->trigger();
  form.N2->trigger();
  return ok;
}

// A chart's picture saved at 1600x1200 as its command (savePictureCommandText) saves it, both dialogs answered: the
// chart laid out for that size, its texts at their sizes in pixels.
bool renderLargeChartPicture(TForm1& form, const QDir& dir) {
  const QString path = dir.filePath(namePrefix + "picture-electrons-1600x1200.png");
  form.pictureSaveDialog.scriptedAnswer = [path] { return std::optional<QString>(path); };
  form.pictureSizeDialog.scriptedAnswer = [](QSize) { return std::optional<QSize>(QSize(1600, 1200)); };
  form.saveChartPicture(form.Chart1);
  form.pictureSaveDialog.scriptedAnswer = nullptr;
  form.pictureSizeDialog.scriptedAnswer = nullptr;
  const bool ok = QImage(path).size() == QSize(1600, 1200);
  std::cout << (ok ? "wrote " : "could not write ") << path.toStdString() << "\n";
  return ok;
}

// The report page of the window's last run, as 印刷… and PDFレポートを保存… give it, at twice
// the page's size in points (144 dpi) on white paper.
bool renderReportPage(TForm1& form, const QDir& dir, const QString& name) {
  QImage page(static_cast<int>(2 * kReportPageWidth), static_cast<int>(2 * kReportPageHeight), QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  paintReportPage(painter, form.currentReport(), {form.Chart1, form.Chart2, form.Chart3});
  painter.end();
  const QString path = dir.filePath(namePrefix + name + ".png");
  const bool ok = page.save(path);
  std::cout << (ok ? "wrote " : "could not write ") << path.toStdString() << "\n";
  return ok;
}

}  // namespace

int renderScreenshots(TForm1& form, ScriptedMessageBoxes& boxes, const QString& folder, const QString& prefix) {
  namePrefix = prefix;
  QDir dir;
  if (!dir.mkpath(folder)) return 1;
  dir.setPath(folder);
  boxes.setDefaultAnswer(true);
  form.show();
  bool ok = save(form, dir, "main-start");

  form.Button1Click(nullptr);
  const char* tabs[] = {"main-run-electrons", "main-run-holes", "main-run-fermi", "main-run-grid"};
  for (int tab = 0; tab < 4; ++tab) {
    form.PageControl1->setCurrentIndex(tab);
    ok = save(form, dir, tabs[tab]) && ok;
  }

  // A zoomed chart with the pointer readout showing, and the context menus.
  form.PageControl1->setCurrentIndex(0);
  ChartWidget& chart = *form.Chart1;
  chart.setZoom(AxisRange{4, 40}, AxisRange{1e12, 3e16});
  const ChartSeries& series = chart.series();
  std::size_t at50 = 0;
  while (at50 + 1 < series.size() && series[at50].x != 1000.0 / 50) ++at50;
  const QPointF point = chart.mapToPixels(series[at50].x, series[at50].y) + QPointF(1, 1);
  QMouseEvent hover(QEvent::MouseMove, point, chart.mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&chart, &hover);
  ok = save(form, dir, "main-run-electrons-zoomed") && ok;
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&chart, &leave);
  ok = saveMenu(*chart.contextMenu(), chart.mapToGlobal(point.toPoint()), dir, "menu-chart") && ok;
  chart.resetZoom();
  form.PageControl1->setCurrentIndex(3);
  ok = saveMenu(*form.StringGrid1->contextMenu(), form.StringGrid1->mapToGlobal(QPoint(40, 40)), dir, "menu-grid") && ok;
  ok = renderLabelsThatStay(form, dir) && ok;

  form.Edit5->setText("300");
  form.Edit6->setText("300");
  form.Button1Click(nullptr);
  form.PageControl1->setCurrentIndex(0);
  ok = save(form, dir, "main-one-temperature") && ok;
  form.Edit5->setText("10");
  form.Edit6->setText("1000");

  const char* modes[] = {"mode-donors-only", "mode-acceptors-only", "mode-donors-and-acceptors"};
  for (int mode : {0, 1, 2}) {
    form.RadioGroup1->item(mode)->click();
    ok = save(form, dir, modes[mode]) && ok;
  }

  // Another material with Fermi-Dirac statistics: the charts and the verdict panel say so.
  form.MaterialGermanium->trigger();
  form.StatisticsFermiDirac->trigger();
  form.N2->trigger();
  form.Button1Click(nullptr);
  form.PageControl1->setCurrentIndex(0);
  ok = save(form, dir, "main-run-germanium-fermi-dirac") && ok;
  form.PageControl1->setCurrentIndex(2);
  ok = save(form, dir, "main-run-germanium-fermi-dirac-level") && ok;
  form.MaterialDialog1->setTexts(materialTexts(form.session().choices().material));
  form.MaterialDialog1->setTransportTexts(transportTexts(startingTransport(form.session().choices())));
  form.MaterialDialog1->show();
  ok = save(*form.MaterialDialog1, dir, "dialog-material") && ok;
  form.MaterialDialog1->hide();
  form.MaterialSilicon->trigger();
  form.StatisticsBoltzmann->trigger();
  form.N2->trigger();

  ok = renderTeachingViews(form, dir) && ok;
  ok = renderChartAxes(form, dir) && ok;
  ok = renderReadableViews(form, dir) && ok;
  ok = renderTransportViews(form, [&dir](QWidget& widget, const QString& name) { return save(widget, dir, name); }) && ok;
  ok = renderMeasuredData(form, [&dir](QWidget& widget, const QString& name) { return save(widget, dir, name); }) && ok;
  // 表示: the grid's detailed columns, then the exploration window after a move of its ND slider.
  form.DetailedColumnsItem->trigger();
  form.Button1Click(nullptr);
  form.PageControl1->setCurrentIndex(3);
  ok = save(form, dir, "main-run-grid-detailed") && ok;
  form.StringGrid1->horizontalScrollBar()->setValue(form.StringGrid1->horizontalScrollBar()->maximum());
  ok = save(form, dir, "main-run-grid-detailed-scrolled") && ok;
  form.StringGrid1->horizontalScrollBar()->setValue(0);
  form.DetailedColumnsItem->trigger();
  form.ExploreItem->trigger();
  if (form.ExploreWindow1) {
    form.ExploreWindow1->slider(1)->setValue(66);
    form.PageControl1->setCurrentIndex(0);
    ok = save(*form.ExploreWindow1, dir, "window-explore") && ok;
    ok = save(form, dir, "main-explored") && ok;
    form.ExploreWindow1->close();
    form.Edit1->setText("1e16");
  }
  ok = saveMenu(*form.ViewMenu, form.mapToGlobal(QPoint(130, 20)), dir, "menu-view") && ok;
  ok = renderHonestResults(form, dir) && ok;

  if (AboutBox) {
    AboutBox->show();
    ok = save(*AboutBox, dir, "dialog-about") && ok;
    AboutBox->hide();
  }
  if (PagesDlg) {
    PagesDlg->show();
    ok = save(*PagesDlg, dir, "dialog-usage") && ok;
    PagesDlg->hide();
  }

  // The exploration window in ドナーのみ: the donors' sliders only.
  form.RadioGroup1->item(DonorsOnly)->click();
  form.ExploreItem->trigger();
  if (form.ExploreWindow1) {
    ok = save(*form.ExploreWindow1, dir, "window-explore-donors-only") && ok;
    form.ExploreWindow1->close();
  }
  form.RadioGroup1->item(DonorsAndAcceptors)->click();

  // GaAs far beyond its conduction band's density of states, with Fermi-Dirac statistics:
  // degenerate at every temperature, hatched over the regimes.
  form.MaterialGalliumArsenide->trigger();
  form.StatisticsFermiDirac->trigger();
  form.Edit1->setText("1e19");
  form.Edit2->setText("5.8");
  form.ViewRegimes->trigger();
  form.Button1Click(nullptr);
  form.PageControl1->setCurrentWidget(form.TabSheet1);
  ok = save(form, dir, "view-regimes-degenerate") && ok;
  ok = renderReportPage(form, dir, "report-page") && ok;
  form.ViewRegimes->trigger();
  ok = renderGrownWindow(form, dir) && ok;
  ok = renderLargeChartPicture(form, dir) && ok;
  return ok ? 0 : 1;
}

}  // namespace npc
