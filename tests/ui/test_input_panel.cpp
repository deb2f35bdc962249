// The input panel: the doping modes, Default values and Clear.
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "main_window_fixture.h"

namespace npc {
namespace {

using testing::MainWindowTest;

struct ModeLayout {
  int mode;
  bool donorsVisible, acceptorsVisible;
  int acceptorDensityTop;  // top of Label3 (the acceptor rows' first line)
  int height;
  // Expected in Edit1 to Edit4, hidden boxes included: the kind that is out of use holds "0", not
  // an empty text.
  QString texts[4];
  QString caption;
};

// The tests look entries up as kModes[mode], so each entry must stay at the index equal to its
// mode.
const ModeLayout kModes[] = {
    {0, true, false, 96, 88, {"1e16", "39", "0", "0"}, "ドナーのみ"},
    {1, false, true, 32, 88, {"0", "0", "1e10", "45"}, "アクセプタのみ"},
    {2, true, true, 96, 175, {"1e16", "39", "1e10", "45"}, "ドナー,アクセプタ"},
};

void expectLayout(TForm1& f, const ModeLayout& m) {
  SCOPED_TRACE(m.mode);
  // The casts give the braced list a single element type; labels and edits mixed would not
  // compile. isVisibleTo asks whether the widget would show inside the form, so it doesn't depend
  // on the form itself being on screen.
  for (QWidget* w : {static_cast<QWidget*>(f.Label1), static_cast<QWidget*>(f.Label2),
                     static_cast<QWidget*>(f.Label5), static_cast<QWidget*>(f.Label6),
                     static_cast<QWidget*>(f.Edit1), static_cast<QWidget*>(f.Edit2)})
    EXPECT_EQ(w->isVisibleTo(&f), m.donorsVisible) << w->objectName().toStdString();
  for (QWidget* w : {static_cast<QWidget*>(f.Label3), static_cast<QWidget*>(f.Label4),
                     static_cast<QWidget*>(f.Label7), static_cast<QWidget*>(f.Label8),
                     static_cast<QWidget*>(f.Edit3), static_cast<QWidget*>(f.Edit4)})
    EXPECT_EQ(w->isVisibleTo(&f), m.acceptorsVisible) << w->objectName().toStdString();
  // Donor rows always stand in positions 1 and 2.
  EXPECT_EQ(f.Label1->y(), 32);
  EXPECT_EQ(f.Edit2->y(), 56);
  // Acceptor rows: positions 3 and 4, or 1 and 2 when they are alone.
  const int k = m.acceptorDensityTop;
  EXPECT_EQ(f.Label3->y(), k);
  EXPECT_EQ(f.Label7->y(), k);
  EXPECT_EQ(f.Edit3->y(), k - 8);
  EXPECT_EQ(f.Label4->y(), k + 32);
  EXPECT_EQ(f.Label8->y(), k + 32);
  EXPECT_EQ(f.Edit4->y(), k + 24);
  EXPECT_EQ(f.Edit3->x(), 112);
  EXPECT_EQ(f.GroupBox1->height(), m.height);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.box(i + 1)->text(), m.texts[i]);
  EXPECT_EQ(f.GroupBox1->title(), m.caption);
}

// The window starts in mode 2, so the sequence 0, 1, 2, 1, 0, 2 goes through each of the six
// ordered pairs of different modes once. A position or text left over from the previous mode shows
// up in the next check.
TEST_F(MainWindowTest, EachModeHasItsLayoutPresetsAndCaption) {
  form->show();
  // Every order of changes, including from acceptors only back to the others.
  for (int mode : {0, 1, 2, 1, 0, 2}) {
    form->Edit5->setText("123");
    form->RadioGroup1->item(mode)->click();
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), mode);
    expectLayout(*form, kModes[mode]);
    EXPECT_EQ(form->Edit5->text(), "123");  // the temperature boxes are not touched
  }
}

TEST_F(MainWindowTest, ClickingTheSelectedItemChangesNothing) {
  form->show();
  form->Edit1->setText("5e15");
  form->RadioGroup1->item(2)->click();
  EXPECT_EQ(form->Edit1->text(), "5e15");
  EXPECT_EQ(form->GroupBox1->title(), "");
  // The starting window has height 177 and no caption, whereas choosing mode 2 from another mode
  // gives 175 and a caption. These two values therefore tell that the mode change did not run.
  EXPECT_EQ(form->GroupBox1->height(), 177);
}

TEST_F(MainWindowTest, RunAfterDonorsOnlyReadsTheHiddenZeros) {
  form->show();
  form->RadioGroup1->item(0)->click();
  form->Button1->click();
  // The run reads the acceptor boxes although they are hidden, so the mode change must put "0"
  // there: an empty box would stop the run with an error.
  EXPECT_EQ(form->state.sweep.NA, 0);
  EXPECT_EQ(form->state.sweep.dEA, 0);
  EXPECT_EQ(form->state.sweep.ND, 1e16);
  form->RadioGroup1->item(1)->click();
  form->Button1->click();
  EXPECT_EQ(form->state.sweep.ND, 0);
  EXPECT_EQ(form->state.sweep.dED, 0);
  EXPECT_EQ(form->Edit8->text(), "p形半導体");
}

TEST_F(MainWindowTest, DefaultValuesInEachMode) {
  form->show();
  // Mode 2 comes first because it is already selected at the start and clicking it would do
  // nothing; this pass sees the window before any mode change.
  for (int mode : {2, 0, 1}) {
    SCOPED_TRACE(mode);
    if (mode != 2) form->RadioGroup1->item(mode)->click();
    const QRect before = form->GroupBox1->geometry();
    const QString title = form->GroupBox1->title();
    // A text that no preset uses, so a box that was written can be told from one that was left
    // alone.
    for (int b = 1; b <= 7; ++b) form->box(b)->setText("x");
    form->N2->trigger();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(form->box(i + 1)->text(), kModes[mode].texts[i]);
    for (int b = 5; b <= 7; ++b) EXPECT_EQ(form->box(b)->text(), "x");
    // In the first pass this is the starting height of 177, so applying the layout of mode 2, with
    // its 175, would be caught here.
    EXPECT_EQ(form->GroupBox1->geometry(), before);
    EXPECT_EQ(form->GroupBox1->title(), title);
  }
}

TEST_F(MainWindowTest, ClearBeforeAnyRun) {
  form->Button2->click();
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(form->box(b)->text(), "");
  EXPECT_EQ(form->Edit5->text(), "10");
  EXPECT_EQ(form->state.rowCount, 5);
  EXPECT_EQ(form->StringGrid1->grid().RowCount(), 1);
  EXPECT_EQ(form->StringGrid1->grid().ColCount(), 4);
}

TEST_F(MainWindowTest, ClearAfterARunEmptiesEveryCellAndKeepsTheRest) {
  form->Button1->click();
  const SweepParameters before = form->state.sweep;
  form->Button2->click();
  // A reference to the live grid, not a copy, so the checks at the end see what the second run did
  // to it.
  const auto& grid = form->StringGrid1->grid();
  // The header row and 100 temperatures, 10 to 1000 K in steps of 10. Clear keeps the size of the
  // grid and blanks the texts, those of the header row as well.
  EXPECT_EQ(grid.RowCount(), 101);
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(form->StringGrid1->colWidth(0), 50);
  for (int row = 0; row < 101; ++row)
    for (int col = 0; col < 5; ++col) ASSERT_EQ(grid.cell(col, row), "") << col << "," << row;
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(form->chart(c)->series().size(), 0u);
  // The verdict and the numbers of the last run stay; Clear does not reset them.
  EXPECT_EQ(form->Edit8->text(), "n形半導体");
  EXPECT_EQ(form->state.sweep.ND, before.ND);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);

  // A run now stops at the first empty box, and the views stay as they are.
  form->Button1->click();
  ASSERT_EQ(boxes.shown().size(), 1u);
  // The quotes enclose the text of the offending box, here nothing, since Clear emptied Edit1.
  EXPECT_EQ(boxes.shown()[0].text, "'' は浮動小数点数ではありません.");
  // The first temperature would stand here if the run had begun to fill the grid before checking
  // the boxes.
  EXPECT_EQ(grid.cell(0, 1), "");
  EXPECT_EQ(form->chart(1)->series().size(), 0u);
}

}  // namespace
}  // namespace npc
