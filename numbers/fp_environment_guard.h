#pragma once
// Internal to numbers/: runs a conversion in the default floating-point environment.
//
// The engine may run with the x87 overflow, division-by-zero and invalid-operation traps
// unmasked and may leave exception flags raised. The C library's conversions (strtold, strtod,
// snprintf) raise overflow on purpose when a text is beyond the range, and they round in the
// current rounding mode. Every conversion of numbers/ therefore runs with all exceptions masked
// and rounding to nearest, and the caller's environment (control words and flags) is put back
// unchanged afterwards: the conversions neither trap nor leave flags behind.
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

// GCC does not model the floating-point environment (no FENV_ACCESS): it may move a plain
// conversion such as `static_cast<double>(x)` across the guard's library calls. Passing the
// operand and the result through this barrier pins the conversion inside the guarded scope.
template <typename T>
inline void pinInFloatingPointScope(T& value) {
  __asm__ __volatile__("" : "+m"(value));
}

}  // namespace npc::detail
