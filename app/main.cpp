// npcalc: the main window, or with --csv the batch mode without a window.
//
// The window and everything it needs (Qt, fonts, the display) live in a module next to the
// program, loaded only when a window is wanted, or when the batch mode is asked for pictures of
// the charts: the batch mode otherwise starts without them.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/batch_mode.h"
#include "app/chart_pictures_abi.h"

namespace {

// The folder of the running program file.
std::string programFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  const std::string file(path, static_cast<std::size_t>(length));
  return file.substr(0, file.find_last_of('/'));
}

// A function of the window module, which stays loaded until the process ends; nothing and the
// reason when the module or the function cannot be found.
void* windowModuleFunction(const char* name, std::string& problem) {
  const std::string module = programFolder() + "/libnpcalc_window.so";
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* function = handle ? dlsym(handle, name) : nullptr;
  if (!function) {
    const char* reason = dlerror();
    problem = reason ? reason : "libnpcalc_window.so: " + std::string(name) + " not found";
  }
  return function;
}

int runWindow(int argc, char** argv) {
  std::string problem;
  using WindowMain = int (*)(int, char**);
  auto windowMain = reinterpret_cast<WindowMain>(windowModuleFunction("npcalcWindowMain", problem));
  if (!windowMain) {
    std::cerr << "npcalc: the window cannot start: " << problem << "\n";
    return 1;
  }
  return windowMain(argc, argv);
}

// The batch mode's pictures of the charts, drawn by the window module.
npc::ChartPictures drawChartsWithWindowModule(const std::array<std::vector<double>, 3>& points, int scale) {
  npc::ChartPictures pictures;
  auto draw = reinterpret_cast<NpcalcDrawChartPictures>(windowModuleFunction(kDrawChartPicturesSymbol, pictures.error));
  if (!draw) return pictures;
  NpcalcChartPoints charts[3];
  for (std::size_t i = 0; i < 3; ++i) charts[i] = {points[i].data(), points[i].size() / 2};
  const auto receive = [](void* context, int chart, const char* bytes, std::size_t size) {
    static_cast<npc::ChartPictures*>(context)->png.at(static_cast<std::size_t>(chart - 1)).assign(bytes, size);
  };
  if (draw(charts, scale, receive, &pictures) != 0) pictures.error = "a picture could not be made";
  return pictures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--csv") == 0) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string path = argv[0];
    return npc::runBatchMode(args, std::cout, std::cerr, path.substr(path.find_last_of('/') + 1),
                             drawChartsWithWindowModule);
  }
  return runWindow(argc, argv);
}
