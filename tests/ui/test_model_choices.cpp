// The material and statistics menus, the user-defined material's dialog, what the input panel
// shows of a choice at once, and what the charts and the verdict panel say after a run with other
// choices.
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

// A choice shows at once, before any run: the input panel names it, the untouched level boxes
// take the material's presets, a typed box keeps its text; the verdict panel still names what the
// results on screen were computed with.
TEST_F(MainWindowTest, AChosenMaterialShowsInTheInputPanelAtOnce) {
  EXPECT_FALSE(form->MaterialLabel->isVisibleTo(form.get()));
  form->Edit3->setText("2e10");
  form->MaterialGermanium->trigger();
  EXPECT_TRUE(form->MaterialLabel->isVisibleTo(form.get()));
  EXPECT_EQ(form->MaterialLabel->text(), "ゲルマニウム、マクスウェル・ボルツマン統計");
  EXPECT_EQ(form->Edit1->text(), "1e16");
  EXPECT_EQ(form->Edit2->text(), "9.6");
  EXPECT_EQ(form->Edit3->text(), "2e10");
  EXPECT_EQ(form->Edit4->text(), "10.4");
  EXPECT_FALSE(form->ModelLabel->isVisibleTo(form.get()));

  form->StatisticsFermiDirac->trigger();
  EXPECT_EQ(form->MaterialLabel->text(), "ゲルマニウム、フェルミ・ディラック統計");
  form->MaterialSilicon->trigger();
  EXPECT_EQ(form->MaterialLabel->text(), "シリコン、フェルミ・ディラック統計");
  EXPECT_EQ(form->Edit2->text(), "39");
  EXPECT_EQ(form->Edit4->text(), "45");
  form->StatisticsBoltzmann->trigger();
  EXPECT_FALSE(form->MaterialLabel->isVisibleTo(form.get()));

  // The dialog's material, after gallium arsenide: silicon's presets come back.
  form->MaterialGalliumArsenide->trigger();
  EXPECT_EQ(form->Edit2->text(), "5.8");
  QTimer::singleShot(0, form.get(), [this] {
    form->MaterialDialog1->boxes[4]->setText("2");
    form->MaterialDialog1->accept();
  });
  form->MaterialUserDefined->trigger();
  EXPECT_EQ(form->MaterialLabel->text(), "ユーザー定義、マクスウェル・ボルツマン統計");
  EXPECT_EQ(form->Edit2->text(), "39");
  EXPECT_EQ(form->Edit4->text(), "45");
  EXPECT_TRUE(boxes.shown().empty());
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
  Material expected = materialFromParameters(1.17, 0.000473, 636, 0.33, 1, 0.55);
  expected.transport = kSilicon.transport;  // the transport boxes left as they started: silicon's
  EXPECT_EQ(form->session().choices().material, expected);
}

TEST_F(MainWindowTest, UserDefinedDialogCarriesTheTransportParameters) {
  // They start as silicon's; a refused one keeps the dialog open with its message.
  QTimer::singleShot(0, form.get(), [this] {
    const TransportTexts silicon = transportTexts(kSilicon.transport);
    for (std::size_t i = 0; i < silicon.size(); ++i) {
      EXPECT_EQ(form->MaterialDialog1->transportBoxes[i]->text().toStdString(), silicon[i]);
    }
    form->MaterialDialog1->transportBoxes[6]->setText("0.5");
    form->MaterialDialog1->accept();
    EXPECT_TRUE(form->MaterialDialog1->isVisible());
    form->MaterialDialog1->transportBoxes[6]->setText("13");
    form->MaterialDialog1->accept();
  });
  form->MaterialUserDefined->trigger();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "εr は 1 から 1000 までにしてください。");
  EXPECT_EQ(form->session().choices().kind, MaterialKind::UserDefined);
  EXPECT_EQ(form->session().choices().material.Eg0, kSilicon.Eg0);
  EXPECT_EQ(form->session().choices().material.transport.relativePermittivity, 13);
  // Opened again, the dialog shows the user's material's own.
  QTimer::singleShot(0, form.get(), [this] {
    EXPECT_EQ(form->MaterialDialog1->transportBoxes[6]->text(), "13");
    form->MaterialDialog1->reject();
  });
  form->MaterialUserDefined->trigger();
}

}  // namespace
}  // namespace npc
