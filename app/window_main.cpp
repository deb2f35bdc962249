// The window side of npcalc: start-up of the main window and its two dialogs. Built as a module
// that the program loads only when a window is wanted, so that the batch mode starts without
// the window libraries.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

#include "app/screenshots.h"
#include "ui/About.h"
#include "ui/Unit1.h"
#include "ui/fonts.h"
#include "ui/help.h"
#include "ui/message_boxes.h"
#include "ui/program_icon.h"

extern "C" __attribute__((visibility("default"))) int npcalcWindowMain(int argc, char** argv) {
  const bool screenshots = argc > 2 && std::strcmp(argv[1], "--screenshots") == 0;

  QApplication app(argc, argv);
  npc::installFontSubstitutions();
  // The window speaks Japanese whatever the system's language: so do Qt's own buttons and dialogs
  // ("はい", "キャンセル", the file dialogs).
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }
  // The default user-interface font of our platform layer: the Japanese Gothic face at 9 points
  // (12 pixels), which the usage text and the message boxes were written for.
  QApplication::setFont(npc::pixelFont(npc::kGothicFamily, 12));
  QApplication::setWindowIcon(QIcon(npc::programIcon()));

  npc::QtMessageBoxes screenBoxes;
  npc::ScriptedMessageBoxes scriptedBoxes;  // answers the boxes while rendering screenshots
  npc::MessageBoxes& boxes = screenshots ? static_cast<npc::MessageBoxes&>(scriptedBoxes) : screenBoxes;
  int status = 0;
  try {
    // The main window first, then the two dialogs; they live until the program ends.
    Form1 = new TForm1(boxes);
    screenBoxes.setOwner(Form1);
    AboutBox = new TAboutBox;
    PagesDlg = new TPagesDlg;
    if (screenshots) {
      status = npc::renderScreenshots(*Form1, scriptedBoxes, QString::fromLocal8Bit(argv[2]));
    } else {
      Form1->show();
      app.exec();
    }
  } catch (const npc::Exception& e) {
    boxes.errorBox(e.message());
  }
  delete PagesDlg;
  delete AboutBox;
  delete Form1;
  return status;
}
