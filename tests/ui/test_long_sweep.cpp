// A long sweep in the window: the progress dialog, "中止", no other command meanwhile, and the
// close box during a sweep.
#include <QAction>
#include <QProgressDialog>
#include <QTimer>

#include <functional>

#include "main_window_fixture.h"

namespace npc {
namespace {

struct LongSweepTest : testing::MainWindowTest {
  // Calls `action` once the progress dialog shows (polling from the sweep's own event loop).
  void whenProgressShows(std::function<void(QProgressDialog&)> action) {
    auto* poll = new QTimer(form.get());
    QObject::connect(poll, &QTimer::timeout, form.get(), [this, poll, action] {
      if (QProgressDialog* progress = form->sweepProgress()) {
        poll->stop();
        action(*progress);
      }
    });
    poll->start(5);
  }
  void startLongSweep() {
    form->progressDelayMs = 0;
    form->show();
    setBoxes({"1e16", "39", "1e10", "45", "10", "1000", "0.001"});
    boxes.queueAnswer(true);  // the consent question for a step below 1 K
  }
};

TEST_F(LongSweepTest, CancelEndsTheSweepAndKeepsThePublishedPoints) {
  startLongSweep();
  QString label;
  whenProgressShows([&](QProgressDialog& progress) {
    // No other command starts while the sweep runs: they are disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{form->Button1, form->Button2, form->RadioGroup1}) {
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    for (QAction* a : {form->Save1, form->Open1, form->Exit1, form->N2}) {
      EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    }
    EXPECT_EQ(form->StringGrid1->contextMenuPolicy(), Qt::NoContextMenu);
    form->Button2->click();
    form->Open1->trigger();
    form->N2->trigger();
    EXPECT_EQ(form->Edit1->text(), "1e16");
    EXPECT_TRUE(progress.isModal() || progress.windowModality() != Qt::NonModal);
    label = progress.labelText();
    progress.cancel();  // "中止"
  });
  form->Button1->click();

  EXPECT_FALSE(form->sweepRunning());
  EXPECT_EQ(shown(), std::vector<std::string>{"お知らせ|処理に時間がかかりますがよろしいですか"});
  EXPECT_TRUE(label.contains(QStringLiteral("温度")));
  const std::size_t points = form->Chart1->series().size();
  EXPECT_GT(points, 0u);
  EXPECT_LT(points, 990001u);
  EXPECT_EQ(form->Chart2->series().size(), points);
  EXPECT_EQ(form->Chart3->series().size(), points);
  EXPECT_EQ(static_cast<std::size_t>(form->state.rowCount), points);
  EXPECT_EQ(form->StringGrid1->grid().RowCount(), form->state.rowCount + 1);
  EXPECT_EQ(form->Edit8->text(), "n形半導体");
  // The last published row is complete.
  EXPECT_NE(cell(4, form->state.rowCount), "");
  EXPECT_EQ(cell(0, form->state.rowCount + 1), "");

  // The window is usable again.
  for (QWidget* w : std::initializer_list<QWidget*>{form->Button1, form->Button2, form->RadioGroup1}) {
    EXPECT_TRUE(w->isEnabled());
  }
  for (QAction* a : {form->Save1, form->Open1, form->Exit1, form->N2}) EXPECT_TRUE(a->isEnabled());
  EXPECT_EQ(form->StringGrid1->contextMenuPolicy(), Qt::DefaultContextMenu);
  setBoxes({"1e16", "39", "1e10", "45", "300", "300", "10"});
  form->Button1->click();
  EXPECT_EQ(form->Chart1->series().size(), 1u);
}

TEST_F(LongSweepTest, AfterTheSweepEveryChartDrawsTheLineThroughEveryPoint) {
  // While the sweep runs the charts draw from summaries of their points; the picture that stays
  // is the one of every point, as a chart given the same points outside a sweep draws it.
  form->progressDelayMs = 0;
  form->show();
  setBoxes({"1e16", "39", "1e10", "45", "10", "1000", "0.01"});
  boxes.queueAnswer(true);
  form->Button1->click();
  ASSERT_EQ(form->Chart1->series().size(), 99001u);
  for (ChartWidget* chart : {form->Chart1, form->Chart2, form->Chart3}) {
    EXPECT_FALSE(chart->liveLine());
    ChartWidget reference;
    reference.setSettings(chart->settings());
    reference.resize(chart->size());
    for (const ChartSeries::Point& p : chart->series()) reference.addPoint(p.x, p.y);
    EXPECT_EQ(chart->linePieces(), reference.linePieces()) << chart->objectName().toStdString();
  }
}

TEST_F(LongSweepTest, CloseBoxDuringASweepEndsTheSweepThenTheWindow) {
  startLongSweep();
  whenProgressShows([&](QProgressDialog&) { form->close(); });
  form->Button1->click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->sweepRunning());
  EXPECT_EQ(boxes.shown().size(), 1u);  // only the consent question: closing asks nothing
}

TEST_F(LongSweepTest, ASweepEndedBeforeTheDelayShowsNoDialog) {
  // A delay no machine needs for 100 temperatures: the test does not depend on the machine's
  // speed (the long sweeps above show the dialog with no delay at all).
  form->progressDelayMs = 60'000;
  form->show();
  bool progressSeen = false;
  auto* poll = new QTimer(form.get());
  QObject::connect(poll, &QTimer::timeout, form.get(), [&] { progressSeen |= form->sweepProgress() != nullptr; });
  poll->start(0);
  form->Button1->click();
  EXPECT_FALSE(progressSeen);
  EXPECT_EQ(form->Chart1->series().size(), 100u);
}

}  // namespace
}  // namespace npc

namespace npc {
namespace {

TEST_F(LongSweepTest, ASweepThatWouldNotFitInMemoryIsRefusedBeforeAnythingIsCleared) {
  form->show();
  form->Button1->click();  // the default run: its results must survive the refusal
  ASSERT_EQ(form->Chart1->series().size(), 100u);
  boxes.forget();
  // 10 K to 1000 K in steps of 1e-9 K: about 990 billion temperatures, terabytes of rows.
  setBoxes({"1e16", "39", "1e10", "45", "10", "1000", "1e-9"});
  boxes.queueAnswer(true);  // OK to the step below 1 K
  form->Button1->click();
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[1].kind, MessageBoxKind::Inform);
  EXPECT_NE(boxes.shown()[1].text.find("（約 99000000000"), std::string::npos) << boxes.shown()[1].text;
  EXPECT_NE(boxes.shown()[1].text.find("--csv"), std::string::npos);
  EXPECT_FALSE(form->sweepRunning());
  EXPECT_EQ(form->Chart1->series().size(), 100u);
  EXPECT_EQ(form->StringGrid1->grid().RowCount(), 101);
  EXPECT_EQ(cell(1, 30), "9.9685429E+15");
  EXPECT_EQ(form->Edit8->text(), "n形半導体");
}

}  // namespace
}  // namespace npc
