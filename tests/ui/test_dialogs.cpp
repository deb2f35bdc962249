// The version dialog, the usage dialog, their modal showing and placement, and the fonts they use.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

#include "ui/About.h"
#include "ui/fonts.h"
#include "ui/help.h"
#include "ui/modal_placement.h"
#include "ui/program_icon.h"

namespace {

// The program registers the font stand-ins right after the application object exists, before
// any window; do the same before the first test resolves a font.
class FontSubstitutionEnvironment : public ::testing::Environment {
 public:
  // GoogleTest calls this after main has entered the test run and before the first test, so the
  // fonts are registered whatever order the static objects were built in.
  void SetUp() override { npc::installFontSubstitutions(); }
};
// Registration happens as a side effect of initialising this pointer, before main runs. GoogleTest
// takes ownership of the environment and deletes it, so nothing here may delete it.
[[maybe_unused]] ::testing::Environment* const fontEnvironment =
    ::testing::AddGlobalTestEnvironment(new FontSubstitutionEnvironment);

// Shows the dialog through the program's helper; `whileShown` runs inside the modal loop and
// must end the dialog. A guard ends a dialog that a broken test left open, so the run cannot hang.
int showAndRun(QDialog& dialog, const std::function<void()>& whileShown) {
  // The call that shows the dialog blocks until it ends, so the callback has to be queued first; a
  // zero timer fires once an event loop is running. Naming the dialog as context drops the
  // callback if the dialog is destroyed.
  QTimer::singleShot(0, &dialog, whileShown);
  QTimer guard;
  guard.setSingleShot(true);
  // The result -1 differs from both Accepted (1) and Rejected (0), so a test that compares the
  // returned value fails instead of mistaking the timeout for a normal close.
  QObject::connect(&guard, &QTimer::timeout, &dialog, [&dialog] { dialog.done(-1); });
  guard.start(10000);
  const int result = npc::showModalCentredFirstTime(dialog);
  guard.stop();
  return result;
}

// Sends the press and the release straight to the target, without needing an active window.
// sendEvent returns after delivery and does not take ownership, so both events can live on the
// stack. A key event that the target ignores goes on to its parent widgets, which is how a key
// sent to a button can reach the dialog.
void pressKey(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

// Uses the full screen geometry, not the area left over by task bars; the placement test below
// computes its centre from the same size.
QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

// Equal minimum, maximum and current sizes are what make the window impossible to resize. The
// sizes are those of the client area, without the frame.
void expectToolWindowOfFixedSize(const QDialog& dialog, QSize client) {
  EXPECT_EQ(dialog.size(), client);
  EXPECT_EQ(dialog.minimumSize(), client);
  EXPECT_EQ(dialog.maximumSize(), client);
  const Qt::WindowFlags flags = dialog.windowFlags();
  // Window types share bits: Qt::Tool is 0xb, and its bits are also all set in Qt::SplashScreen
  // (0xf). The type is therefore masked out and compared as a whole rather than tested as a flag.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(dialog.palette().color(QPalette::Window), dialog.palette().color(QPalette::Button));
}

// ---------------------------------------------------------------------------------------------
// Fonts

TEST(Fonts, TheTwoFacesResolveToTheFreeStandIns) {
  // QFontInfo reports the font that was really matched, while QFont::family() would only repeat
  // the requested name. The check therefore needs the IPA fonts installed on the machine that runs
  // it.
  EXPECT_EQ(QFontInfo(npc::pixelFont(npc::kGothicFamily, 12)).family(), QStringLiteral("IPAPGothic"));
  EXPECT_EQ(QFontInfo(npc::pixelFont(npc::kMinchoFamily, 12)).family(), QStringLiteral("IPAPMincho"));

  // A second registration adds nothing to the lists.
  const QStringList gothicBefore = QFont::substitutes(npc::kGothicFamily);
  npc::installFontSubstitutions();
  EXPECT_EQ(QFont::substitutes(npc::kGothicFamily), gothicBefore);
  // The size is asserted first because the next lines index into the list. Names are compared
  // without regard to case, so the check holds even if Qt keeps them in lower case.
  ASSERT_EQ(gothicBefore.size(), 2);
  EXPECT_EQ(gothicBefore[1].compare(QStringLiteral("Noto Sans CJK JP"), Qt::CaseInsensitive), 0);
  const QStringList mincho = QFont::substitutes(npc::kMinchoFamily);
  ASSERT_EQ(mincho.size(), 3);
  EXPECT_EQ(mincho[1].compare(QStringLiteral("Noto Serif CJK JP"), Qt::CaseInsensitive), 0);
  EXPECT_EQ(mincho[2].compare(QStringLiteral("Noto Sans CJK JP"), Qt::CaseInsensitive), 0);
}

TEST(Fonts, PixelFontCarriesHeightAndStyle) {
  const QFont boldItalic = npc::pixelFont(npc::kGothicFamily, 16, true, true);
  EXPECT_EQ(boldItalic.pixelSize(), 16);
  EXPECT_TRUE(boldItalic.bold());
  EXPECT_TRUE(boldItalic.italic());
  // The resolved font is asked as well, to show that the matched face really comes out at 16
  // pixels and not at a nearby size.
  EXPECT_EQ(QFontInfo(boldItalic).pixelSize(), 16);
  const QFont regular = npc::pixelFont(npc::kGothicFamily, 12);
  EXPECT_FALSE(regular.bold());
  EXPECT_FALSE(regular.italic());
}

// ---------------------------------------------------------------------------------------------
// Version dialog

TEST(AboutBox, CaptionFontAndControls) {
  TAboutBox box;
  EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報"));
  expectToolWindowOfFixedSize(box, QSize(298, 186));
  EXPECT_EQ(box.font().pixelSize(), 12);
  EXPECT_EQ(QFontInfo(box.font()).family(), QStringLiteral("IPAPGothic"));

  struct Placed {
    QWidget* widget;
    const char* name;
    QWidget* parent;
    QRect geometry;  // an empty size: the control sizes itself to its text
  };
  // Positions are relative to the parent in the same row. A width or height of 0 skips that check:
  // Comments has a set width of 105, but its height depends on how its text wraps and is checked
  // further down.
  const Placed controls[] = {
      {box.Panel1, "Panel1", &box, {8, 8, 281, 137}},
      {box.ProgramIcon, "ProgramIcon", box.Panel1, {8, 8, 65, 57}},
      {box.ProductName, "ProductName", box.Panel1, {88, 16, 0, 0}},
      {box.Version, "Version", box.Panel1, {176, 48, 0, 0}},
      {box.Notice, "Notice", box.Panel1, {8, 80, 0, 0}},
      {box.Label1, "Label1", box.Panel1, {88, 80, 0, 0}},
      {box.Comments, "Comments", box.Panel1, {152, 104, 105, 0}},
      {box.OKButton, "OKButton", &box, {111, 156, 75, 25}},
  };
  for (const Placed& c : controls) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.widget->objectName(), QString::fromLatin1(c.name));
    EXPECT_EQ(c.widget->parentWidget(), c.parent);
    // The position is compared for each control, even where the size is left to the text.
    EXPECT_EQ(c.widget->pos(), c.geometry.topLeft());
    if (c.geometry.width() > 0) {
      EXPECT_EQ(c.widget->width(), c.geometry.width());
    }
    if (c.geometry.height() > 0) {
      EXPECT_EQ(c.widget->height(), c.geometry.height());
    }
    // Whatever the texts, everything stays inside the panel's bevel.
    if (c.parent == box.Panel1) {
      // contentsRect() is in the panel's own coordinates and a child's geometry() is in those of
      // its parent, so the two rectangles can be compared directly.
      EXPECT_TRUE(box.Panel1->contentsRect().contains(c.widget->geometry()));
    }
  }
  // Comments is left out because it wraps at a set width, so its size need not equal its size
  // hint.
  for (QLabel* label : {box.ProductName, box.Version, box.Notice, box.Label1}) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_EQ(label->size(), label->sizeHint());
  }
  // QRect::right() is x + width - 1. With Notice at x = 8 and Label1 at x = 88, Notice may be at
  // most 80 pixels wide: its right edge is then 87, still below 88.
  EXPECT_LT(box.Notice->geometry().right(), box.Label1->x());  // the two texts on row 80 do not touch

  EXPECT_EQ(box.ProductName->text(), QStringLiteral("ミルトア"));
  EXPECT_EQ(box.ProductName->font().pixelSize(), 16);
  EXPECT_TRUE(box.ProductName->font().italic());
  EXPECT_EQ(box.ProductName->palette().color(QPalette::WindowText), QColor(0, 128, 128));
  EXPECT_TRUE(box.ProductName->autoFillBackground());
  EXPECT_EQ(box.Version->text(), QStringLiteral("バージョン1.0"));
  EXPECT_FALSE(box.Notice->text().isEmpty());
  EXPECT_FALSE(box.Label1->text().isEmpty());
  EXPECT_FALSE(box.Comments->text().isEmpty());
  EXPECT_TRUE(box.Comments->wordWrap());
  EXPECT_EQ(box.Comments->font().pixelSize(), 15);
  // The height must be exactly what the wrapped text needs at 105 pixels, so a change of text or
  // font has to be followed by the label.
  EXPECT_EQ(box.Comments->height(), box.Comments->heightForWidth(105));

  EXPECT_TRUE(box.ProgramIcon->hasScaledContents());
  // The pixmap keeps its own 48 by 51 size; the scaled contents stretch it to the 65 by 57 label
  // when it is painted.
  EXPECT_EQ(box.ProgramIcon->pixmap().size(), QSize(48, 51));
  EXPECT_EQ(box.OKButton->text(), QStringLiteral("OK"));
  EXPECT_TRUE(box.OKButton->isDefault());
}

TEST(AboutBox, PanelBevelIsLoweredOutsideRaisedInside) {
  TAboutBox box;
  // grab() renders the dialog without showing it, so no modal loop is needed here.
  const QImage image = box.grab().toImage();
  const QRect panel = box.Panel1->geometry();
  auto lightness = [&](int x, int y) { return QColor(image.pixel(x, y)).lightness(); };
  // Samples are taken halfway along each side, away from the corners where light and dark lines
  // meet. For the panel at (8, 8) sized 281 by 137, mid is 8 + 68 = 76 and centre is 8 + 140 =
  // 148.
  const int mid = panel.top() + panel.height() / 2;
  const int centre = panel.left() + panel.width() / 2;
  // Top and left: dark outer line, light inner line. Bottom and right: light outer, dark inner.
  EXPECT_LT(lightness(panel.left(), mid), lightness(panel.left() + 1, mid));
  EXPECT_LT(lightness(centre, panel.top()), lightness(centre, panel.top() + 1));
  // right() and bottom() name the last pixel inside the rectangle, here 288 and 144, so they hit
  // the outer line itself and subtracting 1 steps inwards.
  EXPECT_GT(lightness(panel.right(), mid), lightness(panel.right() - 1, mid));
  EXPECT_GT(lightness(centre, panel.bottom()), lightness(centre, panel.bottom() - 1));
}

TEST(ProgramIcon, IsA48By51PictureWithTheBandEdgesDrawn) {
  const QImage icon = npc::programIcon().toImage();
  ASSERT_EQ(icon.size(), QSize(48, 51));
  // Not a blank picture: the band edges cross it from side to side in colours of their own.
  const QRgb background = icon.pixel(24, 33);
  int rowsDifferent = 0;
  // The outermost ring of pixels is skipped, so a border alone cannot count. A row counts only if
  // all its 46 inner pixels differ from the background sample; a picture in one colour gives 0
  // rows.
  for (int y = 1; y < icon.height() - 1; ++y) {
    bool wholeRow = true;
    for (int x = 1; x < icon.width() - 1; ++x) wholeRow = wholeRow && icon.pixel(x, y) != background;
    rowsDifferent += wholeRow ? 1 : 0;
  }
  EXPECT_GE(rowsDifferent, 2);
}

// ---------------------------------------------------------------------------------------------
// Usage dialog

TEST(PagesDlg, MemoHoldsTheTwelveLinesOfUsageText) {
  struct Line {
    int ideographicSpaces;
    const char* rest;
  };
  // Leading ideographic spaces are held as a number because they are hard to count by eye. The
  // ninth line consists of two such spaces and nothing else, unlike the sixth, which is empty.
  const Line expected[12] = {
      {6, "使い方"},
      {0, "１：RadioGroupのドナーのみ、アクセプタのみ、ドナー,アクセプ"},
      {2, "タのいずれかを選び、実行ボタンを押す。"},
      {0, "２：保存ボタンを押し、保存したものを開くボタンで再度グラフなど"},
      {2, "が表示されます。"},
      {0, ""},
      {1, "試料としてはSi（シリコン）を用い、ドナーはSb（アンチモン）、ア"},
      {0, "クセプタはB(ボロン）をドープしています。"},
      {2, ""},
      {0, "注意"},
      {1, "開くボタンを使う時はRadioGroupのドナー,アクセプタを選んでく"},
      {1, "ださい。"},
  };
  TPagesDlg dlg;
  const QString text = dlg.Memo1->toPlainText();
  EXPECT_EQ(text, TPagesDlg::usageText());
  const QStringList lines = text.split(QLatin1Char('\n'));
  // Stops the test here on a wrong count, since the loop below indexes twelve lines.
  ASSERT_EQ(lines.size(), 12);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i + 1);
    const QString& line = lines[i];
    int leading = 0;
    while (leading < line.size() && line[leading] == QChar(0x3000)) ++leading;
    EXPECT_EQ(leading, expected[i].ideographicSpaces);
    EXPECT_EQ(line.mid(leading), QString::fromUtf8(expected[i].rest));
  }
  EXPECT_FALSE(text.contains(QLatin1Char('\r')));
}

TEST(PagesDlg, CaptionAndControls) {
  TPagesDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("使い方"));
  expectToolWindowOfFixedSize(dlg, QSize(328, 181));
  EXPECT_FALSE(dlg.testAttribute(Qt::WA_SetFont));  // the platform's default font

  EXPECT_EQ(dlg.Panel2->objectName(), QStringLiteral("Panel2"));
  // The panel fills the bottom of the client area: 150 + 31 = 181, the dialog's height. The memo
  // takes the 150 pixels above it.
  EXPECT_EQ(dlg.Panel2->geometry(), QRect(0, 150, 328, 31));
  EXPECT_EQ(dlg.Panel2->frameShape(), QFrame::NoFrame);

  EXPECT_EQ(dlg.OKBtn->objectName(), QStringLiteral("OKBtn"));
  EXPECT_EQ(dlg.OKBtn->parentWidget(), dlg.Panel2);
  EXPECT_EQ(dlg.OKBtn->geometry(), QRect(133, 2, 69, 23));
  EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("OK"));
  EXPECT_TRUE(dlg.OKBtn->isDefault());

  EXPECT_EQ(dlg.Memo1->objectName(), QStringLiteral("Memo1"));
  EXPECT_EQ(dlg.Memo1->geometry(), QRect(0, 0, 328, 150));
  EXPECT_FALSE(dlg.Memo1->isReadOnly());
  EXPECT_EQ(dlg.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(dlg.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_EQ(dlg.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

  // Tab order: the button, then the memo, then round to the button again.
  QWidget* afterButton = dlg.OKBtn->nextInFocusChain();
  while (afterButton->focusPolicy() == Qt::NoFocus) afterButton = afterButton->nextInFocusChain();
  // The focus chain also holds widgets that Tab passes over, so those with no focus policy were
  // skipped before this comparison.
  EXPECT_EQ(afterButton, dlg.Memo1);
}

// OKBtn is the default button, so a Return that got past the memo to the dialog would click it and
// close the window. The memo has to consume the key itself. The same dialog object is then shown
// again to see that the edited text is kept.
TEST(PagesDlg, ReturnInTheMemoBreaksTheLineAndTextStaysBetweenShowings) {
  TPagesDlg dlg;
  bool stillOpenAfterReturn = false;
  EXPECT_EQ(showAndRun(dlg,
                       [&] {
                         dlg.Memo1->setFocus();
                         // Without this move the typed text would go in at the cursor's current
                         // place, and the expected string, usage text followed by the typed text,
                         // would not match.
                         dlg.Memo1->moveCursor(QTextCursor::End);
                         dlg.Memo1->insertPlainText(QStringLiteral("メモ"));
                         pressKey(dlg.Memo1, Qt::Key_Return);
                         dlg.Memo1->insertPlainText(QStringLiteral("二行目"));
                         stillOpenAfterReturn = dlg.isVisible();
                         dlg.OKBtn->click();
                       }),
            QDialog::Accepted);
  EXPECT_TRUE(stillOpenAfterReturn);
  // The single "\n" stands for the Return key press; the two pieces around it were inserted
  // directly.
  const QString typed = TPagesDlg::usageText() + QStringLiteral("メモ\n二行目");

  QString shownTheSecondTime;
  EXPECT_EQ(showAndRun(dlg,
                       [&] {
                         shownTheSecondTime = dlg.Memo1->toPlainText();
                         dlg.close();
                       }),
            QDialog::Rejected);
  EXPECT_EQ(shownTheSecondTime, typed);
}

// ---------------------------------------------------------------------------------------------
// Modal showing and placement

TEST(ModalShowing, OkGivesOneTheCloseBoxZeroEscNothing) {
  TAboutBox about;
  TPagesDlg pages;
  struct Case {
    const char* name;
    QDialog* dialog;
    QPushButton* ok;
  };
  for (const Case& c : {Case{"AboutBox", &about, about.OKButton}, Case{"PagesDlg", &pages, pages.OKBtn}}) {
    SCOPED_TRACE(c.name);
    bool openAfterEsc = false;
    QWidget* focusOnShow = nullptr;
    EXPECT_EQ(showAndRun(*c.dialog,
                         [&] {
                           // focusWidget() gives the dialog's own focus choice even if its window
                           // is not the active one, so this does not depend on a window manager.
                           focusOnShow = c.dialog->focusWidget();
                           // A plain QDialog rejects itself on Escape. The button ignores the key,
                           // which then passes up to the dialog, so the dialog staying open shows
                           // that it handles Escape differently.
                           pressKey(c.ok, Qt::Key_Escape);
                           openAfterEsc = c.dialog->isVisible();
                           c.ok->click();
                         }),
              1);
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(focusOnShow, c.ok);
    EXPECT_FALSE(c.dialog->isVisible());

    // Shows the same object a second time, so the earlier result of 1 must not carry over into
    // this one.
    EXPECT_EQ(showAndRun(*c.dialog, [&] { c.dialog->close(); }), 0);
    EXPECT_FALSE(c.dialog->isVisible());
  }
}

TEST(ModalShowing, CentredTopLeftIsHalfTheSpareRoomInWholePixelsNeverNegative) {
  struct Case {
    QSize screen, window;
    QPoint expected;
  };
  // Each coordinate is max(0, (screen - window) / 2). The first row gives (800 - 302) / 2 = 249
  // and (600 - 190) / 2 = 205; a window 1000 wide would give -100 and is held at 0.
  const Case cases[] = {
      {{800, 600}, {302, 190}, {249, 205}},
      {{800, 600}, {301, 191}, {249, 204}},   // odd spare room: the half pixel is dropped
      {{1920, 1080}, {332, 185}, {794, 447}},
      {{800, 600}, {800, 600}, {0, 0}},
      {{800, 600}, {1000, 590}, {0, 5}},      // wider than the screen: left edge at 0
      {{800, 600}, {1001, 1001}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(npc::centredTopLeft(c.screen, c.window), c.expected)
        << c.window.width() << "x" << c.window.height() << " on " << c.screen.width() << "x" << c.screen.height();
  }
}

TEST(ModalShowing, FirstShowingCentresLaterShowingsKeepWhereTheUserLeftIt) {
  QWidget owner;  // Qt would centre a dialog with a parent on that parent
  // The owner's middle is at (120, 90), near the top left corner, so centring on the parent and
  // centring on an ordinary screen give different places.
  owner.setGeometry(20, 30, 200, 120);
  owner.show();

  auto oversized = std::make_unique<QDialog>();
  // Larger than the screen both ways, so both centred coordinates would be negative (-50 and -20
  // before any frame) and must become 0.
  oversized->setFixedSize(screenSize() + QSize(100, 40));
  struct Case {
    const char* name;
    std::unique_ptr<QDialog> dialog;
  };
  // Declared after owner, so the dialogs are destroyed first. The one with a parent then removes
  // itself from owner; in the opposite order owner would delete it and the unique_ptr would delete
  // it again.
  Case cases[] = {{"AboutBox", std::make_unique<TAboutBox>()},
                  {"PagesDlg", std::make_unique<TPagesDlg>()},
                  {"AboutBox with a parent", std::make_unique<TAboutBox>(&owner)},
                  {"larger than the screen", std::move(oversized)}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDialog& dlg = *c.dialog;

    QRect firstFrame;
    showAndRun(dlg, [&] {
      // Read while the dialog is on screen, when the size of its title bar and borders is known;
      // the centre is computed from the whole frame.
      firstFrame = dlg.frameGeometry();
      // The user drags the window by its title bar.
      dlg.windowHandle()->setFramePosition(QPoint(37, 45));
      // Lets the move reach the widget before the dialog closes; otherwise it could close with its
      // old position still recorded.
      QCoreApplication::processEvents();
      dlg.accept();
    });
    const QSize screen = screenSize();
    const QPoint centred(std::max(0, (screen.width() - firstFrame.width()) / 2),
                         std::max(0, (screen.height() - firstFrame.height()) / 2));
    EXPECT_EQ(firstFrame.topLeft(), centred);

    QPoint secondPlace;
    showAndRun(dlg, [&] {
      secondPlace = dlg.frameGeometry().topLeft();
      dlg.close();
    });
    EXPECT_EQ(secondPlace, QPoint(37, 45));

    QPoint thirdPlace;
    showAndRun(dlg, [&] {
      thirdPlace = dlg.frameGeometry().topLeft();
      // The first showing ended with accept() and the second with close(), so the third checks
      // that the place survives both ways of ending.
      dlg.accept();
    });
    EXPECT_EQ(thirdPlace, QPoint(37, 45));
  }
}

}  // namespace
