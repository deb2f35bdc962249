// 表示 > パラメータ探索…: the sliders write their boxes' texts and run the sweep (at every move
// while the sweep is short, on release when it is long), typing moves a slider, and the Run
// command's messages show once per exploration; only the sliders of the impurities the doping
// mode shows are shown, and only they write their boxes.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "main_window_fixture.h"
#include "ui/explore_window.h"

namespace npc {
namespace {

struct ExploreWindowTest : testing::MainWindowTest {
  ExploreWindow* open() {
    form->ExploreItem->trigger();
    return form->findChild<ExploreWindow*>("ExploreWindow");
  }
};

TEST_F(ExploreWindowTest, MovingASliderWritesItsBoxAndRunsAtEveryMoveOfAShortSweep) {
  ExploreWindow* window = open();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  EXPECT_TRUE(form->session().exploring());
  // The sliders start at the boxes' texts: 1e16, 39, 1e10, 45.
  EXPECT_EQ(window->slider(1)->value(), 61);
  EXPECT_EQ(window->slider(2)->value(), 390);
  EXPECT_EQ(window->slider(3)->value(), 1);
  EXPECT_EQ(window->valueLabel(4)->text(), "45 meV");

  // Dragged: each move writes the text and runs the 100 temperatures.
  QSlider* nd = window->slider(1);
  nd->setSliderDown(true);
  nd->setValue(66);
  EXPECT_EQ(form->Edit1->text(), "3.2e16");
  EXPECT_EQ(window->valueLabel(1)->text(), "3.2e16 cm^-3");
  EXPECT_EQ(form->state.sweep.ND, 3.2e16);
  EXPECT_EQ(form->Chart1->series().size(), 100u);
  window->slider(4)->setValue(455);  // a key or a click on the groove
  EXPECT_EQ(form->Edit4->text(), "45.5");
  EXPECT_EQ(form->state.sweep.dEA, 45.5);
  nd->setSliderDown(false);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ExploreWindowTest, TypingMovesTheSliderWithoutARun) {
  ExploreWindow* window = open();
  form->Edit3->setText("1.1e15");
  EXPECT_EQ(window->slider(3)->value(), 51);
  EXPECT_EQ(window->valueLabel(3)->text(), "1.1e15 cm^-3");  // the box's own text
  EXPECT_EQ(form->Edit3->text(), "1.1e15");                  // not rewritten by the slider
  form->Edit3->setText("abc");                               // no number: the slider stays
  EXPECT_EQ(window->slider(3)->value(), 51);
  EXPECT_EQ(form->state.sweep.NA, 0);  // nothing has run
  EXPECT_TRUE(form->Chart1->series().empty());
}

TEST_F(ExploreWindowTest, ALongSweepRunsOnReleaseAndItsQuestionShowsOncePerExploration) {
  setBoxes({"1e16", "39", "1e10", "45", "10", "1000", "0.0078125"});  // 126,721 temperatures (1/128 K)
  ExploreWindow* window = open();
  QSlider* nd = window->slider(1);
  nd->setSliderDown(true);
  nd->setValue(70);
  nd->setValue(71);
  EXPECT_EQ(form->Edit1->text(), "1e17");
  EXPECT_TRUE(form->Chart1->series().empty());  // not yet
  EXPECT_TRUE(boxes.shown().empty());
  nd->setSliderDown(false);  // released
  EXPECT_EQ(form->state.sweep.ND, 1e17);
  EXPECT_EQ(form->Chart1->series().size(), 126721u);
  ASSERT_EQ(boxes.shown().size(), 1u);  // the question for a step below 1 K, answered OK

  nd->setValue(72);  // a key: runs at once, and the question's answer stands
  EXPECT_EQ(form->state.sweep.ND, std::stod(form->Edit1->text().toStdString()));
  EXPECT_EQ(boxes.shown().size(), 1u);

  // Closed, the exploration ends: the Run command asks again.
  window->close();
  EXPECT_FALSE(form->session().exploring());
  form->Button1->click();
  EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST_F(ExploreWindowTest, ShowsTheSlidersOfTheModesImpuritiesAndHiddenOnesWriteNothing) {
  form->RadioGroup1->item(DonorsOnly)->click();
  ExploreWindow* window = open();
  ASSERT_NE(window, nullptr);
  const auto rowShown = [window](int box) {
    return window->slider(box)->isVisible() && window->valueLabel(box)->isVisible();
  };
  EXPECT_TRUE(rowShown(1) && rowShown(2));
  EXPECT_FALSE(rowShown(3) || rowShown(4));
  const int donorRowsHeight = window->height();

  // A hidden slider moved (a key, a value set) leaves its hidden box, and nothing runs.
  window->slider(3)->setValue(71);
  window->slider(4)->setValue(455);
  EXPECT_EQ(form->Edit3->text(), "0");
  EXPECT_EQ(form->Edit4->text(), "0");
  EXPECT_TRUE(form->Chart1->series().empty());
  window->slider(1)->setValue(66);  // a shown one writes and runs
  EXPECT_EQ(form->Edit1->text(), "3.2e16");
  EXPECT_EQ(form->state.sweep.NA, 0);
  EXPECT_EQ(form->Edit8->text(), "n形半導体");

  // The mode changed while the window is open: its rows follow, and the window grows to hold them.
  form->RadioGroup1->item(DonorsAndAcceptors)->click();
  for (int box = 1; box <= 4; ++box) EXPECT_TRUE(rowShown(box)) << box;
  EXPECT_GT(window->height(), donorRowsHeight);
  form->RadioGroup1->item(AcceptorsOnly)->click();
  EXPECT_FALSE(rowShown(1) || rowShown(2));
  EXPECT_TRUE(rowShown(3) && rowShown(4));
  window->slider(1)->setValue(71);
  EXPECT_EQ(form->Edit1->text(), "0");

  // Closed and opened again in another mode, it shows that mode's sliders.
  window->close();
  form->RadioGroup1->item(DonorsOnly)->click();
  open();
  EXPECT_TRUE(rowShown(1) && rowShown(2));
  EXPECT_FALSE(rowShown(3) || rowShown(4));
}

}  // namespace
}  // namespace npc
