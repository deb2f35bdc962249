#pragma once
// The exponent-form text of a double with as few digits as give the value back exactly.
#include <string>

namespace npc {

// ffExponent text (digits count 4) with the fewest significant digits, at least two, that the
// text-to-number conversion reads back as exactly `value`: 1e16 -> "1.0E+16", 0 -> "0.0E+0",
// 2.35e16 -> "2.35E+16". Used for the density boxes after a file is loaded, so that the run
// that follows uses the numbers the file holds.
std::string exactExponentText(double value);

}  // namespace npc
