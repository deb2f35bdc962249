#pragma once
// The batch mode: the Run command without a window. The session's box texts start as the
// window's starting texts, options replace them, the same Run command runs, every row goes to
// the output as CSV as it is published, and every message is a line on the error stream.
#include <array>
#include <atomic>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace npc {

// The PNG files of the three charts of a run, or why they could not be drawn.
struct ChartPictures {
  std::array<std::string, 3> png;  // n.png, p.png, ef.png
  std::string error;               // empty when drawn
};
// Draws the charts from their points (x, y pairs in the order the run added them) at the scale,
// with the subtitle that names what they were computed with (empty for the default).
using ChartPictureDrawer = std::function<ChartPictures(const std::array<std::vector<double>, 3>& points, int scale,
                                                       const std::string& subtitle)>;

// args: the arguments after the program name, starting with "--csv" (or "--help", "--version").
// Returns the exit status: 0 when the sweep ran to its end, 1 when the command ended early or a
// file could not be written, 2 for a usage error.
// programName: the program file's name without its folder, for the captions of the messages.
// drawCharts: used only for --png-dir.
// stopSignal: when it holds a signal number (set by a signal handler), the sweep stops at the
// next temperature and the run ends as after 中止; the caller then ends by that signal.
int runBatchMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::string& programName = "npcalc", const ChartPictureDrawer& drawCharts = {},
                 const std::atomic<int>* stopSignal = nullptr);

// The command line's usage text and version line.
extern const char* const kBatchUsage;
std::string versionLine();

// The file names of the chart pictures, chart 1 to 3.
inline const std::array<std::string, 3> kChartPictureNames = {"n.png", "p.png", "ef.png"};

}  // namespace npc
