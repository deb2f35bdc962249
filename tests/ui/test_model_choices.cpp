// The material and statistics menus, the user-defined material's dialog, and what the charts and
// the verdict panel say after a run with other choices.
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "main_window_fixture.h"

namespace npc {
namespace {

using testing::MainWindowTest;

TEST_F(MainWindowTest, ChoicesStartAsSiliconWithBoltzmannStatistics) {
  EXPECT_TRUE(form->MaterialSilicon->isChecked());
  EXPECT_TRUE(form->StatisticsBoltzmann->isChecked());
  EXPECT_EQ(form->MaterialMenu->actions().size(), 4);
  EXPECT_EQ(form->MaterialUserDefined->text(), "ユーザー定義…");
  form->Button1->click();
  EXPECT_TRUE(form->Chart1->settings().subtitle.isEmpty());
  EXPECT_FALSE(form->ModelLabel->isVisibleTo(form.get()));
}

TEST_F(MainWindowTest, ARunLabelsItsResultsWithItsChoices) {
  form->MaterialGermanium->trigger();
  form->StatisticsFermiDirac->trigger();
  EXPECT_TRUE(form->MaterialGermanium->isChecked());
  EXPECT_EQ(form->session().choices().kind, MaterialKind::Germanium);
  // Not before the run: the results on screen are still silicon's.
  EXPECT_TRUE(form->Chart2->settings().subtitle.isEmpty());
  setBoxes({"1e16", "9.6", "1e10", "10.4", "300", "310", "10"});
  form->Button1->click();
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(form->chart(c)->settings().subtitle, "ゲルマニウム、フェルミ・ディラック統計");
  EXPECT_EQ(form->ModelLabel->text(), "Ge・FD統計");
  EXPECT_TRUE(form->ModelLabel->isVisibleTo(form.get()));
  // Back to the default: the next run's results look as they always did.
  form->MaterialSilicon->trigger();
  form->StatisticsBoltzmann->trigger();
  form->Button1->click();
  EXPECT_TRUE(form->Chart3->settings().subtitle.isEmpty());
  EXPECT_FALSE(form->ModelLabel->isVisibleTo(form.get()));
}

TEST_F(MainWindowTest, UserDefinedDialogRefusesBadTextsAndCancelChangesNothing) {
  // Cancel: nothing changes, silicon stays checked.
  QTimer::singleShot(0, form.get(), [this] {
    EXPECT_EQ(form->MaterialDialog1->boxes[1]->text(), "0.000473");  // silicon's, prefilled
    form->MaterialDialog1->boxes[0]->setText("2");
    form->MaterialDialog1->reject();
  });
  form->MaterialUserDefined->trigger();
  EXPECT_TRUE(form->MaterialSilicon->isChecked());
  EXPECT_EQ(form->session().choices(), ModelChoices{});

  // A refused text: its message, and the dialog stays open with the texts; then a good one.
  QTimer::singleShot(0, form.get(), [this] {
    form->MaterialDialog1->boxes[4]->setText("2.5");
    form->MaterialDialog1->accept();
    EXPECT_TRUE(form->MaterialDialog1->isVisible());
    form->MaterialDialog1->boxes[4]->setText("1");
    form->MaterialDialog1->boxes[0]->setText("1.17");
    form->MaterialDialog1->accept();
  });
  form->MaterialUserDefined->trigger();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].caption, "ユーザー定義の材料");
  EXPECT_EQ(boxes.shown()[0].text, "谷の数は 1 から 12 までの整数にしてください。");
  EXPECT_TRUE(form->MaterialUserDefined->isChecked());
  EXPECT_EQ(form->session().choices().material, materialFromParameters(1.17, 0.000473, 636, 0.33, 1, 0.55));
}

}  // namespace
}  // namespace npc
