/*
 * Turns seven loaded values into the input boxes' texts, in ParameterIndex order: exponent form
 * for ND and NA, plain number form for the other five.
 */
#include "numbers/exact_number_text.h"
#include "params/parameter_file.h"

namespace npc {

std::array<std::string, kParameterCount> boxTextsForLoadedValues(const ParameterValues& v) {
  return {exactExponentText(v[kParameterND]),        exactPlainNumberText(v[kParameterDED]),
          exactExponentText(v[kParameterNA]),        exactPlainNumberText(v[kParameterDEA]),
          exactPlainNumberText(v[kParameterTstart]), exactPlainNumberText(v[kParameterTend]),
          exactPlainNumberText(v[kParameterTstep])};
}

}  // namespace npc
