#pragma once
// Measured data: a text file of rows, each a temperature (T in kelvin, or 1000/T) and one
// measured quantity, as a lab's logger or a spreadsheet writes them. The separator of each line
// is a semicolon, a tab, a comma or spaces, whichever it holds (in that order); where a semicolon
// or a tab separates, a comma inside a number is its decimal comma, as a spreadsheet writes it in
// a language that uses one. Blank lines and lines starting with '#' are passed over, and so is a
// header line before the first row of numbers. A file is loaded whole or not at all: the first
// line that cannot be read, or whose temperature or value no chart can show, is named in the
// message and nothing is loaded.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace npc {

// What the second column holds, with its unit.
enum class MeasuredQuantity {
  Electrons,        // n [cm^-3]
  Holes,            // p [cm^-3]
  Resistivity,      // rho [Ohm cm]
  Conductivity,     // sigma [S/cm]
  HallCoefficient,  // R_H [cm^3/C], either sign
  HallDensity,      // 1/(q |R_H|) [cm^-3]
};
inline constexpr int kMeasuredQuantityCount = 6;

// What the first column holds.
enum class MeasuredAxis { Temperature, InverseTemperature };  // T [K], or 1000/T [1/K]

// The command line's names: n, p, rho, sigma, rh, nh; t, 1000/t.
std::optional<MeasuredQuantity> measuredQuantityOfKey(std::string_view key);
std::optional<MeasuredAxis> measuredAxisOfKey(std::string_view key);
// The quantity with its unit as the dialog and the legend show it ("n [cm⁻³]", "ρ [Ω·cm]").
std::string measuredQuantityLabel(MeasuredQuantity quantity);

struct MeasuredPoint {
  double T = 0;      // [K], in (0, 1000]
  double value = 0;  // in the quantity's unit; above 0, except R_H, which is not 0
};

struct MeasuredData {
  std::string name;  // the file's name without its folder, as the legend names the set
  MeasuredQuantity quantity = MeasuredQuantity::Electrons;
  std::vector<MeasuredPoint> points;  // in the file's order
};

struct MeasuredReadResult {
  std::optional<MeasuredData> data;
  std::string message;  // why nothing was loaded, when data is empty
};

// Temperatures a chart can show: above 0 K, at most 1000 K.
inline constexpr double kMeasuredHighestTemperature = 1000;
// A data file larger than this is refused unread: measured series are a few hundred rows.
inline constexpr std::size_t kMeasuredFileBytes = 8u << 20;

// The rows of `text`, named `name` in messages.
MeasuredReadResult readMeasuredText(std::string_view text, const std::string& name, MeasuredQuantity quantity,
                                    MeasuredAxis axis);
// The rows of the file at `path` (a regular file of at most kMeasuredFileBytes).
MeasuredReadResult readMeasuredFile(const std::string& path, MeasuredQuantity quantity, MeasuredAxis axis);

}  // namespace npc
