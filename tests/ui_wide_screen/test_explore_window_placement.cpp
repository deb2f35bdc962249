// パラメータ探索… opens beside the main window where the screen has room: to its right, else
// below it, over it only when there is none.
#include <QAction>
#include <QScreen>

#include <string>

#include "ui/explore_window.h"
#include "ui/main_window_fixture.h"

namespace npc {
namespace {

TEST(PlaceBeside, RightElseBelowElseOverKeptOnTheScreen) {
  const QRect screen(0, 0, 1920, 1040);  // a taskbar below
  const QSize own(650, 160);
  struct Case {
    const char* name;
    QRect owner;
    QPoint expected;
  };
  const Case cases[] = {
      {"room on the right", QRect(193, 138, 697, 486), QPoint(890, 138)},
      {"just room on the right", QRect(573, 138, 697, 486), QPoint(1270, 138)},
      {"on the right, kept above the taskbar", QRect(100, 950, 697, 80), QPoint(797, 880)},
      {"one pixel short on the right: below", QRect(574, 138, 697, 486), QPoint(574, 624)},
      {"below, kept on the screen's right", QRect(1300, 100, 697, 486), QPoint(1270, 586)},
      {"just room below", QRect(1300, 394, 697, 486), QPoint(1270, 880)},
      {"no room at all: over it, centred", QRect(1300, 395, 600, 486), QPoint(1270, 558)},
      {"over a window larger than the screen", QRect(-50, -20, 2100, 1200), QPoint(675, 500)},
      {"partly above the screen: on the right, kept on it", QRect(-400, -300, 697, 486), QPoint(297, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(placeBeside(c.owner, own, screen), c.expected) << c.name;
  // On a second screen to the right of the first, the area's own edges count.
  EXPECT_EQ(placeBeside(QRect(1920 + 100, 100, 697, 486), own, QRect(1920, 0, 1920, 1080)), QPoint(1920 + 797, 100));
}

struct ExploreWindowPlacementTest : testing::MainWindowTest {
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1920, 1080));
    form->show();
    QApplication::processEvents();
  }
  // Opens the exploration window with the main window's frame at `at`; its frame then.
  QRect openWithMainWindowAt(QPoint at) {
    if (form->ExploreWindow1) form->ExploreWindow1->close();
    form->move(at);
    QApplication::processEvents();
    form->ExploreItem->trigger();
    QApplication::processEvents();
    return form->ExploreWindow1->frameGeometry();
  }
};

TEST_F(ExploreWindowPlacementTest, OpensBesideTheMainWindowWhereTheScreenHasRoom) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Where the window was designed: room on the right.
  QRect explore = openWithMainWindowAt(QPoint(193, 138));
  QRect main = form->frameGeometry();
  EXPECT_EQ(explore.topLeft(), QPoint(main.right() + 1, main.top()));
  EXPECT_FALSE(explore.intersects(main));
  const QSize own = explore.size();

  // Too near the right edge for it: below, left edges level.
  explore = openWithMainWindowAt(QPoint(screen.right() - main.width() - own.width() / 2, 100));
  main = form->frameGeometry();
  EXPECT_EQ(explore.topLeft(), QPoint(main.left(), main.bottom() + 1));
  EXPECT_FALSE(explore.intersects(main));

  // Near the bottom right corner: over it, and on the screen.
  explore = openWithMainWindowAt(QPoint(screen.right() - main.width() - own.width() / 2, screen.bottom() - main.height() - own.height() / 2));
  main = form->frameGeometry();
  EXPECT_TRUE(explore.intersects(main));
  EXPECT_TRUE(screen.contains(explore));

  // Already open, it stays where it is when asked for again.
  const QPoint shownAt = explore.topLeft();
  form->move(193, 138);
  form->ExploreItem->trigger();
  EXPECT_EQ(form->ExploreWindow1->frameGeometry().topLeft(), shownAt);
}

}  // namespace
}  // namespace npc
