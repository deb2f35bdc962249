// The window grows: its starting size is its smallest; made larger, the tab area takes the new
// room and the charts and the grid fill their pages as at the start, the charts' plots grow and
// nothing of a chart covers another part of it; back at the starting size it looks as it always
// has.
#include <QAction>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <map>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "reference_picture.h"
#include "ui/chart_catalogue.h"
#include "ui/fonts.h"

namespace npc {
namespace {

constexpr QSize kLarge(1600, 1000);

// What a chart draws besides its lines, each with the rectangle it covers: the axes' labels (as
// ChartWidget::paintChart sets them: the left ones right-aligned 8 pixels left of the plot, the
// bottom ones centred under their ticks 8 pixels below it), the legend and the lines' end labels.
std::vector<std::pair<std::string, QRectF>> chartTexts(const ChartWidget& chart) {
  constexpr double kTickAndGap = 8;
  const QFontMetricsF metrics(chartAxisLabelFont());
  const QRect plot = chart.plotRect();
  std::vector<std::pair<std::string, QRectF>> texts;
  for (const AxisLabel& label : chart.leftAxisLabels()) {
    const double w = metrics.horizontalAdvance(label.text);
    texts.emplace_back("left " + label.text.toStdString(),
                       QRectF(plot.left() - kTickAndGap - w, label.position - metrics.height() / 2, w, metrics.height()));
  }
  for (const AxisLabel& label : chart.bottomAxisLabels()) {
    const double w = metrics.horizontalAdvance(label.text);
    texts.emplace_back("bottom " + label.text.toStdString(),
                       QRectF(label.position - w / 2, plot.top() + plot.height() + kTickAndGap, w, metrics.height()));
  }
  if (!chart.legendRect().isEmpty()) texts.emplace_back("legend", QRectF(chart.legendRect()));
  for (const ChartWidget::EndLabel& label : chart.endLabels()) {
    texts.emplace_back("end label " + label.text.toStdString(), label.rect);
  }
  return texts;
}

// "a / b" for every two texts of the chart that cover each other, "a outside" for one that
// leaves the widget.
std::vector<std::string> overlaps(const ChartWidget& chart) {
  const auto texts = chartTexts(chart);
  const QRectF widget(QPointF(0, 0), QSizeF(chart.size()));
  std::vector<std::string> found;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!widget.contains(texts[i].second)) found.push_back(texts[i].first + " outside");
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      if (texts[i].second.intersects(texts[j].second)) found.push_back(texts[i].first + " / " + texts[j].first);
    }
  }
  return found;
}

struct WindowSizeTest : testing::MainWindowTest {
  void SetUp() override {
    installFontSubstitutions();
    form->show();
    QApplication::processEvents();
  }
  std::vector<ChartWidget*> charts() const { return {form->Chart1, form->Chart2, form->Chart3, form->Chart4}; }
  // The client's controls that stand beside one another.
  std::vector<QWidget*> clientControls() const {
    return {form->PageControl1, form->Panel1,  form->RadioGroup1, form->GroupBox1,
            form->GroupBox2,    form->Button1, form->Button2,     form->StatusLine};
  }
  void resizeTo(QSize size) {
    form->resize(size);
    QApplication::processEvents();
  }
  // Three held sets under the live curves and every teaching view on: the most a chart shows.
  void showEverything() {
    runWithThreeHeldSets();
    for (QAction* item : {form->ViewLevels, form->ViewIntrinsic, form->ViewIonisation, form->ViewRegimes}) item->trigger();
    ASSERT_TRUE(boxes.shown().empty());
  }
};

TEST_F(WindowSizeTest, TheStartingSizeIsTheSmallest) {
  EXPECT_EQ(form->size(), TForm1::startingSize());
  EXPECT_EQ(form->minimumSize(), TForm1::startingSize());
  resizeTo(TForm1::startingSize() - QSize(100, 50));
  EXPECT_EQ(form->size(), TForm1::startingSize());
  testing::expectLooksLikeReference(*form, "start");
}

TEST_F(WindowSizeTest, TheTabAreaTakesTheNewRoomAndItsChartsAndGridFillTheirPages) {
  form->Button1->click();
  std::map<QWidget*, QRect> before;
  for (QWidget* w : clientControls()) before[w] = w->geometry();
  std::map<QWidget*, QSize> filling;
  for (QWidget* w : {static_cast<QWidget*>(form->StringGrid1), static_cast<QWidget*>(form->Chart1),
                     static_cast<QWidget*>(form->Chart2), static_cast<QWidget*>(form->Chart3),
                     static_cast<QWidget*>(form->Chart4)}) {
    filling[w] = w->size();
  }
  const QSize clientBefore = form->centralWidget()->size();

  resizeTo(kLarge);
  const QSize grown = kLarge - TForm1::startingSize();
  EXPECT_EQ(form->centralWidget()->size(), clientBefore + grown);
  const QRect tabs = form->PageControl1->geometry();
  EXPECT_EQ(tabs.topLeft(), before[form->PageControl1].topLeft());
  EXPECT_EQ(tabs.size(), before[form->PageControl1].size() + grown);
  // Charts and grid keep their margins inside their pages: they grow as the pages do.
  for (const auto& [w, size] : filling) EXPECT_EQ(w->size(), size + grown) << w->objectName().toStdString();
  // The input panel keeps its place; the verdict keeps its place over the tab area's right-hand
  // end; the status line stays at the client's foot and widens.
  for (QWidget* w : {static_cast<QWidget*>(form->RadioGroup1), static_cast<QWidget*>(form->GroupBox1),
                     static_cast<QWidget*>(form->GroupBox2), static_cast<QWidget*>(form->Button1),
                     static_cast<QWidget*>(form->Button2)}) {
    EXPECT_EQ(w->geometry(), before[w]) << w->objectName().toStdString();
  }
  EXPECT_EQ(form->Panel1->geometry(), before[form->Panel1].translated(grown.width(), 0));
  EXPECT_EQ(form->StatusLine->geometry(), before[form->StatusLine].adjusted(0, grown.height(), grown.width(), grown.height()));
  for (QWidget* a : clientControls()) {
    EXPECT_TRUE(form->centralWidget()->rect().contains(a->geometry())) << a->objectName().toStdString();
    for (QWidget* b : clientControls()) {
      if (a == b) continue;
      EXPECT_FALSE(a->geometry().intersects(b->geometry()))
          << a->objectName().toStdString() << " / " << b->objectName().toStdString();
    }
  }
}

TEST_F(WindowSizeTest, LargerChartsDrawLargerPlotsWithNothingCoveringAnythingElse) {
  showEverything();
  for (QAction* axis : {form->XAxisTemperature, form->XAxisInverseTemperature}) {
    axis->trigger();
    resizeTo(TForm1::startingSize());
    std::vector<QRect> plots;
    for (ChartWidget* c : charts()) plots.push_back(c->plotRect());
    resizeTo(kLarge);
    for (std::size_t i = 0; i < plots.size(); ++i) {
      const ChartWidget& chart = *charts()[i];
      const std::string name = chart.objectName().toStdString() + " " + axis->objectName().toStdString();
      // Nearly all of the chart's growth goes to its plot (the labels beside it keep their size),
      // but for the room a legend beside the plot takes on a wide chart.
      const QSize grown = kLarge - TForm1::startingSize();
      const QRect legend = chart.legendRect();
      const int legendBeside = legend.left() > chart.plotRect().right() ? legend.width() + 16 : 0;
      EXPECT_GE(chart.plotRect().width(), plots[i].width() + grown.width() * 9 / 10 - legendBeside) << name;
      EXPECT_GE(chart.plotRect().height(), plots[i].height() + grown.height() * 9 / 10) << name;
      EXPECT_EQ(overlaps(chart), std::vector<std::string>{}) << name;
    }
  }
}

TEST_F(WindowSizeTest, BackAtTheStartingSizeTheWindowLooksAsItAlwaysHas) {
  resizeTo(kLarge);
  resizeTo(TForm1::startingSize());
  testing::expectLooksLikeReference(*form, "start");
  form->Button1->click();
  const std::pair<int, const char*> tabs[] = {{0, "run-electrons"}, {2, "run-fermi"}, {3, "run-grid"}};
  for (const auto& [tab, name] : tabs) {
    form->PageControl1->setCurrentIndex(tab);
    resizeTo(kLarge);
    resizeTo(TForm1::startingSize());
    testing::expectLooksLikeReference(*form, name);
  }
}

}  // namespace
}  // namespace npc
