// npcalc: the main window, or with --csv the batch mode without a window.
//
// The window and everything it needs (Qt, fonts, the display) live in a module next to the
// program, loaded only when a window is wanted: the batch mode starts without them.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/batch_mode.h"

namespace {

// The folder of the running program file.
std::string programFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  const std::string file(path, static_cast<std::size_t>(length));
  return file.substr(0, file.find_last_of('/'));
}

int runWindow(int argc, char** argv) {
  const std::string module = programFolder() + "/libnpcalc_window.so";
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::cerr << "npcalc: the window cannot start: " << dlerror() << "\n";
    return 1;
  }
  using WindowMain = int (*)(int, char**);
  auto windowMain = reinterpret_cast<WindowMain>(dlsym(handle, "npcalcWindowMain"));
  if (!windowMain) {
    std::cerr << "npcalc: the window cannot start: " << dlerror() << "\n";
    return 1;
  }
  return windowMain(argc, argv);  // the module stays loaded until the process ends
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--csv") == 0) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string path = argv[0];
    return npc::runBatchMode(args, std::cout, std::cerr, path.substr(path.find_last_of('/') + 1));
  }
  return runWindow(argc, argv);
}
