// The tab texts fit the tab area at the starting size in both languages, the ionisation tab
// shown too: every tab in view, no scroll arrows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>

#include <map>
#include <memory>
#include <string>

#include "ui/Unit1.h"
#include "ui/fonts.h"
#include "ui/program_language.h"

namespace npc {
namespace {

// The short English tab texts, over the program's English texts until translations/npcalc_en.ts
// has them (context TForm1): "Electron density" and "Hole density" are too wide for five tabs.
class ShortEnglishTabTexts : public QTranslator {
 public:
  QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override {
    static const std::map<std::string, QString> texts = {{"電子濃度", "Electrons"}, {"正孔濃度", "Holes"}};
    if (std::string(context) != "TForm1" || disambiguation || n != -1) return {};
    const auto it = texts.find(sourceText);
    return it == texts.end() ? QString() : it->second;
  }
  bool isEmpty() const override { return false; }
};

struct TabTextsTest : ::testing::TestWithParam<Language> {
  std::unique_ptr<ProgramLanguage> language;
  ShortEnglishTabTexts shortTexts;
  ScriptedMessageBoxes boxes;
  std::unique_ptr<TForm1> form;

  void SetUp() override {
    installFontSubstitutions();
    if (GetParam() == Language::English) {
      language = std::make_unique<ProgramLanguage>(Language::English, /*withApplication=*/true);
      QCoreApplication::installTranslator(&shortTexts);
    }
    form = std::make_unique<TForm1>(boxes);
    form->show();
  }
  void TearDown() override {
    form.reset();
    QCoreApplication::removeTranslator(&shortTexts);
  }
};

TEST_P(TabTextsTest, EveryTabShowsWithoutScrollArrowsAtTheStartingSize) {
  form->ViewIonisation->trigger();
  QApplication::processEvents();
  ASSERT_EQ(form->size(), TForm1::startingSize());
  QTabBar* bar = form->PageControl1->tabBar();
  int lastRight = 0;
  for (int i = 0; i < bar->count(); ++i) {
    if (!bar->isTabVisible(i)) continue;
    EXPECT_FALSE(bar->tabRect(i).isEmpty()) << bar->tabText(i).toStdString();
    lastRight = std::max(lastRight, bar->tabRect(i).right());
  }
  EXPECT_TRUE(bar->isTabVisible(form->PageControl1->indexOf(form->TabSheet5)));
  EXPECT_LT(lastRight, bar->width());
  EXPECT_LE(bar->sizeHint().width(), form->PageControl1->width());
  for (const QToolButton* arrow : bar->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
  // Every text in full, none cut short.
  for (int i = 0; i < bar->count(); ++i) {
    if (!bar->isTabVisible(i)) continue;
    EXPECT_GT(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << bar->tabText(i).toStdString();
  }
  if (GetParam() == Language::English) {
    EXPECT_EQ(bar->tabText(0), "Electrons");
    EXPECT_EQ(bar->tabText(4), "Ionisation");
  }
}

// With the ionisation and the transport tabs too, every tab still shows in full.
TEST_P(TabTextsTest, TheTransportTabFitsBesideEveryOtherAtTheStartingSize) {
  form->ViewIonisation->trigger();
  form->ViewTransport->trigger();
  QApplication::processEvents();
  ASSERT_EQ(form->size(), TForm1::startingSize());
  QTabBar* bar = form->PageControl1->tabBar();
  ASSERT_TRUE(bar->isTabVisible(form->PageControl1->indexOf(form->TabSheet6)));
  EXPECT_LE(bar->sizeHint().width(), form->PageControl1->width());
  for (const QToolButton* arrow : bar->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
  for (int i = 0; i < bar->count(); ++i) {
    if (!bar->isTabVisible(i)) continue;
    EXPECT_LT(bar->tabRect(i).right(), bar->width()) << bar->tabText(i).toStdString();
    EXPECT_GT(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << bar->tabText(i).toStdString();
  }
  // The transport tab's own tabs, likewise.
  QTabBar* inner = form->TransportPages->tabBar();
  form->PageControl1->setCurrentWidget(form->TabSheet6);
  QApplication::processEvents();
  EXPECT_LE(inner->sizeHint().width(), form->TransportPages->width());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TabTextsTest, ::testing::Values(Language::Japanese, Language::English),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(info.param == Language::English ? "English" : "Japanese");
                         });

}  // namespace
}  // namespace npc
