#pragma once
// Texts of a double with as few digits as give the value back exactly, each read back by the
// conversion that will read it: the box texts Open writes are read by the text-to-number
// conversion (as Run reads a box), the numbers of the parameter file by the stream input of a
// double. A number saved, loaded and run again is then the very number of the first run.
#include <string>

namespace npc {

// ffExponent text (digits count 4) with the fewest significant digits, at least two, that the
// text-to-number conversion reads back as exactly `value`: 1e16 -> "1.0E+16", 0 -> "0.0E+0",
// 2.35e16 -> "2.35E+16". Used for the density boxes after a file is loaded.
std::string exactExponentText(double value);

// Plain number text (ffGeneral, digits 0) with the fewest significant digits, at least 15, that
// the text-to-number conversion reads back as exactly `value`: the plain number text itself
// wherever it gives the value back (39, 0.5, 1E20, 299.9999), otherwise 16 to 18 digits
// (0.1 + 0.2 -> "0.30000000000000004", 2^53 + 2 -> "9007199254740994"). Used for the other
// boxes after a file is loaded.
std::string exactPlainNumberText(double value);

// Stream output of a double (the %g form) with the fewest significant digits, at least 6, that
// the stream input of a double reads back as exactly `value`: streamOutputDouble's text wherever
// it gives the value back ("1e+16", "39", "1e-05"), otherwise up to 17 digits ("1234567",
// "1.23456789e+16", "299.9999"). NaN and infinities as streamOutputDouble writes them. Used for
// the numbers of the parameter file.
std::string exactStreamOutputDouble(double value);

}  // namespace npc
