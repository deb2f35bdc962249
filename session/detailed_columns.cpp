#include "session/detailed_columns.h"

#include "numbers/translation.h"
#include "session/grid_cells.h"

namespace npc {

std::string detailedHeaderText(int column) {
  static const char* const texts[kDetailedColumns] = {
      NPC_TRANSLATE_NOOP("Session", "真性準位Ei[eV]"), NPC_TRANSLATE_NOOP("Session", "真性キャリア密度ni[cm^-3]"),
      NPC_TRANSLATE_NOOP("Session", "ND+/ND"), NPC_TRANSLATE_NOOP("Session", "NA-/NA")};
  return translate("Session", texts[column]);
}

FloatFormat detailedFormat(int column) { return column == 1 ? FloatFormat::ffExponent : FloatFormat::ffGeneral; }

std::string detailedCellText(int column, const TeachingPoint& point) {
  return gridNumberText(detailedValue(column, point), detailedFormat(column));
}

}  // namespace npc
