// The window in English: no Japanese text left in any widget, action, menu, dialog, the grid's
// header row, the charts or the messages, once the program's English texts are installed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <memory>

#include "ui/About.h"
#include "ui/Unit1.h"
#include "ui/chart_widget.h"
#include "ui/help.h"
#include "ui/message_boxes.h"
#include "ui/program_language.h"

namespace npc {
namespace {

// Kana, kanji, CJK punctuation (U+3000 included) and the full-width forms.
bool isJapanese(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) ||
         (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

// "where: text" for every text that holds a Japanese character.
struct JapaneseFinder {
  std::vector<std::string> found;

  void check(const QString& where, const QString& text) {
    if (std::any_of(text.begin(), text.end(), isJapanese)) found.push_back((where + ": " + text).toStdString());
  }
  void check(const std::string& where, const std::string& text) {
    check(QString::fromStdString(where), QString::fromStdString(text));
  }
  // The window or dialog and everything in it.
  void checkWindow(QWidget& window) {
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
      const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
      check(name + " title", w->windowTitle());
      check(name + " tooltip", w->toolTip());
      if (auto* label = qobject_cast<QLabel*>(w)) check(name, label->text());
      if (auto* button = qobject_cast<QAbstractButton*>(w)) check(name, button->text());
      if (auto* group = qobject_cast<QGroupBox*>(w)) check(name, group->title());
      if (auto* menu = qobject_cast<QMenu*>(w)) check(name, menu->title());
      if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) check(name, memo->toPlainText());
      if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) check(name + " tab", tabs->tabText(i));
      }
    }
    for (QAction* a : window.findChildren<QAction*>()) {
      check(a->objectName() + " action", a->text());
      check(a->objectName() + " action tooltip", a->toolTip());
    }
  }
};

// The English of the transport views' texts, over the program's English texts until
// translations/npcalc_en.ts has them.
class TransportEnglishTexts : public QTranslator {
 public:
  QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override {
    static const std::map<std::pair<std::string, std::string>, QString> texts = {
        {{"TForm1", "輸送"}, "Transport"},
        {{"TForm1", "移動度"}, "Mobility"},
        {{"TForm1", "抵抗率"}, "Resistivity"},
        {{"TForm1", "ホール係数"}, "Hall coefficient"},
        {{"TForm1", "移動度モデル"}, "Mobility model"},
        {{"TForm1", "格子＋イオン化不純物"}, "Lattice + ionised impurities"},
        {{"TForm1", "経験式"}, "Empirical"},
        {{"TForm1", "ホール係数 r_H"}, "Hall factor r_H"},
        {{"TForm1", "3π/8 (格子散乱)"}, "3π/8 (lattice scattering)"},
        {{"TForm1", "導電率 σ も表示"}, "Conductivity σ too"},
        {{"TransportChartViews", "移動度"}, "Mobility"},
        {{"TransportChartViews", "抵抗率"}, "Resistivity"},
        {{"TransportChartViews", "ホール係数"}, "Hall coefficient"},
        {{"TransportChartViews", "符号反転 %1 K"}, "sign change %1 K"},
    };
    if (disambiguation || n != -1) return {};
    const auto it = texts.find({context, sourceText});
    return it == texts.end() ? QString() : it->second;
  }
  bool isEmpty() const override { return false; }
};

struct EnglishWindowTest : ::testing::Test {
  ProgramLanguage english{Language::English, /*withApplication=*/true};
  TransportEnglishTexts transportTexts;
  bool transportTextsInstalled = QCoreApplication::installTranslator(&transportTexts);
  ~EnglishWindowTest() override { QCoreApplication::removeTranslator(&transportTexts); }
  ScriptedMessageBoxes boxes;
  std::unique_ptr<TForm1> form = std::make_unique<TForm1>(boxes);
  JapaneseFinder finder;

  void setBoxes(const std::vector<QString>& texts) {
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) form->box(i + 1)->setText(texts[i]);
  }
};

TEST_F(EnglishWindowTest, WindowAndDialogsHoldNoJapaneseBeforeAndAfterARun) {
  ASSERT_EQ(form->windowTitle(), "Mirutoa's Program");  // the English texts are there at all
  finder.checkWindow(*form);
  TAboutBox about;
  finder.checkWindow(about);
  TPagesDlg usage;
  finder.checkWindow(usage);

  // A run in each doping mode (the group box's caption follows the mode), then a default run.
  for (int mode : {0, 1, 2}) {
    form->RadioGroup1->item(mode)->click();
    finder.checkWindow(*form);
  }
  form->Button1->click();
  ASSERT_EQ(form->StringGrid1->grid().RowCount(), 101) << (boxes.shown().empty() ? "" : boxes.shown()[0].text);
  for (int col = 0; col < 5; ++col) finder.check("header", std::string(form->StringGrid1->grid().cell(col, 0)));
  for (ChartWidget* chart : {form->Chart1, form->Chart2, form->Chart3}) {
    finder.check(chart->objectName() + " chart title", chart->settings().title);
  }
  finder.check("chart foot", chartFootText());
  finder.checkWindow(*form);  // the verdict among them
  EXPECT_EQ(form->Edit8->text(), "n-type");
  EXPECT_EQ(form->StringGrid1->grid().cell(3, 0), "Fermi level [eV]");

  // Another material and statistics: the menus' checks, the verdict panel's description.
  form->MaterialGermanium->trigger();
  form->StatisticsFermiDirac->trigger();
  form->Button1->click();
  finder.checkWindow(*form);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(finder.found, std::vector<std::string>{});
}

TEST_F(EnglishWindowTest, MessagesOfTheCommandsAreEnglish) {
  struct Case {
    const char* name;
    std::vector<QString> texts;
    const char* expected;  // a piece of the message
  };
  const Case cases[] = {
      {"box text that is not a number", {"1e16x"}, "'1e16x' is not a floating-point number"},
      {"end before start", {"1e16", "39", "1e10", "45", "500", "100", "10"}, "end value"},
      {"above 1000 K", {"1e16", "39", "1e10", "45", "10", "2000", "10"}, "1000"},
      {"consent for a small step", {"1e16", "39", "1e10", "45", "10", "20", "0.5"}, "Continue?"},
  };
  for (const Case& c : cases) {
    boxes.forget();
    boxes.queueAnswer(false);  // Cancel to the consent question
    setBoxes(c.texts);
    form->Button1->click();
    ASSERT_FALSE(boxes.shown().empty()) << c.name;
    const MessageBoxRequest& shown = boxes.shown().back();
    finder.check(std::string(c.name) + " caption", shown.caption);
    finder.check(c.name, shown.text);
    EXPECT_NE(shown.text.find(c.expected), std::string::npos) << c.name << ": " << shown.text;
  }

  // A file that cannot be opened: its name is data, the rest of the message English.
  boxes.forget();
  form->openFile(QStringLiteral("/nonexistent-folder/params.n_p"));
  ASSERT_EQ(boxes.shown().size(), 1u);
  finder.check("open caption", boxes.shown()[0].caption);
  finder.check("open", boxes.shown()[0].text);
  EXPECT_EQ(boxes.shown()[0].text, "Could not open the file '/nonexistent-folder/params.n_p' (no such file).");

  // The user-defined material's dialog and its refusal.
  finder.checkWindow(*form->MaterialDialog1);
  boxes.forget();
  EXPECT_FALSE(form->session().defineMaterial({"1.1", "0", "600", "x", "1", "0.5"}));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].caption, "User-defined material");
  EXPECT_EQ(boxes.shown()[0].text, "Electron mass [m0]: 'x' is not a number.");
  EXPECT_EQ(finder.found, std::vector<std::string>{});
}

TEST_F(EnglishWindowTest, ProgressDialogOfALongSweepIsEnglish) {
  form->progressDelayMs = 0;
  form->show();
  setBoxes({"1e16", "39", "1e10", "45", "10", "1000", "0.001"});
  boxes.queueAnswer(true);  // the consent question for a step below 1 K
  bool seen = false;
  auto* poll = new QTimer(form.get());
  QObject::connect(poll, &QTimer::timeout, form.get(), [&] {
    if (QProgressDialog* progress = form->sweepProgress()) {
      poll->stop();
      seen = true;
      finder.checkWindow(*progress);
      finder.check("progress label", progress->labelText());
      progress->cancel();
    }
  });
  poll->start(5);
  form->Button1->click();
  EXPECT_TRUE(seen);
  EXPECT_EQ(finder.found, std::vector<std::string>{});
}

}  // namespace
}  // namespace npc
