// npcalc: the main window, or with --csv the batch mode without a window.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/batch_mode.h"
#include "app/window_main.h"
#include "session/language.h"
#include "ui/program_language.h"

namespace {

// The signal that asked the batch mode to stop (SIGINT, SIGTERM), 0 before any.
std::atomic<int> stopSignal{0};

void stopOnSignal(int signalNumber) { stopSignal.store(signalNumber); }

// A descriptor 0 to 2 that the caller left closed is opened on /dev/null, so that no file the
// program opens takes the place of stdout or stderr.
void openMissingStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (opened >= 0 && opened != fd) close(opened);
    }
  }
}

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = stopOnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signalNumber : {SIGINT, SIGTERM}) {
    // A signal the caller ignores (a background job of a shell) stays ignored.
    struct sigaction previous {};
    sigaction(signalNumber, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) sigaction(signalNumber, &action, nullptr);
  }
}

bool isBatchArgument(const char* arg) {
  return std::strcmp(arg, "--csv") == 0 || std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0 ||
         std::strcmp(arg, "--version") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  openMissingStandardDescriptors();
  // --lang ja|en, wherever it stands, chooses the language and leaves the rest of the command
  // line as it would be without it.
  const npc::LanguageOption lang = npc::takeLanguageOption(std::vector<std::string>(argv + 1, argv + argc));
  const std::string path = argv[0];
  if (!lang.error.empty()) {
    std::cerr << "npcalc: " << lang.error << "\n";
    return 2;
  }
  std::vector<std::string> remaining = lang.remaining;
  std::vector<char*> arguments = {argv[0]};
  for (std::string& arg : remaining) arguments.push_back(arg.data());
  arguments.push_back(nullptr);
  argc = static_cast<int>(remaining.size()) + 1;
  argv = arguments.data();

  if (argc > 1 && isBatchArgument(argv[1])) {
    catchStopSignals();
    // The batch mode stays Japanese unless asked otherwise: scripts read its header row.
    const npc::ProgramLanguage texts(lang.language.value_or(npc::Language::Japanese), /*withApplication=*/false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = npc::runBatchMode(args, std::cout, std::cerr, path.substr(path.find_last_of('/') + 1),
                                         npc::drawChartPictures, &stopSignal);
    // Stopped by a signal: everything computed is out; the program now ends by that signal, so
    // that the caller (a shell loop) sees it.
    if (const int signalNumber = stopSignal.load()) {
      std::cout.flush();
      signal(signalNumber, SIG_DFL);
      raise(signalNumber);
    }
    return status;
  }
  return npc::runWindow(argc, argv, lang.language);
}
