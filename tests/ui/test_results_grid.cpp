// The results grid: the model showing the cell store (tests/session/test_grid_cells.cpp) within
// its counts, its coalesced notifications, the fixed-size view and its labels that stay in place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include <string>
#include <vector>

#include "mouse_events.h"
#include "ui/results_grid.h"

namespace npc {
namespace {

QString shown(const ResultsGridModel& model, int col, int row) {
  return model.data(model.index(row, col)).toString();
}

TEST(ResultsGridModel, StartsWithOneEmptyRowOfFourColumnsThatCannotBeEdited) {
  ResultsGridModel model;
  EXPECT_EQ(model.RowCount(), 1);
  EXPECT_EQ(model.ColCount(), 4);
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.columnCount(), 4);
  EXPECT_EQ(shown(model, 3, 0), "");
  EXPECT_EQ(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

TEST(ResultsGridModel, CellsOutsideTheCountsStayStoredAndAppearWhenTheCountsGrow) {
  ResultsGridModel model;
  model.setCell(4, 0, "禁制帯幅Eg[eV]");  // column 4 while ColCount is 4, as a run does
  model.setCell(2, 5, "1.0000000E+16");
  model.cells().setNumberCell(5, 1, 1.6243570883511622e10);  // a number, in its column's form
  model.cells().setNumberForm(5, FloatFormat::ffExponent);
  EXPECT_EQ(model.cell(4, 0), "禁制帯幅Eg[eV]");
  model.publishPendingChanges();
  EXPECT_EQ(model.columnCount(), 4);

  model.setColCount(6);
  model.setRowCount(6);
  model.publishPendingChanges();
  EXPECT_EQ(model.columnCount(), 6);
  EXPECT_EQ(shown(model, 4, 0), QStringLiteral("禁制帯幅Eg[eV]"));
  EXPECT_EQ(shown(model, 2, 5), "1.0000000E+16");
  EXPECT_EQ(shown(model, 5, 1), "1.6243571E+10");

  // Lowering the counts hides; raising them again shows the same texts.
  model.setRowCount(1);
  model.setColCount(2);
  model.publishPendingChanges();
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.cell(2, 5), "1.0000000E+16");
  model.setRowCount(6);
  model.setColCount(6);
  model.publishPendingChanges();
  EXPECT_EQ(shown(model, 2, 5), "1.0000000E+16");
  EXPECT_EQ(shown(model, 5, 1), "1.6243571E+10");
}

struct NotificationLog {
  explicit NotificationLog(ResultsGridModel& model) {
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [this](const QModelIndex&, int first, int last) { rowsInserted.push_back({first, last}); });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [this](const QModelIndex&, int first, int last) { rowsRemoved.push_back({first, last}); });
    QObject::connect(&model, &QAbstractItemModel::columnsInserted,
                     [this](const QModelIndex&, int first, int last) { columnsInserted.push_back({first, last}); });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex& a, const QModelIndex& b) {
      dataChanged.push_back({a.row(), a.column(), b.row(), b.column()});
    });
  }
  std::vector<std::vector<int>> rowsInserted, rowsRemoved, columnsInserted, dataChanged;
};

TEST(ResultsGridModel, ARunsChangesAreAnnouncedTogetherWhenTheEventLoopRuns) {
  ResultsGridModel model;
  model.setCell(0, 0, "old");
  model.publishPendingChanges();
  NotificationLog log(model);

  // A run of 100 rows as the Run command writes them.
  for (int row = 1; row <= 100; ++row) {
    for (int col = 0; col < 5; ++col) model.setCell(col, 0, "caption" + std::to_string(col));
    for (int col = 0; col < 5; ++col) model.setCell(col, row, std::to_string(row * 10 + col));
    model.setRowCount(row + 1);
    model.setColCount(5);
  }
  EXPECT_TRUE(log.rowsInserted.empty());
  EXPECT_EQ(model.rowCount(), 1);  // the views still see the old shape
  EXPECT_EQ(model.RowCount(), 101);

  QCoreApplication::processEvents();
  EXPECT_EQ(log.rowsInserted, (std::vector<std::vector<int>>{{1, 100}}));
  EXPECT_EQ(log.columnsInserted, (std::vector<std::vector<int>>{{4, 4}}));
  // Only row 0 of four columns was shown before: new rows and columns need no word of their own.
  EXPECT_EQ(log.dataChanged, (std::vector<std::vector<int>>{{0, 0, 0, 3}}));
  EXPECT_EQ(model.rowCount(), 101);
  EXPECT_EQ(shown(model, 4, 100), "1004");

  // Rewriting a cell with its own text is no change at all.
  model.setCell(0, 0, "caption0");
  model.setRowCount(5);
  QCoreApplication::processEvents();
  EXPECT_EQ(log.dataChanged.size(), 1u);
  EXPECT_EQ(log.rowsRemoved, (std::vector<std::vector<int>>{{5, 100}}));
}

TEST(ResultsGridView, FixedSizesHiddenHeadersAndRememberedColumnWidths) {
  ResultsGridView view;
  view.resize(409, 353);
  EXPECT_TRUE(view.horizontalHeader()->isHidden());
  EXPECT_TRUE(view.verticalHeader()->isHidden());
  EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(view.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  EXPECT_EQ(view.columnWidth(0), 100);
  EXPECT_EQ(view.columnWidth(3), 100);
  EXPECT_EQ(view.rowHeight(0), 24);

  // A width set for a column beyond the count is taken when the column appears.
  view.setColWidth(6, 40);
  view.shapeGrid(200000, 7, 50);
  QCoreApplication::processEvents();
  EXPECT_EQ(view.model()->rowCount(), 200000);
  EXPECT_EQ(view.columnWidth(0), 50);
  EXPECT_EQ(view.columnWidth(4), 100);
  EXPECT_EQ(view.columnWidth(6), 40);
  EXPECT_EQ(view.rowHeight(199999), 24);
  EXPECT_EQ(view.rowViewportPosition(199999) - view.rowViewportPosition(0), 199999 * 24);

  // The grid never scrolls by itself: writing the last row leaves the first in view.
  view.grid().setCell(0, 199999, "last");
  QCoreApplication::processEvents();
  EXPECT_EQ(view.rowAt(0), 0);
}

// A grid of a run's shape, a million rows: the header row, and texts in the rows looked at.
class ScrolledGridTest : public ::testing::Test {
 protected:
  static constexpr int kRows = 1000000;
  void SetUp() override {
    view.resize(409, 353);
    view.shapeGrid(kRows, 5, 50);
    const char* header[] = {"温度Ｔ[K]", "n(T)[cm^-3]", "p(T)[cm^-3]", "フェルミ準位EF[eV]", "禁制帯幅Eg[eV]"};
    for (int col = 0; col < 5; ++col) view.grid().setCell(col, 0, header[col]);
    for (int row : {1, 2, 3, 500, 501, 502, 503, kRows - 2, kRows - 1}) {
      for (int col = 0; col < 5; ++col) view.grid().setCell(col, row, std::to_string(row) + "." + std::to_string(col));
    }
    view.show();
    QCoreApplication::processEvents();
  }
  // Scrolled as the scroll bars scroll it: by rows and by columns.
  void scrollTo(int firstRow, int firstCol) {
    view.verticalScrollBar()->setValue(firstRow);
    view.horizontalScrollBar()->setValue(firstCol);
    QCoreApplication::processEvents();
  }
  // The point of the viewport in the middle of the cell `rows` below the top and `cols` right of
  // the left edge.
  QPoint inCell(int rows, int cols) const {
    int x = 0;
    for (int col = view.columnAt(0); cols > 0; ++col, --cols) x += view.columnWidth(col);
    return {x + 10, rows * ResultsGridView::kRowHeight + 10};
  }
  QImage picture() {
    QCoreApplication::processEvents();
    return view.grab().toImage();
  }
  QList<QTableView*> labelViews() const { return view.findChildren<QTableView*>(); }

  ResultsGridView view;
};

// Unscrolled, the labels are not there at all (nothing they would show differs from what lies
// beneath them, and a run's rows reach one view, not four); scrolled away and back, the grid's
// picture, selected and current cells with the focus included, is the same as before.
TEST_F(ScrolledGridTest, UnscrolledTheLabelsAreNotThereAndScrolledBackTheGridLooksTheSame) {
  ASSERT_EQ(labelViews().size(), 3u);
  view.setFocus();
  view.selectionModel()->select(QItemSelection(view.grid().index(0, 0), view.grid().index(2, 1)),
                                QItemSelectionModel::ClearAndSelect);
  view.selectionModel()->setCurrentIndex(view.grid().index(0, 1), QItemSelectionModel::NoUpdate);
  for (bool focus : {true, false}) {
    SCOPED_TRACE(focus ? "with the focus" : "without");
    if (!focus) view.clearFocus();
    const QImage unscrolled = picture();
    EXPECT_FALSE(view.labelsShown());
    for (QTableView* labels : labelViews()) EXPECT_TRUE(labels->isHidden());
    view.verticalScrollBar()->setValue(5);
    view.horizontalScrollBar()->setValue(1);
    picture();
    EXPECT_TRUE(view.labelsShown());
    for (QTableView* labels : labelViews()) EXPECT_FALSE(labels->isHidden());
    view.verticalScrollBar()->setValue(0);
    view.horizontalScrollBar()->setValue(0);
    EXPECT_TRUE(unscrolled == picture());
    EXPECT_FALSE(view.labelsShown());
  }
}

// Scrolled down 500 rows and right, the header row is still at the top, the temperatures at the
// left, scrolled in step with the cells beside them; a million rows down too.
TEST_F(ScrolledGridTest, TheHeaderRowAndTheTemperaturesStayWhileTheGridScrolls) {
  const QImage unscrolled = picture();
  const QRect port = view.viewport()->geometry();
  const auto band = [&](const QImage& image, QRect rect) { return image.copy(rect.translated(port.topLeft())); };
  const QRect headerBand(0, 0, port.width(), ResultsGridView::kRowHeight);
  const QRect temperatureBand(0, 0, 48, port.height());  // within column 0's 50 pixels, its grid line aside

  const QTableView& headers = view.headerRowLabels();
  const QTableView& temperatures = view.temperatureLabels();
  const QTableView& corner = view.cornerLabel();
  const auto shown = [](const QTableView& labels, QPoint at) {
    return labels.model()->index(labels.rowAt(at.y()), labels.columnAt(at.x())).data().toString().toStdString();
  };

  scrollTo(500, 0);
  EXPECT_EQ(view.rowAt(0), 500);
  EXPECT_TRUE(band(unscrolled, headerBand) == band(picture(), headerBand));
  EXPECT_EQ(shown(headers, inCell(0, 2)), "p(T)[cm^-3]");
  EXPECT_EQ(shown(temperatures, inCell(1, 0)), "501.0");
  EXPECT_EQ(shown(view, inCell(1, 1)), "501.1");

  scrollTo(0, 1);
  EXPECT_TRUE(band(unscrolled, temperatureBand) == band(picture(), temperatureBand));
  scrollTo(500, 1);
  // The temperature column covers the column scrolled under it, n(T), and takes its width: the
  // next column shows whole beside it.
  EXPECT_EQ(view.columnAt(0), 1);
  EXPECT_EQ(temperatures.width(), view.columnWidth(1));
  EXPECT_EQ(corner.width(), view.columnWidth(1));
  EXPECT_EQ(shown(corner, {5, 5}), "温度Ｔ[K]");
  EXPECT_EQ(shown(headers, inCell(0, 1)), "p(T)[cm^-3]");
  EXPECT_EQ(shown(temperatures, inCell(2, 0)), "502.0");
  EXPECT_EQ(shown(view, inCell(2, 1)), "502.2");
  for (const QTableView* labels : {&headers, &temperatures, &corner}) EXPECT_TRUE(labels->isVisible());
  // What a point means is what it shows.
  EXPECT_EQ(view.indexAt(inCell(0, 1)), view.grid().index(0, 2));
  EXPECT_EQ(view.indexAt(inCell(2, 0)), view.grid().index(502, 0));
  EXPECT_EQ(view.indexAt({5, 5}), view.grid().index(0, 0));
  EXPECT_EQ(view.indexAt(inCell(2, 1)), view.grid().index(502, 2));

  // At the ends of the scroll bars the last row and column end at the viewport's far edges and
  // the first ones shown are cut: the labels then cover them whole, and the next show whole.
  scrollTo(view.verticalScrollBar()->maximum(), view.horizontalScrollBar()->maximum());
  const int below = headers.height(), beside = temperatures.width();
  EXPECT_GE(below, ResultsGridView::kRowHeight);
  EXPECT_GE(beside, 50);
  EXPECT_EQ(view.rowViewportPosition(view.rowAt(below)), below);
  EXPECT_EQ(view.columnViewportPosition(view.columnAt(beside)), beside);
  EXPECT_EQ(shown(temperatures, {5, port.height() - 12}), std::to_string(kRows - 1) + ".0");
  EXPECT_EQ(shown(corner, {5, 5}), "温度Ｔ[K]");
  EXPECT_EQ(shown(headers, {port.width() - 12, 5}), "禁制帯幅Eg[eV]");
  EXPECT_EQ(view.indexAt({5, port.height() - 12}), view.grid().index(kRows - 1, 0));
}

// Over the labels the mouse selects what it points at, a drag from a label into the cells selects
// from the label, and the copy is the selected texts; Ctrl+A, the wheel and the context menu work
// over them as over the grid.
TEST_F(ScrolledGridTest, SelectingCopyingAndTheMenuWorkOverTheLabels) {
  scrollTo(500, 1);
  QWidget* headers = view.headerRowLabels().viewport();
  QWidget* temperatures = view.temperatureLabels().viewport();
  // A click on a header label: that cell, its text.
  testing::sendMouse(headers, QEvent::MouseButtonPress, inCell(0, 1), Qt::LeftButton, Qt::LeftButton);
  testing::sendMouse(headers, QEvent::MouseButtonRelease, inCell(0, 1), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(view.currentIndex(), view.grid().index(0, 2));
  EXPECT_EQ(view.selectedText(), "p(T)[cm^-3]\n");
  // From the header label of p down into the cells: the header and the rows shown under it.
  testing::drag(headers, inCell(0, 1), inCell(2, 2));
  std::string expected = "p(T)[cm^-3]\tフェルミ準位EF[eV]\n";
  for (int row = 1; row <= 502; ++row) {
    const bool written = row <= 3 || row >= 500;
    expected += written ? std::to_string(row) + ".2\t" + std::to_string(row) + ".3\n" : "\t\n";
  }
  EXPECT_EQ(view.selectedText(), expected);
  // From a temperature up into the header row, as the grid itself is dragged.
  testing::drag(temperatures, inCell(2, 0), {5, 5});
  EXPECT_EQ(view.selectionModel()->selection().size(), 1);
  EXPECT_EQ(view.selectionModel()->selection().front(),
            QItemSelectionRange(view.grid().index(0, 0), view.grid().index(502, 0)));
  testing::drag(view.viewport(), inCell(2, 2), inCell(0, 1));
  EXPECT_EQ(view.selectionModel()->selection().front(),
            QItemSelectionRange(view.grid().index(0, 2), view.grid().index(502, 3)));

  // The focus stays with the grid: its keys copy and select everything.
  view.setFocus();
  testing::sendMouse(temperatures, QEvent::MouseButtonPress, inCell(1, 0), Qt::LeftButton, Qt::LeftButton);
  testing::sendMouse(temperatures, QEvent::MouseButtonRelease, inCell(1, 0), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(view.hasFocus());
  EXPECT_EQ(view.selectedText(), "501.0\n");
  QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
  QApplication::sendEvent(&view, &selectAll);
  EXPECT_EQ(view.selectionModel()->selection().front(),
            QItemSelectionRange(view.grid().index(0, 0), view.grid().index(kRows - 1, 4)));

  // A turn of the wheel over the header row scrolls the grid, the temperatures with it.
  QWheelEvent wheel(QPointF(inCell(0, 1)), QPointF(headers->mapToGlobal(inCell(0, 1))), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(headers, &wheel);
  EXPECT_GT(view.rowAt(0), 500);
  EXPECT_EQ(view.temperatureLabels().rowAt(ResultsGridView::kRowHeight), view.rowAt(ResultsGridView::kRowHeight));
  EXPECT_EQ(view.headerRowLabels().rowAt(0), 0);

  // The grid's menu, and none while the grid has its menu switched off (a sweep running).
  for (Qt::ContextMenuPolicy policy : {Qt::DefaultContextMenu, Qt::NoContextMenu}) {
    view.setContextMenuPolicy(policy);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, inCell(0, 1), headers->mapToGlobal(inCell(0, 1)));
    QApplication::sendEvent(headers, &menu);
    EXPECT_EQ(view.contextMenu()->isVisible(), policy == Qt::DefaultContextMenu);
    view.contextMenu()->hide();
  }
}

}  // namespace
}  // namespace npc
