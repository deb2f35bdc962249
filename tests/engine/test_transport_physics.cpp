// What the transport views are for, and the transport point at the edges of what a run allows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "transport_test_support.h"

namespace npc {
namespace {

using testing::Sample;
using testing::solvedTransport;

std::string modelName(MobilityModel model) { return model == MobilityModel::Textbook ? "textbook" : "empirical"; }

TEST(TransportPhysics, HallCoefficientOfPTypeSiliconChangesSignOnceNearTheIntrinsicRange) {
  // Holes dominate R_H while p mu_p^2 > n mu_n^2; as the sample turns intrinsic the electrons'
  // larger mobility wins although they are still fewer (p/n = (mu_n/mu_p)^2 at the change).
  const Sample sample{kSilicon, 0, 0, 1e15, 45};
  for (const MobilityModel model : {MobilityModel::Textbook, MobilityModel::Empirical}) {
    SCOPED_TRACE(modelName(model));
    std::vector<double> changes;
    double previous = solvedTransport(sample, 300, model).point.RH;
    ASSERT_GT(previous, 0);
    for (double T = 301; T <= 1000; T += 1) {
      const double RH = solvedTransport(sample, T, model).point.RH;
      if ((RH < 0) != (previous < 0)) changes.push_back(T);
      previous = RH;
    }
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_GT(changes[0], 450);
    EXPECT_LT(changes[0], 600);
    // Both Hall factors change sign at the same temperature: r_H only scales R_H.
    const double T = changes[0];
    EXPECT_LT(solvedTransport(sample, T, model, HallFactor::LatticeScattering).point.RH, 0);
    EXPECT_GT(solvedTransport(sample, T - 1, model, HallFactor::LatticeScattering).point.RH, 0);
  }
}

TEST(TransportPhysics, TextbookMobilityOfACompensatedSampleRisesThenFalls) {
  // Ionised impurities scatter less as the carriers get faster (mu_I ~ T^1.5), phonons more
  // (mu_L ~ T^-theta): one maximum where the two cross. Compensation keeps N_I >= 2 NA at every T.
  const Sample sample{kSilicon, 1e17, 45, 5e16, 45};
  for (const bool holes : {false, true}) {
    SCOPED_TRACE(holes ? "holes" : "electrons");
    std::vector<double> T, mobility;
    for (double t = 30; t <= 600; t += 2) {
      const TransportPoint point = solvedTransport(sample, t, MobilityModel::Textbook).point;
      T.push_back(t);
      mobility.push_back(holes ? point.muP : point.muN);
    }
    std::vector<double> maxima;
    for (std::size_t i = 1; i + 1 < T.size(); ++i)
      if (mobility[i] > mobility[i - 1] && mobility[i] >= mobility[i + 1]) maxima.push_back(T[i]);
    ASSERT_EQ(maxima.size(), 1u);
    EXPECT_GT(maxima[0], 30);
    EXPECT_LT(maxima[0], 300);
  }
}

TEST(TransportPhysics, EmpiricalModelOutsideItsFitsTemperatures) {
  struct Case {
    const Material& material;
    double inside, below, above;  // [K]
  };
  const Case cases[] = {{kSilicon, 300, 249, 501}, {kGermanium, 200, 99, 301}, {kGalliumArsenide, 300, 99, 501}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.material.Eg0);
    const Sample sample{c.material, 1e15, 45, 0, 0};
    EXPECT_FALSE(solvedTransport(sample, c.inside, MobilityModel::Empirical).point.outsideModelRange);
    EXPECT_TRUE(solvedTransport(sample, c.below, MobilityModel::Empirical).point.outsideModelRange);
    EXPECT_TRUE(solvedTransport(sample, c.above, MobilityModel::Empirical).point.outsideModelRange);
    // The textbook model is defined at every temperature.
    EXPECT_FALSE(solvedTransport(sample, c.below, MobilityModel::Textbook).point.outsideModelRange);
  }
}

TEST(TransportPhysics, UserDefinedMaterialStartsWithSiliconsTransport) {
  const Material typed = materialFromParameters(1.12, 4.73 * 0.0001, 636, 0.33, 6, 0.55);
  EXPECT_EQ(typed.transport, kSilicon.transport);
  EXPECT_NE(kGermanium.transport, kSilicon.transport);
}

// Every member finite at the ends of what a run allows: 1 K to 1000 K, no doping, 1e21 cm^-3, and
// a donor so deep that at 1 K no carrier is left in the doubles' range (n and p store as 0), where
// transport.h's convention marks what does not exist with 0.
TEST(TransportPhysics, FiniteAtTheEdgesAndMarkedWhereNoCarrierIsLeft) {
  const Material* materials[] = {&kSilicon, &kGermanium, &kGalliumArsenide};
  for (const Material* material : materials) {
    const Sample samples[] = {
        {*material, 0, 0, 0, 0},
        {*material, 1e21, 45, 1e10, 45, Statistics::FermiDirac},
        {*material, 1e10, 45, 1e21, 45, Statistics::FermiDirac},
        {*material, 1e16, 45, 1e16, 45},
        {*material, 1e16, 600, 0, 0},
    };
    for (const Sample& sample : samples) {
      for (const MobilityModel model : {MobilityModel::Textbook, MobilityModel::Empirical}) {
        for (const double T : {1.0, 2.0, 5.0, 20.0, 77.0, 300.0, 1000.0}) {
          SCOPED_TRACE("Eg0=" + std::to_string(material->Eg0) + " " + modelName(model) + " T=" + std::to_string(T) +
                       " ND=" + std::to_string(sample.ND) + " dED=" + std::to_string(sample.dED) +
                       " NA=" + std::to_string(sample.NA));
          const testing::SolvedTransport solved = solvedTransport(sample, T, model, HallFactor::LatticeScattering);
          const TransportPoint& point = solved.point;
          for (const double value : {point.muN, point.muP, point.sigma, point.rho, point.RH, point.muH, point.hallDensity})
            ASSERT_TRUE(std::isfinite(value));
          EXPECT_GT(point.muN, 0);
          EXPECT_GT(point.muP, 0);
          EXPECT_GE(point.sigma, 0);
          EXPECT_LE(point.muH, 3.141592653589793 * 3 / 8 * std::fmax(point.muN, point.muP) * (1 + 1e-15));
          if (solved.state.n == 0 && solved.state.p == 0) {
            EXPECT_EQ(point.sigma, 0);
            EXPECT_EQ(point.rho, 0);
            EXPECT_EQ(point.RH, 0);
            EXPECT_EQ(point.muH, 0);
            EXPECT_EQ(point.hallDensity, 0);
          } else if (point.rho != 0 && std::isnormal(point.sigma)) {
            EXPECT_NEAR(point.rho * point.sigma, 1, 1e-15);
          }
        }
      }
    }
  }
}

TEST(TransportPhysics, DeepFreezeOutLeavesNoCarrierAndMarksTheQuantitiesOfNone) {
  // The case the edges' test must meet, shown directly: at 1 K a 600 meV donor leaves n = 0.
  const testing::SolvedTransport solved = solvedTransport({kSilicon, 1e16, 600, 0, 0}, 1, MobilityModel::Textbook);
  ASSERT_EQ(solved.state.n, 0);
  ASSERT_EQ(solved.state.p, 0);
  EXPECT_EQ(solved.point.rho, 0);
  EXPECT_GT(solved.point.muN, 0);
}

}  // namespace
}  // namespace npc
