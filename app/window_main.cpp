#include "app/window_main.h"

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/drawing_threads.h"
#include "app/qt_process_limits.h"
#include "app/screenshots.h"
#include "platform/signals.h"
#include "ui/About.h"
#include "ui/Unit1.h"
#include "ui/fonts.h"
#include "ui/help.h"
#include "ui/message_boxes.h"
#include "ui/program_language.h"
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

// A stop signal (the terminal that started the window closed, kill, Ctrl+C in that terminal)
// closes the window as its close box does: a running sweep ends first, and nothing is asked
// (not Exit's question), for nobody may be there to answer. A box that waits for an answer
// meanwhile ends with the window: once the last window has closed, Qt ends every event loop, a
// box's too, and the box gives no consent (Cancel, No; 中止 for a math report). The program then
// ends with the window's status. A second signal of the same kind ends it at once
// (platform/signals.h).
class CloseOnStopSignal {
 public:
  explicit CloseOnStopSignal(TForm1& window) : window_(window), notice_(stopSignalNotice(), QSocketNotifier::Read) {
    QObject::connect(&notice_, &QSocketNotifier::activated, &window, [this] {
      emptyStopSignalNotice();
      window_.close();
    });
  }

 private:
  TForm1& window_;
  QSocketNotifier notice_;
};

// Qt draws on threads of its pool and waits for them (drawing_threads.h): where the system gives
// the program no thread, the window would map and never be drawn, so it does not open (and the
// application object, whose end might wait for a thread that never started, is left as it is).
void requireDrawingThreads() {
  if (holdQtDrawingThreads() > 0) return;
  std::fputs("npcalc: no thread can be started (the process limit): the window needs one\n", stderr);
  std::_Exit(1);
}

}  // namespace

namespace {

// The main window and its two dialogs, built in the language installed; they live until the
// program ends, or until the screenshots of one language are rendered.
struct ProgramWindows {
  explicit ProgramWindows(MessageBoxes& boxes) {
    Form1 = new TForm1(boxes);
    AboutBox = new TAboutBox;
    PagesDlg = new TPagesDlg;
  }
  ~ProgramWindows() {
    delete PagesDlg;
    delete AboutBox;
    delete Form1;
    PagesDlg = nullptr;
    AboutBox = nullptr;
    Form1 = nullptr;
  }
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;
};

// Every window offscreen into folder: in the language asked for, or in Japanese and then in
// English.
int renderEveryScreenshot(std::optional<Language> asked, ScriptedMessageBoxes& boxes, const QString& folder) {
  int status = 0;
  const auto render = [&](Language language) {
    const ProgramLanguage texts(language, /*withApplication=*/true);
    const ProgramWindows windows(boxes);
    const int rendered =
        renderScreenshots(*Form1, boxes, folder, language == Language::English ? QStringLiteral("en-") : QString());
    if (rendered != 0) status = rendered;
  };
  if (asked) {
    render(*asked);
  } else {
    render(Language::Japanese);
    render(Language::English);
  }
  return status;
}

}  // namespace

int runWindow(int argc, char** argv, std::optional<Language> language) {
  const bool screenshots = argc > 2 && std::strcmp(argv[1], "--screenshots") == 0;
  if (!screenshots && displayMissing()) {
    std::fputs(kNoDisplayLine, stderr);
    return 1;
  }

  // Caught before Qt starts, so that a signal during the start closes the window once it shows.
  const bool stopSignalsCaught = !screenshots && catchStopSignals(StopSignalUse::EventLoop);
  // GLib ends the program by SIGTRAP when it cannot make its event loop's wakeup.
  if (const std::string shortage = descriptorShortage(kWindowDescriptors); !shortage.empty()) {
    std::fputs(("npcalc: " + shortage + "\n").c_str(), stderr);
    return 1;
  }

  const QtMessageHandler previousHandler = qInstallMessageHandler(startupMessages);
  QApplication app(argc, argv);
  qInstallMessageHandler(previousHandler);
  endOnQtFatalMessages("npcalc: ", OtherQtMessages::Shown);
  requireDrawingThreads();
  installFontSubstitutions();
  // The default user-interface font of our platform layer: the Japanese Gothic face at 9 points
  // (12 pixels), which the usage text and the message boxes were written for.
  QApplication::setFont(pixelFont(kGothicFamily, 12));
  QApplication::setWindowIcon(QIcon(programIcon()));

  QtMessageBoxes screenBoxes;
  ScriptedMessageBoxes scriptedBoxes;  // answers the boxes while rendering screenshots
  MessageBoxes& boxes = screenshots ? static_cast<MessageBoxes&>(scriptedBoxes) : screenBoxes;
  // The window speaks the language asked for or the environment's, and so do Qt's own dialogs
  // (the file dialogs); the buttons of the message boxes are captioned by the session.
  std::optional<ProgramLanguage> texts;
  if (!screenshots) texts.emplace(language ? *language : languageOfEnvironment(std::getenv), /*withApplication=*/true);
  int status = 0;
  try {
    if (screenshots) {
      status = renderEveryScreenshot(language, scriptedBoxes, QString::fromLocal8Bit(argv[2]));
    } else {
      const ProgramWindows windows(boxes);
      screenBoxes.setOwner(Form1);
      Form1->show();
      std::optional<CloseOnStopSignal> closeOnStopSignal;
      if (stopSignalsCaught) closeOnStopSignal.emplace(*Form1);
      // QApplication has taken its own options out of argv: what is left is ours.
      Form1->openFileNamedOnCommandLine(argc, argv);
      app.exec();
    }
  } catch (...) {
    screenBoxes.setOwner(nullptr);  // the windows are gone
    boxes.errorBox(exceptionMessage(std::current_exception()));
    status = 1;
  }
  return status;
}

}  // namespace npc
