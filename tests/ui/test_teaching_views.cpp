// The window's teaching views: the 表示 menu's chart items, the ionisation tab, the axes of all
// charts, and the held comparison sets across Run and Clear.
#include <QAction>
#include <QImage>
#include <QActionGroup>
#include <QMenu>
#include <QTabWidget>

#include "main_window_fixture.h"

namespace npc {
namespace {

using testing::MainWindowTest;

TEST_F(MainWindowTest, ChartViewItemsStartOffAndSetTheSessionsViews) {
  for (QAction* item : {form->ViewLevels, form->ViewIntrinsic, form->ViewIonisation, form->ViewRegimes}) {
    EXPECT_TRUE(item->isCheckable()) << item->objectName().toStdString();
    EXPECT_FALSE(item->isChecked()) << item->objectName().toStdString();
  }
  EXPECT_TRUE(form->XAxisInverseTemperature->isChecked());
  EXPECT_TRUE(form->CarrierAxisLogarithmic->isChecked());
  EXPECT_EQ(form->XAxisMenu->actions().size(), 2);
  EXPECT_EQ(form->CarrierAxisMenu->actions().size(), 2);
  const int ionisationTab = form->PageControl1->indexOf(form->TabSheet5);
  EXPECT_EQ(ionisationTab, 4);  // after the four tabs there always were
  EXPECT_FALSE(form->PageControl1->isTabVisible(ionisationTab));
  EXPECT_EQ(form->PageControl1->tabText(ionisationTab), "イオン化率");

  form->ViewIonisation->trigger();
  form->XAxisTemperature->trigger();
  form->CarrierAxisLinear->trigger();
  const ChartViews& views = form->session().chartViews();
  EXPECT_TRUE(views.ionisation);
  EXPECT_FALSE(views.levels);
  EXPECT_EQ(views.xAxis, ChartXAxis::Temperature);
  EXPECT_EQ(views.carrierScale, CarrierAxisScale::Linear);
  EXPECT_FALSE(form->XAxisInverseTemperature->isChecked());  // one of the two
  EXPECT_TRUE(form->PageControl1->isTabVisible(ionisationTab));
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(form->chart(c)->bottomAxis(), BottomAxis::Temperature) << c;
  EXPECT_EQ(form->Chart1->settings().leftAxisScale, AxisScale::Linear);
  EXPECT_EQ(form->Chart2->settings().leftAxisScale, AxisScale::Linear);
  EXPECT_EQ(form->Chart3->settings().leftAxisScale, AxisScale::Linear);  // as it always is

  form->ViewIonisation->trigger();
  form->XAxisInverseTemperature->trigger();
  form->CarrierAxisLogarithmic->trigger();
  EXPECT_EQ(form->session().chartViews(), ChartViews{});
  EXPECT_FALSE(form->PageControl1->isTabVisible(ionisationTab));
  EXPECT_EQ(form->Chart1->settings().leftAxisScale, AxisScale::Logarithmic);
}

TEST_F(MainWindowTest, HeldSetsSurviveRunAndClearAndTheNinthIsRefused) {
  setBoxes({"", "", "", "", "300", "350", "10"});
  for (int i = 1; i <= 8; ++i) {
    form->Edit1->setText(QString::number(i) + "e15");
    form->Edit2->setText("39");
    form->Edit3->setText("1e10");
    form->Edit4->setText("45");
    form->Button1->click();
    form->HoldResults->trigger();
  }
  ASSERT_TRUE(boxes.shown().empty());
  ASSERT_EQ(form->session().heldSets().size(), 8u);
  const auto heldLines = [this] {
    int shown = 0;
    for (int i = 0; i < form->Chart1->overlayCount(); ++i) {
      shown += form->Chart1->overlayVisible(i) && !form->Chart1->overlaySeries(i).empty();
    }
    return shown;
  };
  EXPECT_EQ(heldLines(), 8);
  EXPECT_EQ(form->Chart1->legendEntries().size(), 9u);  // the current results and eight sets

  form->HoldResults->trigger();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0], applicationTitle().toStdString() + "|" + heldSetsFullText());
  EXPECT_EQ(form->session().heldSets().size(), 8u);

  form->Button2->click();  // Clear
  form->Button1->click();  // and a Run of the boxes Clear emptied, refused
  EXPECT_EQ(form->Chart1->series().size(), 0u);
  EXPECT_EQ(form->session().heldSets().size(), 8u);
  EXPECT_EQ(heldLines(), 8);
  // The held sets still set the axes of the emptied chart.
  EXPECT_FALSE(form->Chart1->bottomAxisLabels().empty());

  form->ClearHeldResults->trigger();
  EXPECT_TRUE(form->session().heldSets().empty());
  EXPECT_EQ(heldLines(), 0);
  EXPECT_TRUE(form->Chart1->legendEntries().empty());
}

TEST_F(MainWindowTest, EveryViewOnAndOffAgainLeavesTheChartsAsToday) {
  form->Button1->click();
  std::vector<QImage> today;
  for (int c = 1; c <= 3; ++c) today.push_back(form->chart(c)->picture());
  QAction* const items[] = {form->ViewLevels, form->ViewIntrinsic, form->ViewIonisation, form->ViewRegimes,
                            form->XAxisTemperature, form->CarrierAxisLinear};
  for (QAction* item : items) item->trigger();
  // Switched on after the run, every view shows that run at once.
  EXPECT_EQ(form->Chart4->series().size(), 100u);
  EXPECT_EQ(form->Chart3->endLabels().size(), 6u);
  EXPECT_EQ(form->Chart2->shadedRanges().size(), 3u);
  form->HoldResults->trigger();
  form->Button1->click();
  // The run's teaching quantities reached every view.
  EXPECT_EQ(form->Chart4->series().size(), 100u);
  EXPECT_EQ(form->Chart1->shadedRanges().size(), 3u);
  EXPECT_EQ(form->Chart3->endLabels().size(), 6u);
  for (int c = 1; c <= 3; ++c) EXPECT_NE(form->chart(c)->picture(), today[c - 1]) << c;

  form->ViewLevels->trigger();
  form->ViewIntrinsic->trigger();
  form->ViewIonisation->trigger();
  form->ViewRegimes->trigger();
  form->XAxisInverseTemperature->trigger();
  form->CarrierAxisLogarithmic->trigger();
  form->ClearHeldResults->trigger();
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(form->chart(c)->picture(), today[c - 1]) << c;
}

// The level labels a run's levels view shows, top to bottom.
std::vector<std::string> levelLabels(const ChartWidget& chart) {
  std::vector<std::string> texts;
  for (const ChartWidget::EndLabel& label : chart.endLabels()) texts.push_back(label.text.toStdString());
  return texts;
}

TEST_F(MainWindowTest, TheLevelsViewDrawsTheLevelsOfTheRunsImpuritiesOnlyAndNamesThemAboveTheAxisLabels) {
  struct Case {
    const char* name;
    std::vector<QString> boxes;  // ND, ΔED, NA, ΔEA
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"both", {"1e16", "39", "1e10", "45"}, {"Ec", "EF", "ED", "Ei", "EA", "Ev"}},
      {"no acceptors", {"1e16", "39", "0", "0"}, {"Ec", "EF", "ED", "Ei", "Ev"}},
      {"no donors", {"0", "0", "1e16", "45"}, {"Ec", "Ei", "EA", "EF", "Ev"}},
      // EA just above Ev: both labels pushed up from the plot's bottom edge.
      {"acceptor level at the valence band", {"1e16", "39", "1e15", "0.5"}, {"Ec", "EF", "ED", "Ei", "EA", "Ev"}},
  };
  form->ViewLevels->trigger();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setBoxes(c.boxes);
    form->Button1->click();
    ASSERT_TRUE(boxes.shown().empty());
    ChartWidget& chart = *form->Chart3;
    EXPECT_EQ(levelLabels(chart), c.labels);
    // The bottom axis's last label stands below the plot at its right edge, where the level
    // labels are: they end at the plot's bottom edge.
    const QRect plot = chart.plotRect();
    for (const ChartWidget::EndLabel& label : chart.endLabels()) {
      EXPECT_LE(label.rect.bottom(), plot.top() + plot.height()) << label.text.toStdString();
    }
    // Switched on after the run, the view shows the same.
    form->ViewLevels->trigger();
    form->ViewLevels->trigger();
    EXPECT_EQ(levelLabels(chart), c.labels);
  }
}

TEST_F(MainWindowTest, TheRegimesViewHatchesTheTemperaturesWhereBoltzmannStatisticsFail) {
  form->MaterialGalliumArsenide->trigger();
  form->StatisticsFermiDirac->trigger();
  setBoxes({"1e17", "5.8", "1e10", "45"});
  form->ViewRegimes->trigger();
  form->Button1->click();
  ASSERT_TRUE(boxes.shown().empty());
  // Degenerate from 10 K up to 780 K (test_teaching_views.cpp of the session): one hatch over the
  // regimes from x = 100 to halfway between 780 K and 790 K, on both density charts.
  for (ChartWidget* chart : {form->Chart1, form->Chart2}) {
    const std::vector<ShadedRange>& ranges = chart->shadedRanges();
    std::vector<ShadedRange> hatched;
    for (const ShadedRange& r : ranges) {
      if (r.pattern != Qt::SolidPattern) hatched.push_back(r);
    }
    ASSERT_EQ(hatched.size(), 1u);
    EXPECT_EQ(hatched[0].pattern, Qt::BDiagPattern);
    EXPECT_EQ(hatched[0].name, "縮退");
    EXPECT_EQ(hatched[0].from, (1000.0 / 780 + 1000.0 / 790) / 2);
    EXPECT_EQ(hatched[0].to, 100.0);
    EXPECT_EQ(ranges.back().pattern, Qt::BDiagPattern) << "drawn after the regimes' shades";
  }
  const QImage hatched = form->Chart1->picture();
  // Off, the shades go with their hatch; silicon's starting numbers are nowhere degenerate.
  form->ViewRegimes->trigger();
  EXPECT_TRUE(form->Chart1->shadedRanges().empty());
  EXPECT_NE(form->Chart1->picture(), hatched);
  form->MaterialSilicon->trigger();
  form->StatisticsBoltzmann->trigger();
  form->N2->trigger();
  form->ViewRegimes->trigger();
  form->Button1->click();
  for (const ShadedRange& r : form->Chart1->shadedRanges()) EXPECT_EQ(r.pattern, Qt::SolidPattern);
}

TEST_F(MainWindowTest, TheRegimesViewNamesEveryRegimeAcrossAndPrintsItsBorders) {
  form->ViewRegimes->trigger();
  form->Button1->click();
  ASSERT_TRUE(boxes.shown().empty());
  for (ChartWidget* chart : {form->Chart1, form->Chart2}) {
    const QRect plot = chart->plotRect();
    std::vector<std::string> names, borders;
    for (const ChartWidget::RangeLabel& label : chart->rangeLabels()) {
      (label.border ? borders : names).push_back(label.text.toStdString());
      if (!label.border) {
        EXPECT_LE(label.rect.bottom(), plot.top()) << "above the plot";
        EXPECT_GT(label.rect.width(), label.rect.height()) << "across";
      }
    }
    // Silicon's starting numbers: freeze-out below about 115 K, intrinsic above about 655 K
    // (tests/session/test_teaching_views.cpp), in the sweep's order.
    // On the 1000/T axis the hot ranges are narrow: named short.
    EXPECT_EQ(names, (std::vector<std::string>{"凍結領域", "外因", "真性"}));
    EXPECT_EQ(borders, (std::vector<std::string>{"≈ 115 K", "≈ 655 K"}));
  }
  // On the temperature axis, the same borders; the narrow range is the cold one.
  form->XAxisTemperature->trigger();
  std::vector<std::string> names, borders;
  for (const ChartWidget::RangeLabel& label : form->Chart1->rangeLabels()) {
    (label.border ? borders : names).push_back(label.text.toStdString());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"凍結", "外因性領域", "真性領域"}));
  EXPECT_EQ(borders, (std::vector<std::string>{"≈ 115 K", "≈ 655 K"}));
}

TEST_F(MainWindowTest, HeldSetsOfOtherMaterialsAreNamedByTheirMaterials) {
  QAction* const materials[] = {form->MaterialSilicon, form->MaterialGermanium, form->MaterialGalliumArsenide};
  for (QAction* material : materials) {
    material->trigger();
    form->Button1->click();
    form->HoldResults->trigger();
  }
  ASSERT_TRUE(boxes.shown().empty()) << shown()[0];
  std::vector<std::string> names;
  for (const ChartWidget::LegendEntry& e : form->Chart1->legendEntries()) names.push_back(e.text.toStdString());
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "現在の結果 GaAs");
  const char* const prefixes[] = {"Si ND=", "Ge ND=", "GaAs ND="};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(names[i + 1].rfind(prefixes[i], 0), 0u) << names[i + 1];
    EXPECT_EQ(names[i + 1].find("…"), std::string::npos) << names[i + 1];
  }
  // A run of another material renames the current results at once.
  form->MaterialSilicon->trigger();
  form->Button1->click();
  EXPECT_EQ(form->Chart1->legendEntries()[0].text, "現在の結果 Si");
}

}  // namespace
}  // namespace npc
