#pragma once
// The program's texts in a language, for the window and for the batch mode. English installs
// the program's English texts (compiled into the program from translations/npcalc_en.ts) for
// the widgets' tr() and for the Qt-free layers' translate(), and Qt's own English; Japanese
// installs Qt's own Japanese texts (the file dialogs, the context menus of the boxes) and leaves
// the program's texts as they are written. The captions of the message boxes' buttons are the
// session's (buttonCaption).
#include <QTranslator>

#include "session/language.h"

namespace npc {

class ProgramLanguage {
 public:
  // withApplication: also installs the translators into the running QCoreApplication (tr(),
  // Qt's own dialogs). Without one (the batch mode), only the Qt-free layers' texts change.
  ProgramLanguage(Language language, bool withApplication);
  ~ProgramLanguage();
  ProgramLanguage(const ProgramLanguage&) = delete;
  ProgramLanguage& operator=(const ProgramLanguage&) = delete;

  Language language() const { return language_; }

 private:
  Language language_;
  bool withApplication_;
  QTranslator programTexts_;
  QTranslator qtTexts_;
  bool programTextsLoaded_ = false;
  bool qtTextsLoaded_ = false;
};

// Installs the program's texts that a ProgramLanguage without an application loaded into the
// application created since (the batch mode's chart pictures draw the window's charts).
void installProgramTextsIntoApplication();

}  // namespace npc
