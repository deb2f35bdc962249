#pragma once
// The window side of the program: the main window with its two dialogs, and the pictures of the
// charts that the batch mode asks for.
#include <optional>

#include "app/batch_mode.h"
#include "session/language.h"

namespace npc {

// Starts the window (and opens the parameter file named as the first argument, if any) and
// returns the program's exit status once it has closed. Without a
// display it says so in one line and returns 1. `npcalc --screenshots DIR` renders every window
// offscreen into DIR instead: in the language --lang names, or in Japanese and then again in
// English (the files of the English set are named en-*.png).
// language: the --lang option's language (the command line without the option in argv); without
// it the window speaks the environment's language (languageOfEnvironment).
int runWindow(int argc, char** argv, std::optional<Language> language = std::nullopt);

// The charts drawn from their points exactly as the window draws them, with the teaching views
// and held sets the data names, as PNG files, on Qt's offscreen platform (no display needed).
ChartPictures drawChartPictures(const ChartPictureData& data);

}  // namespace npc
