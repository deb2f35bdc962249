// The model for germanium, gallium arsenide and heavily doped silicon, under both statistics,
// against values computed independently with mpmath (make_material_values.py beside this file:
// the same model at 40 digits, its neutral level found by bisection to the last digit).
//
// Tolerances. The solver's n and p carry the roundings of the stored doubles (about 1e-16), the
// exponents rounded to double before exp under Boltzmann statistics (|x| 2^-53, at most 4e-14
// here: |x| < 360) and the Fermi-Dirac integral's relative error (at most 1e-12): n and p are
// compared at 1e-10 relative. Beyond that the level is only as certain as the charge balance the
// bisection ends with: within 0.001 cm^-3 (its end criterion), plus the rounding of the ionised
// donors' density, ND 2^-63 (the fraction 1 - 1/(1 + e/2) cancels where the donors freeze out),
// when the bounds can no longer be split. Relative to the charge that balances it, that
// uncertainty is added to the tolerance of n and p, in the long-standing model only: every other
// mode solves the level to the extended format's precision, and is held to 1e-10 alone. The level is compared to kT times that
// relative tolerance: a relative change d of the balance moves it by about d kT or less.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/fermi_solver.h"
#include "material_test_cases.h"

namespace npc {
namespace {

using Reports = testing::CollectedReports;
using testing::choicesOf;
using testing::kDensityTolerance;
using testing::kDonorFractionRounding;
using testing::kMismatchThreshold;
using testing::relativelyClose;


struct Solved {
  EngineState state;
  std::vector<std::string> reports;
};

Solved solve(const Material& material, Statistics statistics, double T, double ND, double dED, double NA,
             double dEA) {
  Solved out{stateForTemperature(T, {ND, dED, NA, dEA, 0, 0, 0}, choicesOf(material, statistics)), {}};
  Reports reports;
  solveTemperature(out.state, reports);
  out.reports = reports.texts;
  return out;
}

TEST(MaterialValues, IntrinsicDensityAt300K) {
  // ni = sqrt(Nc valleys Nv) exp(-Eg/2kT): an undoped sample's n and p. Silicon's is the model's
  // long-standing 1.6e10 cm^-3 (Eg0 = 1.12 eV).
  struct Case {
    const Material& material;
    double ni;  // [cm^-3]
  };
  const Case cases[] = {
      {kSilicon, 1.6243570883511622e+10},
      {kGermanium, 1.9318890209156618e+13},
      {kGalliumArsenide, 2.3362353604831704e+6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ni);
    const Solved out = solve(c.material, Statistics::MaxwellBoltzmann, 300, 0, 0, 0, 0);
    const double tolerance = kDensityTolerance + (out.state.choices.isDefault() ? kMismatchThreshold / c.ni : 0);
    EXPECT_TRUE(relativelyClose(out.state.n * 1e-6, c.ni, tolerance));
    EXPECT_TRUE(relativelyClose(out.state.p * 1e-6, c.ni, tolerance));
  }
}

struct SolveCase {
  const Material& material;
  double T, ND, dED, NA, dEA;
  double EF;    // [eV] from Ev
  double n, p;  // [cm^-3]
};

void expectValues(Statistics statistics, const SolveCase& c) {
  SCOPED_TRACE("T=" + std::to_string(c.T) + " ND=" + std::to_string(c.ND) + " NA=" + std::to_string(c.NA));
  const Solved out = solve(c.material, statistics, c.T, c.ND, c.dED, c.NA, c.dEA);
  // Only the long-standing model (silicon with Boltzmann statistics) ends on its balance rule;
  // every other mode solves the level to the extended format's precision.
  const double balanceUncertainty =
      out.state.choices.isDefault() ? (kMismatchThreshold + kDonorFractionRounding * c.ND) / out.state.negCharge : 0;
  const double tolerance = kDensityTolerance + balanceUncertainty;
  const double kTInEv = 1.381e-23 * c.T / kElementaryCharge;
  EXPECT_NEAR(static_cast<double>(out.state.EF), c.EF, tolerance * kTInEv);
  EXPECT_TRUE(relativelyClose(out.state.n * 1e-6, c.n, tolerance));
  EXPECT_TRUE(relativelyClose(out.state.p * 1e-6, c.p, tolerance));
  EXPECT_TRUE(out.reports.empty());
}

TEST(MaterialValues, BoltzmannStatistics) {
  const SolveCase cases[] = {
      {kGermanium, 50, 1e16, 39, 1e10, 45, 7.092083378240665e-1, 6.2344923217955426e+14, 1.1768175057446866e-54},
      {kGermanium, 300, 1e16, 39, 1e10, 45, 4.8360466518884801e-1, 9.9143103866395814e+15, 3.764452638242939e+10},
      {kGermanium, 1000, 1e16, 39, 1e10, 45, 1.4702433954119189e-1, 5.5103488684077092e+18, 5.5025042560002142e+18},
      {kGermanium, 300, 0, 0, 1e15, 45, 2.2025392753322515e-1, 3.747804225932412e+11, 9.9583515150286322e+14},
      {kGalliumArsenide, 50, 1e16, 39, 1e10, 45, 1.490317408758102, 1.3110217409769947e+14, 4.5317303828536093e-133},
      {kGalliumArsenide, 300, 1e16, 39, 1e10, 45, 1.320690508210916, 8.5003158540752419e+15, 6.4209327668162397e-4},
      {kGalliumArsenide, 1000, 1e16, 39, 1e10, 45, 6.8516670032078491e-1, 3.0477884787618593e+16,
       2.0826962366213366e+16},
      {kGalliumArsenide, 300, 0, 0, 1e15, 45, 2.3742767709398786e-1, 5.4708079978379436e-3, 9.9765805375164365e+14},
  };
  for (const auto& c : cases) expectValues(Statistics::MaxwellBoltzmann, c);
}

TEST(MaterialValues, FermiDiracStatisticsOfDegenerateDoping) {
  // The level above the conduction-band edge (gallium arsenide at 300 K: Eg = 1.4225 eV; silicon
  // with 1e21 donors at 300 K: Eg = 1.0745 eV) and below the valence-band edge (silicon with
  // 1e21 acceptors). At 2 K the exponentials of the interval's ends leave the extended range.
  const SolveCase cases[] = {
      {kGalliumArsenide, 77, 1e19, 5.8, 1e10, 31, 1.5233088986932243, 1.9186296112757203e+17, 2.7128053502256717e-82},
      {kGalliumArsenide, 300, 1e19, 5.8, 1e10, 31, 1.4590084497207098, 8.8684401019449827e+17, 3.0535544386054641e-6},
      {kGalliumArsenide, 1000, 1e19, 5.8, 1e10, 31, 1.0963418580268261, 2.563580751892461e+18, 1.7666436861552553e+14},
      {kSilicon, 300, 1e20, 45, 1e10, 45, 1.0595364846120108, 1.3542227943296507e+19, 1.6493933599220744e+1},
      {kSilicon, 300, 1e10, 45, 1e20, 45, 9.1364913971378261e-3, 3.6688114892004375e+1, 5.8797923622243592e+18},
      {kSilicon, 300, 1e21, 45, 1e10, 45, 1.0946213731666277, 3.8772761101526638e+19, 4.247553151042727},
      {kSilicon, 300, 1e10, 45, 1e21, 45, -2.5616713570960733e-2, 9.56995699711678, 1.6034069579291222e+19},
      {kSilicon, 1000, 1e20, 45, 1e10, 45, 7.300659875070199e-1, 4.8871121077090245e+19, 1.3077476356263997e+16},
      {kSilicon, 1000, 1e10, 45, 1e20, 45, 6.8007693908368565e-2, 2.492498812287417e+16, 2.4637213215193398e+19},
      {kSilicon, 1000, 1e21, 45, 1e10, 45, 8.607298927190224e-1, 1.7344508670277662e+20, 2.8725787379607065e+15},
      {kSilicon, 1000, 1e10, 45, 1e21, 45, -5.2068564045184696e-2, 6.1903373599844881e+15, 7.5005344268234958e+19},
      {kSilicon, 2, 1e21, 45, 1e10, 45, 1.0792443920222474, 3.4418279064373243e-87, 0},
      {kGermanium, 300, 1e20, 10, 1e10, 10, 6.8280593311781926e-1, 1.3816651345124088e+19, 1.7001498527289856e+7},
  };
  for (const auto& c : cases) expectValues(Statistics::FermiDirac, c);
}

}  // namespace
}  // namespace npc
