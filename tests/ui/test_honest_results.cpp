// The window says what its results are not: rows that are not neutral in a style of their own and
// their range marked on the charts, and the status line for them and for a stopped sweep, shown
// only while it has something to say.
#include <QAction>
#include <QProgressDialog>
#include <QTimer>

#include "main_window_fixture.h"

namespace npc {
namespace {

struct HonestResultsTest : testing::MainWindowTest {
  QString statusText() const {
    return form->StatusLine->toolTip().isEmpty() ? form->StatusLine->text() : form->StatusLine->toolTip();
  }
  bool rowMarked(int row) const {
    form->StringGrid1->grid().publishPendingChanges();
    return form->StringGrid1->grid().data(form->StringGrid1->grid().index(row, 1), Qt::BackgroundRole).isValid();
  }
  void expectNothingMarked() {
    EXPECT_TRUE(form->StatusLine->isHidden());
    for (ChartWidget* c : {form->Chart1, form->Chart2, form->Chart3}) EXPECT_TRUE(c->markedRanges().empty());
    for (int row = 0; row <= 3; ++row) EXPECT_FALSE(rowMarked(row)) << row;
  }
};

TEST_F(HonestResultsTest, RowsHeldAtABandEdgeAreMarkedInTheGridTheChartsAndTheStatusLine) {
  form->Button1->click();
  expectNothingMarked();  // the starting values: the window as it always was

  form->MaterialGalliumArsenide->trigger();
  setBoxes({"1e19", "5.8", "0", "31", "10", "1000", "10"});
  form->Button1->click();
  EXPECT_TRUE(form->StatusLine->isVisibleTo(form.get()));
  EXPECT_TRUE(statusText().startsWith(QStringLiteral("中性条件を満たせない温度 100 点（10〜1000 K）"))) << statusText().toStdString();
  EXPECT_TRUE(statusText().endsWith(QStringLiteral("FD統計ならバンド内に準位が求まります。")));
  EXPECT_FALSE(rowMarked(0));  // the header row
  EXPECT_TRUE(rowMarked(1));
  EXPECT_TRUE(rowMarked(100));
  EXPECT_EQ(form->StringGrid1->grid().data(form->StringGrid1->grid().index(1, 0), Qt::ForegroundRole).value<QColor>(),
            ResultsGridModel::markedRowText());
  for (ChartWidget* c : {form->Chart1, form->Chart2, form->Chart3}) {
    ASSERT_EQ(c->markedRanges().size(), 1u);
    EXPECT_EQ(c->markedRanges()[0].from, 1.0);    // 1000 K
    EXPECT_EQ(c->markedRanges()[0].to, 100.0);    // 10 K
    EXPECT_FALSE(c->markedRanges()[0].name.isEmpty());
  }
  // The copy is the texts alone.
  EXPECT_EQ(form->StringGrid1->grid().csvFileText().find("中性"), std::string::npos);

  form->StatisticsFermiDirac->trigger();
  form->Button1->click();
  expectNothingMarked();

  form->StatisticsBoltzmann->trigger();
  form->Button1->click();
  EXPECT_FALSE(form->StatusLine->isHidden());
  form->Button2->click();  // クリア
  expectNothingMarked();
}

TEST_F(HonestResultsTest, AStoppedSweepSaysSoUntilTheNextRun) {
  form->progressDelayMs = 0;
  form->show();
  setBoxes({"1e16", "39", "1e10", "45", "10", "1000", "0.001"});
  boxes.queueAnswer(true);
  auto* poll = new QTimer(form.get());
  QObject::connect(poll, &QTimer::timeout, form.get(), [this, poll] {
    if (QProgressDialog* progress = form->sweepProgress()) {
      poll->stop();
      progress->cancel();
    }
  });
  poll->start(5);
  form->Button1->click();
  ASSERT_FALSE(form->sweepRunning());
  const int last = form->StringGrid1->grid().RowCount() - 1;
  EXPECT_EQ(statusText().toStdString(),
            "計算は " + cell(0, last) + " K で中止されました。それより高い温度の結果はありません。");
  setBoxes({"1e16", "39", "1e10", "45", "10", "1000", "10"});
  form->Button1->click();
  EXPECT_TRUE(form->StatusLine->isHidden());
}

}  // namespace
}  // namespace npc
