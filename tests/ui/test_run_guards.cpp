// The window's side of a run's guards: the box whose text is not a number takes the focus with
// its text selected, and a math report's box offers 中止, which stops the sweep.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "main_window_fixture.h"
#include "ui/message_boxes.h"

namespace npc {
namespace {

using testing::MainWindowTest;

TEST_F(MainWindowTest, TheBoxWhoseTextIsNotANumberTakesTheFocusWithItsTextSelected) {
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->Edit1->setFocus();
  form->Edit3->setText("abc");
  form->Edit7->setText("1e400");  // after the box that fails: never read
  form->Button1->click();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "'abc' は浮動小数点数ではありません.");  // the error box as ever
  EXPECT_TRUE(form->Edit3->hasFocus());
  EXPECT_EQ(form->Edit3->selectedText(), QStringLiteral("abc"));
  EXPECT_EQ(form->Chart1->series().size(), 0u);

  // Beyond a double: the same for that box.
  form->Edit3->setText("1e10");
  form->Edit1->setText("1e400");
  form->Button1->click();
  EXPECT_TRUE(form->Edit1->hasFocus());
  EXPECT_EQ(form->Edit1->selectedText(), QStringLiteral("1e400"));
}

// Answers every message box as it shows: OK, but 中止 on the stopAt-th box that offers it.
struct BoxAnswerer {
  int stopAt = 0;
  int stopBoxes = 0;
  QTimer timer;
  explicit BoxAnswerer(int stopAtBox) : stopAt(stopAtBox) {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;  // none yet, or the progress dialog
      QAbstractButton* stop = box->button(QMessageBox::Abort);
      if (stop) {
        EXPECT_EQ(stop->text(), QStringLiteral("中止"));
        EXPECT_NE(box->button(QMessageBox::Ok), nullptr);
        if (++stopBoxes == stopAt) return stop->click();
      }
      box->button(QMessageBox::Ok)->click();
    });
    timer.start(5);
  }
};

TEST(MathReportBoxInTheWindow, ItsStopEndsTheSweepAndKeepsTheRowsSoFar) {
  // Down from 300 K with ΔEA = 45000: the reports begin some rows into the sweep.
  QtMessageBoxes boxes;
  TForm1 form(boxes);
  boxes.setOwner(&form);
  form.show();
  const auto setBoxes = [&] {
    for (const auto& [box, text] : {std::pair{4, "45000"}, {5, "300"}, {6, "300"}, {7, "-10"}}) {
      form.box(box)->setText(QString::fromUtf8(text));
    }
  };
  setBoxes();
  {
    const BoxAnswerer answerer(5);
    EXPECT_EQ(form.session().run(), RunOutcome::Stopped);
    EXPECT_EQ(answerer.stopBoxes, 5);
  }
  const std::int64_t rows = form.session().state().rowCount;
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 30);  // 300 K down to 10 K, had it not stopped
  EXPECT_EQ(form.session().grid().rowCount(), rows + 1);
  EXPECT_EQ(form.Chart1->series().size(), static_cast<std::size_t>(rows));
  EXPECT_FALSE(form.sweepRunning());
  EXPECT_TRUE(form.Button1->isEnabled());

  // Answered OK throughout, the same run goes on to 0 K.
  {
    const BoxAnswerer answerer(0);
    EXPECT_EQ(form.session().run(), RunOutcome::Failed);
    EXPECT_EQ(answerer.stopBoxes, 10);  // the rest counted
  }
  EXPECT_EQ(form.session().state().rowCount, 30);
}

}  // namespace
}  // namespace npc
