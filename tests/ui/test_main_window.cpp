// The main window: its controls at start, the Run command on the widgets, the error box, the
// consent question, Exit and the close box.
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "main_window_fixture.h"

namespace npc {
namespace {

using testing::MainWindowTest;

// Presses the window's buttons, menu actions and keys as a user would, then reads the effects back
// from the widgets, the form's state and the recorded message boxes. A press of Button1 takes its
// input from the edit boxes and on success fills the three charts, the result grid and Edit8
// together, so their sizes can be checked against one temperature count. Commands finish inside
// click() or trigger(), so the answer to a question must be queued before the command that asks
// it. The record in boxes lasts until forget(), so a check for silence after earlier boxes clears
// it first.
TEST_F(MainWindowTest, StartsAsDesigned) {
  EXPECT_EQ(form->windowTitle(), QStringLiteral("ミルトアのプログラム"));
  EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);
  EXPECT_EQ(form->Edit8->text(), "");
  const QString texts[] = {"1e16", "39", "1e10", "45", "10", "1000", "10"};
  // box() counts from 1, so box(1) is compared with texts[0].
  for (int i = 0; i < 7; ++i) EXPECT_EQ(form->box(i + 1)->text(), texts[i]);
  // Before a run the grid holds its heading row alone; each computed temperature adds one row
  // below it.
  EXPECT_EQ(form->StringGrid1->grid().RowCount(), 1);
  // Four columns here, five after a run, which also narrows column 0 from 100 to 50 pixels;
  // DefaultRunFillsTheViews checks that other state.
  EXPECT_EQ(form->StringGrid1->grid().ColCount(), 4);
  EXPECT_EQ(form->StringGrid1->colWidth(0), 100);
  EXPECT_EQ(form->GroupBox1->title(), "");
  EXPECT_EQ(form->GroupBox1->height(), 177);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(form->chart(c)->series().size(), 0u);
  EXPECT_EQ(form->state.sweep.ND, 0);
  EXPECT_EQ(form->state.rowCount, 0);
  EXPECT_FALSE(form->Button1->isDefault());
  EXPECT_FALSE(form->Button1->autoDefault());

  const QString tabs[] = {"電子濃度", "正孔濃度", "フェルミ準位", "結果"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form->PageControl1->tabText(i), tabs[i]);
}

TEST_F(MainWindowTest, ControlsStandWhereDesigned) {
  struct Place {
    const char* name;
    int left, top, width, height;
  };
  // Positions are relative to each control's parent, not to the window. That is why the three
  // charts can share one rectangle.
  const Place places[] = {
      {"Panel1", 496, 0, 161, 41},       {"Edit8", 72, 16, 81, 20},
      {"PageControl1", 248, 48, 417, 393}, {"RadioGroup1", 8, 16, 121, 65},
      {"GroupBox1", 16, 112, 225, 177},   {"Edit1", 112, 24, 57, 20},
      {"Edit2", 112, 56, 57, 20},         {"Edit3", 112, 88, 57, 20},
      {"Edit4", 112, 120, 57, 20},        {"Button1", 168, 24, 65, 25},
      {"Button2", 168, 64, 65, 25},       {"GroupBox2", 56, 320, 185, 113},
      {"Edit5", 80, 16, 57, 20},          {"Edit6", 80, 48, 57, 20},
      {"Edit7", 80, 80, 57, 20},          {"Chart1", 8, 8, 385, 345},
      {"Chart2", 8, 8, 385, 345},         {"Chart3", 8, 8, 385, 345},
      {"StringGrid1", 0, 0, 409, 353},
  };
  form->resize(1000, 800);  // resizing moves and stretches nothing
  for (const auto& p : places) {
    SCOPED_TRACE(p.name);
    // The search goes by object name through the whole widget tree, so renaming a control's
    // objectName breaks this lookup even if the member keeps its name.
    auto* w = form->findChild<QWidget*>(p.name);
    // Must be an ASSERT, since the next line dereferences w; one missing control therefore ends
    // the test.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), QRect(p.left, p.top, p.width, p.height));
  }
  const std::pair<const char*, QPoint> labels[] = {
      {"Label1", {32, 32}}, {"Label4", {8, 128}}, {"Label5", {176, 32}}, {"Label9", {40, 24}},
      {"Label14", {144, 88}}, {"Label15", {8, 16}}};
  for (const auto& [name, pos] : labels) EXPECT_EQ(form->findChild<QWidget*>(name)->pos(), pos) << name;
}

// Flattens the menu bar into one list: a menu's caption, then its items, each indented by two
// spaces and followed by its shortcut if it has one. A submenu counts as a single item, its
// contents are not entered, and a change of order fails as surely as a change of text.
TEST_F(MainWindowTest, MenuTreeAndItsShortcuts) {
  QStringList captions;
  for (QAction* menu : form->MainMenu1->actions()) {
    captions << menu->text();
    for (QAction* item : menu->menu()->actions()) {
      captions << "  " + item->text() + (item->shortcut().isEmpty() ? "" : " " + item->shortcut().toString());
    }
  }
  // The material, the statistics and the transport quantities' choices are the options' own
  // submenus. 印刷… and PDFレポートを保存… are the program's own items, beyond the window's menu.
  EXPECT_EQ(captions, QStringList({"ファイル", "  保存 Ctrl+S", "  開く Ctrl+O", "  測定データを開く…", "  フィット…", "  印刷…", "  PDFレポートを保存…",
                                   "  終了 Ctrl+Q", "オプション", "  デフォルト値", "  材料", "  統計", "  移動度モデル",
                                   "  ホール係数 r_H", "表示", "  エネルギー準位", "  真性キャリア密度", "  イオン化率", "  領域",
                                   "  輸送", "  導電率 σ も表示",
                                   "  横軸", "  n・p の縦軸", "  現在の結果を保持", "  保持した結果を消去", "  測定データを消去", "  補正なしの当てはめも表示", "  詳しい列",
                                   "  パラメータ探索…", "  並べて表示", "ヘルプ", "  バージョン", "  使い方"}));
  // In Qt an ampersand in a menu text marks the mnemonic letter, so this also says that the
  // captions carry no mnemonics.
  for (const QString& c : captions) EXPECT_FALSE(c.contains('&'));
}

TEST_F(MainWindowTest, DefaultRunFillsTheViews) {
  form->Button1->click();
  EXPECT_TRUE(boxes.shown().empty());
  // The boxes ask for 10 K to 1000 K in steps of 10 K with both ends included: (1000 - 10) / 10 +
  // 1 = 100 points.
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(form->chart(c)->series().size(), 100u);
  const auto& grid = form->StringGrid1->grid();
  EXPECT_EQ(grid.RowCount(), 101);
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(form->StringGrid1->colWidth(0), 50);
  EXPECT_EQ(form->StringGrid1->colWidth(1), 100);
  EXPECT_EQ(cell(3, 0), "フェルミ準位EF[eV]");
  // cell() takes the column first, then the row. Row 0 is the heading, so row r holds 10 + (r - 1)
  // * 10 kelvin, and row 30 is 300 K.
  EXPECT_EQ(cell(0, 30) + "," + cell(1, 30) + "," + cell(2, 30) + "," + cell(3, 30) + "," + cell(4, 30),
            "300,9.9685429E+15,2.6468622E+4,0.86866049,1.0745192");
  EXPECT_EQ(form->Edit8->text(), "n形半導体");
  // The series are sorted by x: the highest temperature first.
  EXPECT_EQ(form->Chart1->series()[0].x, 1.0);
  EXPECT_EQ(form->state.sweep.Tend, 1000);
}

TEST_F(MainWindowTest, TextThatIsNotANumberShowsTheErrorBoxAndTheWindowStaysUsable) {
  form->Edit1->setText("abc");
  form->Button1->click();
  // An ASSERT, because the lines below index the first box.
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Error);
  // The text quotes the input as typed and ends in the full stop that the error box adds.
  EXPECT_EQ(boxes.shown()[0].text, "'abc' は浮動小数点数ではありません.");
  EXPECT_EQ(boxes.shown()[0].caption, applicationTitle().toStdString());
  EXPECT_EQ(form->Chart1->series().size(), 0u);

  form->Edit1->setText("1e16");
  form->Button1->click();
  EXPECT_EQ(form->Chart1->series().size(), 100u);
}

TEST_F(MainWindowTest, ConsentQuestionAnsweredBothWays) {
  // A step of 10 K raises no question; this run only provides results for the refused one to
  // preserve.
  form->Button1->click();
  form->Edit5->setText("900");
  form->Edit7->setText("0.5");
  boxes.queueAnswer(false);
  form->Button1->click();
  EXPECT_EQ(shown(), std::vector<std::string>{"お知らせ|処理に時間がかかりますがよろしいですか"});
  EXPECT_EQ(form->Chart1->series().size(), 100u);  // Cancel keeps the previous results

  boxes.queueAnswer(true);
  form->Button1->click();
  // From 900 K to 1000 K in steps of 0.5 K: 100 / 0.5 + 1 = 201 points. They replace the earlier
  // 100 instead of joining them.
  EXPECT_EQ(form->Chart1->series().size(), 201u);
}

TEST_F(MainWindowTest, ExitAsksAndTheCloseBoxDoesNot) {
  form->show();
  boxes.queueAnswer(false);
  form->Exit1->trigger();
  EXPECT_EQ(shown(), std::vector<std::string>{"終了|終了してよろしいですか"});
  EXPECT_EQ(boxes.shown()[0].buttons, MessageBoxButtons::YesNo);
  EXPECT_TRUE(form->isVisible());

  boxes.queueAnswer(true);
  form->Exit1->trigger();
  EXPECT_FALSE(form->isVisible());

  // Drops the two exit questions recorded above, so that the final check sees only what closing
  // the window shows.
  boxes.forget();
  form->show();
  form->close();  // the close box
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(boxes.shown().empty());
}

// An empty chart is the evidence that no run took place. It belongs with the start-up check that
// Button1 is neither a default nor an auto-default button, which Return could press.
TEST_F(MainWindowTest, ReturnInABoxDoesNotRun) {
  form->show();
  form->Edit5->setFocus();
  QTest::keyClick(form->Edit5, Qt::Key_Return);
  EXPECT_EQ(form->Chart1->series().size(), 0u);
}

TEST_F(MainWindowTest, PressingTheRadioGroupFrameShowsTheNoDropPointer) {
  form->show();
  // The group is 121 by 65 pixels, so (118, 62) lies two pixels inside its last column and row, on
  // the frame and away from the choices.
  QTest::mousePress(form->RadioGroup1, Qt::LeftButton, {}, QPoint(118, 62));
  EXPECT_TRUE(form->RadioGroup1->dragging());
  EXPECT_EQ(form->RadioGroup1->cursor().shape(), Qt::ForbiddenCursor);
  QTest::mouseRelease(form->RadioGroup1, Qt::LeftButton, {}, QPoint(118, 62));
  EXPECT_FALSE(form->RadioGroup1->dragging());
  // The press and release on the frame must leave the selected choice as it was at the start.
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);
}

}  // namespace
}  // namespace npc
