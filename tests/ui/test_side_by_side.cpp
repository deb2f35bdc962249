// 表示 > 並べて表示: the charts two across and two down on a page of their own, each at least its
// starting size, so offered only while the tab area holds them; 結果 stays a tab; switched off
// (by hand or by a window made too small) the tabs are as they were.
#include <QAction>
#include <QTabWidget>

#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "reference_picture.h"
#include "ui/fonts.h"

namespace npc {
namespace {

constexpr QSize kChartStartingSize(385, 345);

struct SideBySideTest : testing::MainWindowTest {
  void SetUp() override {
    installFontSubstitutions();
    form->show();
    QApplication::processEvents();
  }
  // The smallest window whose tab area holds the charts side by side.
  QSize smallestSideBySideWindow() const {
    return TForm1::startingSize() + (TForm1::sideBySideTabAreaSize() - form->PageControl1->size());
  }
  void resizeTo(QSize size) {
    form->resize(size);
    QApplication::processEvents();
  }
  // The tabs shown, by their pages' names, and the one in front.
  std::string tabs() const {
    std::string shown;
    for (int i = 0; i < form->PageControl1->count(); ++i) {
      if (!form->PageControl1->isTabVisible(i)) continue;
      const bool current = i == form->PageControl1->currentIndex();
      shown += (shown.empty() ? "" : " ") + std::string(current ? "*" : "") + form->PageControl1->widget(i)->objectName().toStdString();
    }
    return shown;
  }
  // The charts shown on the charts' page: each at least its starting size, inside the page, none
  // over another.
  void expectChartsSideBySide(const std::vector<ChartWidget*>& shown) {
    const QRect page = form->SideBySideSheet->rect();
    for (ChartWidget* c : shown) {
      const std::string name = c->objectName().toStdString();
      EXPECT_TRUE(c->isVisible()) << name;
      EXPECT_EQ(c->parentWidget(), form->SideBySideSheet) << name;
      EXPECT_GE(c->width(), kChartStartingSize.width()) << name;
      EXPECT_GE(c->height(), kChartStartingSize.height()) << name;
      EXPECT_TRUE(page.contains(c->geometry())) << name;
      for (ChartWidget* other : shown) {
        if (other == c) continue;
        EXPECT_FALSE(c->geometry().intersects(other->geometry())) << name << " / " << other->objectName().toStdString();
      }
    }
  }
};

TEST_F(SideBySideTest, OfferedOnlyWhileTheTabAreaHoldsTwoChartsAcrossAndTwoDown) {
  const QSize smallest = smallestSideBySideWindow();
  struct Case {
    const char* name;
    QSize size;
    bool offered;
  };
  const Case cases[] = {
      {"starting size", TForm1::startingSize(), false},
      {"one pixel too narrow", smallest - QSize(1, 0), false},
      {"one pixel too low", smallest - QSize(0, 1), false},
      {"just large enough", smallest, true},
      {"wide but low", QSize(2400, smallest.height() - 1), false},
      {"1920x1080", QSize(1920, 1080), true},
  };
  for (const Case& c : cases) {
    resizeTo(c.size);
    EXPECT_EQ(form->ViewSideBySide->isEnabled(), c.offered) << c.name;
  }
  EXPECT_FALSE(form->ViewSideBySide->isChecked());

  // At the smallest size each chart has just its starting size.
  resizeTo(smallest);
  form->ViewIonisation->trigger();
  form->ViewSideBySide->trigger();
  expectChartsSideBySide({form->Chart1, form->Chart2, form->Chart3, form->Chart4});
  for (ChartWidget* c : {form->Chart1, form->Chart2, form->Chart3, form->Chart4}) EXPECT_EQ(c->size(), kChartStartingSize);
}

TEST_F(SideBySideTest, TheChartsShowTogetherAndTheResultsStayATab) {
  form->Button1->click();
  resizeTo(QSize(1920, 1080));
  form->PageControl1->setCurrentWidget(form->TabSheet2);
  form->ViewSideBySide->trigger();
  EXPECT_EQ(tabs(), "*SideBySideSheet TabSheet4");
  expectChartsSideBySide({form->Chart1, form->Chart2, form->Chart3});
  EXPECT_FALSE(form->Chart4->isVisible());
  EXPECT_EQ(form->PageControl1->tabText(0), "グラフ");

  // The ionisation chart joins them while イオン化率 is checked; its tab stays hidden.
  form->ViewIonisation->trigger();
  EXPECT_EQ(tabs(), "*SideBySideSheet TabSheet4");
  expectChartsSideBySide({form->Chart1, form->Chart2, form->Chart3, form->Chart4});
  EXPECT_EQ(form->Chart4->series().size(), form->Chart1->series().size());

  // The results are a tab away; a run fills the charts where they are.
  form->PageControl1->setCurrentWidget(form->TabSheet4);
  EXPECT_TRUE(form->StringGrid1->isVisible());
  form->Edit1->setText("1e15");
  form->Button1->click();
  EXPECT_EQ(form->Chart1->series().size(), 100u);
  EXPECT_EQ(form->StringGrid1->grid().RowCount(), 101);

  // A chart's picture is offered under its own tab's name.
  form->pictureSaveDialog.scriptedAnswer = [] { return std::optional<QString>(); };
  form->saveChartPicture(form->Chart2);
  EXPECT_EQ(form->pictureSaveDialog.presetName, QStringLiteral("正孔濃度.png"));
}

// The page side by side holds four charts: the transport charts stay in their own tab.
TEST_F(SideBySideTest, TheTransportTabStaysATabBesideTheChartsPage) {
  resizeTo(smallestSideBySideWindow());
  form->ViewTransport->trigger();
  form->ViewSideBySide->trigger();
  ASSERT_TRUE(form->sideBySideShown());
  EXPECT_EQ(tabs(), "*SideBySideSheet TabSheet4 TabSheet6");
  EXPECT_EQ(form->Chart5->parentWidget(), form->MobilitySheet);
  form->ViewTransport->trigger();
  EXPECT_EQ(tabs(), "*SideBySideSheet TabSheet4");
  form->ViewTransport->trigger();
  form->ViewSideBySide->trigger();
  EXPECT_EQ(tabs(), "*TabSheet1 TabSheet2 TabSheet3 TabSheet4 TabSheet6");
}

TEST_F(SideBySideTest, SwitchedOffTheTabsAreAsTheyWere) {
  form->Button1->click();
  resizeTo(QSize(1920, 1080));
  for (QWidget* front : {form->TabSheet3, form->TabSheet4}) {
    form->PageControl1->setCurrentWidget(front);
    const std::string tabsBefore = tabs();
    const QImage before = testing::pictureOf(*form);
    form->ViewSideBySide->trigger();  // the charts' page in front
    EXPECT_EQ(form->PageControl1->currentWidget(), form->SideBySideSheet);
    form->ViewSideBySide->trigger();
    EXPECT_EQ(tabs(), tabsBefore);
    EXPECT_EQ(testing::firstDifference(testing::pictureOf(*form), before), "") << tabsBefore;
  }
  // The ionisation tab comes back when イオン化率 was checked meanwhile.
  form->ViewSideBySide->trigger();
  form->ViewIonisation->trigger();
  form->ViewSideBySide->trigger();
  EXPECT_EQ(tabs(), "TabSheet1 TabSheet2 TabSheet3 *TabSheet4 TabSheet5");
  form->ViewIonisation->trigger();

  // A window made too small goes back to the tabs, and back at the starting size it looks as
  // it always has.
  form->PageControl1->setCurrentIndex(0);
  form->ViewSideBySide->trigger();
  resizeTo(smallestSideBySideWindow() - QSize(0, 1));
  EXPECT_FALSE(form->ViewSideBySide->isChecked());
  EXPECT_FALSE(form->ViewSideBySide->isEnabled());
  EXPECT_EQ(tabs(), "*TabSheet1 TabSheet2 TabSheet3 TabSheet4");
  resizeTo(TForm1::startingSize());
  testing::expectLooksLikeReference(*form, "run-electrons");
}

}  // namespace
}  // namespace npc
