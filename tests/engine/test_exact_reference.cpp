// The neutral level of every mode but silicon with Boltzmann statistics, as the program prints it,
// against the exact model computed independently with mpmath (make_exact_reference.py beside this
// file says how, and how its precision is checked). These modes solve the level to the precision
// of the extended format, so the printed digits must be the exact model's: n, p and EF as the
// results grid shows them, the detailed columns (Ei, ni, the ionised fractions) in their forms
// (session/detailed_columns.cpp: ni in exponent form, the others general; 8 digits, 4 of exponent),
// and whether the sample could be made neutral at all.
//
// First the doubles the temperature's setup stores: where one differs from the table the case
// tests the setup, not the solver, and says so (the generator leaves out the rare case where the
// program's extended roundings of a stored double differ from the exact rounding).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/fermi_solver.h"
#include "engine/run_command.h"
#include "engine/teaching_quantities.h"
#include "exact_reference_table.h"
#include "numbers/number_text.h"

namespace npc {
namespace {

using testing::ExactReferenceCase;
using testing::Pinned;
using testing::ReferenceValue;

ModelChoices choicesOf(const ExactReferenceCase& c) {
  ModelChoices choices;
  choices.kind = c.kind;
  choices.statistics = c.statistics;
  if (c.kind != MaterialKind::UserDefined) {
    choices.material = builtInMaterial(c.kind);
    return choices;
  }
  // As the material dialog reads its boxes.
  double v[6];
  for (int i = 0; i < 6; ++i) v[i] = storeDouble(parseNumberText(c.materialTexts[i]));
  choices.material = materialFromParameters(v[0], v[1], v[2], v[3], v[4], v[5]);
  return choices;
}

std::string hex(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

// The program's value printed as the reference's exact value prints: the same text; one unit
// either way in the 8th digit where the exact value lies at a rounding tie; below the smallest
// normal double, the same double to 8 digits (the program has fewer there, or 0).
::testing::AssertionResult printedAlike(Extended value, const ReferenceValue& expected, FloatFormat format) {
  const Extended exact = std::strtold(expected.digits, nullptr);
  const std::string shown = formatNumber(value, format, 8, 4);
  const std::string wanted = formatNumber(exact, format, 8, 4);
  if (expected.subnormalOrZero) {
    const double a = static_cast<double>(value);
    const double b = static_cast<double>(exact);
    if (std::fabs(a - b) <= 1e-8 * std::fabs(b) + DBL_TRUE_MIN) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << hex(a) << " is not " << hex(b) << " (" << expected.digits << ")";
  }
  if (shown == wanted) return ::testing::AssertionSuccess();
  if (expected.nearBoundary && exact != 0) {
    const Extended unit = std::pow(10.0L, std::floor(std::log10(std::fabs(exact))) - 7);
    if (shown == formatNumber(exact - unit, format, 8, 4) || shown == formatNumber(exact + unit, format, 8, 4))
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << shown << " is not " << wanted << " (exact " << expected.digits
                                       << (expected.nearBoundary ? ", at a tie" : "") << ")";
}

class ExactReference : public ::testing::TestWithParam<ExactReferenceCase> {};

TEST_P(ExactReference, PrintsTheExactNeutralLevel) {
  const ExactReferenceCase& c = GetParam();
  EngineState state = stateForTemperature(c.T, {c.ND, c.dED, c.NA, c.dEA, 0, 0, 0}, choicesOf(c));
  DiscardedReports reports;
  solveTemperature(state, reports);

  ASSERT_TRUE(state.Eg == c.Eg && state.Nc == c.Nc && state.Nv == c.Nv && state.ED == c.ED && state.EA == c.EA)
      << "setup mismatch, not a solver failure: Eg " << hex(state.Eg) << " Nc " << hex(state.Nc) << " Nv "
      << hex(state.Nv) << " ED " << hex(state.ED) << " EA " << hex(state.EA);

  EXPECT_EQ(state.notNeutral, c.notNeutral) << "pinned imbalance " << c.pinImbalance << ", log10(W/kT) "
                                            << c.log10WidthInKT;
  const TeachingPoint point = teachingPoint(state);
  EXPECT_TRUE(printedAlike(point.Ei, c.Ei, FloatFormat::ffGeneral)) << "Ei";
  EXPECT_TRUE(printedAlike(point.ni, c.ni, FloatFormat::ffExponent)) << "ni";

  // Where 64-bit terms cannot place the root, nothing that depends on the level is certain.
  if (c.pinned == Pinned::None && c.notNeutral) return;
  EXPECT_TRUE(printedAlike(static_cast<Extended>(state.n) * 1e-6, c.n, FloatFormat::ffExponent)) << "n";
  EXPECT_TRUE(printedAlike(static_cast<Extended>(state.p) * 1e-6, c.p, FloatFormat::ffExponent)) << "p";
  EXPECT_TRUE(printedAlike(state.EF, c.EF, FloatFormat::ffGeneral)) << "EF";
  EXPECT_TRUE(printedAlike(point.donorsIonised, c.donorsIonised, FloatFormat::ffGeneral)) << "ND+/ND";
  EXPECT_TRUE(printedAlike(point.acceptorsIonised, c.acceptorsIonised, FloatFormat::ffGeneral)) << "NA-/NA";
}

INSTANTIATE_TEST_SUITE_P(Table, ExactReference, ::testing::ValuesIn(testing::kExactReferenceCases),
                         [](const ::testing::TestParamInfo<ExactReferenceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace npc
