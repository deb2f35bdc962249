#pragma once
// The exponential and power routines of the carrier model, with the range rules the model relies
// on near the ends of the range and the error reports of the math library.
#include <cmath>
#include <limits>
#include <string>

#include "numbers/number_text.h"

namespace npc {

// Receives the math library's error reports ("pow: DOMAIN error"), in the order they arise.
class MathReportSink {
 public:
  virtual ~MathReportSink() = default;
  virtual void mathReport(const std::string& text) = 0;
};

// A sink that drops every report, for computations that show none.
class DiscardedReports : public MathReportSink {
 public:
  void mathReport(const std::string&) override {}
};

// Report texts: the format "%s: %s error" filled with the routine and the kind of error.
inline const std::string kPowDomainReport = "pow: DOMAIN error";
inline const std::string kExpOverflowReport = "exp: OVERFLOW error";
inline const std::string kExplOverflowReport = "expl: OVERFLOW error";

// Range of the double-argument exponential: at or below the lower bound the result is exactly 0
// (even where a subnormal double would still exist); at or above the upper bound it is +inf with
// an OVERFLOW report. In between it is the exponential at extended precision.
inline constexpr double kExpLowerBound = -708.39599609375;
inline constexpr double kExpUpperBound = 709.7822265625;
// The same bounds of the extended-argument exponential.
inline constexpr Extended kExplLowerBound = -11355.0L;
inline constexpr Extended kExplUpperBound = 11356.5L;

// True when exp(argument) must be reported as an overflow; the report condition depends only on
// the argument, so it can be decided without computing the exponential.
inline bool expOverflows(double argument) { return argument >= kExpUpperBound; }
inline bool explOverflows(Extended argument) { return argument >= kExplUpperBound; }

// exp of a double argument, result at extended precision.
inline Extended expOfDouble(double argument, MathReportSink& reports) {
  if (argument <= kExpLowerBound) return 0.0L;
  if (argument >= kExpUpperBound) {
    reports.mathReport(kExpOverflowReport);
    return HUGE_VALL;
  }
  return std::exp(static_cast<Extended>(argument));
}

// exp of an extended argument, with the extended exponent range.
inline Extended expOfExtended(Extended argument, MathReportSink& reports) {
  if (argument <= kExplLowerBound) return 0.0L;
  if (argument >= kExplUpperBound) {
    reports.mathReport(kExplOverflowReport);
    return HUGE_VALL;
  }
  return std::exp(argument);
}

// base^exponent at extended precision for a double base; a negative base is a DOMAIN error
// (reported, result NaN), a base of 0 gives 0.
inline Extended powOfDouble(double base, Extended exponent, MathReportSink& reports) {
  if (base < 0) {
    reports.mathReport(kPowDomainReport);
    return std::numeric_limits<Extended>::quiet_NaN();
  }
  if (base == 0) return 0.0L;
  return std::pow(static_cast<Extended>(base), exponent);
}

}  // namespace npc
