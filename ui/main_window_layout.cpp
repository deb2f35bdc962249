// The main window as it grows: at its starting size every control stands where the form was
// designed (main_window_form.cpp); a larger window gives its new room to the tab area, whose
// charts and grid fill their pages as they do at the start, and 表示 > 並べて表示 shows the charts
// side by side in one page once the tab area holds two of them across and two down.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QTabWidget>

#include <algorithm>

#include "ui/Unit1.h"

namespace {

// Outer size of the window as designed, including frame, title bar and menu; and the frame and
// title bar of the window the layout was designed in.
constexpr int kWindowWidth = 701, kWindowHeight = 513;
constexpr int kFrameBorder = 4, kTitleBarHeight = 23;

// The places of the controls that move as the window grows, at the starting size (the form's).
constexpr QRect kTabArea(248, 48, 417, 393);
constexpr QRect kChartOnItsPage(8, 8, 385, 345);
constexpr QRect kGridOnItsPage(0, 0, 409, 353);
constexpr QPoint kVerdictPanel(496, 0);
constexpr QRect kStatusLine(8, 443, 677, 16);

// Side by side: the charts two across and two down, each at least its starting size, 8 pixels
// apart, with the page's margins the single chart has around it on its own page. The tab area
// then needs the room of its starting size and of one more chart and gap in each direction.
constexpr int kChartGap = 8;
constexpr QSize kSideBySideTabArea(kTabArea.width() + kChartOnItsPage.width() + kChartGap,
                                   kTabArea.height() + kChartOnItsPage.height() + kChartGap);

}  // namespace

QSize TForm1::startingSize() {
  // The window manager adds its own frame and title bar, so the size asked for is the inside
  // (menu bar included).
  return {kWindowWidth - 2 * kFrameBorder, kWindowHeight - 2 * kFrameBorder - kTitleBarHeight};
}

QSize TForm1::sideBySideTabAreaSize() { return kSideBySideTabArea; }

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  layOutForSize();
  updateSideBySideItem();
}

void TForm1::layOutForSize() {
  // What the window has grown by since its starting size (its minimum): the menu bar keeps its
  // height, so the client grows by as much.
  const QSize grown = (size() - startingSize()).expandedTo(QSize(0, 0));
  const int dw = grown.width(), dh = grown.height();
  PageControl1->setGeometry(kTabArea.adjusted(0, 0, dw, dh));
  const QRect chartRect = kChartOnItsPage.adjusted(0, 0, dw, dh);
  if (ViewSideBySide->isChecked()) {
    // Each chart takes half of the room beyond the two starting sizes.
    const int extraWidth = PageControl1->width() - kSideBySideTabArea.width();
    const int extraHeight = PageControl1->height() - kSideBySideTabArea.height();
    const QSize cell(kChartOnItsPage.width() + extraWidth / 2, kChartOnItsPage.height() + extraHeight / 2);
    const int left = kChartOnItsPage.left(), top = kChartOnItsPage.top();
    const int right = left + cell.width() + kChartGap, bottom = top + cell.height() + kChartGap;
    Chart1->setGeometry(QRect(QPoint(left, top), cell));
    Chart2->setGeometry(QRect(QPoint(right, top), cell));
    Chart3->setGeometry(QRect(QPoint(left, bottom), cell));
    Chart4->setGeometry(QRect(QPoint(right, bottom), cell));
  } else {
    for (npc::ChartWidget* c : {Chart1, Chart2, Chart3, Chart4}) c->setGeometry(chartRect);
  }
  StringGrid1->setGeometry(kGridOnItsPage.adjusted(0, 0, dw, dh));
  // The verdict stays over the right-hand end of the tab area; the status line stays at the
  // client's foot, as wide as the client allows.
  Panel1->move(kVerdictPanel + QPoint(dw, 0));
  const QRect status = kStatusLine.adjusted(0, dh, dw, dh);
  if (StatusLine->geometry() != status) {
    StatusLine->setGeometry(status);
    updateStatusLine();  // cut short again to the new width
  }
}

bool TForm1::sideBySideFits() const {
  return PageControl1->width() >= kSideBySideTabArea.width() && PageControl1->height() >= kSideBySideTabArea.height();
}

void TForm1::updateSideBySideItem() {
  const bool fits = sideBySideFits();
  ViewSideBySide->setEnabled(fits);
  // A window made too small for it goes back to the tabs.
  if (!fits && ViewSideBySide->isChecked()) ViewSideBySide->setChecked(false);
}

QWidget* TForm1::chartSheet(const npc::ChartWidget* chart) const {
  if (chart == Chart1) return TabSheet1;
  if (chart == Chart2) return TabSheet2;
  if (chart == Chart3) return TabSheet3;
  if (chart == Chart5) return MobilitySheet;
  if (chart == Chart6) return ResistivitySheet;
  if (chart == Chart7) return HallSheet;
  return TabSheet5;
}

QString TForm1::chartTabText(const npc::ChartWidget* chart) const {
  QWidget* sheet = chartSheet(chart);
  const int transportPage = TransportPages->indexOf(sheet);
  return transportPage >= 0 ? TransportPages->tabText(transportPage) : PageControl1->tabText(PageControl1->indexOf(sheet));
}

void TForm1::showSideBySide(bool on) {
  if (on == sideBySideShown()) return;
  const bool ionisation = session_.chartViews().ionisation;
  if (on) {
    chartTabBeforeSideBySide_ = PageControl1->currentWidget();
    for (npc::ChartWidget* c : {Chart1, Chart2, Chart3, Chart4}) c->setParent(SideBySideSheet);
    // The charts' page is the first tab while it shows; the tabs of the charts it holds hide.
    // (Inserted and removed rather than hidden: a hidden tab that is moved leaves the tab bar
    // drawing the ends of the wrong tabs.)
    PageControl1->insertTab(0, SideBySideSheet, tr("グラフ"));
    for (QWidget* sheet : {TabSheet1, TabSheet2, TabSheet3, TabSheet5}) {
      PageControl1->setTabVisible(PageControl1->indexOf(sheet), false);
    }
    PageControl1->setCurrentWidget(SideBySideSheet);
  } else {
    const bool chartsInFront = PageControl1->currentWidget() == SideBySideSheet;
    for (npc::ChartWidget* c : {Chart1, Chart2, Chart3, Chart4}) c->setParent(chartSheet(c));
    for (QWidget* sheet : {TabSheet1, TabSheet2, TabSheet3}) PageControl1->setTabVisible(PageControl1->indexOf(sheet), true);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet5), ionisation);
    // The tab that was in front before, or the first chart's (the ionisation chart's tab may have
    // gone meanwhile).
    if (chartsInFront) {
      QWidget* back = chartTabBeforeSideBySide_;
      if (!back || !PageControl1->isTabVisible(PageControl1->indexOf(back))) back = TabSheet1;
      PageControl1->setCurrentWidget(back);
    }
    PageControl1->removeTab(PageControl1->indexOf(SideBySideSheet));
  }
  for (npc::ChartWidget* c : {Chart1, Chart2, Chart3}) c->show();
  Chart4->setVisible(!on || ionisation);
  layOutForSize();
}
