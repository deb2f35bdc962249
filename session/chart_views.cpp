/*
 * Turns the command line's words into view switches and axis choices, and a regime into its
 * translated name. Key matching is exact, case included, and an unknown word gives nothing rather
 * than a default.
 */
#include "session/chart_views.h"

#include <sstream>

#include "numbers/translation.h"

namespace npc {

std::optional<ChartViews> chartViewsOfList(const std::string& list, ChartViews views) {
  if (list.empty()) return std::nullopt;
  std::istringstream names(list);
  std::string name;
  // getline drops a trailing empty name: "levels," is refused below by the last character.
  if (list.back() == ',') return std::nullopt;
  // Names only switch views on, in a copy of the caller's set, and a repeated one changes nothing.
  // "levels,,ni" yields an empty second name, which is refused like an unknown one.
  while (std::getline(names, name, ',')) {
    if (name == "levels") {
      views.levels = true;
    } else if (name == "ni") {
      views.intrinsic = true;
    } else if (name == "ionisation") {
      views.ionisation = true;
    } else if (name == "regimes") {
      views.regimes = true;
    } else if (name == "transport") {
      views.transport = true;
    } else {
      return std::nullopt;
    }
  }
  return views;
}

std::optional<ChartXAxis> chartXAxisOfKey(const std::string& key) {
  if (key == "1000/t") return ChartXAxis::InverseTemperature;
  if (key == "t") return ChartXAxis::Temperature;
  return std::nullopt;
}

std::string regimeName(Regime regime) {
  switch (regime) {
    case Regime::FreezeOut: return translate("ChartViews", "凍結領域");
    case Regime::Intrinsic: return translate("ChartViews", "真性領域");
    // Leaves the switch for the return below, so that every path returns a text.
    case Regime::Extrinsic: break;
  }
  return translate("ChartViews", "外因性領域");
}

}  // namespace npc
