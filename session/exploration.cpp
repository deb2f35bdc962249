#include "session/exploration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine_state.h"
#include "engine/parallel_sweep.h"
#include "numbers/number_text.h"

namespace npc {

namespace {

constexpr int kFirstDecade = 10;  // 1e10 cm^-3 at position 1

// The number a box text stands for, as the run reads it; none when it is not a number or
// overflows a double.
std::optional<double> numberOfText(const std::string& text) {
  try {
    return storeDouble(parseNumberText(text));
  } catch (const Exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::string exploredPositionText(ExploredQuantity quantity, int position) {
  position = std::clamp(position, 0, lastExploredPosition(quantity));
  if (quantity == ExploredQuantity::Level) return plainNumberText(position / 10.0);
  if (position == 0) return "0";
  const int tenths = position - 1;
  const int decade = kFirstDecade + tenths / 10;
  // 10^(tenth/10) to two significant digits: 1, 1.3, 1.6, 2, 2.5, 3.2, 4, 5, 6.3, 7.9. Each
  // reads back as the same position: none lies more than 0.015 decades from its own.
  char mantissa[8];
  std::snprintf(mantissa, sizeof mantissa, "%.1f", std::pow(10.0, (tenths % 10) / 10.0));
  std::string text = mantissa;
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text + "e" + std::to_string(decade);
}

std::optional<int> exploredPositionOfText(ExploredQuantity quantity, const std::string& text) {
  const std::optional<double> number = numberOfText(text);
  if (!number || std::isnan(*number)) return std::nullopt;
  const int last = lastExploredPosition(quantity);
  if (quantity == ExploredQuantity::Level) {
    const double position = std::round(*number * 10);
    return static_cast<int>(std::clamp(position, 0.0, static_cast<double>(last)));
  }
  if (!(*number > 0)) return 0;
  const double position = std::round((std::log10(*number) - kFirstDecade) * 10) + 1;
  return static_cast<int>(std::clamp(position, 1.0, static_cast<double>(last)));
}

std::optional<double> stepsInSpan(const SweepParameters& sweep) {
  // A sweep ends at its first temperature at or below 0 (the run refuses it).
  if (!(sweep.Tstart > 0) || !(sweep.Tstep > 0) || !(sweep.Tend >= sweep.Tstart) ||
      !std::isfinite(sweep.Tend - sweep.Tstart)) {
    return std::nullopt;
  }
  // Each step is rounded to the spacing of the doubles where T stands, largest at the end of
  // larger |T|: a step of at least 16 of those spacings advances T by it within 1/32 everywhere
  // on the way, so the span in steps is the count within a few per cent.
  const double largest = std::max(std::fabs(sweep.Tstart), std::fabs(sweep.Tend));
  const double spacing = std::nextafter(largest, HUGE_VAL) - largest;
  if (!(sweep.Tstep >= 16 * spacing)) return std::nullopt;
  return (sweep.Tend - sweep.Tstart) / sweep.Tstep;
}

bool sweepFollowsSlider(const std::string& start, const std::string& end, const std::string& step) {
  const std::optional<double> Tstart = numberOfText(start), Tend = numberOfText(end), Tstep = numberOfText(step);
  if (!Tstart || !Tend || !Tstep) return true;
  SweepParameters sweep;
  sweep.Tstart = *Tstart;
  sweep.Tend = *Tend;
  sweep.Tstep = *Tstep;
  // Asked at every move of a dragged slider: a sweep far from the limit is told by its span in
  // steps, without counting up to the limit's hundred thousand temperatures; near it, the
  // temperatures are counted as the sweep accumulates them.
  constexpr double kLimit = static_cast<double>(kTemperaturesFollowingTheSlider);
  if (const std::optional<double> steps = stepsInSpan(sweep)) {
    if (*steps < kLimit / 2) return true;
    if (*steps > kLimit * 2) return false;
  }
  bool exact = true;
  return countTemperatures(sweep, kTemperaturesFollowingTheSlider + 1, exact) <= kTemperaturesFollowingTheSlider;
}

}  // namespace npc
