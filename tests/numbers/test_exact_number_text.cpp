// The exponent texts of the density boxes after a file is loaded: as few digits as give the
// double back exactly.
#include <gtest/gtest.h>

#include <cfloat>

#include "numbers/exact_exponent_text.h"
#include "numbers/number_text.h"

namespace npc {
namespace {

TEST(ExactExponentText, FewestDigitsThatGiveTheDoubleBack) {
  const std::pair<double, std::string> cases[] = {
      {1e16, "1.0E+16"},
      {0, "0.0E+0"},
      {2.35e16, "2.35E+16"},
      {1.25e16, "1.25E+16"},
      {-3e10, "-3.0E+10"},
      {0.1, "1.0E-1"},
      {1.0 / 3.0, "3.333333333333333E-1"},
      // Next to the largest double the short texts round beyond it: more digits then.
      {1.79769e308, "1.79769E+308"},
      {DBL_MAX, "1.7976931348623157E+308"},
      {-DBL_MAX, "-1.7976931348623157E+308"},
      {4.9406564584124654e-324, "4.9E-324"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(exactExponentText(value), text);
    EXPECT_EQ(storeDouble(parseNumberText(text)), value) << text;
  }
}

}  // namespace
}  // namespace npc
