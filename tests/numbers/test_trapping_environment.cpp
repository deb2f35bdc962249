// The conversions run while the engine's floating-point traps are unmasked (the control word
// 0x1332 of the model traps overflow, division by zero and invalid operations): they must
// neither trap nor leave flags behind, and must give the same results.
#include <gtest/gtest.h>

#include <fenv.h>

#include <cfloat>
#include <string>

#include "numbers/number_text.h"

namespace npc {
namespace {

class TrapsUnmasked : public ::testing::Test {
 protected:
  void SetUp() override {
    std::fegetenv(&saved_);
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
  }
  void TearDown() override { std::fesetenv(&saved_); }

 private:
  fenv_t saved_;
};

TEST_F(TrapsUnmasked, TextToNumberBeyondTheRanges) {
  EXPECT_THROW(parseNumberText("1e4999"), EConvertError);
  EXPECT_EQ(parseNumberText("1e400"), 1e400L);
  EXPECT_EQ(parseNumberText("1e-4999"), 0.0L);
  EXPECT_THROW(storeDouble(parseNumberText("1e400")), EOverflow);
  EXPECT_EQ(fegetexcept(), FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST_F(TrapsUnmasked, FormattingAndStreams) {
  EXPECT_EQ(formatNumber(1e16L, FloatFormat::ffExponent, 8, 4), "1.0000000E+16");
  EXPECT_EQ(formatNumber(LDBL_MAX, FloatFormat::ffGeneral, 8, 4), "1.1897315E4932");
  EXPECT_EQ(formatPattern("#.#e-##", 1e16L), "1e16");
  EXPECT_EQ(streamOutputDouble(DBL_MAX), "1.79769e+308");
  DoubleStreamInput input("1e400 1");
  double target = 3;
  EXPECT_FALSE(input.read(target));
  EXPECT_EQ(target, 3);
}

}  // namespace
}  // namespace npc
