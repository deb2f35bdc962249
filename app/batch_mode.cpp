#include "app/batch_mode.h"

#include <algorithm>
#include <map>
#include <optional>
#include <thread>
#include <ostream>

#include "app/memory_run_view.h"
#include "engine/engine_state.h"
#include "engine/run_command.h"
#include "params/atomic_file.h"
#include "params/delimited_text.h"
#include "params/parameter_file.h"

namespace npc {

namespace {

const char* const kUsage =
    "usage: npcalc --csv [FILE.n_p] [--nd TEXT] [--ded TEXT] [--na TEXT] [--dea TEXT]\n"
    "                    [--tstart TEXT] [--tend TEXT] [--tstep TEXT] [--yes] [--save FILE]\n"
    "                    [--png-dir DIR [--scale N]]\n"
    "  Runs the calculation without a window and prints the results grid as CSV.\n"
    "  FILE.n_p is loaded first, as the Open command does.\n"
    "  Each option replaces the text of its input box (default: 1e16 39 1e10 45 10 1000 10).\n"
    "  --yes answers OK to the question about steps below 1 K (default: Cancel).\n"
    "  --save FILE saves the numbers of the run afterwards, as the Save command does.\n"
    "  --png-dir DIR writes the three charts afterwards as DIR/n.png, p.png and ef.png,\n"
    "    385x345 pixels as in the window, or N times that with --scale N (1 to 4).\n";

const std::string kWarningCaption = "警告";

// Option name -> input box (1..7).
const std::map<std::string, int> kBoxOptions = {{"--nd", 1},     {"--ded", 2},    {"--na", 3},
                                                {"--dea", 4},    {"--tstart", 5}, {"--tend", 6},
                                                {"--tstep", 7}};

int usageError(std::ostream& err, const std::string& problem) {
  err << "npcalc: " << problem << "\n" << kUsage;
  return 2;
}

}  // namespace

// Rows first..last-1 of the grid as CSV lines.
static std::string csvRows(const MemoryRunView& view, int first, int last) {
  std::string text;
  text.reserve(static_cast<std::size_t>(last - first) * 64);
  appendDelimitedRows(text, first, last, 0, view.colCount(), ',', "\n",
                      [&view](int col, int row) { return view.cell(col, row); });
  return text;
}

// Writes the pictures of the three charts into the folder. False after the first failure, which
// is reported on the error stream.
static bool writeChartPictures(MemoryRunView& view, const ChartPictureDrawer& drawCharts,
                               const std::string& folder, int scale, std::ostream& err) {
  const ChartPictures pictures = drawCharts ? drawCharts(view.allPoints(), scale)
                                            : ChartPictures{{}, "no drawing of charts in this program"};
  if (!pictures.error.empty()) {
    err << "npcalc: the charts cannot be drawn: " << pictures.error << "\n";
    return false;
  }
  for (std::size_t chart = 0; chart < 3; ++chart) {
    const std::string path = folder + (folder.back() == '/' ? "" : "/") + kChartPictureNames[chart];
    const FileWriteResult written = writeFileAtomically(path, pictures.png[chart]);
    if (!written) {
      view.warning(written.errorText, kWarningCaption);
      return false;
    }
  }
  return true;
}

int runBatchMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::string& programName, const ChartPictureDrawer& drawCharts) {
  MemoryRunView view;
  view.programName = programName;
  view.onMessage = [&err](const std::string& line) { err << line << "\n" << std::flush; };

  if (args.empty() || args[0] != "--csv") return usageError(err, "the batch mode starts with --csv");
  std::map<int, std::string> replacedBoxes;
  std::optional<std::string> loadPath, savePath, pictureFolder;
  std::optional<int> pictureScale;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--yes") {
      view.consentAnswer = true;
    } else if (auto box = kBoxOptions.find(arg); box != kBoxOptions.end()) {
      if (i + 1 >= args.size()) return usageError(err, "missing text after " + arg);
      replacedBoxes[box->second] = args[++i];
    } else if (arg == "--save") {
      if (i + 1 >= args.size()) return usageError(err, "missing file after --save");
      savePath = args[++i];
    } else if (arg == "--png-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return usageError(err, "missing folder after --png-dir");
      pictureFolder = args[++i];
    } else if (arg == "--scale") {
      const std::string scale = i + 1 < args.size() ? args[++i] : "";
      if (scale.size() != 1 || scale[0] < '1' || scale[0] > '4') {
        return usageError(err, "--scale takes a whole number from 1 to 4");
      }
      pictureScale = scale[0] - '0';
    } else if (arg.rfind("--", 0) != 0 && !loadPath) {
      loadPath = arg;
    } else {
      return usageError(err, "unknown argument '" + arg + "'");
    }
  }

  if (pictureScale && !pictureFolder) return usageError(err, "--scale needs --png-dir");
  view.keepPoints = pictureFolder.has_value();

  EngineState state;
  if (loadPath) {
    // As the Open command: the numbers and the box texts come from the file.
    const ParameterReadResult file = readParameterFile(*loadPath);
    if (!file.ok()) {
      view.warning(file.errorText, kWarningCaption);
      return 1;
    }
    state.sweep = fromArray(file.values);
    const auto texts = boxTextsForLoadedValues(file.values);
    std::copy(texts.begin(), texts.end(), view.boxes.begin());
  }
  for (const auto& [box, text] : replacedBoxes) view.boxes[box - 1] = text;

  int status = 1;
  try {
    status = Button1Click(state, view) == RunOutcome::Completed ? 0 : 1;
  } catch (const Exception& e) {
    view.errorBox(e.message());
  }
  // Saved whatever way the run ended: the numbers it read, as the Save command writes them.
  if (savePath && !writeParameterFile(*savePath, toArray(state.sweep))) {
    view.warning("ファイルが開けませんでした。", kWarningCaption);
    status = 1;
  }

  // The grid as CSV. A long sweep has a million rows: the second half is put together on a
  // thread of its own while this one writes the first.
  const int rows = view.rowCount();
  const int half = rows < 4096 ? rows : rows / 2;
  std::string secondHalf;
  std::thread secondHalfWriter;
  if (half < rows) secondHalfWriter = std::thread([&] { secondHalf = csvRows(view, half, rows); });
  const std::string firstHalf = csvRows(view, 0, half);
  if (secondHalfWriter.joinable()) secondHalfWriter.join();
  out.write(firstHalf.data(), static_cast<std::streamsize>(firstHalf.size()));
  out.write(secondHalf.data(), static_cast<std::streamsize>(secondHalf.size()));
  out.flush();

  // The charts as the window would show them after the run, however it ended.
  if (pictureFolder && !writeChartPictures(view, drawCharts, *pictureFolder, pictureScale.value_or(1), err)) status = 1;
  err << "verdict: " << view.verdict() << "\n";
  return status;
}

}  // namespace npc
