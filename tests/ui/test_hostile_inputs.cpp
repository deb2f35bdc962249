// Hostile inputs through the window's handlers: each gives its clear message, and nothing else
// changes: the boxes, the grid, the charts, the verdict, the numbers of the last run, the files.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "main_window_fixture.h"

namespace npc {
namespace {

// Everything the user can see or save.
struct WindowContents {
  std::vector<QString> boxes;  // Edit1..Edit8
  int rows = 0, cols = 0;
  std::vector<std::string> cells;
  std::vector<std::vector<double>> series;  // x, y of each chart's points
  std::vector<double> sweep;

  bool operator==(const WindowContents&) const = default;
};

struct HostileInputTest : testing::MainWindowTest {
  QTemporaryDir dir;

  std::string path(const QString& name) const { return QFile::encodeName(dir.filePath(name)).toStdString(); }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void write(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // The folder's entries with the bytes of its small files.
  std::vector<std::string> folderContents() const {
    std::vector<std::string> entries;
    QDir folder(dir.path());
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
      const std::string file = QFile::encodeName(folder.filePath(name)).toStdString();
      const QFileInfo info(folder.filePath(name));
      entries.push_back(name.toStdString() +
                        (info.isFile() && info.size() < (1 << 20) ? "=" + read(file) : std::string()));
    }
    return entries;
  }
  WindowContents contents() const {
    WindowContents c;
    for (int b = 1; b <= 8; ++b) c.boxes.push_back(form->box(b)->text());
    const auto& grid = form->StringGrid1->grid();
    c.rows = grid.RowCount();
    c.cols = grid.ColCount();
    for (int row = 0; row <= c.rows; ++row)
      for (int col = 0; col <= 5; ++col) c.cells.push_back(grid.cell(col, row));
    for (int chart = 1; chart <= 3; ++chart) {
      std::vector<double> points;
      for (const auto& p : form->chart(chart)->series()) points.insert(points.end(), {p.x, p.y});
      c.series.push_back(points);
    }
    c.sweep = {form->state.sweep.ND,     form->state.sweep.dED,  form->state.sweep.NA,
               form->state.sweep.dEA,    form->state.sweep.Tstart, form->state.sweep.Tend,
               form->state.sweep.Tstep};
    return c;
  }
  void save(const std::string& file) {
    form->SaveDialog1->scriptedAnswer = [file] { return std::optional<QString>(QFile::decodeName(file.c_str())); };
    form->Save1->trigger();
  }
  void open(const std::string& file) {
    form->OpenDialog1->scriptedAnswer = [file] { return std::optional<QString>(QFile::decodeName(file.c_str())); };
    form->Open1->trigger();
  }
};

TEST_F(HostileInputTest, BoxTexts) {
  struct Case {
    const char* what;
    QString text;       // typed into the donor density's box
    std::string shown;  // how the error box shows it
  };
  const QString manyDigits(10000, QChar('9'));
  const QString longExponent = "1e" + QString(10000, QChar('1'));
  const Case cases[] = {
      {"empty", "", ""},
      {"10,000 digits", manyDigits, manyDigits.toStdString()},
      {"an exponent of 10,000 digits", longExponent, longExponent.toStdString()},
      {"full-width digit", QStringLiteral("１e16"), "１e16"},
      {"Unicode minus", QStringLiteral("−5"), "−5"},
      {"NUL byte", QString::fromUtf16(u"1\u0000e16", 5), "1␀e16"},
      {"newline", "1e16\n2", "1e16␊2"},
      {"nan", "nan", "nan"},
      {"inf", "inf", "inf"},
      {"hexadecimal", "0x10", "0x10"},
  };
  form->Button1->click();  // a run whose results must survive
  ASSERT_TRUE(boxes.shown().empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->Edit1->setText(c.text);
    ASSERT_EQ(form->Edit1->text(), c.text);
    const WindowContents before = contents();
    boxes.forget();
    form->Button1->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Error);
    EXPECT_EQ(boxes.shown()[0].text, "'" + c.shown + "' は浮動小数点数ではありません.");
    EXPECT_TRUE(contents() == before);
  }
}

TEST_F(HostileInputTest, ParameterFilesThatCannotBeLoaded) {
  write(path("binary.n_p"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18));
  write(path("empty.n_p"), "");
  QDir(dir.path()).mkdir("folder.n_p");
  {
    std::ofstream digits(path("digits.n_p"), std::ios::binary);
    const std::string block(1 << 20, '7');
    for (int i = 0; i < 100; ++i) digits << block;  // 100 MB of one number
  }
  QDir(dir.path()).mkdir(QStringLiteral("測定 データ"));
  const std::string japanese = path(QStringLiteral("測定 データ/ドナー 1e16.n_p"));
  write(japanese, "");

  struct Case {
    std::string file;
    std::string warning;  // after "ファイル「<file>」"
  };
  const Case cases[] = {
      {path("binary.n_p"), "から7つの数値を読み取れませんでした（1個目が数値ではありません）。"},
      {path("empty.n_p"), "に数値がありません（7個必要です）。"},
      {path("folder.n_p"), "を開けませんでした（フォルダです）。"},
      {path("digits.n_p"),
       "から7つの数値を読み取れませんでした（1個目の数値が倍精度の範囲を超えています）。"},
      {japanese, "に数値がありません（7個必要です）。"},
      {path(QStringLiteral("ない フォルダ/p.n_p")), "を開けませんでした（ファイルがありません）。"},
  };
  form->Button1->click();
  const WindowContents before = contents();
  const auto files = folderContents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    boxes.forget();
    open(c.file);
    EXPECT_EQ(shown(), std::vector<std::string>{"警告|ファイル「" + c.file + "」" + c.warning});
    EXPECT_TRUE(contents() == before);
    EXPECT_EQ(folderContents(), files);
  }
}

TEST_F(HostileInputTest, HugeAndJapaneseNamedFilesThatHoldTheNumbers) {
  {
    std::ofstream big(path("big.n_p"), std::ios::binary);
    big << "1e16 39 1e10 45 300 310 10\n";
    const std::string block(1 << 20, '\xA5');
    for (int i = 0; i < 100; ++i) big << block;
  }
  open(path("big.n_p"));
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(form->chart(1)->series().size(), 2u);

  QDir(dir.path()).mkdir(QStringLiteral("測定 データ"));
  const std::string japanese = path(QStringLiteral("測定 データ/ドナー 1e16.n_p"));
  save(japanese);
  EXPECT_EQ(read(japanese), "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n300 \r\n310 \r\n10 \r\n");
  form->Button2->click();  // Clear
  open(japanese);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(form->Edit6->text(), "310");
  EXPECT_EQ(form->chart(1)->series().size(), 2u);
}

TEST_F(HostileInputTest, SaveThatCannotWriteLosesNothing) {
  const std::string readOnly = path("readonly.n_p");
  write(readOnly, "1e+15 \r\n30 \r\n1e+09 \r\n40 \r\n20 \r\n30 \r\n5 \r\n");
  ::chmod(readOnly.c_str(), 0444);
  QDir(dir.path()).mkdir("folder.n_p");
  form->Button1->click();
  const WindowContents before = contents();
  const auto files = folderContents();
  for (const std::string& target : {readOnly, path(QStringLiteral("ない フォルダ/p.n_p")), path("folder.n_p")}) {
    SCOPED_TRACE(target);
    boxes.forget();
    save(target);
    EXPECT_EQ(shown(), std::vector<std::string>{"警告|ファイルが開けませんでした。"});
    EXPECT_TRUE(contents() == before);
    EXPECT_EQ(folderContents(), files);
  }
  // A read-only file can still be opened.
  boxes.forget();
  open(readOnly);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(form->Edit1->text(), "1.0E+15");
}

}  // namespace
}  // namespace npc
