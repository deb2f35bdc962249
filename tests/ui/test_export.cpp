// Taking results out of the main window: copying grid cells, the CSV file, chart pictures, the
// zoom of a new run and the readout.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTemporaryDir>
#include <QDir>
#include <QTest>

#include <fstream>
#include <sstream>

#include "main_window_fixture.h"
#include "mouse_events.h"
#include "ui/chart_export.h"

namespace npc {
namespace {

using testing::sendMouse;

// Looks an item up by its exact label. A label that is not there is recorded as a test failure,
// but the function still returns an action, so callers can chain ->trigger() without checking for
// null.
QAction* menuAction(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
  }
  ADD_FAILURE() << "no menu item " << text.toStdString();
  // ADD_FAILURE does not leave the function, so something must still be returned. This parentless
  // action is not connected to anything, and triggering it changes nothing.
  static QAction none;
  return &none;
}

std::string clipboardText() { return QApplication::clipboard()->text().toStdString(); }

// Reads in binary mode so that the byte order mark and the "\r\n" line ends arrive unchanged for
// the byte-for-byte comparisons. A file that cannot be opened gives an empty string, which then
// fails the caller's comparison.
std::string readFile(const QString& file) {
  std::ifstream in(QFile::encodeName(file).toStdString(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The texts of a run from 300 K to 310 K in steps of 10 K.
const char* const kHeader = "温度Ｔ[K]\tn(T)[cm^-3]\tp(T)[cm^-3]\tフェルミ準位EF[eV]\t禁制帯幅Eg[eV]";
// The rows are kept tab-separated, as the clipboard has them; withSeparator turns the same
// constants into the CSV file's rows, so both outputs are held to one set of numbers.
const char* const kRow300 = "300\t9.9685429E+15\t2.6468622E+4\t0.86866049\t1.0745192";
const char* const kRow310 = "310\t9.9714571E+15\t1.2278962E+5\t0.85792273\t1.07195";

// Works on its own copy and swaps each tab, so "300\t9.9685429E+15" with ',' becomes
// "300,9.9685429E+15". It adds no quoting, which is enough because no header or number in these
// constants holds a comma.
std::string withSeparator(std::string text, char separator) {
  for (char& c : text) {
    if (c == '\t') c = separator;
  }
  return text;
}

// Each test gets a new fixture and so a new, empty temporary folder, which is removed with its
// contents afterwards. Checks that a file is absent or that the folder is empty rely on this.
struct ExportTest : testing::MainWindowTest {
  QTemporaryDir dir;
  // Only builds the name and creates nothing, so path("missing/run.csv") points into a folder that
  // does not exist.
  QString path(const QString& name) const { return dir.filePath(name); }

  // Start 300, end 310 and step 10 give two temperatures, hence a grid of three rows with the
  // captions in row 0. Pending grid changes are published before returning, so that the tests go
  // on from an up-to-date view.
  void smallRun() {
    setBoxes({"1e16", "39", "1e10", "45", "300", "310", "10"});
    form->Button1->click();
    form->StringGrid1->grid().publishPendingChanges();
  }
  ResultsGridView* grid() const { return form->StringGrid1; }
  // Takes column before row, as the grid's own cell() does, while the model's index() wants row
  // before column; the swap is made here.
  QModelIndex cellIndex(int col, int row) const { return grid()->model()->index(row, col); }
  // visualRect answers in viewport coordinates, so events aimed at this point must go to the
  // grid's viewport and not to the grid itself.
  QPoint cellCentre(int col, int row) const { return grid()->visualRect(cellIndex(col, row)).center(); }
};

// ---------------------------------------------------------------------------------------------
// Results grid

TEST_F(ExportTest, SelectionsCopyAsTabSeparatedRows) {
  smallRun();
  // Clicks are aimed by the cells' positions on the screen, so the window is shown and the tab
  // chosen before any position is computed.
  form->show();
  form->PageControl1->setCurrentWidget(form->TabSheet4);
  QWidget* cells = grid()->viewport();

  // Click, then shift-click: the rectangle between them.
  QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, cellCentre(0, 1));
  QTest::mouseClick(cells, Qt::LeftButton, Qt::ShiftModifier, cellCentre(1, 2));
  QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
  // Columns 0 and 1 of rows 1 and 2, without the captions. Every row ends in a newline, the last
  // one too.
  EXPECT_EQ(clipboardText(), "300\t9.9685429E+15\n310\t9.9714571E+15\n");

  // Drag over a rectangle; the context menu's "コピー" copies the same way.
  sendMouse(cells, QEvent::MouseButtonPress, cellCentre(3, 0), Qt::LeftButton, Qt::LeftButton);
  // A move is not caused by a button, hence NoButton, while the left button is still passed as
  // held; that makes it a drag and not a hover.
  sendMouse(cells, QEvent::MouseMove, cellCentre(4, 0), Qt::NoButton, Qt::LeftButton);
  sendMouse(cells, QEvent::MouseMove, cellCentre(4, 1), Qt::NoButton, Qt::LeftButton);
  sendMouse(cells, QEvent::MouseButtonRelease, cellCentre(4, 1), Qt::LeftButton, Qt::NoButton);
  menuAction(grid()->contextMenu(), QStringLiteral("コピー"))->trigger();
  // The drag began in row 0, so the captions of columns 3 and 4 are copied like any other cells,
  // followed by the 300 K row.
  EXPECT_EQ(clipboardText(), "フェルミ準位EF[eV]\t禁制帯幅Eg[eV]\n0.86866049\t1.0745192\n");

  // Ctrl+A takes every cell, caption row included.
  QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboardText(), std::string(kHeader) + "\n" + kRow300 + "\n" + kRow310 + "\n");

  // "すべて選択" does the same as Ctrl+A.
  grid()->clearSelection();
  menuAction(grid()->contextMenu(), QStringLiteral("すべて選択"))->trigger();
  // The clipboard still holds the Ctrl+A copy from above, and the selection was cleared in
  // between, so equality shows that the menu item selected everything again.
  EXPECT_EQ(grid()->selectedText(), clipboardText());
}

// Uses a view of its own, outside the main window, so that the grid's size and contents can be
// chosen freely.
TEST_F(ExportTest, CopyOfPiecesOfASelectionKeepsTheirPlacesAndALargeGridCopiesWhole) {
  ResultsGridView view;
  ResultsGridModel& model = view.grid();
  constexpr int kRows = 200000;
  model.setColCount(3);
  model.setRowCount(kRows);
  for (int row = 0; row < kRows; ++row) {
    // Row 5 reads "5", "5,x", "5". The comma in the middle column shows that copying leaves cell
    // texts as they are, with tabs alone between the cells.
    for (int col = 0; col < 3; ++col) model.setCell(col, row, std::to_string(row) + (col == 1 ? ",x" : ""));
  }
  model.publishPendingChanges();

  // Two rectangles: the cells between them that are not selected stay empty.
  QItemSelection pieces;
  pieces.select(model.index(0, 0), model.index(0, 0));
  pieces.select(model.index(2, 2), model.index(2, 2));
  view.selectionModel()->select(pieces, QItemSelectionModel::ClearAndSelect);
  // The copy spans the smallest rectangle around both pieces, here 3 by 3. Each row therefore has
  // two tabs, and row 1, with nothing selected, consists of them alone.
  EXPECT_EQ(view.selectedText(), "0\t\t\n\t\t\n\t\t2\n");

  // Nothing selected: the current cell alone.
  view.selectionModel()->clearSelection();
  view.setCurrentIndex(model.index(5, 1));
  // Setting the current index also selects that cell, so the selection is cleared a second time.
  // This leaves a current cell, row 5 of column 1, with nothing selected.
  view.selectionModel()->clearSelection();
  EXPECT_EQ(view.selectedText(), "5,x\n");

  view.selectAll();
  const std::string all = view.selectedText();
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), kRows);
  // The last row is 6 + 1 + 8 + 1 + 6 characters and a newline, 23 in all. With the newline count
  // above, this shows that the copy is not cut short.
  EXPECT_EQ(all.substr(all.size() - 23), "199999\t199999,x\t199999\n");
}

TEST_F(ExportTest, CsvSaveWritesTheWholeGridWithAByteOrderMark) {
  smallRun();
  // The scripted answer takes the place of the file dialog: a path stands for a chosen file, an
  // empty optional for Cancel.
  form->csvSaveDialog.scriptedAnswer = [this] { return std::optional<QString>(path("run.csv")); };
  menuAction(grid()->contextMenu(), QStringLiteral("CSVで保存…"))->trigger();
  const std::string expected = std::string("\xEF\xBB\xBF") + withSeparator(kHeader, ',') + "\r\n" +
                               withSeparator(kRow300, ',') + "\r\n" + withSeparator(kRow310, ',') + "\r\n";
  EXPECT_EQ(readFile(path("run.csv")), expected);
  EXPECT_TRUE(boxes.shown().empty());

  // Clear empties the cells and keeps the row count: the file has as many empty rows.
  form->Button2->click();
  form->csvSaveDialog.scriptedAnswer = [this] { return std::optional<QString>(path("cleared.csv")); };
  form->saveResultsCsv();
  // Five empty cells give four commas a row, and the three rows include the caption row. The comma
  // after \xBF also ends the hex escape, which would otherwise take in any hex digit that
  // followed.
  EXPECT_EQ(readFile(path("cleared.csv")), "\xEF\xBB\xBF,,,,\r\n,,,,\r\n,,,,\r\n");

  // Cancel writes nothing.
  form->csvSaveDialog.scriptedAnswer = [] { return std::optional<QString>(); };
  form->saveResultsCsv();
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ExportTest, CsvSaveFailuresWarnAndKeepTheOldFile) {
  smallRun();
  const QString readOnly = path("old.csv");
  // The temporary stream is closed at the end of this statement, so "old" is on disk before the
  // next line takes the write permission away.
  std::ofstream(QFile::encodeName(readOnly).toStdString()) << "old";
  QFile::setPermissions(readOnly, QFile::ReadOwner);
  for (const QString& target : {path("missing/run.csv"), readOnly}) {
    // Forgetting the earlier messages lets the count below stand for this target alone.
    boxes.forget();
    form->csvSaveDialog.scriptedAnswer = [target] { return std::optional<QString>(target); };
    form->saveResultsCsv();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Warning);
    EXPECT_EQ(boxes.shown()[0].caption, "警告");
    // The warning must name the file it could not write, as the path in the local file encoding.
    EXPECT_NE(boxes.shown()[0].text.find(QFile::encodeName(target).toStdString()), std::string::npos);
  }
  EXPECT_EQ(readFile(readOnly), "old");
  EXPECT_FALSE(QFile::exists(path("missing/run.csv")));
}

// ---------------------------------------------------------------------------------------------
// Chart pictures

TEST_F(ExportTest, ChartPicturesAsPngAndSvgAtTheSizeAsked) {
  form->Button1->click();
  ChartWidget* chart = form->Chart1;
  // The size dialog offers the chart's size on the screen; taken as offered.
  std::optional<QSize> offered;
  // Notes the size the dialog was offered and returns the same size as the answer, which stands
  // for accepting it unchanged.
  form->pictureSizeDialog.scriptedAnswer = [&](QSize size) { return offered = size; };
  // The upper-case suffix must still give an SVG, and a name without a suffix gets a PNG under
  // exactly that name.
  for (const QString& name : {QStringLiteral("n.png"), QStringLiteral("n.SVG"), QStringLiteral("no-suffix")}) {
    SCOPED_TRACE(name.toStdString());
    // Without the reset, a pass in which the size dialog was never asked would still see the size
    // of the pass before.
    offered.reset();
    form->pictureSaveDialog.scriptedAnswer = [&] { return std::optional<QString>(path(name)); };
    menuAction(chart->contextMenu(), QStringLiteral("画像を保存…"))->trigger();
    ASSERT_TRUE(QFile::exists(path(name)));
    EXPECT_EQ(offered, QSize(385, 345));
    if (isSvgFileName(name)) {
      QSvgRenderer svg(path(name));
      ASSERT_TRUE(svg.isValid());
      EXPECT_EQ(svg.defaultSize(), QSize(385, 345));
      EXPECT_EQ(svg.viewBox(), QRect(0, 0, 385, 345));
      EXPECT_TRUE(readFile(path(name)).find("電子濃度の温度依存性") != std::string::npos);
    } else {
      // The format is named because "no-suffix" has no ending to tell it from.
      const QImage png(path(name), "PNG");
      ASSERT_FALSE(png.isNull());
      EXPECT_EQ(png.size(), QSize(385, 345));
      // QImage equality also compares the pixel formats, so the drawn picture is first brought to
      // the format the file was read in.
      EXPECT_EQ(png, chart->picture(1).convertToFormat(png.format()));  // the chart as drawn
    }
  }
  EXPECT_TRUE(boxes.shown().empty());

  QImage doubled;
  ASSERT_TRUE(doubled.loadFromData(chartPngBytes(*chart, 2), "PNG"));
  // Scale 2 doubles both sides: 385 x 345 becomes 770 x 690.
  EXPECT_EQ(doubled.size(), QSize(770, 690));

  menuAction(form->Chart3->contextMenu(), QStringLiteral("画像をコピー"))->trigger();
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(385, 345));

  form->pictureSaveDialog.scriptedAnswer = [this] { return std::optional<QString>(path("missing/n.png")); };
  form->saveChartPicture(chart);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].caption, "警告");
}

// The rows from the top down to the end of the title: the topmost rows where some pixel differs
// from the background, whose blend changes from row to row only.
int titleInkHeight(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  // Stays -1 until the first row with ink. Ink in rows 8 to 19 would return 20 - 8 = 12.
  int first = -1;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    // Column 0 serves as the row's background colour, so the measure needs a picture with no ink
    // at its left edge.
    for (int x = 1; x < image.width() && !ink; ++x) ink = image.pixel(x, y) != image.pixel(0, y);
    if (ink && first < 0) first = y;
    if (!ink && first >= 0) return y - first;
  }
  // Reached when no row has ink or when the ink runs on to the bottom row, so that no height can
  // be given.
  return -1;
}

TEST_F(ExportTest, ChartPicturesAtALargerSizeAreLaidOutForItAndTheChartStaysAsItWas) {
  form->Button1->click();
  form->show();
  ChartWidget* chart = form->Chart1;
  // The picture and the plot area are taken before the export, as the state the chart must return
  // to.
  const QImage onScreen = chart->picture();
  const QRect plotOnScreen = chart->plotRect();
  const QSize large(1600, 1200);
  form->pictureSizeDialog.scriptedAnswer = [&](QSize) { return std::optional<QSize>(large); };
  for (const QString& name : {QStringLiteral("large.png"), QStringLiteral("large.svg")}) {
    form->pictureSaveDialog.scriptedAnswer = [&] { return std::optional<QString>(path(name)); };
    menuAction(chart->contextMenu(), QStringLiteral("画像を保存…"))->trigger();
  }
  EXPECT_TRUE(boxes.shown().empty());
  // The window's chart is back at its size, drawn as before.
  EXPECT_EQ(chart->size(), QSize(385, 345));
  EXPECT_EQ(chart->plotRect(), plotOnScreen);
  EXPECT_EQ(chart->picture(), onScreen);

  const QImage png(path("large.png"), "PNG");
  ASSERT_EQ(png.size(), large);
  // Laid out at that size, not the small picture's pixels enlarged: the title keeps its height,
  // and the picture is the one a chart of that size draws, its plot larger.
  EXPECT_EQ(titleInkHeight(png), titleInkHeight(onScreen));
  // Two failed measurements would both be -1 and compare equal above; this makes sure a real title
  // was measured.
  EXPECT_GT(titleInkHeight(onScreen), 5);
  // A separate chart with the same settings and points, resized to the large size, gives the
  // picture the export has to match pixel for pixel.
  ChartWidget alone;
  alone.setSettings(chart->settings());
  for (const ChartSeries::Point& p : chart->series()) alone.addPoint(p.x, p.y);
  alone.resize(large);
  // The chart grows 1600 / 385, about 4.2 times, in width and 1200 / 345, about 3.5 times, in
  // height, so a factor of 3 is passed in both directions.
  EXPECT_GT(alone.plotRect().width(), plotOnScreen.width() * 3);
  EXPECT_GT(alone.plotRect().height(), plotOnScreen.height() * 3);
  EXPECT_EQ(png, alone.picture().convertToFormat(png.format()));

  QSvgRenderer svg(path("large.svg"));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.defaultSize(), large);
  EXPECT_EQ(svg.viewBox(), QRect(QPoint(0, 0), large));
}

TEST_F(ExportTest, CancelInTheSizeDialogWritesNothing) {
  form->Button1->click();
  form->pictureSaveDialog.scriptedAnswer = [this] { return std::optional<QString>(path("n.png")); };
  form->pictureSizeDialog.scriptedAnswer = [](QSize) { return std::optional<QSize>(); };
  menuAction(form->Chart1->contextMenu(), QStringLiteral("画像を保存…"))->trigger();
  EXPECT_FALSE(QFile::exists(path("n.png")));
  // Catches a file saved under some other name as well, which the check for n.png would miss.
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_TRUE(boxes.shown().empty());
}

// The dialog itself: the size offered, brought within 100–8000 pixels; OK gives the boxes' size.
TEST_F(ExportTest, TheSizeDialogOffersTheSizeWithinItsLimits) {
  struct Case {
    QSize offered, shown;
  };
  // The second case lies outside both limits: 50 is raised to 100, and 9000 is lowered to 8000.
  const Case cases[] = {{{385, 345}, {385, 345}}, {{50, 9000}, {100, 8000}}};
  for (const Case& c : cases) {
    QList<int> values;
    // ask() does not return until the dialog closes, so the timer is set beforehand and fires
    // inside the dialog's own event loop. The captured locals outlive it for the same reason.
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      const QList<QSpinBox*> sides = dialog->findChildren<QSpinBox*>();
      if (sides.size() != 2) {  // closed, so that the test fails instead of waiting
        ADD_FAILURE() << sides.size() << " spin boxes";
        return QTest::keyClick(dialog, Qt::Key_Escape);
      }
      // The offered values are read before the boxes are changed, and are compared once ask() has
      // returned.
      for (QSpinBox* side : sides) values << side->value();
      sides[0]->setValue(sides[0]->maximum() + 1);  // no further than the limit
      sides[1]->setValue(1234);
      QTest::keyClick(dialog, Qt::Key_Return);
    });
    // The answer is the same in both cases because it comes from the edited boxes: the first stops
    // at its maximum of 8000, the second holds 1234.
    EXPECT_EQ(PictureSizeDialog().ask(form.get(), c.offered), QSize(8000, 1234));
    EXPECT_EQ(values, (QList<int>{c.shown.width(), c.shown.height()}));
  }
  QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
  EXPECT_EQ(PictureSizeDialog().ask(form.get(), QSize(385, 345)), std::nullopt);
}

// Every text of the SVG names the Japanese face first, then its stand-ins and the generic family
// of its kind: the Gothic texts end in sans-serif, the Mincho ones in serif.
TEST_F(ExportTest, SvgTextsFallBackOnGenericFamilies) {
  form->Button1->click();
  for (ChartWidget* chart : {form->Chart1, form->Chart3}) {
    const QString svg = QString::fromUtf8(chartSvgBytes(*chart));
    // Captures up to the closing double quote; the family names inside stand in single quotes, so
    // the whole list is taken.
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    int gothic = 0, mincho = 0;
    for (const QRegularExpressionMatch& m : family.globalMatch(svg)) {
      const QString families = m.captured(1);
      SCOPED_TRACE(families.toStdString());
      // The first name decides the kind of text, then the complete list is compared, so a missing
      // or reordered fallback fails.
      if (families.startsWith(QStringLiteral("'ＭＳ Ｐゴシック', "))) {
        ++gothic;
        EXPECT_EQ(families, QStringLiteral("'ＭＳ Ｐゴシック', 'IPAPGothic', 'Noto Sans CJK JP', sans-serif"));
      } else if (families.startsWith(QStringLiteral("'ＭＳ Ｐ明朝', "))) {
        ++mincho;
        EXPECT_EQ(families, QStringLiteral("'ＭＳ Ｐ明朝', 'IPAPMincho', 'Noto Serif CJK JP', serif"));
      } else {
        ADD_FAILURE() << "a family without the fallbacks";
      }
    }
    // Both kinds must occur in each chart. Otherwise an SVG with no font-family attributes would
    // pass with the loop never entered.
    EXPECT_GT(gothic, 0);
    EXPECT_GT(mincho, 0);
    QSvgRenderer renderer(svg.toUtf8());
    EXPECT_TRUE(renderer.isValid());
  }
}

TEST_F(ExportTest, ResultDialogsShareTheLastFolderAndTheParameterDialogsKeepNone) {
  smallRun();
  EXPECT_EQ(form->pictureSaveDialog.startFolder(), "");
  // The folder has to exist before the save, since saving into a missing one fails.
  QDir(dir.path()).mkdir("reports");
  form->csvSaveDialog.scriptedAnswer = [this] { return std::optional<QString>(path("reports/run.csv")); };
  form->saveResultsCsv();
  EXPECT_EQ(form->pictureSaveDialog.startFolder(), path("reports"));
  EXPECT_EQ(form->csvSaveDialog.startFolder(), path("reports"));

  form->pictureSaveDialog.scriptedAnswer = [this] { return std::optional<QString>(path("n.png")); };
  form->pictureSizeDialog.scriptedAnswer = [](QSize offered) { return offered; };
  form->saveChartPicture(form->Chart1);
  // Now the other way round: saving a picture moves the folder of the CSV dialog.
  EXPECT_EQ(form->csvSaveDialog.startFolder(), dir.path());
  EXPECT_EQ(form->pictureSaveDialog.presetName, QStringLiteral("電子濃度.png"));

  EXPECT_EQ(form->SaveDialog1->startFolder(), "");
  EXPECT_EQ(form->OpenDialog1->startFolder(), "");
}

// ---------------------------------------------------------------------------------------------
// Zoom and readout

TEST_F(ExportTest, ANewRunStartsUnzoomed) {
  form->Button1->click();
  form->Chart2->setZoom(AxisRange{2, 10}, std::nullopt);
  ASSERT_TRUE(form->Chart2->isZoomed());
  form->Button1->click();
  EXPECT_FALSE(form->Chart2->isZoomed());
  // The axis shows 1000/T, so a run from 10 K to 1000 K spans 1000/1000 = 1 to 1000/10 = 100.
  EXPECT_EQ(form->Chart2->bottomAxisRange(), (AxisRange{1, 100}));
}

TEST_F(ExportTest, HoveringShowsTheNearestPointInTheGridsNumberForms) {
  form->Button1->click();  // 10 K to 1000 K in steps of 10 K
  struct Case {
    ChartWidget* chart;
    std::string text;
  };
  const Case cases[] = {
      {form->Chart1, "T = 300 K\n1000/T = 3.3333333\nn = 9.9685429E+15 cm^-3"},
      {form->Chart2, "T = 300 K\n1000/T = 3.3333333\np = 2.6468622E+4 cm^-3"},
      {form->Chart3, "T = 300 K\n1000/T = 3.3333333\nEF = 0.86866049 eV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ChartSeries& series = c.chart->series();
    // The search compares doubles exactly, so it relies on the series holding 1000.0 / T computed
    // the same way and on 300 K being one of the run's temperatures.
    std::size_t at300 = 0;
    while (series[at300].x != 1000.0 / 300) ++at300;
    const QPointF point = c.chart->mapToPixels(series[at300].x, series[at300].y);
    // No button is pressed or held, so this is a hover, placed exactly on the 300 K point.
    sendMouse(c.chart, QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(c.chart->shownReadout(), std::optional<std::size_t>(at300));
    EXPECT_EQ(c.chart->readoutText(at300).toStdString(), c.text);
  }
  // Outside the plot, or after leaving the chart, no readout shows.
  sendMouse(form->Chart1, QEvent::MouseMove, QPointF(2, 2), Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(form->Chart1->shownReadout());
  QEvent leave(QEvent::Leave);
  // A readout is first made to show and checked, so that the leave event has something to remove.
  sendMouse(form->Chart2, QEvent::MouseMove, form->Chart2->plotRect().center(), Qt::NoButton, Qt::NoButton);
  ASSERT_TRUE(form->Chart2->shownReadout());
  QApplication::sendEvent(form->Chart2, &leave);
  EXPECT_FALSE(form->Chart2->shownReadout());
}

}  // namespace
}  // namespace npc
