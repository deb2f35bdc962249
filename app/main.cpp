// npcalc: the main window, or with --csv the batch mode without a window.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "app/batch_mode.h"
#include "app/window_main.h"
#include "platform/descriptor_output.h"
#include "platform/signals.h"
#include "session/language.h"
#include "ui/program_language.h"

namespace {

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

bool isBatchArgument(const char* arg) {
  return std::strcmp(arg, "--csv") == 0 || std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0 ||
         std::strcmp(arg, "--version") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  openMissingStandardDescriptors();
  // A file size limit reached makes a write fail (EFBIG), which the program reports.
  npc::ignoreFileSizeSignal();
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
    npc::catchStopSignals(npc::StopSignalUse::SweepFlag);
    // The batch mode stays Japanese unless asked otherwise: scripts read its header row.
    const npc::ProgramLanguage texts(lang.language.value_or(npc::Language::Japanese), /*withApplication=*/false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The rows go to the descriptor as they are handed over; a write that fails leaves a file
    // on its last whole row.
    npc::DescriptorOutput standardOutput(1);
    std::ostream out(&standardOutput);
    const int status = npc::runBatchMode(args, out, std::cerr, path.substr(path.find_last_of('/') + 1),
                                         npc::drawChartPictures, &npc::stopSignalReceived(), npc::drawReportPdf);
    // Stopped by a signal: everything computed is out; the program now ends by that signal, so
    // that the caller (a shell loop) sees it.
    npc::endByStopSignalReceived();
    return status;
  }
  return npc::runWindow(argc, argv, lang.language);
}
