#pragma once
// Renders the windows offscreen to PNG files, to look at the layout without a display.
#include <QString>

class TForm1;

namespace npc {

class ScriptedMessageBoxes;

// Writes the main window at start, after a default run with each tab in front, after a
// one-temperature run, in each doping mode, and both dialogs, into folder, each file's name
// starting with prefix. Returns 0 on success.
int renderScreenshots(TForm1& form, ScriptedMessageBoxes& boxes, const QString& folder, const QString& prefix = {});

}  // namespace npc
