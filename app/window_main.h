#pragma once
// The window side of the program: the main window with its two dialogs, and the pictures of the
// charts that the batch mode asks for.
#include "app/batch_mode.h"

namespace npc {

// Starts the window (and opens the parameter file named as the first argument, if any) and
// returns the program's exit status once it has closed. Without a
// display it says so in one line and returns 1. `npcalc --screenshots DIR` renders every window
// offscreen into DIR instead.
int runWindow(int argc, char** argv);

// The three charts drawn from their points exactly as the window draws them, as PNG files, on
// Qt's offscreen platform (no display needed).
ChartPictures drawChartPictures(const std::array<std::vector<double>, 3>& points, int scale,
                                const std::string& subtitle);

}  // namespace npc
