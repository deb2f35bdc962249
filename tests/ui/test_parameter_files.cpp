// Save and Open of the parameter file from the main window.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include "main_window_fixture.h"

namespace npc {
namespace {

// Drives Save and Open through their menu actions, with each file dialog answered by a script, and
// checks the outcome in four places: the file's bytes, the seven boxes, the sweep held in the
// form's state and the message boxes raised. Save takes its numbers from that sweep and not from
// the boxes, so most tests click Run (Button1) first. Open fills both and then runs, so the
// chart's point count shows whether a run took place.
struct ParameterFileTest : testing::MainWindowTest {
  QTemporaryDir dir;

  QString path(const QString& name) const { return dir.filePath(name); }
  // Binary mode keeps each "\r\n" as it stands in the file. A file that cannot be opened reads as
  // an empty string, not as an error.
  static std::string read(const QString& file) {
    std::ifstream in(QFile::encodeName(file).toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void write(const QString& file, const std::string& text) {
    // The stream is a temporary, closed at the end of the statement, so the content is on disk
    // before a test opens the file.
    std::ofstream(QFile::encodeName(file).toStdString(), std::ios::binary) << text;
  }
  void save(const QString& file) {
    // The name is captured by value because the answer stays in the dialog after this call
    // returns.
    form->SaveDialog1->scriptedAnswer = [file] { return std::optional<QString>(file); };
    form->Save1->trigger();
  }
  void open(const QString& file) {
    form->OpenDialog1->scriptedAnswer = [file] { return std::optional<QString>(file); };
    form->Open1->trigger();
  }
  std::vector<QString> boxTexts() const {
    std::vector<QString> texts;
    for (int b = 1; b <= 7; ++b) texts.push_back(form->box(b)->text());
    return texts;
  }
};

TEST_F(ParameterFileTest, SaveWritesTheNumbersOfTheLastRunByteForByte) {
  save(path("before.n_p"));
  // Before any run the sweep is all zeros, whatever the boxes show. Each number is followed by a
  // space and CR LF.
  EXPECT_EQ(read(path("before.n_p")), "0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n");

  form->Button1->click();
  form->Edit1->setText("2e16");  // changed without a run: not saved
  save(path("run.n_p"));
  const std::string expected = "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n10 \r\n1000 \r\n10 \r\n";
  EXPECT_EQ(read(path("run.n_p")), expected);
  // 22 characters of numbers plus three closing characters on each of seven lines: 22 + 21 = 43.
  EXPECT_EQ(expected.size(), 43u);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ParameterFileTest, SaveAfterARunStoppedAtTheThirdBox) {
  form->Button1->click();
  // The run reads the boxes in order and stops at "x". The first two numbers are already stored by
  // then, while the other five remain from the run before, so the file mixes both.
  setBoxes({"1234567", "0.00001", "x", "0.5", "1", "2", "3"});
  form->Button1->click();
  save(path("partial.n_p"));
  // Every digit kept (six digits, "1.23457e+06", would load as 1234570): Open runs the numbers
  // that were saved.
  EXPECT_EQ(read(path("partial.n_p")), "1234567 \r\n1e-05 \r\n1e+10 \r\n45 \r\n10 \r\n1000 \r\n10 \r\n");
  // Copied before Clear and Open, so that the comparison is with the numbers that were saved.
  const auto saved = toArray(form->state.sweep);
  form->Button2->click();  // Clear
  open(path("partial.n_p"));
  EXPECT_EQ(form->Edit1->text(), "1.234567E+6");
  EXPECT_EQ(toArray(form->state.sweep), saved);
}

// The box of a save that failed: the system's sentence as it always was, then the file and why.
std::string saveFailedBox(const QString& file, const std::string& reason) {
  // The form in which shown() gives a box: caption, a bar, then the text.
  return "警告|ファイルが開けませんでした。 ファイル「" + file.toStdString() + "」に保存できませんでした（" + reason + "）。";
}

TEST_F(ParameterFileTest, SaveFailuresWarnAndKeepTheOldContent) {
  form->Button1->click();
  save(path("missing/folder/p.n_p"));
  EXPECT_EQ(shown(), std::vector<std::string>{saveFailedBox(path("missing/folder/p.n_p"), "フォルダがありません")});
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Warning);

  const QString readOnly = path("readonly.n_p");
  write(readOnly, "old");
  QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  // Drops the first failure's box, so that the next check sees the second alone.
  boxes.forget();
  save(readOnly);
  EXPECT_EQ(shown(), std::vector<std::string>{saveFailedBox(readOnly, "読み取り専用のファイルです")});
  EXPECT_EQ(read(readOnly), "old");
  EXPECT_TRUE(form->Chart1->series().size() == 100u);  // the session goes on
}

TEST_F(ParameterFileTest, CancelledDialogsDoNothing) {
  form->Button1->click();
  save(path("a.n_p"));
  const std::string before = read(path("a.n_p"));
  // A value found neither in the boxes nor in the file: a save or a load that went ahead despite
  // the cancelled dialog would show.
  form->state.sweep.ND = 5;
  form->SaveDialog1->scriptedAnswer = [] { return std::optional<QString>(); };
  form->Save1->trigger();
  EXPECT_EQ(read(path("a.n_p")), before);

  const auto texts = boxTexts();
  form->OpenDialog1->scriptedAnswer = [] { return std::optional<QString>(); };
  form->Open1->trigger();
  EXPECT_EQ(boxTexts(), texts);
  EXPECT_EQ(form->state.sweep.ND, 5);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ParameterFileTest, OpenOfAOneLineFileRunsAtOnce) {
  write(path("line.n_p"), "1.5e16 39 0 0 100 300 5");
  open(path("line.n_p"));
  EXPECT_EQ(boxTexts(), (std::vector<QString>{"1.5E+16", "39", "0.0E+0", "0", "100", "300", "5"}));
  EXPECT_TRUE(boxes.shown().empty());  // a step of 5 K asks nothing
  // From 100 K to 300 K in steps of 5 K, both ends included: 200 / 5 + 1 = 41 points.
  EXPECT_EQ(form->Chart1->series().size(), 41u);
  EXPECT_EQ(form->state.sweep.NA, 0);
}

TEST_F(ParameterFileTest, FileWithoutSevenNumbersWarnsAndChangesNothing) {
  form->Button1->click();
  const auto texts = boxTexts();
  const SweepParameters before = form->state.sweep;
  // The three numbers before the bad word are valid and differ from the current ones, so a load
  // that stopped halfway would be noticed.
  write(path("word.n_p"), "2e16\n40\n2e10\nword\n20\n900\n20\n");
  open(path("word.n_p"));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].caption, "警告");
  EXPECT_NE(boxes.shown()[0].text.find("word.n_p"), std::string::npos);
  EXPECT_EQ(boxTexts(), texts);
  EXPECT_EQ(form->state.sweep.ND, before.ND);
  EXPECT_EQ(form->state.sweep.NA, before.NA);
  EXPECT_EQ(form->Chart1->series().size(), 100u);

  boxes.forget();
  open(path("does-not-exist.n_p"));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].caption, "警告");
  EXPECT_EQ(boxTexts(), texts);
}

TEST_F(ParameterFileTest, ConsentQuestionDuringOpen) {
  form->Button1->click();
  write(path("half.n_p"), "1e16 39 1e10 45 10 20 0.5\n");
  // Queued before Open, since the question comes up while the action is still running.
  boxes.queueAnswer(false);
  open(path("half.n_p"));
  EXPECT_EQ(shown(), std::vector<std::string>{"お知らせ|処理に時間がかかりますがよろしいですか"});
  // The boxes are filled before the question is asked, so refusing it leaves the file's step in
  // place. The chart keeps the 100 points of the earlier run; the file's own sweep would give 21.
  EXPECT_EQ(form->Edit7->text(), "0.5");
  EXPECT_EQ(form->Chart1->series().size(), 100u);
}

TEST_F(ParameterFileTest, OpenInDonorsOnlyUsesTheHiddenAcceptorDensity) {
  // Children of a window that is not shown are never visible, so without this the check on Edit3
  // would pass for the wrong reason.
  form->show();
  form->RadioGroup1->item(0)->click();
  write(path("both.n_p"), "1e16 39 1e10 45 300 300 10");
  open(path("both.n_p"));
  EXPECT_EQ(form->Edit3->text(), "1.0E+10");
  EXPECT_FALSE(form->Edit3->isVisible());
  EXPECT_EQ(form->state.sweep.NA, 1e10);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
}

// A file that names its doping mode lays the panel out for it, checks its item and writes the
// file's numbers into the boxes, without the mode's presets.
TEST_F(ParameterFileTest, OpenOfAFileInDonorsOnlyLaysThePanelOutForIt) {
  form->show();
  ASSERT_EQ(form->RadioGroup1->ItemIndex(), 2);
  write(path("donors.n_p"), "2e16 39 3e10 45 300 310 10\nmode=donors\n");
  open(path("donors.n_p"));
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
  EXPECT_EQ(form->GroupBox1->title(), "ドナーのみ");
  EXPECT_EQ(form->GroupBox1->height(), 88);
  for (QWidget* w : std::initializer_list<QWidget*>{form->Label3, form->Label7, form->Edit3, form->Label4, form->Label8, form->Edit4}) {
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  }
  EXPECT_TRUE(form->Edit1->isVisible());
  // The donor and acceptor densities differ from the presets 1e16 and 1e10, so presets written
  // over the file's numbers would show here.
  EXPECT_EQ(boxTexts(), (std::vector<QString>{"2.0E+16", "39", "3.0E+10", "45", "300", "310", "10"}));
  EXPECT_EQ(form->state.sweep.NA, 3e10);

  // The selector goes on as before: its click lays the panel out and writes the mode's presets.
  form->RadioGroup1->item(2)->click();
  EXPECT_EQ(form->GroupBox1->title(), "ドナー,アクセプタ");
  EXPECT_EQ(form->GroupBox1->height(), 175);
  EXPECT_TRUE(form->Edit3->isVisible());
  // The preset's spelling, "1e10", also tells it from a number loaded from a file, which would
  // read "1.0E+10".
  EXPECT_EQ(form->Edit3->text(), "1e10");
  EXPECT_EQ(form->Edit1->text(), "1e16");
}

// A refused setting: the warning box after the numbers are loaded, and the file still runs.
TEST_F(ParameterFileTest, RefusedSettingShowsTheWarningAndTheFileRuns) {
  write(path("user.n_p"), "1e16 39 1e10 45 300 310 10\nmaterial=user\nvalleys=13\n");
  open(path("user.n_p"));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Warning);
  EXPECT_EQ(boxes.shown()[0].caption, "警告");
  EXPECT_NE(boxes.shown()[0].text.find("「valleys=13」：谷の数は 1 から 12 までの整数にしてください。"), std::string::npos);
  // The refused valley count keeps the user material from being chosen: silicon stays checked, and
  // the run covers the file's two temperatures, 300 K and 310 K.
  EXPECT_TRUE(form->MaterialSilicon->isChecked());
  EXPECT_EQ(form->Chart1->series().size(), 2u);
}

TEST_F(ParameterFileTest, DensitiesRoundTripExactly) {
  for (const char* nd : {"2.35e16", "1.25e16"}) {
    SCOPED_TRACE(nd);
    setBoxes({nd, "39", "1e10", "45", "300", "300", "10"});
    form->Button1->click();
    save(path("trip.n_p"));
    // Overwrites the density so that the text checked below can only come from Open.
    form->Edit1->setText("1");
    open(path("trip.n_p"));
    EXPECT_EQ(form->Edit1->text(), QString(nd).toUpper().replace("E", "E+"));
    // Compared without tolerance: a digit lost in the saved text would give another double.
    EXPECT_EQ(form->state.sweep.ND, std::stod(nd));
  }
}

}  // namespace
}  // namespace npc
