// The fast solver's carrier evaluation (its memo, the spans of levels where a density repeats, and
// its own exponential) against the carrier evaluation: the same bits of ED, EA, p, n, NDplus and
// NAminus at every level of the reference bisection and at levels a few units of the last place
// around its end, for random states of every material; and the own exponential against exp(x)
// computed independently (mpmath).
#include <gtest/gtest.h>

#include <cmath>
#include <ios>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "engine/fast_evaluation_memo.h"
#include "engine/fast_exponential.h"
#include "engine_state_bits.h"
#include "material_test_cases.h"
#include "proven_exponential_table.h"

namespace npc {
namespace {

using testing::MaterialCase;
using testing::kMaterialCases;

using testing::sameEngineState;

TEST(ProvenExponential, WithinItsBoundOfTheExactValue) {
  for (const auto& reference : test::kExponentialTable) {
    const Extended value = fast::provenExponential(reference.x);
    // The reference is the exact value rounded to extended: one more unit of 2^-64.
    EXPECT_LE(std::fabs(value - reference.value), (fast::kProvenExpError + 0x1p-64L) * reference.value)
        << std::hexfloat << reference.x;
  }
}

std::string hex(Extended x) {
  std::ostringstream text;
  text << std::hexfloat << x;
  return text.str();
}

// What the memo was compared on, so that a test can tell that it reached the ordinary path.
struct Compared {
  int temperatures = 0;  // ordinary temperatures
  int levels = 0;
};

// The memo, remembering across the levels as the fast solver does, against carrierEvaluation at
// each: first the midpoints of the reference bisection, then levels up to a few thousand units of
// the last place on either side of the level it ends on, in a random order.
void expectMemoMatchesEvaluation(EngineState s, std::mt19937_64& random, Compared& compared) {
  DiscardedReports silent;
  startTemperature(s, silent, PowerRoute::RootWherePossible);
  fast::TemperatureModel model;
  if (!fast::ordinaryTemperature(s, model)) return;
  ++compared.temperatures;
  fast::EvaluationMemo memo;
  auto expectSameAt = [&](Extended level) {
    EngineState expected = s;
    expected.EF = level;
    carrierEvaluation(expected, silent);
    EngineState actual = s;
    actual.EF = level;
    fast::evaluateCarriers(actual, silent, model, memo);
    ++compared.levels;
    return sameEngineState(expected, actual) << " at EF = " << hex(level);
  };

  // (A level at 0 walks the bounds through the subnormal numbers for thousands of steps: the
  // first hundred are enough.)
  EngineState walk = s;
  for (int step = 0; step < 100 && walk.mismatch > kMismatchThreshold; ++step) {
    walk.EF = (walk.EFlower + walk.EFupper) * 0.5L;
    ASSERT_TRUE(expectSameAt(walk.EF));
    carrierEvaluation(walk, silent);
    if (settleBisectionStep(walk)) break;
  }
  const Extended lastPlace = std::nextafter(walk.EF, std::numeric_limits<Extended>::infinity()) - walk.EF;
  std::uniform_int_distribution<int> units(-4096, 4096);
  for (int i = 0; i < 40; ++i) {
    const Extended level = walk.EF + units(random) * lastPlace;
    if (!(level > 0 && level < model.top)) continue;
    ASSERT_TRUE(expectSameAt(level));
  }
}

class FastEvaluationMemo : public ::testing::TestWithParam<MaterialCase> {};

// Random doping (none now and then, exactly compensated now and then), depths and temperatures
// (log-uniform over 0.5..1000 K).
TEST_P(FastEvaluationMemo, SameBitsAsTheCarrierEvaluationOnRandomStates) {
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> unit(0, 1);
  auto density = [&] { return unit(random) < 0.15 ? 0.0 : std::pow(10.0, 21 * unit(random)); };
  ModelChoices choices;
  choices.kind = MaterialKind::UserDefined;
  choices.material = GetParam().material;
  Compared compared;
  for (int i = 0; i < 1500 && !::testing::Test::HasFailure(); ++i) {
    const double ND = density();
    const double NA = unit(random) < 0.05 ? ND : density();
    const double dED = 300 * unit(random);
    const double dEA = 300 * unit(random);
    const double T = std::exp(std::log(0.5) + (std::log(1000.0) - std::log(0.5)) * unit(random));
    SCOPED_TRACE("T=" + std::to_string(T) + " ND=" + std::to_string(ND) + " dED=" + std::to_string(dED) +
                 " NA=" + std::to_string(NA) + " dEA=" + std::to_string(dEA));
    expectMemoMatchesEvaluation(stateForTemperature(T, {ND, dED, NA, dEA, 10, 1000, 10}, choices), random, compared);
  }
  EXPECT_GT(compared.temperatures, 1000);
}

// The starting doping over a sweep with a fine step: the levels of neighbouring temperatures.
TEST_P(FastEvaluationMemo, SameBitsAsTheCarrierEvaluationOnTheStartingSweep) {
  std::mt19937_64 random(7);
  ModelChoices choices;
  choices.kind = MaterialKind::UserDefined;
  choices.material = GetParam().material;
  Compared compared;
  for (double T = 10; T <= 1000 && !::testing::Test::HasFailure(); T += 0.731) {
    SCOPED_TRACE(T);
    expectMemoMatchesEvaluation(stateForTemperature(T, {1e16, 39, 1e10, 45, 10, 1000, 10}, choices), random,
                                compared);
  }
  EXPECT_GT(compared.temperatures, 1000);
}

INSTANTIATE_TEST_SUITE_P(Materials, FastEvaluationMemo, ::testing::ValuesIn(kMaterialCases),
                         [](const ::testing::TestParamInfo<MaterialCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace npc
