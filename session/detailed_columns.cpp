/*
 * Builds the header and cell texts of the columns after the run's own. Values come from the
 * header's inline functions, and the tables here must keep the order of their switches, since a
 * column number indexes both.
 */
#include "session/detailed_columns.h"

#include "numbers/translation.h"
#include "session/grid_cells.h"

namespace npc {

// The column is not checked: it must be 0 to 3. Translation happens at each call, the table
// holding only the source texts.
std::string detailedHeaderText(int column) {
  static const char* const texts[kDetailedColumns] = {
      NPC_TRANSLATE_NOOP("Session", "真性準位Ei[eV]"), NPC_TRANSLATE_NOOP("Session", "真性キャリア密度ni[cm^-3]"),
      NPC_TRANSLATE_NOOP("Session", "ND+/ND"), NPC_TRANSLATE_NOOP("Session", "NA-/NA")};
  return translate("Session", texts[column]);
}

std::string transportHeaderText(int column) {
  static const char* const texts[kTransportColumns] = {
      NPC_TRANSLATE_NOOP("Session", "μn[cm^2/Vs]"), NPC_TRANSLATE_NOOP("Session", "μp[cm^2/Vs]"),
      NPC_TRANSLATE_NOOP("Session", "σ[S/cm]"),     NPC_TRANSLATE_NOOP("Session", "ρ[Ω·cm]"),
      NPC_TRANSLATE_NOOP("Session", "RH[cm^3/C]"),  NPC_TRANSLATE_NOOP("Session", "μH[cm^2/Vs]")};
  return translate("Session", texts[column]);
}

std::string transportCellText(int column, const TransportPoint& point) {
  // A rho of 0 (column 3) gives an empty text, while a sigma of 0 (column 2) is still written as a
  // number.
  if (transportCellBlank(column, point)) return {};
  return gridNumberText(transportValue(column, point), kTransportFormat);
}

FloatFormat detailedFormat(int column) { return column == 1 ? FloatFormat::ffExponent : FloatFormat::ffGeneral; }

std::string detailedCellText(int column, const TeachingPoint& point) {
  return gridNumberText(detailedValue(column, point), detailedFormat(column));
}

}  // namespace npc
