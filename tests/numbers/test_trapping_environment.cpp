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

TEST_F(TrapsUnmasked, TheRowsTextsLeaveNoFlag) {
  // A row's five cells (T and Eg doubles, n, p and EF extended), and the near-ties that the
  // quick path hands on to the rounded digits.
  EXPECT_EQ(formatNumber(300.001, FloatFormat::ffGeneral, 8, 4), "300.001");
  EXPECT_EQ(formatNumber(9.9685429123e15L, FloatFormat::ffExponent, 8, 4), "9.9685429E+15");
  EXPECT_EQ(formatNumber(2.6468622123e4L, FloatFormat::ffExponent, 8, 4), "2.6468622E+4");
  EXPECT_EQ(formatNumber(0.868660491234L, FloatFormat::ffGeneral, 8, 4), "0.86866049");
  EXPECT_EQ(formatNumber(1.0745192, FloatFormat::ffGeneral, 8, 4), "1.0745192");
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  EXPECT_EQ(formatNumber(0.123456785L, FloatFormat::ffGeneral, 8, 4), "0.12345679");
  EXPECT_EQ(formatNumber(12345678.5L, FloatFormat::ffGeneral, 8, 4), "12345679");
  EXPECT_EQ(fegetexcept(), FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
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
