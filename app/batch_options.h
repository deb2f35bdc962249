#pragma once
// The batch mode's command line: the arguments after the program name read into the options of a
// run, or the end of the program (--help, --version, a usage error).
#include <array>
#include <iosfwd>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/material.h"
#include "engine/sample_fit.h"
#include "params/measured_data.h"
#include "session/chart_views.h"
#include "session/model_choices.h"

namespace npc {

// What the arguments after --csv ask for.
struct BatchOptions {
  bool consentAnswer = false;  // --yes
  bool extraColumns = false;   // --extra-columns
  bool transportColumns = false;  // --transport
  std::map<int, std::string> replacedBoxes;  // input box (1..7) -> its text
  std::optional<std::string> loadPath, savePath, pictureFolder;
  std::optional<std::string> reportPath;  // --report FILE.pdf
  std::optional<int> pictureScale;
  std::optional<ChartViews> views;
  std::optional<ChartXAxis> xAxis;
  std::optional<MaterialKind> material;
  std::optional<Statistics> statistics;
  std::optional<MobilityModel> mobility;  // --mobility
  std::optional<HallFactor> hallFactor;   // --hall-factor
  std::map<int, std::string> materialParameters;  // parameter (the order of MaterialTexts) -> its text
  // --measured FILE --quantity Q [--measured-x t|1000/t]: a measured data set beside the model.
  std::optional<std::string> measuredPath;
  std::optional<MeasuredQuantity> measuredQuantity;
  std::optional<MeasuredAxis> measuredAxis;
  // --slope T1:T2: the activation energy of the n column between T1 and T2 [K] instead of the rows.
  std::optional<std::pair<double, double>> slopeRange;
  // --fit nd,na,ded,dea: fits those of the four to the measured data and prints them instead of
  // the rows.
  std::optional<std::array<bool, kFitParameterCount>> fitFree;

  // The teaching views and the axis the pictures are drawn with.
  ChartViews chosenViews() const {
    ChartViews chosen = views.value_or(ChartViews{});
    if (xAxis) chosen.xAxis = *xAxis;
    return chosen;
  }
};

// Reads args (starting with "--csv", or "--help", "--version") into options, in their order. An
// exit status when the program ends here: 0 after --help or --version on out (1 when out failed),
// 2 after saying on err what is wrong with the arguments, with the usage text.
std::optional<int> readBatchArguments(const std::vector<std::string>& args, BatchOptions& options,
                                      std::ostream& out, std::ostream& err);

// The option that sets the text of input box 1..7 ("--nd" for box 1).
std::string boxOptionName(int box);

}  // namespace npc
