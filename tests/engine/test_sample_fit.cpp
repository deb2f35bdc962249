// Fitting a sample: data made by the model itself with noise from a fixed seed, fitted from other
// starting values, give the parameters back within their standard errors; and every refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "engine/material.h"
#include "engine/sample_fit.h"
#include "numbers/errors.h"

namespace npc {
namespace {

// Gaussian numbers by Box-Muller from a fixed seed: the same on every library.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : generator_(seed) {}
  // std::mt19937 gives the same sequence everywhere, while the algorithm of
  // std::normal_distribution is left to each library. The + 1 keeps u1 above 0, so the logarithm
  // is finite; the largest size of a result is about 6.7. Two draws make one number, and u1 must
  // be drawn first to keep the sequence.
  double next() {
    const double u1 = (static_cast<double>(generator_()) + 1) / 4294967297.0;
    const double u2 = static_cast<double>(generator_()) / 4294967296.0;
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.14159265358979323846 * u2);
  }

 private:
  std::mt19937 generator_;
};

// One fit to try: truth and the model choices make the data, and the fit must find truth again.
// The last three fields of truth stay 0, since the temperatures come from fromT and toT.
struct Case {
  const char* name;
  Material material;
  Statistics statistics;
  FitQuantity quantity;
  SweepParameters truth;  // ND, ΔED, NA, ΔEA
  double fromT, toT;
};

// The kind is derived from the material's values, and whatever is neither germanium nor gallium
// arsenide counts as silicon. A case with another material needs its own branch here.
ModelChoices choicesOf(const Case& c) {
  ModelChoices choices;
  choices.material = c.material;
  choices.kind = c.material == kGermanium ? MaterialKind::Germanium
                 : c.material == kGalliumArsenide ? MaterialKind::GalliumArsenide
                                                   : MaterialKind::Silicon;
  choices.statistics = c.statistics;
  return choices;
}

// The data: the model at every 10 K from fromT to toT, each value times (1 + 0.02 g).
std::vector<FitPoint> dataOf(const Case& c, std::uint32_t seed) {
  Noise noise(seed);
  std::vector<FitPoint> points;
  // toT is a bound and need not be hit: 30 to 400 gives 38 points, 4 to 200 gives 20 and ends at
  // 194.
  for (double T = c.fromT; T <= c.toT + 1e-9; T += 10) {
    // With g at most about 6.7 in size the factor stays above 0.86, so noise cannot turn the sign
    // of a value.
    points.push_back({T, modelQuantity(c.truth, choicesOf(c), c.quantity, T) * (1 + 0.02 * noise.next())});
  }
  return points;
}

TEST(SampleFit, DataOfTheModelWithNoiseGiveItsParametersBack) {
  const SweepParameters si{1e15, 45, 1e13, 45, 0, 0, 0};
  const Case cases[] = {
      {"silicon n", kSilicon, Statistics::MaxwellBoltzmann, FitQuantity::Electrons, si, 30, 400},
      {"silicon rho", kSilicon, Statistics::MaxwellBoltzmann, FitQuantity::Resistivity, si, 30, 400},
      {"silicon R_H", kSilicon, Statistics::MaxwellBoltzmann, FitQuantity::HallCoefficient, si, 30, 400},
      {"silicon n, Fermi-Dirac", kSilicon, Statistics::FermiDirac, FitQuantity::Electrons, si, 30, 400},
      {"germanium n", kGermanium, Statistics::MaxwellBoltzmann, FitQuantity::Electrons, {1e15, 10, 1e13, 11, 0, 0, 0}, 10, 200},
      {"gallium arsenide n", kGalliumArsenide, Statistics::MaxwellBoltzmann, FitQuantity::Electrons,
       {1e15, 5.8, 1e13, 26, 0, 0, 0}, 4, 200},
      {"germanium rho", kGermanium, Statistics::MaxwellBoltzmann, FitQuantity::Resistivity, {1e15, 10, 1e13, 11, 0, 0, 0}, 10, 200},
      {"gallium arsenide R_H, Fermi-Dirac", kGalliumArsenide, Statistics::FermiDirac, FitQuantity::HallCoefficient,
       {1e15, 5.8, 1e13, 26, 0, 0, 0}, 4, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleFit fit;
    // The start is well off the truth: ND ten times too large, NA ten times too small, dED two
    // thirds of its value (45 becomes 30). dEA starts at the truth because it is held fixed and
    // cannot be corrected.
    fit.start = {1e16, c.truth.dED * 30 / 45, 1e12, c.truth.dEA, 0, 0, 0};
    fit.choices = choicesOf(c);
    fit.free = {true, true, true, false};
    fit.quantity = c.quantity;
    // The fixed seed makes the checks below repeatable. Another seed or temperature grid may push
    // a parameter past two standard errors with nothing wrong in the fit.
    fit.points = dataOf(c, 7);
    const SampleFitResult r = fitSample(fit);
    ASSERT_TRUE(r.converged) << r.refusal;
    EXPECT_EQ(r.points, static_cast<int>(fit.points.size()));
    EXPECT_LT(r.iterations, kFitIterations);
    EXPECT_NEAR(r.value[FitND], c.truth.ND, 0.05 * c.truth.ND);
    EXPECT_NEAR(r.value[FitNA], c.truth.NA, 0.10 * c.truth.NA);
    EXPECT_NEAR(r.value[FitDED], c.truth.dED, 1.5);
    for (const FitParameter p : {FitND, FitNA, FitDED}) {
      EXPECT_GT(r.standardError[p], 0);
      EXPECT_LT(std::fabs(r.value[p] - (p == FitND ? c.truth.ND : p == FitNA ? c.truth.NA : c.truth.dED)),
                2 * r.standardError[p]) << p;
    }
    EXPECT_EQ(r.value[FitDEA], c.truth.dEA);  // fixed: the box's
    EXPECT_EQ(r.standardError[FitDEA], 0);
    // log10(1 + 0.02 g) is about 0.02 g / ln 10, so the scatter to expect is about 0.0087 decades.
    EXPECT_NEAR(r.rmsDecades, 0.02 / std::log(10.0), 0.004);  // the noise, in decades
    // The matrix covers the free parameters only: three of the four.
    ASSERT_EQ(r.correlation.size(), 3u);
    EXPECT_NEAR(r.correlation[0][0], 1, 1e-12);
  }
}

TEST(SampleFit, RefusalsSayWhyAndPointsOfTheOtherSignAreLeftOut) {
  SampleFit fit;
  fit.start = {1e15, 45, 1e13, 45, 0, 0, 0};
  fit.quantity = FitQuantity::Electrons;
  fit.points = {{100, 1e15}, {200, 1e15}, {300, 1e15}};
  // free is not set yet, so no parameter may move.
  EXPECT_NE(fitSample(fit).refusal.find("自由なパラメータ"), std::string::npos);
  fit.free = {true, true, true, false};
  EXPECT_NE(fitSample(fit).refusal.find("4 個以上"), std::string::npos);  // 3 points, 3 free
  // With one free parameter three points are enough, so the refusal now comes from the starting
  // value. An ND of 0 is refused here because ND is free; the Hall fit below holds it fixed at 0
  // and is made.
  fit.free = {true, false, false, false};
  fit.start.ND = 0;
  EXPECT_NE(fitSample(fit).refusal.find("ND の初期値"), std::string::npos);
  // ND is made valid and fixed again, so that only dED can cause the next refusal.
  fit.start.ND = 1e15;
  fit.free = {false, true, false, false};
  fit.start.dED = 2000;  // beyond silicon's Eg0
  EXPECT_NE(fitSample(fit).refusal.find("ΔED の初期値"), std::string::npos);

  // n of 1e25 at every temperature: ND runs beyond every atom density.
  fit.start.dED = 45;
  fit.free = {true, false, false, false};
  fit.points = {{100, 1e25}, {200, 1e25}, {300, 1e25}};
  const SampleFitResult bound = fitSample(fit);
  EXPECT_FALSE(bound.converged);
  EXPECT_NE(bound.refusal.find("範囲の端"), std::string::npos) << bound.refusal;

  // R_H of a p-type sample: positive where the holes carry; a negative point there is left out.
  SampleFit hall;
  hall.start = {0, 45, 1e15, 45, 0, 0, 0};
  hall.free = {false, false, true, false};
  hall.quantity = FitQuantity::HallCoefficient;
  hall.points = {{200, 6000}, {250, 6100}, {300, -6000}, {350, 6200}};
  const SampleFitResult r = fitSample(hall);
  ASSERT_TRUE(r.made) << r.refusal;
  // leftOut holds indices into the given points, counted from 0: index 2 is 300 K. points counts
  // just those used, 4 - 1 = 3.
  EXPECT_EQ(r.leftOut, std::vector<std::size_t>{2});
  EXPECT_EQ(r.points, 3);
}

}  // namespace
}  // namespace npc

namespace npc {
namespace {

// The text is made from the result alone, so the result must carry the temperatures of the points
// left out as well as their indices. Two of five points are negative here, and three remain for
// the one free parameter.
TEST(SampleFit, TheLeftOutPointsAreNamedByTheirTemperatures) {
  SampleFit hall;
  hall.start = {0, 45, 1e15, 45, 0, 0, 0};
  hall.free = {false, false, true, false};
  hall.quantity = FitQuantity::HallCoefficient;
  hall.points = {{200, 6000}, {250, -6100}, {300, -6000}, {350, 6200}, {400, 6200}};
  const SampleFitResult r = fitSample(hall);
  EXPECT_EQ(fitLeftOutText(r), "R_H の符号が初期値のモデルと逆の点 2 個（250 K, 300 K）は当てはめから外しました。");
}

}  // namespace
}  // namespace npc
