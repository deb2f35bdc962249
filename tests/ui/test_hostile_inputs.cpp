// Hostile inputs through the window's handlers: each gives its clear message, and nothing else
// changes: the boxes, the grid, the charts, the verdict, the numbers of the last run, the files.
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

#include "main_window_fixture.h"
#include "tests/hostile_inputs.h"

namespace npc {
namespace {

using testing::fileBytes;
using testing::folderContents;

// Everything the user can see or save.
struct WindowContents {
  std::vector<QString> boxes;  // Edit1..Edit8
  int rows = 0, cols = 0;
  std::vector<std::string> cells;
  // Each inner vector is one chart flattened to x, y, x, y, so two points give four numbers, and a
  // point that moves, vanishes or is added makes it differ.
  std::vector<std::vector<double>> series;  // x, y of each chart's points
  std::vector<double> sweep;

  // Members are compared one by one and the doubles exactly, with no tolerance. A NaN among the
  // points would make a snapshot unequal even to its own copy.
  bool operator==(const WindowContents&) const = default;
};

struct HostileInputTest : testing::MainWindowTest {
  // Must stay declared before folder, whose initializer calls dir.path(). The directory and what
  // the tests put in it are removed when the fixture is destroyed.
  QTemporaryDir dir;
  std::string folder = QFile::encodeName(dir.path()).toStdString();

  std::string path(const std::string& name) const { return folder + "/" + name; }
  WindowContents contents() const {
    WindowContents c;
    for (int b = 1; b <= 8; ++b) c.boxes.push_back(form->box(b)->text());
    const auto& grid = form->StringGrid1->grid();
    c.rows = grid.RowCount();
    c.cols = grid.ColCount();
    // Rows count from 0, so this reads one row past the last, and six columns whatever ColCount
    // says. Text left outside the visible grid therefore counts as a change too: with 101 rows,
    // 102 * 6 = 612 cells are kept.
    for (int row = 0; row <= c.rows; ++row)
      for (int col = 0; col <= 5; ++col) c.cells.push_back(grid.cell(col, row));
    for (int chart = 1; chart <= 3; ++chart) {
      std::vector<double> points;
      for (const auto& p : form->chart(chart)->series()) points.insert(points.end(), {p.x, p.y});
      c.series.push_back(points);
    }
    const SweepParameters& s = form->state.sweep;
    c.sweep = {s.ND, s.dED, s.NA, s.dEA, s.Tstart, s.Tend, s.Tstep};
    return c;
  }
  // The lambda holds its own copy of the path, since it is called after this function has
  // returned. decodeName undoes the encodeName that made folder, so Japanese names come back as
  // the same text.
  static std::function<std::optional<QString>()> answer(const std::string& file) {
    return [file] { return std::optional<QString>(QFile::decodeName(file.c_str())); };
  }
  void save(const std::string& file) {
    // The answer has to be in place before the trigger, because the menu handler asks for the file
    // name while it runs.
    form->SaveDialog1->scriptedAnswer = answer(file);
    form->Save1->trigger();
  }
  void open(const std::string& file) {
    form->OpenDialog1->scriptedAnswer = answer(file);
    form->Open1->trigger();
  }
};

TEST_F(HostileInputTest, BoxTexts) {
  form->Button1->click();  // a run whose results must survive
  ASSERT_TRUE(boxes.shown().empty());
  for (const auto& c : testing::hostileBoxTexts()) {
    SCOPED_TRACE(c.what);
    form->Edit1->setText(QString::fromStdString(c.text));
    // Makes sure the box took the text unaltered; otherwise the case would be testing some other
    // input.
    ASSERT_EQ(form->Edit1->text().toStdString(), c.text);
    // Taken after the hostile text is typed, so that text is itself part of what the failed run
    // must leave alone.
    const WindowContents before = contents();
    boxes.forget();
    form->Button1->click();
    // An ASSERT, because the next lines index the first box and would read past the end if none
    // had appeared.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Error);
    EXPECT_EQ(boxes.shown()[0].text, testing::notANumberMessage(c.shown));
    EXPECT_TRUE(contents() == before);
  }
}

TEST_F(HostileInputTest, ParameterFilesThatCannotBeLoaded) {
  const auto cases = testing::makeHostileParameterFiles(folder);
  form->Button1->click();
  // One snapshot serves the whole loop, so a small change left by one bad file also fails the
  // cases after it.
  const WindowContents before = contents();
  // Listed once the hostile files are written, so that they belong to the expected contents.
  const auto files = folderContents(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    boxes.forget();
    open(c.file);
    // Comparing the whole list demands exactly one message, with both its kind and its text.
    EXPECT_EQ(shown(), std::vector<std::string>{"警告|" + c.warning});
    EXPECT_TRUE(contents() == before);
    EXPECT_EQ(folderContents(folder), files);
  }
}

TEST_F(HostileInputTest, HugeAndJapaneseNamedFilesThatHoldTheNumbers) {
  testing::makeHugeFileWithTheNumbersFirst(path("big.n_p"));
  open(path("big.n_p"));
  EXPECT_TRUE(boxes.shown().empty());
  // Nothing has clicked the run button, so these points show that opening a file also runs its
  // sweep.
  EXPECT_EQ(form->chart(1)->series().size(), 2u);  // 300 and 310 K

  // The folder has to exist first: saving into a missing one is refused with a warning, as the
  // next test shows.
  std::filesystem::create_directory(path("測定 データ"));
  const std::string japanese = path("測定 データ/ドナー 1e16.n_p");
  save(japanese);
  EXPECT_EQ(fileBytes(japanese), testing::kSavedNumbersOfTheHugeFile);
  // Clear empties the charts, so the two points found below must come from reopening the file.
  form->Button2->click();  // Clear
  open(japanese);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(form->Edit6->text(), "310");
  EXPECT_EQ(form->chart(1)->series().size(), 2u);
}

TEST_F(HostileInputTest, SaveThatCannotWriteLosesNothing) {
  const std::string readOnly = path("readonly.n_p");
  testing::putFileBytes(readOnly, "1e+15 \r\n30 \r\n1e+09 \r\n40 \r\n20 \r\n30 \r\n5 \r\n");
  ::chmod(readOnly.c_str(), 0444);
  // A directory whose name looks like a parameter file, for the third target below.
  std::filesystem::create_directory(path("folder.n_p"));
  form->Button1->click();
  const WindowContents before = contents();
  const auto files = folderContents(folder);
  for (const auto& [target, reason] : std::vector<std::pair<std::string, std::string>>{
           {readOnly, "読み取り専用のファイルです"},
           {path("ない フォルダ/p.n_p"), "フォルダがありません"},
           {path("folder.n_p"), "フォルダです"}}) {
    SCOPED_TRACE(target);
    boxes.forget();
    save(target);
    EXPECT_EQ(shown(), std::vector<std::string>{"警告|ファイルが開けませんでした。 ファイル「" + target +
                                                "」に保存できませんでした（" + reason + "）。"});
    EXPECT_TRUE(contents() == before);
    EXPECT_EQ(folderContents(folder), files);
  }
  // A read-only file can still be opened.
  boxes.forget();
  open(readOnly);
  EXPECT_TRUE(boxes.shown().empty());
  // The file says 1e+15, so the box shows the number written anew in the program's own format, not
  // the file's text.
  EXPECT_EQ(form->Edit1->text(), "1.0E+15");
}

}  // namespace
}  // namespace npc
