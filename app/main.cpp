// npcalc: the window, or with --csv the batch mode without a window.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/batch_mode.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--csv") == 0) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return npc::runBatchMode(args, std::cout, std::cerr);
  }
  std::cerr << "npcalc: the window is not built yet\n";
  return 1;
}
