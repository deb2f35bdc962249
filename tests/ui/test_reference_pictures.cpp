// The window at its starting size, pixel for pixel as it has always looked: each scene rendered
// and compared with its reference picture (tests/ui/reference/<name>.png, committed). With
// NPCALC_WRITE_REFERENCE=1 in the environment the pictures are written instead of compared (only
// when a change to the window's looks is meant).
#include <QAction>
#include <QDir>
#include <QImage>

#include <functional>
#include <string>

#include "main_window_fixture.h"
#include "reference_picture.h"
#include "ui/fonts.h"


namespace npc {
namespace {

struct ReferencePicturesTest : testing::MainWindowTest {
  void SetUp() override {
    installFontSubstitutions();
    form->show();
  }
  // Compares the window's picture with the reference of that name, or writes the reference.
  void expectLooksAsEver(const char* name) {
    if (!qEnvironmentVariableIsSet("NPCALC_WRITE_REFERENCE")) {
      testing::expectLooksLikeReference(*form, name);
      return;
    }
    const QString path = QDir(QStringLiteral(NPCALC_REFERENCE_DIR)).filePath(QString::fromUtf8(name) + ".png");
    ASSERT_TRUE(testing::pictureOf(*form).save(path)) << path.toStdString();
  }
};

TEST_F(ReferencePicturesTest, TheWindowAtItsStartingSizeLooksAsItAlwaysHas) {
  expectLooksAsEver("start");
  form->Button1->click();
  const char* tabs[] = {"run-electrons", "run-holes", "run-fermi", "run-grid"};
  for (int tab = 0; tab < 4; ++tab) {
    form->PageControl1->setCurrentIndex(tab);
    expectLooksAsEver(tabs[tab]);
  }
  form->RadioGroup1->item(0)->click();
  expectLooksAsEver("mode-donors-only");
  form->RadioGroup1->item(2)->click();
}

TEST_F(ReferencePicturesTest, TheTeachingViewsAtTheStartingSizeLookAsTheyDid) {
  // Three held sets under the live curves, then every view on against T.
  runWithThreeHeldSets();
  for (QAction* item : {form->ViewLevels, form->ViewIntrinsic, form->ViewIonisation, form->ViewRegimes, form->XAxisTemperature}) {
    item->trigger();
  }
  const std::pair<QWidget*, const char*> tabs[] = {{form->TabSheet1, "views-electrons"},
                                                   {form->TabSheet2, "views-holes"},
                                                   {form->TabSheet3, "views-fermi"},
                                                   {form->TabSheet5, "views-ionisation"}};
  for (const auto& [tab, name] : tabs) {
    form->PageControl1->setCurrentWidget(tab);
    expectLooksAsEver(name);
  }
}

}  // namespace
}  // namespace npc
