// The transport views in the window: the 輸送 tab and its switches, the mobility model and Hall
// factor choices, the points of a run on the mobility, resistivity and Hall charts, the range of
// R_H < 0 with its sign changes, the empirical model's points beyond its range drawn dashed, and
// the held sets' transport curves.
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "main_window_fixture.h"
#include "ui/chart_transport_views.h"

namespace npc {
namespace {

using testing::MainWindowTest;

TransportPoint transportAt(double muN, double muP, double rho, double RH, bool outside = false) {
  TransportPoint p;
  p.muN = muN;
  p.muP = muP;
  p.rho = rho;
  p.sigma = 1 / rho;
  p.RH = RH;
  p.outsideModelRange = outside;
  return p;
}

// The overlay of the chart whose legend names `label`; -1 when none does.
int overlayNamed(const ChartWidget& chart, const QString& label) {
  for (int i = 0; i < chart.overlayCount(); ++i) {
    if (chart.overlayStyle(i).legendLabel == label) return i;
  }
  return -1;
}

TEST_F(MainWindowTest, TransportChoicesSetTheSessionsAndFollowIt) {
  EXPECT_TRUE(form->MobilityTextbook->isChecked());
  EXPECT_TRUE(form->HallFactorOne->isChecked());
  form->MobilityEmpirical->trigger();
  form->HallFactorLattice->trigger();
  EXPECT_EQ(form->session().choices().mobility, MobilityModel::Empirical);
  EXPECT_EQ(form->session().choices().hallFactor, HallFactor::LatticeScattering);
  EXPECT_TRUE(form->MobilityEmpirical->isChecked());
  EXPECT_FALSE(form->MobilityTextbook->isChecked());
  // A choice made elsewhere (a file opened, the batch options) checks its item.
  form->session().selectMobilityModel(MobilityModel::Textbook);
  form->session().selectHallFactor(HallFactor::One);
  EXPECT_TRUE(form->MobilityTextbook->isChecked());
  EXPECT_TRUE(form->HallFactorOne->isChecked());
  // The other choices stay as they were.
  EXPECT_TRUE(form->session().choices().isDefault());
}

TEST_F(MainWindowTest, TransportTabComesAndGoesWithItsViewAndHoldsThreeCharts) {
  QTabWidget* tabs = form->PageControl1;
  const int tab = tabs->indexOf(form->TabSheet6);
  EXPECT_FALSE(tabs->isTabVisible(tab));
  EXPECT_FALSE(form->ViewConductivity->isEnabled()) << "σ belongs to the transport view";
  form->ViewTransport->trigger();
  EXPECT_TRUE(form->session().chartViews().transport);
  EXPECT_TRUE(tabs->isTabVisible(tab));
  EXPECT_EQ(tabs->tabText(tab), "輸送");
  ASSERT_EQ(form->TransportPages->count(), 3);
  EXPECT_EQ(form->TransportPages->tabText(0), "移動度");
  EXPECT_EQ(form->TransportPages->tabText(1), "抵抗率");
  EXPECT_EQ(form->TransportPages->tabText(2), "ホール係数");
  EXPECT_EQ(form->Chart7->parentWidget(), form->HallSheet);

  // σ as the resistivity chart's second line, on and off.
  const int sigma = overlayNamed(*form->Chart6, "σ [S/cm]");
  ASSERT_GE(sigma, 0);
  EXPECT_FALSE(form->Chart6->overlayVisible(sigma));
  ASSERT_TRUE(form->ViewConductivity->isEnabled());
  form->ViewConductivity->trigger();
  EXPECT_TRUE(form->session().chartViews().conductivity);
  EXPECT_TRUE(form->Chart6->overlayVisible(sigma));
  EXPECT_EQ(form->Chart6->settings().leftAxisTitle, "ρ [Ω·cm], σ [S/cm]");
  form->ViewConductivity->trigger();
  EXPECT_FALSE(form->Chart6->overlayVisible(sigma));
  EXPECT_EQ(form->Chart6->settings().leftAxisTitle, "ρ  [Ω·cm]");

  // The horizontal axis of the other charts.
  form->XAxisTemperature->trigger();
  for (const ChartWidget* c : {form->Chart5, form->Chart6, form->Chart7}) EXPECT_EQ(c->bottomAxis(), BottomAxis::Temperature);

  form->ViewTransport->trigger();
  EXPECT_FALSE(form->session().chartViews().transport);
  EXPECT_FALSE(tabs->isTabVisible(tab));
}

TEST_F(MainWindowTest, TransportPointsLandOnTheirChartsAndGoWithARunAndClear) {
  form->ViewTransport->trigger();
  form->ViewConductivity->trigger();
  // Three temperatures, 200, 250 and 300 K, in the sweep's order.
  const double xs[] = {5, 4, 1000.0 / 300};
  for (int i = 0; i < 3; ++i) form->transportPointAdded(xs[i], transportAt(1000 + i, 400 + i, 2 + i, -(10.0 + i)));
  const ChartWidget& mobility = *form->Chart5;
  ASSERT_EQ(mobility.series().size(), 3u);
  // Stored in ascending x: 300 K first.
  EXPECT_EQ(mobility.series()[0].x, xs[2]);
  EXPECT_EQ(mobility.series()[0].y, 1002);
  const int holes = overlayNamed(mobility, "μp");
  ASSERT_GE(holes, 0);
  EXPECT_TRUE(mobility.overlayVisible(holes));
  EXPECT_EQ(mobility.overlaySeries(holes)[2].y, 400);
  EXPECT_EQ(form->Chart6->series()[1].y, 3);
  EXPECT_EQ(form->Chart6->overlaySeries(overlayNamed(*form->Chart6, "σ [S/cm]"))[1].y, 1.0 / 3);
  // The Hall chart draws |R_H| on its logarithmic axis.
  EXPECT_EQ(form->Chart7->series()[0].y, 12);
  EXPECT_EQ(form->Chart7->settings().leftAxisScale, AxisScale::Logarithmic);
  EXPECT_TRUE(form->Chart1->series().empty()) << "no other chart takes them";

  // A run starts from empty charts and draws its own points only; クリア empties them.
  setBoxes({"1e16", "39", "1e10", "45", "300", "310", "10"});
  form->Button1->click();
  for (const ChartWidget* c : {form->Chart5, form->Chart6, form->Chart7}) EXPECT_EQ(c->series().size(), 2u);
  form->transportPointAdded(4, transportAt(1, 1, 1, -1));
  EXPECT_FALSE(form->Chart7->shadedRanges().empty());
  form->Button2->click();
  for (const ChartWidget* c : {form->Chart5, form->Chart6, form->Chart7}) {
    EXPECT_TRUE(c->series().empty());
    EXPECT_TRUE(c->shadedRanges().empty());
  }
  EXPECT_TRUE(form->Chart5->overlaySeries(holes).empty());
}

// R_H of a p-type sample from 400 to 700 K: positive, through zero at 550 K (linear in T between
// the points around it), negative, and back at 650 K (a made-up curve, to see both borders).
TEST_F(MainWindowTest, HallChartShadesWhereRHIsNegativeAndNamesEachSignChange) {
  form->ViewTransport->trigger();
  const auto RH = [](double T) { return T < 650 ? (550 - T) * 1e-3 : (T - 650) * 1e-3 + 1e-3; };
  for (double T = 400; T <= 700; T += 100.0 / 3) form->transportPointAdded(1000 / T, transportAt(1, 1, 1, RH(T)));
  // 400, 433.3, ..., 533.3, 566.7, ..., 633.3, 666.7, 700: R_H crosses zero between 533.3 and
  // 566.7 K (at 550 K) and between 633.3 and 666.7 K.
  ASSERT_EQ(form->transportViews().signChangeTemperatures().size(), 2u);
  EXPECT_NEAR(form->transportViews().signChangeTemperatures()[0], 550, 1e-9);
  const std::vector<ShadedRange>& ranges = form->Chart7->shadedRanges();
  const auto negative = std::find_if(ranges.begin(), ranges.end(), [](const ShadedRange& r) { return r.name == "R_H < 0"; });
  ASSERT_NE(negative, ranges.end());
  EXPECT_EQ(std::count_if(ranges.begin(), ranges.end(), [](const ShadedRange& r) { return r.name == "R_H < 0"; }), 1);
  EXPECT_NEAR(std::max(negative->from, negative->to), 1000.0 / 550, 1e-12);
  const double second = form->transportViews().signChangeTemperatures()[1];
  EXPECT_NEAR(std::min(negative->from, negative->to), 1000.0 / second, 1e-12);
  EXPECT_GT(second, 633.3);
  EXPECT_LT(second, 666.7);

  // Both changes named at their borders, at the foot of the plot.
  form->show();
  QStringList texts;
  for (const ChartWidget::RangeLabel& label : form->Chart7->rangeLabels()) texts << label.text;
  EXPECT_TRUE(texts.contains("符号反転 550.0 K")) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(TransportChartViews::signChangeText(second))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains("R_H < 0"));
}

// Counts the columns of the plot within [fromX, toX) in pixels that hold a pixel of the colour.
int columnsWithColour(const QImage& image, int fromX, int toX, QRgb colour) {
  int columns = 0;
  for (int x = fromX; x < toX; ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (image.pixel(x, y) == colour) {
        ++columns;
        break;
      }
    }
  }
  return columns;
}

TEST_F(MainWindowTest, PointsBeyondTheModelsRangeAreDrawnDashed) {
  form->ViewTransport->trigger();
  // 50 to 600 K, beyond the range below 100 K and above 500 K; muN flat, so its line is level.
  for (int T = 50; T <= 600; T += 10) {
    form->transportPointAdded(1000.0 / T, transportAt(1000, T < 300 ? 100 : 10000, 1, 1, T < 100 || T > 500));
  }
  ChartWidget& chart = *form->Chart5;
  ASSERT_EQ(chart.dashedRanges().size(), 2u);
  // Each from the last point inside to the end beyond.
  EXPECT_EQ(chart.dashedRanges()[0].lower, 1000.0 / 100);
  EXPECT_EQ(chart.dashedRanges()[0].upper, 1000.0 / 50);
  EXPECT_EQ(chart.dashedRanges()[1].lower, 1000.0 / 600);
  EXPECT_EQ(chart.dashedRanges()[1].upper, 1000.0 / 500);
  EXPECT_EQ(form->Chart7->dashedRanges(), chart.dashedRanges());

  form->XAxisTemperature->trigger();  // T runs left to right, 50 K at the left edge
  chart.resize(385, 345);
  const QImage image = chart.picture();
  const QRect plot = chart.plotRect();
  const int at100K = static_cast<int>(chart.mapToPixels(1000.0 / 100, 1000).x());
  const int at500K = static_cast<int>(chart.mapToPixels(1000.0 / 500, 1000).x());
  const QRgb red = qRgb(255, 0, 0);
  // Solid through the model's range: every column; dashed beyond it: gaps.
  EXPECT_EQ(columnsWithColour(image, at100K + 3, at500K - 3, red), at500K - at100K - 6);
  const int leftColumns = at100K - plot.left() - 3;
  EXPECT_LT(columnsWithColour(image, plot.left() + 2, at100K - 1, red), leftColumns * 9 / 10);
}

TEST(TransportHeldSets, HeldCurvesAreDrawnUnderTheLiveLinesAndNamed) {
  ChartWidget mobility, resistivity, hall;
  mobility.setSettings(transportChartSettings(TransportChart::Mobility));
  resistivity.setSettings(transportChartSettings(TransportChart::Resistivity));
  hall.setSettings(transportChartSettings(TransportChart::HallCoefficient));
  TransportChartViews views(mobility, resistivity, hall);
  const std::vector<double> muN = {5, 1000, 4, 1200}, muP = {5, 300, 4, 350}, rho = {5, 2, 4, 3};
  const std::vector<double> sigma = {5, 0.5, 4, 1.0 / 3}, RH = {5, 40, 4, -20};
  HeldTransportCurves first{"ND=1E14", {&muN, &muP, &rho, &sigma, &RH}};
  HeldTransportCurves second{"ND=1E15", {&muN, nullptr, &rho, nullptr, nullptr}};
  views.showHeldCurves({first, second});

  const auto shownWithPoints = [](const ChartWidget& chart) {
    std::vector<int> shown;
    for (int i = 0; i < chart.overlayCount(); ++i) {
      if (chart.overlayVisible(i) && !chart.overlaySeries(i).empty()) shown.push_back(i);
    }
    return shown;
  };
  // The mobility chart: both sets' muN, the first set's muP, and the live muP (empty here).
  EXPECT_EQ(shownWithPoints(mobility).size(), 3u);
  EXPECT_GE(overlayNamed(mobility, "ND=1E14"), 0);
  EXPECT_GE(overlayNamed(mobility, "ND=1E15"), 0);
  EXPECT_EQ(mobility.settings().legendLabel, "μn 現在の結果");
  // sigma's held line waits for σ to be shown.
  EXPECT_EQ(shownWithPoints(resistivity).size(), 2u);
  ChartViews on;
  on.transport = on.conductivity = true;
  views.showViews(on);
  EXPECT_EQ(shownWithPoints(resistivity).size(), 3u);
  // The Hall chart draws |R_H| of the held sets too.
  const std::vector<int> held = shownWithPoints(hall);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(hall.overlaySeries(held[0])[0].y, 20);
  EXPECT_EQ(hall.settings().legendLabel, "現在の結果");

  views.showHeldCurves({});
  EXPECT_TRUE(shownWithPoints(hall).empty());
  EXPECT_EQ(hall.settings().legendLabel, "");
  EXPECT_EQ(mobility.settings().legendLabel, "μn");
}

// A held set that kept no transport curves (runs with the view off) draws none on them, once the
// view is switched on (which runs again, for the current results' own).
TEST_F(MainWindowTest, HoldingResultsWithoutTransportCurvesDrawsNothingOnTheTransportCharts) {
  runWithThreeHeldSets();
  form->ViewTransport->trigger();
  for (const ChartWidget* c : {form->Chart5, form->Chart6, form->Chart7}) {
    EXPECT_FALSE(c->series().empty()) << c->objectName().toStdString();
    for (int i = 0; i < c->overlayCount(); ++i) {
      // The held sets' lines are named by their numbers.
      if (!c->overlayVisible(i) || !c->overlayStyle(i).legendLabel.contains("ND=")) continue;
      EXPECT_TRUE(c->overlaySeries(i).empty()) << c->objectName().toStdString() << " " << i;
    }
  }
}

TEST_F(MainWindowTest, TransportChoicesWaitForTheEndOfASweep) {
  form->progressDelayMs = 0;
  form->show();
  setBoxes({"1e16", "39", "1e10", "45", "10", "1000", "0.001"});
  boxes.queueAnswer(true);  // the consent question for a step below 1 K
  bool checked = false;
  auto* poll = new QTimer(form.get());
  QObject::connect(poll, &QTimer::timeout, form.get(), [&] {
    QProgressDialog* progress = form->sweepProgress();
    if (!progress) return;
    poll->stop();
    EXPECT_FALSE(form->MobilityMenu->menuAction()->isEnabled());
    EXPECT_FALSE(form->HallFactorMenu->menuAction()->isEnabled());
    form->MobilityEmpirical->trigger();  // refused by the session too
    checked = true;
    progress->cancel();
  });
  poll->start(5);
  form->Button1->click();
  EXPECT_TRUE(checked);
  EXPECT_EQ(form->session().choices().mobility, MobilityModel::Textbook);
  EXPECT_TRUE(form->MobilityTextbook->isChecked());
  EXPECT_TRUE(form->MobilityMenu->menuAction()->isEnabled());
  EXPECT_TRUE(form->HallFactorMenu->menuAction()->isEnabled());
}

}  // namespace
}  // namespace npc
