#pragma once
// The fast solver's side proofs: two levels a < b around the neutral level, proven with rigorous
// error bounds (fast_error_budget.h) so that every level in [0, a] gives negCharge < posCharge
// and every level in [b, band gap] negCharge >= posCharge, with a mismatch above 0.001 cm^-3 on
// both sides. A midpoint outside (a, b) then takes its side without an evaluation. Internal to
// the engine.
#include <limits>

#include "engine/fast_neutral_level.h"
#include "engine/fast_temperature_model.h"

namespace npc::fast {

// The levels a < b outside which every midpoint's side is proven; a = -inf or b = +inf when
// no proof was found on that side.
struct ProvenSides {
  Extended lowerUpTo = -std::numeric_limits<Extended>::infinity();  // a
  Extended upperFrom = std::numeric_limits<Extended>::infinity();   // b
};

// Proves the sides around the located neutral level (fast_neutral_level.h).
ProvenSides proveSides(const TemperatureModel& m, const NeutralLevel& level);
// Locates the neutral level and proves the sides around it.
inline ProvenSides proveSides(const TemperatureModel& m) { return proveSides(m, locateNeutralLevel(m)); }

}  // namespace npc::fast
