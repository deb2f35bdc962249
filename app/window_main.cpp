#include "app/window_main.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/screenshots.h"
#include "ui/About.h"
#include "ui/Unit1.h"
#include "ui/fonts.h"
#include "ui/help.h"
#include "ui/message_boxes.h"
#include "ui/program_icon.h"

namespace npc {

namespace {

const char* const kNoDisplayLine =
    "npcalc: no display to open the window on; for the calculation without a window, use npcalc --csv "
    "(npcalc --help tells more)\n";

// True when Qt will look for a display that the environment does not name.
bool displayMissing() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0 && std::strncmp(platform, "wayland", 7) != 0) {
    return false;  // offscreen, vnc, ...: no display needed
  }
  return !set("DISPLAY") && !set("WAYLAND_DISPLAY");
}

// While the application object starts, a fatal error of Qt (no display it can open, no platform
// plugin for it) ends the program with one line instead of an abort; Qt's own remarks meanwhile
// say the same at greater length.
void startupMessages(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type != QtFatalMsg) return;
  std::fputs(kNoDisplayLine, stderr);
  std::_Exit(1);
}

}  // namespace

int runWindow(int argc, char** argv) {
  const bool screenshots = argc > 2 && std::strcmp(argv[1], "--screenshots") == 0;
  if (!screenshots && displayMissing()) {
    std::fputs(kNoDisplayLine, stderr);
    return 1;
  }

  const QtMessageHandler previousHandler = qInstallMessageHandler(startupMessages);
  QApplication app(argc, argv);
  qInstallMessageHandler(previousHandler);
  installFontSubstitutions();
  // The window speaks Japanese whatever the system's language: so do Qt's own buttons and dialogs
  // ("はい", "キャンセル", the file dialogs).
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }
  // The default user-interface font of our platform layer: the Japanese Gothic face at 9 points
  // (12 pixels), which the usage text and the message boxes were written for.
  QApplication::setFont(pixelFont(kGothicFamily, 12));
  QApplication::setWindowIcon(QIcon(programIcon()));

  QtMessageBoxes screenBoxes;
  ScriptedMessageBoxes scriptedBoxes;  // answers the boxes while rendering screenshots
  MessageBoxes& boxes = screenshots ? static_cast<MessageBoxes&>(scriptedBoxes) : screenBoxes;
  int status = 0;
  try {
    // The main window first, then the two dialogs; they live until the program ends.
    Form1 = new TForm1(boxes);
    screenBoxes.setOwner(Form1);
    AboutBox = new TAboutBox;
    PagesDlg = new TPagesDlg;
    if (screenshots) {
      status = renderScreenshots(*Form1, scriptedBoxes, QString::fromLocal8Bit(argv[2]));
    } else {
      Form1->show();
      // A parameter file named on the command line (a double click on it, the desktop entry's
      // %f) opens as 開く opens it, once the window shows.
      const QStringList arguments = QCoreApplication::arguments();
      if (arguments.size() > 1 && !arguments[1].startsWith(QLatin1Char('-'))) {
        const QString file = arguments[1];
        QTimer::singleShot(0, Form1, [file] { Form1->openFile(file); });
      }
      app.exec();
    }
  } catch (...) {
    boxes.errorBox(exceptionMessage(std::current_exception()));
    status = 1;
  }
  delete PagesDlg;
  delete AboutBox;
  delete Form1;
  PagesDlg = nullptr;
  AboutBox = nullptr;
  Form1 = nullptr;
  return status;
}

}  // namespace npc
