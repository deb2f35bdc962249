/*
 * Turns the argument list into a filled BatchOptions or an exit status. readBatchArguments answers
 * --help and --version or insists on a leading --csv, then readOptions walks the rest: switches
 * set a flag, options with a value go through a table of small functions, and one bare word
 * becomes the file to load. Each table function stores its value or returns a problem text, and a
 * non-empty text ends the reading through usageError. Rules between options are checked only after
 * the walk, so their order on the command line does not matter there.
 */
#include "app/batch_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <ostream>

#include "app/batch_mode.h"
#include "numbers/errors.h"
#include "session/transport_choices.h"

namespace npc {

namespace {

// Option name -> input box (1..7).
const std::map<std::string, int> kBoxOptions = {{"--nd", 1},     {"--ded", 2},    {"--na", 3},
                                                {"--dea", 4},    {"--tstart", 5}, {"--tend", 6},
                                                {"--tstep", 7}};

// Option name -> parameter of the material (the order of MaterialTexts).
const std::map<std::string, int> kMaterialOptions = {{"--eg0", 0}, {"--alpha", 1}, {"--beta", 2},
                                                     {"--me", 3},  {"--valleys", 4}, {"--mh", 5}};

// The problem can quote an argument as the user typed it, so its control characters are made
// visible before it reaches the error stream. The constant 2 lets a caller report and end in one
// return statement.
int usageError(std::ostream& err, const std::string& problem) {
  err << withVisibleControlCharacters("npcalc: " + problem) << "\n" << kBatchUsage;
  return 2;
}

// "T1:T2": two different temperatures above 0 K (in either order), in the C locale's number form.
std::optional<std::pair<double, double>> temperatureRangeOf(const std::string& text) {
  // Splits at the first colon only: "20:50:80" leaves "50:80" as the second part, which fails
  // below because its number ends before the text does.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const auto number = [](const std::string& part) -> std::optional<double> {
    double value = 0;
    const char* first = part.data();
    const char* last = part.data() + part.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character it cannot use, so end != last refuses "20K". It also
    // reads "inf" and "nan", hence isfinite. Zero and negative temperatures are refused too.
    if (part.empty() || error != std::errc() || end != last || !std::isfinite(value) || !(value > 0)) return std::nullopt;
    return value;
  };
  const std::optional<double> from = number(text.substr(0, colon));
  const std::optional<double> to = number(text.substr(colon + 1));
  // Equal temperatures would leave a range of no width, with no slope to take.
  if (!from || !to || *from == *to) return std::nullopt;
  // The smaller one comes first whatever was typed: "50:20" gives {20, 50}.
  return std::pair{std::min(*from, *to), std::max(*from, *to)};
}

// "nd,na,ded,dea": any of them, each once, separated by commas.
std::optional<std::array<bool, kFitParameterCount>> fitParametersOf(const std::string& list) {
  static const std::pair<const char*, FitParameter> kKeys[] = {{"nd", FitND}, {"ded", FitDED}, {"na", FitNA}, {"dea", FitDEA}};
  std::array<bool, kFitParameterCount> free{};
  std::size_t start = 0;
  // Each turn takes the text up to the next comma. For "nd,dea" the first turn sets nd and moves
  // start to 3, the second finds no comma, sets dea and ends. An empty key matches nothing, so "",
  // "nd," and "nd,,na" are all refused and a returned array has at least one true entry.
  while (true) {
    const std::size_t comma = list.find(',', start);
    const std::string key = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    bool known = false;
    for (const auto& [name, parameter] : kKeys) {
      if (key != name) continue;
      if (free[parameter]) return std::nullopt;  // named twice
      free[parameter] = known = true;
    }
    if (!known) return std::nullopt;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return free;
}

// An option that takes the next argument: takes its value (null when the arguments ended there)
// into the options, or says what is wrong with it.
using TakeValue = std::function<std::string(BatchOptions&, const std::string* value)>;

// Builds the table from option name to the function that takes its value. An empty string returned
// means the value was accepted. Given twice, an option keeps its last value, except --show, whose
// lists add up.
std::map<std::string, TakeValue> valueOptions() {
  std::map<std::string, TakeValue> options;
  for (const auto& [name, box] : kBoxOptions) {
    // name and box are copied into the closure because it is called long after this loop has
    // ended.
    options[name] = [name, box](BatchOptions& o, const std::string* value) {
      if (!value) return "missing text after " + name;
      // The text is stored unchecked, even when empty or starting with "--"; only a missing
      // argument is an error here.
      o.replacedBoxes[box] = *value;
      return std::string();
    };
  }
  for (const auto& [name, parameter] : kMaterialOptions) {
    options[name] = [name, parameter](BatchOptions& o, const std::string* value) {
      if (!value) return "missing text after " + name;
      o.materialParameters[parameter] = *value;
      return std::string();
    };
  }
  options["--material"] = [](BatchOptions& o, const std::string* value) {
    o.material = value ? materialKindOfKey(*value) : std::nullopt;
    // UserDefined is a kind of its own but cannot be chosen by this option, so it is refused like
    // an unknown key.
    const bool refused = !o.material || *o.material == MaterialKind::UserDefined;
    return refused ? std::string("--material takes si, ge or gaas") : std::string();
  };
  options["--statistics"] = [](BatchOptions& o, const std::string* value) {
    o.statistics = value ? statisticsOfKey(*value) : std::nullopt;
    return o.statistics ? std::string() : std::string("--statistics takes mb or fd");
  };
  options["--mobility"] = [](BatchOptions& o, const std::string* value) {
    o.mobility = value ? mobilityModelOfKey(*value) : std::nullopt;
    return o.mobility ? std::string() : std::string("--mobility takes textbook or empirical");
  };
  options["--hall-factor"] = [](BatchOptions& o, const std::string* value) {
    o.hallFactor = value ? hallFactorOfKey(*value) : std::nullopt;
    return o.hallFactor ? std::string() : std::string("--hall-factor takes 1 or 1.18");
  };
  options["--save"] = [](BatchOptions& o, const std::string* value) {
    if (!value || value->empty()) return std::string("missing file name after --save");
    o.savePath = *value;
    return std::string();
  };
  options["--report"] = [](BatchOptions& o, const std::string* value) {
    if (!value || value->empty()) return std::string("missing file name after --report");
    o.reportPath = *value;
    return std::string();
  };
  options["--png-dir"] = [](BatchOptions& o, const std::string* value) {
    if (!value || value->empty()) return std::string("missing folder after --png-dir");
    o.pictureFolder = *value;
    return std::string();
  };
  options["--scale"] = [](BatchOptions& o, const std::string* value) {
    const std::string scale = value ? *value : "";
    // Exactly one digit is accepted, so "10", "02" and "+2" fail. A missing value became the empty
    // string above and fails the size test.
    if (scale.size() != 1 || scale[0] < '1' || scale[0] > '4') {
      return std::string("--scale takes a whole number from 1 to 4");
    }
    o.pictureScale = scale[0] - '0';
    return std::string();
  };
  options["--show"] = [](BatchOptions& o, const std::string* value) {
    // Each list adds to the views of the lists before it.
    o.views = value ? chartViewsOfList(*value, o.views.value_or(ChartViews{})) : std::nullopt;
    if (!o.views) return std::string("--show takes a comma-separated list of levels, ni, ionisation, regimes, transport");
    return std::string();
  };
  options["--x-axis"] = [](BatchOptions& o, const std::string* value) {
    o.xAxis = value ? chartXAxisOfKey(*value) : std::nullopt;
    return o.xAxis ? std::string() : std::string("--x-axis takes 1000/t or t");
  };
  options["--measured"] = [](BatchOptions& o, const std::string* value) {
    if (!value || value->empty()) return std::string("missing file name after --measured");
    o.measuredPath = *value;
    return std::string();
  };
  options["--quantity"] = [](BatchOptions& o, const std::string* value) {
    o.measuredQuantity = value ? measuredQuantityOfKey(*value) : std::nullopt;
    return o.measuredQuantity ? std::string() : std::string("--quantity takes n, p, rho, sigma, rh or nh");
  };
  options["--measured-x"] = [](BatchOptions& o, const std::string* value) {
    o.measuredAxis = value ? measuredAxisOfKey(*value) : std::nullopt;
    return o.measuredAxis ? std::string() : std::string("--measured-x takes t or 1000/t");
  };
  options["--fit"] = [](BatchOptions& o, const std::string* value) {
    o.fitFree = value ? fitParametersOf(*value) : std::nullopt;
    return o.fitFree ? std::string() : std::string("--fit takes a comma-separated list of nd, na, ded, dea, each once");
  };
  options["--slope"] = [](BatchOptions& o, const std::string* value) {
    o.slopeRange = value ? temperatureRangeOf(*value) : std::nullopt;
    return o.slopeRange ? std::string() : std::string("--slope takes two temperatures in kelvin as T1:T2, e.g. 20:50");
  };
  return options;
}

// --help and --version, wherever they stand: the text on the output, and the exit status; none
// for any other argument.
std::optional<int> answerHelpOrVersion(const std::string& arg, std::ostream& out) {
  if (arg == "--help" || arg == "-h") {
    out << kBatchUsage << std::flush;
  } else if (arg == "--version") {
    out << versionLine() << std::flush;
  } else {
    return std::nullopt;
  }
  // The stream is tested after the flush, so a write that fails only then still gives status 1.
  return out ? 0 : 1;
}

// The options the picture folder alone makes sense with, given without it (the views and the axis
// are the report's charts' too).
std::string pictureOptionWithoutFolder(const BatchOptions& options) {
  if (options.pictureFolder) return {};
  // Tested before the report path because a report does not make use of the scale: --report r.pdf
  // --scale 2 is refused, while --report r.pdf --show ni passes.
  if (options.pictureScale) return "--scale needs --png-dir";
  if (options.reportPath) return {};
  if (options.views) return "--show needs --png-dir";
  if (options.xAxis) return "--x-axis needs --png-dir";
  return {};
}

// The options after --csv.
std::optional<int> readOptions(const std::vector<std::string>& args, BatchOptions& options, std::ostream& out,
                               std::ostream& err) {
  static const std::map<std::string, TakeValue> takers = valueOptions();
  // Starts at 1 because the caller has already checked that args[0] is --csv.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Reached only for an argument that no option before it took as its value: "--save --help"
    // names a file, and an error earlier in the list is reported first.
    if (const std::optional<int> answered = answerHelpOrVersion(arg, out)) return answered;
    if (arg == "--yes") {
      options.consentAnswer = true;
    } else if (arg == "--extra-columns") {
      options.extraColumns = true;
    } else if (arg == "--transport") {
      options.transportColumns = true;
    } else if (const auto taker = takers.find(arg); taker != takers.end()) {
      // Stepping i here keeps the value from being read as an argument of its own. At the end of
      // the list the pointer is null, and the option's function words the complaint.
      const std::string* value = i + 1 < args.size() ? &args[++i] : nullptr;
      if (const std::string problem = taker->second(options, value); !problem.empty()) return usageError(err, problem);
    } else if (arg.rfind("--", 0) != 0 && !options.loadPath) {
      // Only the first bare word lands here; a second one finds loadPath set and is reported as
      // unknown.
      options.loadPath = arg;
    } else {
      return usageError(err, "unknown argument '" + arg + "'");
    }
  }
  if ((options.measuredQuantity || options.measuredAxis) && !options.measuredPath) {
    return usageError(err, options.measuredQuantity ? "--quantity needs --measured" : "--measured-x needs --measured");
  }
  if (options.measuredPath && !options.measuredQuantity) return usageError(err, "--measured needs --quantity");
  if (options.slopeRange && options.extraColumns) {
    return usageError(err, "--slope prints a slope instead of the rows: --extra-columns cannot go with it");
  }
  if (options.fitFree && !options.measuredPath) return usageError(err, "--fit needs --measured");
  if (options.fitFree && options.slopeRange) return usageError(err, "--fit and --slope cannot go together");
  if (options.fitFree && (options.extraColumns || options.transportColumns)) {
    return usageError(err, "--fit prints the fit instead of the rows: --extra-columns and --transport cannot go with it");
  }
  const std::string problem = pictureOptionWithoutFolder(options);
  if (!problem.empty()) return usageError(err, problem);
  // No status means the options are complete and the run may go on.
  return std::nullopt;
}

}  // namespace

// Searches the table backwards, from box to name. A number outside 1 to 7 gives an empty string.
std::string boxOptionName(int box) {
  for (const auto& [name, optionBox] : kBoxOptions) {
    if (optionBox == box) return name;
  }
  return {};
}

std::optional<int> readBatchArguments(const std::vector<std::string>& args, BatchOptions& options,
                                      std::ostream& out, std::ostream& err) {
  if (!args.empty()) {
    if (const std::optional<int> answered = answerHelpOrVersion(args[0], out)) return answered;
  }
  // The empty test must come first, since args[0] does not exist in an empty list.
  if (args.empty() || args[0] != "--csv") return usageError(err, "the batch mode starts with --csv");
  return readOptions(args, options, out, err);
}

}  // namespace npc
