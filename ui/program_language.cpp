#include "ui/program_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "numbers/translation.h"

namespace npc {

namespace {

QTranslator* activeProgramTexts = nullptr;

// The Qt-free layers' translator: the program's texts straight from the loaded translator, so
// that it works with or without an application object and on any thread.
std::string translateWithProgramTexts(const char* context, const char* source) {
  const QString text = activeProgramTexts ? activeProgramTexts->translate(context, source) : QString();
  return text.isEmpty() ? std::string(source) : text.toStdString();
}

}  // namespace

void installProgramTextsIntoApplication() {
  if (activeProgramTexts && QCoreApplication::instance()) QCoreApplication::installTranslator(activeProgramTexts);
}

ProgramLanguage::ProgramLanguage(Language language, bool withApplication)
    : language_(language), withApplication_(withApplication) {
  if (language == Language::English) {
    programTextsLoaded_ = programTexts_.load(QStringLiteral(":/i18n/npcalc_en.qm"));
    if (programTextsLoaded_) {
      activeProgramTexts = &programTexts_;
      installTextTranslator(translateWithProgramTexts);
    }
  }
  if (!withApplication_) return;
  if (programTextsLoaded_) QCoreApplication::installTranslator(&programTexts_);
  // Qt's own texts are English as they are written.
  if (language == Language::Japanese) {
    qtTextsLoaded_ = qtTexts_.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (qtTextsLoaded_) QCoreApplication::installTranslator(&qtTexts_);
  }
}

ProgramLanguage::~ProgramLanguage() {
  if (programTextsLoaded_) {
    installTextTranslator(nullptr);
    activeProgramTexts = nullptr;
  }
  if (!withApplication_ || !QCoreApplication::instance()) return;
  if (programTextsLoaded_) QCoreApplication::removeTranslator(&programTexts_);
  if (qtTextsLoaded_) QCoreApplication::removeTranslator(&qtTexts_);
}

}  // namespace npc
