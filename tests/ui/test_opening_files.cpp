// Opening a parameter file without the dialog: named on the command line or dropped on the
// window; and the keys of the commands.
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <string>

#include "main_window_fixture.h"

namespace npc {
namespace {

struct OpeningFilesTest : testing::MainWindowTest {
  std::string folder = ::testing::TempDir() + "npcalc-open-" + std::to_string(::getpid());
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  QString file(const std::string& name, const std::string& bytes) {
    std::ofstream(folder + "/" + name) << bytes;
    return QString::fromStdString(folder + "/" + name);
  }
  void drop(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &dropped);
    QCoreApplication::processEvents();
  }
};

TEST_F(OpeningFilesTest, AGoodFileLoadsAndRunsAsOpenDoes) {
  form->openFile(file("good.n_p", "1.5e16 39 0 0 100 300 5"));
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(form->Edit1->text(), "1.5E+16");
  EXPECT_EQ(form->Chart1->series().size(), 41u);
}

TEST_F(OpeningFilesTest, AFileThatCannotBeLoadedWarnsAndLeavesTheWindowAsAtStart) {
  for (const QString& path : {file("bad.n_p", "1e16 39 word"), QString::fromStdString(folder + "/missing.n_p")}) {
    boxes.forget();
    form->openFile(path);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Warning);
    EXPECT_NE(boxes.shown()[0].text.find(path.toStdString()), std::string::npos);
    EXPECT_EQ(form->Edit1->text(), "1e16");
    EXPECT_EQ(form->Chart1->series().size(), 0u);
    EXPECT_EQ(form->StringGrid1->grid().RowCount(), 1);
  }
}

TEST_F(OpeningFilesTest, AFileNamedOnTheCommandLineOpensWhateverBytesItsNameHolds) {
  // Bytes that are not UTF-8: a QString would turn them into U+FFFD and name another file.
  const std::string name = folder + "/x\xff\xfe.n_p";
  std::ofstream(name) << "2.5e15 40 0 0 100 300 5";
  std::string program = "npcalc", argument = name;
  char* argv[] = {program.data(), argument.data(), nullptr};
  form->openFileNamedOnCommandLine(2, argv);
  EXPECT_EQ(form->Edit1->text(), "1e16");  // once the event loop runs, as the window shows
  QCoreApplication::processEvents();
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(form->Edit1->text(), "2.5E+15");
  EXPECT_EQ(form->Edit2->text(), "40");
  EXPECT_EQ(form->Chart1->series().size(), 41u);

  // A missing one is named in the warning with its bytes; the box shows them as U+FFFD.
  std::string missing = folder + "/y\xff\xfe.n_p";
  char* missingArgv[] = {program.data(), missing.data(), nullptr};
  form->openFileNamedOnCommandLine(2, missingArgv);
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find(missing), std::string::npos);
  EXPECT_TRUE(QString::fromStdString(boxes.shown()[0].text).contains(QStringLiteral("/y\uFFFD\uFFFD.n_p")));

  // An option in its place is not a file.
  std::string option = "-style";
  char* optionArgv[] = {program.data(), option.data(), nullptr};
  boxes.forget();
  form->openFileNamedOnCommandLine(2, optionArgv);
  QCoreApplication::processEvents();
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(form->Edit1->text(), "2.5E+15");
}

TEST_F(OpeningFilesTest, ADroppedParameterFileOpensOtherFilesAreRefused) {
  drop(file("notes.txt", "1e15 39 0 0 100 300 5"));
  EXPECT_EQ(form->Chart1->series().size(), 0u);
  drop(file("dropped.N_P", "1e15 39 0 0 100 300 5"));
  EXPECT_EQ(form->Edit1->text(), "1.0E+15");
  EXPECT_EQ(form->Chart1->series().size(), 41u);
}

TEST_F(OpeningFilesTest, F5RunsAndEnterInABoxDoesNot) {
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  EXPECT_TRUE(form->Button1->toolTip().contains("F5"));
  form->Edit5->setFocus();
  // Through the window, as the platform delivers keys, so that shortcuts apply.
  QTest::keyClick(form->windowHandle(), Qt::Key_Return);
  QTest::qWait(200);
  EXPECT_EQ(form->Chart1->series().size(), 0u);
  // A button's key clicks it the way a click shows: after a moment.
  QTest::keyClick(form->windowHandle(), Qt::Key_F5);
  for (int i = 0; i < 100 && form->Chart1->series().empty(); ++i) QTest::qWait(20);
  EXPECT_EQ(form->Chart1->series().size(), 100u);
}

}  // namespace
}  // namespace npc
