#pragma once
// Internal to numbers/: runs a C library conversion in the default floating-point environment.
//
// The C library's conversions (strtold, strtod, snprintf) round in the current rounding mode and
// raise overflow on purpose when a text is beyond the range. The slow conversions of numbers/
// (text to number, the exact 18-digit expansion) therefore run with all exceptions masked and
// rounding to nearest, and the caller's environment is put back afterwards, whatever it was.
#include <cfenv>

namespace npc::detail {

class DefaultFloatingPointEnvironment {
 public:
  DefaultFloatingPointEnvironment() {
    std::fegetenv(&saved_);
    std::fesetenv(FE_DFL_ENV);
  }
  ~DefaultFloatingPointEnvironment() { std::fesetenv(&saved_); }
  DefaultFloatingPointEnvironment(const DefaultFloatingPointEnvironment&) = delete;
  DefaultFloatingPointEnvironment& operator=(const DefaultFloatingPointEnvironment&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace npc::detail
