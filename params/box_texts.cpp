#include "numbers/exact_exponent_text.h"
#include "numbers/number_text.h"
#include "params/parameter_file.h"

namespace npc {

std::array<std::string, kParameterCount> boxTextsForLoadedValues(const ParameterValues& v) {
  return {exactExponentText(v[kParameterND]),     plainNumberText(v[kParameterDED]),
          exactExponentText(v[kParameterNA]),     plainNumberText(v[kParameterDEA]),
          plainNumberText(v[kParameterTstart]),   plainNumberText(v[kParameterTend]),
          plainNumberText(v[kParameterTstep])};
}

}  // namespace npc
