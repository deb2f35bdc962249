// The transport models against published measurements.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "transport_test_support.h"

namespace npc {
namespace {

using testing::Sample;
using testing::solvedTransport;

// ASTM F723 (Thurber, Mattis, Liu and Filliben, J. Electrochem. Soc. 127, 1807 and 2291 (1980)):
// the resistivity of silicon at 23 C (296 K) against its dopant density N [cm^-3], a fit to
// four-probe resistivities of samples whose N was measured by capacitance-voltage profiles (below
// 1e18 cm^-3). It relates the resistivity to the dopant density, which is what the box holds, so
// the model must also leave the right share of the dopants neutral (at 1e17 cm^-3 and 296 K, 4 %
// of the phosphorus and 16 % of the boron).
//   phosphorus: rho = (6.242e18 / N) 10^Z,
//     Z = (A0 + A1 y + A2 y^2 + A3 y^3) / (1 + B1 y + B2 y^2 + B3 y^3),  y = log10(N) - 16,
//     A = -3.0769, 2.2108, -0.62272, 0.057501;  B = -0.68157, 0.19833, -0.018376;
//   boron:      rho = 1.305e16 / N + 1.133e17 / (N (1 + (2.58e-19 N)^-0.737)).
double phosphorusResistivity(double N) {
  const double y = std::log10(N) - 16;
  const double Z = (-3.0769 + y * (2.2108 + y * (-0.62272 + y * 0.057501))) /
                   (1 + y * (-0.68157 + y * (0.19833 + y * -0.018376)));
  return 6.242e18 / N * std::pow(10.0, Z);
}
double boronResistivity(double N) { return 1.305e16 / N + 1.133e17 / (N * (1 + std::pow(2.58e-19 * N, -0.737))); }

TEST(TransportMeasurements, EmpiricalResistivityOfDopedSiliconAt296KWithinAstmF723) {
  for (const double N : {1e14, 3e14, 1e15, 3e15, 1e16, 3e16, 1e17}) {
    SCOPED_TRACE("N=" + std::to_string(N));
    const double phosphorus = solvedTransport({kSilicon, N, 45, 0, 0}, 296, MobilityModel::Empirical).point.rho;
    const double boron = solvedTransport({kSilicon, 0, 0, N, 45}, 296, MobilityModel::Empirical).point.rho;
    EXPECT_NEAR(phosphorus / phosphorusResistivity(N), 1, 0.15);
    EXPECT_NEAR(boron / boronResistivity(N), 1, 0.15);
  }
}

// Lattice-limited mobilities of lightly doped crystals (1e13 cm^-3 of the majority dopant: ionised-
// impurity scattering takes less than 1 % off), measured:
// - silicon at 400 K: drift mobilities of Ludwig and Watters, Phys. Rev. 101, 1699 (1956),
//   mu_n = 2.1e9 T^-2.5 and mu_p = 2.3e9 T^-2.7 between 160 and 400 K (656 and 217 cm^2/Vs), and the
//   time-of-flight drift mobilities of Canali et al., IEEE Trans. Electron Devices 22, 1045 (1975)
//   (722 and 254): the range spans both.
// - silicon at 77 K: drift mobilities 2.1e4 (electrons) and 1.1e4 (holes) (Knoll, Radiation
//   Detection and Measurement, table of silicon's and germanium's properties); Hall measurements
//   of electrons about 5e4 (Morin and Maita, Phys. Rev. 96, 28 (1954): 4.0e9 T^-2.6). The single
//   power law fitted near 300 K gives 3.9e4 for the electrons, at the top of that scatter: the
//   electrons' lattice mobility flattens below about 150 K, where acoustic phonons take over.
// - germanium at 77 K: 3.6e4 and 4.2e4 (Knoll, as above; the electrons' 4.9e7 T^-1.66 of Morin
//   and Maita, Phys. Rev. 94, 1525 (1954), which the Ioffe database gives for 77-300 K, agrees);
//   at 400 K the same fits, a little beyond that range: 2350 and 910 (holes 1.05e9 T^-2.33).
// - gallium arsenide's electrons: at 77 K, Hall mobilities of high-purity epitaxial layers of
//   1e5 to 2e5 (Wolfe, Stillman and Lindley, J. Appl. Phys. 41, 3088 (1970)); at 400 K about 4000
//   to 5000 (the measurements Blakemore collects, J. Appl. Phys. 53, R123 (1982); 5100 in
//   Sotoodeh et al.'s fit to them).
struct MeasuredMobility {
  const Material& material;
  bool holes;
  double T;
  double low, high;  // [cm^2/Vs]
};

const MeasuredMobility kMeasured[] = {
    {kSilicon, false, 400, 600, 790},        {kSilicon, true, 400, 200, 280},
    {kSilicon, false, 77, 2.0e4, 5.0e4},     {kSilicon, true, 77, 0.95e4, 1.3e4},
    {kGermanium, false, 77, 3.2e4, 4.0e4},   {kGermanium, true, 77, 3.8e4, 4.8e4},
    {kGermanium, false, 400, 2100, 2600},    {kGermanium, true, 400, 820, 1050},
    {kGalliumArsenide, false, 77, 1e5, 2e5}, {kGalliumArsenide, false, 400, 4000, 5300},
};

TEST(TransportMeasurements, TextbookMobilitiesOfLightlyDopedCrystalsAt77And400K) {
  for (const auto& m : kMeasured) {
    SCOPED_TRACE("Eg0=" + std::to_string(m.material.Eg0) + (m.holes ? " holes" : " electrons") +
                 " T=" + std::to_string(m.T));
    const Sample sample = m.holes ? Sample{m.material, 0, 0, 1e13, 45} : Sample{m.material, 1e13, 45, 0, 0};
    const TransportPoint point = solvedTransport(sample, m.T, MobilityModel::Textbook).point;
    const double mobility = m.holes ? point.muP : point.muN;
    EXPECT_GE(mobility, m.low);
    EXPECT_LE(mobility, m.high);
  }
}

// The textbook's 47 Ohm cm for intrinsic germanium at 300 K is 1/(q ni (mu_n + mu_p)) with
// ni = 2.4e13 cm^-3; the model's ni is 1.93e13 (its gap of 0.66 eV at 300 K and its masses), so its
// resistivity comes out about a fifth higher.
TEST(TransportMeasurements, IntrinsicGermaniumAt300KNearTheTextbooks47OhmCm) {
  for (const MobilityModel model : {MobilityModel::Textbook, MobilityModel::Empirical}) {
    const double rho = solvedTransport({kGermanium, 0, 0, 0, 0}, 300, model).point.rho;
    EXPECT_NEAR(rho / 47, 1, 0.25);
  }
}

}  // namespace
}  // namespace npc
