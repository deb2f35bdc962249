// The window's measured data: opened through its two dialogs, drawn on the chart of its
// quantity, a slope read with Shift and a drag, and the fit dialog with 適用 and キャンセル.
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <cstdio>
#include <fstream>

#include "main_window_fixture.h"
#include "ui/fit_dialog.h"

namespace npc {
namespace {

using testing::MainWindowTest;

// The run's own n (silicon, ND 1e15, NA 1e13, ΔED 45 meV, 30 to 400 K every 10 K) as a data file.
std::string dataFileOfTheRun(TForm1& form, const std::string& name) {
  std::string text = "T;n\n";
  const GridCells& grid = form.session().grid();
  for (int row = 1; row < grid.rowCount(); ++row) {
    text += std::string(grid.cell(0, row).view()) + ";" + std::string(grid.cell(1, row).view()) + "\n";
  }
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

struct MeasuredDataWindowTest : MainWindowTest {
  std::string path;
  void SetUp() override {
    setBoxes({"1e15", "45", "1e13", "45", "30", "400", "10"});
    form->Button1->click();
    path = dataFileOfTheRun(*form, "npcalc-window-n.csv");
    form->measuredDataOpenDialog.scriptedAnswer = [this] { return std::optional<QString>(QString::fromStdString(path)); };
    form->measuredDataDialog.scriptedAnswer = [](const QString&) {
      return std::optional<MeasuredDataChoice>(MeasuredDataChoice{MeasuredQuantity::Electrons, MeasuredAxis::Temperature});
    };
  }
  void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(MeasuredDataWindowTest, OpenedDataShowOnTheirChartUntilCleared) {
  EXPECT_FALSE(form->FitMeasuredData1->isEnabled());
  form->OpenMeasuredData1->trigger();
  ASSERT_EQ(form->session().measuredData().size(), 1u);
  EXPECT_TRUE(form->FitMeasuredData1->isEnabled());
  const auto markers = [](const ChartWidget& chart) {
    std::size_t points = 0;
    for (int i = 0; i < chart.overlayCount(); ++i) {
      if (chart.overlayVisible(i) && chart.overlayStyle(i).marker != MarkerShape::None) points += chart.overlaySeries(i).size();
    }
    return points;
  };
  EXPECT_EQ(markers(*form->Chart1), 38u);
  EXPECT_EQ(markers(*form->Chart2), 0u);
  bool named = false;
  for (const auto& entry : form->Chart1->legendEntries()) named = named || entry.text.contains("npcalc-window-n.csv");
  EXPECT_TRUE(named);
  // Through 実行 and クリア.
  form->Button1->click();
  form->Button2->click();
  EXPECT_EQ(markers(*form->Chart1), 38u);
  form->ClearMeasuredData->trigger();
  EXPECT_EQ(markers(*form->Chart1), 0u);
  EXPECT_FALSE(form->FitMeasuredData1->isEnabled());
}

TEST_F(MeasuredDataWindowTest, ShiftAndADragReadTheSlopeOfThePoints) {
  form->OpenMeasuredData1->trigger();
  form->PageControl1->setCurrentWidget(form->TabSheet1);
  form->show();
  QApplication::processEvents();
  ChartWidget& chart = *form->Chart1;
  // From 50 K to 30.5 K, in the plot's pixels.
  const QRect plot = chart.plotRect();
  const int from = static_cast<int>(chart.mapToPixels(1000.0 / 50, 1e14).x());
  const int to = static_cast<int>(chart.mapToPixels(1000.0 / 30.5, 1e14).x());
  QTest::mousePress(&chart, Qt::LeftButton, Qt::ShiftModifier, QPoint(from, plot.center().y()));
  QTest::mouseMove(&chart, QPoint(to, plot.center().y()));
  QTest::mouseRelease(&chart, Qt::LeftButton, Qt::ShiftModifier, QPoint(to, plot.center().y()));
  bool read = false;
  for (int i = 0; i < chart.overlayCount(); ++i) {
    if (chart.overlayVisible(i) && chart.overlayStyle(i).legendLabel.startsWith(QStringLiteral("Eₐ = "))) {
      read = true;
      EXPECT_TRUE(chart.overlayStyle(i).legendLabel.contains(QStringLiteral("凍結領域"))) << chart.overlayStyle(i).legendLabel.toStdString();
    }
  }
  EXPECT_TRUE(read);
  EXPECT_FALSE(chart.isZoomed());  // a slope, not a zoom
  EXPECT_EQ(chart.plotRect(), plot);  // and the plot keeps its place
}

TEST_F(MeasuredDataWindowTest, TheFitDialogFitsAndAppliesOrChangesNothing) {
  form->OpenMeasuredData1->trigger();
  setBoxes({"1e16", "30", "1e12"});
  // キャンセル after a fit: the boxes as they were.
  form->fitDialogScript = [](FitDialog& dialog) {
    dialog.fitNow();
    ASSERT_TRUE(dialog.fitResult() && dialog.fitResult()->converged);
    EXPECT_TRUE(dialog.applyButton->isEnabled());
    EXPECT_TRUE(dialog.summary->text().contains(QStringLiteral("収束しました")));
    EXPECT_GT(dialog.fitChart->series().size(), 100u);
    dialog.reject();
  };
  form->FitMeasuredData1->trigger();
  EXPECT_EQ(form->Edit1->text(), "1e16");
  // 適用: the fitted values in the boxes, and the run of them.
  form->fitDialogScript = [](FitDialog& dialog) {
    dialog.fitNow();
    dialog.applyButton->click();
  };
  form->FitMeasuredData1->trigger();
  EXPECT_NEAR(form->Edit1->text().toDouble(), 1e15, 1e12);
  EXPECT_NEAR(form->Edit2->text().toDouble(), 45, 0.01);
  EXPECT_NEAR(form->Edit3->text().toDouble(), 1e13, 1e10);
  EXPECT_NEAR(form->state.sweep.ND, 1e15, 1e12);  // and it ran
  // A fit that cannot be made: said, and 適用 stays off.
  form->fitDialogScript = [](FitDialog& dialog) {
    for (QCheckBox* box : dialog.free) box->setChecked(false);
    dialog.fitNow();
    EXPECT_FALSE(dialog.applyButton->isEnabled());
    EXPECT_TRUE(dialog.summary->text().contains(QStringLiteral("自由なパラメータ")));
    dialog.reject();
  };
  const std::size_t shown = boxes.shown().size();
  form->FitMeasuredData1->trigger();
  EXPECT_EQ(boxes.shown().size(), shown + 1);
}

}  // namespace
}  // namespace npc
