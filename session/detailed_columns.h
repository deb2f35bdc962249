#pragma once
// The results grid's detailed columns: after the run's five, the intrinsic level, the intrinsic
// carrier density and the ionised fractions of the dopants of each row, in the grid's number
// form; and, while the transport view is on, the six transport columns after those four. The
// window's grid, its copy and CSV file, and the batch mode's --extra-columns and --transport all
// show them by these rules.
#include <string>

#include "engine/teaching_quantities.h"
#include "engine/transport.h"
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

// The transport columns: muN, muP, sigma, rho, R_H and the Hall mobility muH, in columns 9 to 14
// of the window's grid (after the detailed four), every one in exponent form: the quantities
// span many decades over a sweep, and R_H changes sign.
inline constexpr int kTransportColumns = 6;
inline constexpr int kFirstTransportColumn = kRunColumns + kDetailedColumns;
// The header text of transport column `column` (0..5), in the user's language.
std::string transportHeaderText(int column);
inline double transportValue(int column, const TransportPoint& point) {
  switch (column) {
    case 0: return point.muN;
    case 1: return point.muP;
    case 2: return point.sigma;
    case 3: return point.rho;
    case 4: return point.RH;
    default: return point.muH;
  }
}
inline constexpr FloatFormat kTransportFormat = FloatFormat::ffExponent;
// Where rho, R_H or the Hall mobility is 0 it does not exist in the doubles (no carrier left, or
// beyond their range: transport.h): the cell stays blank rather than show a 0 that is not true.
inline bool transportCellBlank(int column, const TransportPoint& point) {
  return column >= 3 && transportValue(column, point) == 0;
}
// The cell text: gridNumberText(transportValue, kTransportFormat), or blank (transportCellBlank).
std::string transportCellText(int column, const TransportPoint& point);

}  // namespace npc
