#pragma once
// The results grid's detailed columns: after the run's five, the intrinsic level, the intrinsic
// carrier density and the ionised fractions of the dopants of each row, in the grid's number
// form. The window's grid, its copy and CSV file, and the batch mode's --extra-columns all show
// them by these rules.
#include <string>

#include "engine/teaching_quantities.h"
#include "numbers/number_text.h"

namespace npc {

inline constexpr int kRunColumns = 5;       // T, n, p, EF, Eg
inline constexpr int kDetailedColumns = 4;  // Ei, ni, ND+/ND, NA-/NA, in columns 5 to 8

// The header text of detailed column `column` (0..3), in the user's language.
std::string detailedHeaderText(int column);
// The number a detailed column shows for a point, and its form (ni as n: exponent form).
inline double detailedValue(int column, const TeachingPoint& point) {
  switch (column) {
    case 0: return point.Ei;
    case 1: return point.ni;
    case 2: return point.donorsIonised;
    default: return point.acceptorsIonised;
  }
}
FloatFormat detailedFormat(int column);
// The cell text: gridNumberText(detailedValue, detailedFormat).
std::string detailedCellText(int column, const TeachingPoint& point);

}  // namespace npc
