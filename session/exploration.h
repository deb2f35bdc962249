#pragma once
// The sliders of the exploration window (パラメータ探索…): whole-number positions, the box texts
// they write and the positions typed texts move them to. Densities (boxes 1 and 3) are
// logarithmic, 1e10 to 1e21 cm^-3 in steps of a tenth of a decade, with 0 below them; impurity
// levels (boxes 2 and 4) go from 0 to 200 meV in steps of 0.1 meV.
#include <cstddef>
#include <optional>
#include <string>

namespace npc {

struct SweepParameters;

enum class ExploredQuantity { Density, Level };

// The quantity box 1..4 holds.
inline ExploredQuantity exploredQuantityOfBox(int box) {
  return box % 2 == 1 ? ExploredQuantity::Density : ExploredQuantity::Level;
}

// Position 0 is 0 cm^-3; position k >= 1 is 10^(10 + (k - 1)/10) cm^-3, up to 1e21.
inline constexpr int kLastDensityPosition = 111;
// Position k is k/10 meV, up to 200 meV.
inline constexpr int kLastLevelPosition = 2000;

inline int lastExploredPosition(ExploredQuantity quantity) {
  return quantity == ExploredQuantity::Density ? kLastDensityPosition : kLastLevelPosition;
}

// The box text a position writes: densities short, two significant digits at most ("3.2e16",
// "1e16", "0"); levels as plain numbers ("45", "45.5", "0").
std::string exploredPositionText(ExploredQuantity quantity, int position);

// The position nearest to the number a box text stands for (on the logarithmic scale for a
// positive density; 0 for a density at or below 0), clamped to the slider's range; none when the
// text is not a number.
std::optional<int> exploredPositionOfText(ExploredQuantity quantity, const std::string& text);

// Sweeps of up to this many temperatures follow a dragged slider at every move; longer ones run
// when it is released.
inline constexpr std::size_t kTemperaturesFollowingTheSlider = 100000;

// (Tend - Tstart) / Tstep, the sweep's span in steps: its number of temperatures less one, within
// a few per cent; none where that does not hold (a start at or below 0, a step too small for the
// doubles where T stands, no step forward, no span, a span beyond the doubles). Tells how long a
// sweep is without walking its temperatures, where only being far from a limit matters.
std::optional<double> stepsInSpan(const SweepParameters& sweep);

// True when the sweep of these start, end and step texts follows the slider as it moves. A text
// that is not a number follows too: the run says what is wrong, once.
bool sweepFollowsSlider(const std::string& start, const std::string& end, const std::string& step);

}  // namespace npc
