// The message boxes: the error box's full stop, the application title, what each box looks
// like, and the answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "ui/message_boxes.h"

namespace npc {
namespace {

// Checks the texts, captions, buttons, icons and answers of the program's message boxes. The text
// and title rules are tested as plain functions first; then ScriptedMessageBoxes, which records
// each request and answers without a window, and QtMessageBoxes, which shows a real modal box and
// returns only once it is answered. Both take the same calls, so window tests can use the scripted
// one in place of the real one. For the real boxes, whenBoxShows must be called before the call
// that opens the box, because that call blocks.
TEST(ErrorBoxText, AddsAFullStopAfterCharactersThatSortAfterIt) {
  // The last character decides: a stop is added only if it sorts after '.' (0x2E). So '/' (0x2F)
  // gets one, while '-' (0x2D), ')' (0x29), a space (0x20) and '.' itself do not, and an empty
  // message stays empty. The Japanese endings are UTF-8 bytes of 0x80 and above; compared as
  // signed chars they would be negative, sort before the stop and fail these cases.
  const struct {
    std::string message, shown;
  } cases[] = {
      {"", ""},
      {"abc", "abc."},
      {"Error 42", "Error 42."},
      {"a/", "a/."},  // '/' comes right after '.'
      {"a.", "a."},
      {"a-", "a-"},  // '-' comes right before it
      {"(x)", "(x)"},
      {"ends in a space ", "ends in a space "},
      {"終了", "終了."},
      {"'x' は浮動小数点数ではありません", "'x' は浮動小数点数ではありません."},
      {"'' は浮動小数点数ではありません", "'' は浮動小数点数ではありません."},
      {"浮動小数点数のオーバーフロー", "浮動小数点数のオーバーフロー."},
  };
  for (const auto& c : cases) EXPECT_EQ(errorBoxText(c.message), c.shown) << c.message;
}

// The title is what follows the last '/' up to the first dot, with its first letter kept and the
// rest in lower case. "/opt/My.Prog.v2" gives "My", not "My.prog"; "npcalc" keeps its small n; in
// ".hidden" the first dot comes at once, so nothing is left.
TEST(ApplicationTitle, FileNameWithoutFolderAndExtensionRestInLowerCase) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"npcalc", "npcalc"},
      {"NPCALC.EXE", "Npcalc"},
      {"/usr/local/bin/NpCalc", "Npcalc"},
      {"/opt/My.Prog.v2", "My"},
      {"/opt/tests_UI", "tests_ui"},
      {"/opt/ÄÖÜ.bin", "Äöü"},
      {"/opt/.hidden", ""},
  };
  // The non-ASCII case is stored as UTF-8 bytes, so both sides are decoded explicitly before the
  // letters are compared.
  for (const auto& c : cases) EXPECT_EQ(applicationTitleFor(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;

  EXPECT_EQ(programFileName(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  EXPECT_FALSE(programFileName().contains('/'));
  // The bare file name is enough here, since the title rule drops the folder anyway.
  EXPECT_EQ(applicationTitle(), applicationTitleFor(programFileName()));
}

TEST(MessageBoxes, EachBoxHasItsCaptionButtonsAndIcon) {
  ScriptedMessageBoxes boxes;
  const std::string title = applicationTitle().toStdString();
  const std::string program = programFileName().toStdString();
  boxes.consent("処理に時間がかかりますがよろしいですか");
  boxes.inform("終了値を開始値より大きくしてください");
  boxes.yesNo("終了してよろしいですか", "終了");
  boxes.warning("ファイルが開けませんでした。", "警告");
  // Passed without a full stop; the table below expects one, so the recorded text is the text as
  // displayed.
  boxes.errorBox("'abc' は浮動小数点数ではありません");
  boxes.mathReport("pow: DOMAIN error");

  // Rows stand in the order of the calls above. Captions differ by kind: inform and error boxes
  // use the application title, a math report uses the program's file name with case and extension
  // untouched, and yesNo and warning use the caption they are given.
  const struct {
    MessageBoxKind kind;
    std::string caption, text;
    MessageBoxButtons buttons;
    MessageBoxIcon icon;
  } expected[] = {
      {MessageBoxKind::Consent, "お知らせ", "処理に時間がかかりますがよろしいですか", MessageBoxButtons::OkCancel,
       MessageBoxIcon::None},
      {MessageBoxKind::Inform, title, "終了値を開始値より大きくしてください", MessageBoxButtons::Ok, MessageBoxIcon::None},
      {MessageBoxKind::YesNo, "終了", "終了してよろしいですか", MessageBoxButtons::YesNo, MessageBoxIcon::None},
      {MessageBoxKind::Warning, "警告", "ファイルが開けませんでした。", MessageBoxButtons::Ok, MessageBoxIcon::None},
      {MessageBoxKind::Error, title, "'abc' は浮動小数点数ではありません.", MessageBoxButtons::Ok, MessageBoxIcon::Error},
      {MessageBoxKind::MathReport, program, "pow: DOMAIN error", MessageBoxButtons::Ok, MessageBoxIcon::Error},
  };
  // Stops here on a wrong count, since the loop indexes both lists by the same i.
  ASSERT_EQ(boxes.shown().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const MessageBoxRequest& got = boxes.shown()[i];
    EXPECT_EQ(got.kind, expected[i].kind) << i;
    EXPECT_EQ(got.caption, expected[i].caption) << i;
    EXPECT_EQ(got.text, expected[i].text) << i;
    EXPECT_EQ(got.buttons, expected[i].buttons) << i;
    EXPECT_EQ(got.icon, expected[i].icon) << i;
  }
}

TEST(MessageBoxes, ScriptedAnswersComeFromTheQueueThenTheDefault) {
  ScriptedMessageBoxes boxes;
  boxes.queueAnswer(false);
  boxes.queueAnswer(true);
  EXPECT_FALSE(boxes.consent("a"));
  boxes.inform("an OK box takes no answer from the queue");
  EXPECT_TRUE(boxes.yesNo("b", "c"));
  // Both queued answers are used up by now, so this true is the initial default.
  EXPECT_TRUE(boxes.consent("d"));
  boxes.setDefaultAnswer(false);
  EXPECT_FALSE(boxes.yesNo("e", "f"));
  // Boxes are recorded whether or not they ask anything: two consents, two yes/no questions and
  // one inform.
  EXPECT_EQ(boxes.shown().size(), 5u);
}

// Runs `action` on the modal box as soon as it shows.
void whenBoxShows(const std::function<void(QMessageBox&)>& action) {
  // A zero timer fires when an event loop next runs, which is the modal box's own loop. The action
  // is captured by value because this function has returned by then.
  QTimer::singleShot(0, [action] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The ASSERT leaves only this lambda, before a null box could be dereferenced.
    ASSERT_NE(box, nullptr);
    action(*box);
  });
}

TEST(QtMessageBoxes, ShowTheBoxesAsDescribedAndReturnTheAnswer) {
  QtMessageBoxes boxes;

  // Each script has to press something in the end, or the modal call below would never return.
  whenBoxShows([](QMessageBox& box) {
    EXPECT_EQ(box.windowTitle(), QStringLiteral("終了"));
    EXPECT_EQ(box.text(), QStringLiteral("終了してよろしいですか"));
    EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
    // The buttons carry the session's captions.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ"));
    ASSERT_NE(box.defaultButton(), nullptr);
    box.defaultButton()->click();  // Yes is the default
  });
  EXPECT_TRUE(boxes.yesNo("終了してよろしいですか", "終了"));

  whenBoxShows([](QMessageBox& box) {
    EXPECT_EQ(box.windowTitle(), QStringLiteral("お知らせ"));
    EXPECT_EQ(box.standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Ok));
    // Presses the button that is not the default, so the false below can only come from the choice
    // itself.
    box.button(QMessageBox::Cancel)->click();
  });
  EXPECT_FALSE(boxes.consent("x"));

  whenBoxShows([](QMessageBox& box) {
    EXPECT_EQ(box.icon(), QMessageBox::Critical);
    // Error messages can quote what the user typed, so tags must appear as text instead of being
    // rendered.
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    // The message ends in '>' (0x3E), which sorts after '.', hence the added stop.
    EXPECT_EQ(box.text(), QStringLiteral("<b>not markup</b>."));
    EXPECT_EQ(box.windowTitle(), applicationTitle());
    box.button(QMessageBox::Ok)->click();
  });
  boxes.errorBox("<b>not markup</b>");

  // A math report during a sweep: OK as ever, and 中止; Escape answers OK.
  const MessageBoxRequest report = mathReportMessage("expl: OVERFLOW error", "npcalc", /*canStop=*/true);
  // The stop button comes from canStop; the plain math report in the table above has OK alone.
  EXPECT_EQ(report.buttons, MessageBoxButtons::OkStop);
  whenBoxShows([](QMessageBox& box) {
    EXPECT_EQ(box.windowTitle(), QStringLiteral("npcalc"));
    EXPECT_EQ(box.text(), QStringLiteral("expl: OVERFLOW error"));
    EXPECT_EQ(box.icon(), QMessageBox::Critical);
    EXPECT_EQ(box.standardButtons(), QMessageBox::Ok | QMessageBox::Abort);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    EXPECT_EQ(box.button(QMessageBox::Abort)->text(), QStringLiteral("中止"));
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Ok));
    box.button(QMessageBox::Abort)->click();
  });
  // False asks for the sweep to stop; true, from OK or Escape, lets it go on.
  EXPECT_FALSE(boxes.show(report));
  // Qt gives its Abort button the reject role, which Escape would normally pick. Here Escape has
  // to count as OK, so that dismissing a report does not end a sweep.
  whenBoxShows([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  EXPECT_TRUE(boxes.show(report));
  whenBoxShows([](QMessageBox& box) { box.defaultButton()->click(); });
  EXPECT_TRUE(boxes.show(report));
}

TEST(MessageBoxes, ScriptedMathReportsWithStopTakeNoAnswerFromTheQueue) {
  ScriptedMessageBoxes boxes;
  boxes.queueAnswer(false);  // for the question, not the report before it
  // With the default set to false as well, the true below can come from neither the queue nor the
  // default: a scripted report always answers OK.
  boxes.setDefaultAnswer(false);
  EXPECT_TRUE(boxes.show(mathReportMessage("pow: DOMAIN error", "npcalc", /*canStop=*/true)));
  // The queued answer is still there for the question it was meant for.
  EXPECT_FALSE(boxes.consent("x"));
}

}  // namespace
}  // namespace npc
