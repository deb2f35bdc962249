#include "engine/transport.h"

#include <cmath>
#include <numbers>

namespace npc {

namespace {

// The vacuum permittivity [F/m].
constexpr Extended kVacuumPermittivity = 8.854e-12L;
constexpr Extended kPi = std::numbers::pi_v<Extended>;

// The textbook model's mobility of one carrier [cm^2/Vs], its two scatterings combined by
// Matthiessen's rule, 1/mu = 1/mu_L + 1/mu_I:
// - lattice scattering, mu_L = mu_L300 (T/300)^-theta;
// - ionised-impurity scattering after Conwell and Weisskopf, Phys. Rev. 77, 388 (1950):
//     mu_I = 64 sqrt(pi) eps^2 (2kT)^1.5 / (N_I q^3 m^0.5) / ln(1 + (12 pi eps kT / (q^2 N_I^1/3))^2)
//   (SI units, eps = eps_r eps_0, m the conductivity mass), N_I = ND+ + NA- of the solved state.
// Conwell-Weisskopf rather than Brooks-Herring: it cuts the Coulomb potential off at half the
// mean distance between the ions, so it needs no screening density. Brooks-Herring screens with
// the free carriers, and in freeze-out and in compensated samples (where n << N_I, and n may
// underflow to 0) its screening length outgrows the distance between the ions, the formula's own
// footing fails and its mobility falls to 0; there Conwell-Weisskopf stays finite and gives the
// rise of the mobility with T that the view is for. Written as 1/mu_I, which is 0 without ions.
Extended textbookMobility(const CarrierTransport& carrier, const EngineState& s, Extended ionsPerM3,
                          Extended permittivity) {
  const Extended lattice =
      carrier.latticeMobility300 * std::pow(static_cast<Extended>(s.T) / 300, -static_cast<Extended>(carrier.theta));
  if (ionsPerM3 == 0) return lattice;
  const Extended q = kElementaryCharge;
  const Extended kT = static_cast<Extended>(s.kB) * s.T;
  const Extended mass = static_cast<Extended>(carrier.conductivityMass) * s.m0;
  const Extended cutoff = 12 * kPi * permittivity * kT / (q * q * std::cbrt(ionsPerM3));
  const Extended inverseImpurity = ionsPerM3 * q * q * q * std::sqrt(mass) * std::log1p(cutoff * cutoff) /
                                   (64 * std::sqrt(kPi) * permittivity * permittivity * std::pow(2 * kT, 1.5L));
  // 1/mu_I in Vs/m^2; 1e-4 of it in Vs/cm^2.
  return 1 / (1 / lattice + inverseImpurity * 1e-4L);
}

// Arora, Hauser and Roulston, IEEE Trans. Electron Devices 29, 292 (1982), silicon, N = ND + NA
// [cm^-3], Tn = T/300:
//   mu = mu_min Tn^-0.57 + mu_0 Tn^-2.33 / (1 + (N / (N_ref Tn^2.4))^(0.88 Tn^-0.146)),
// electrons mu_min = 88, mu_0 = 1252, N_ref = 1.26e17; holes 54.3, 407, 2.35e17 [cm^2/Vs, cm^-3].
Extended aroraMobility(Extended mobilityMin, Extended mobility0, Extended reference, Extended Tn, Extended N) {
  const Extended exponent = 0.88L * std::pow(Tn, -0.146L);
  return mobilityMin * std::pow(Tn, -0.57L) +
         mobility0 * std::pow(Tn, -2.33L) / (1 + std::pow(N / (reference * std::pow(Tn, 2.4L)), exponent));
}

// The Caughey-Thomas fit with the temperature dependence of Sotoodeh, Khalid and Rezazadeh,
// J. Appl. Phys. 87, 2890 (2000):
//   mu = mu_min + (mu_max (300/T)^theta1 - mu_min) / (1 + (N / (N_ref (T/300)^theta2))^lambda).
struct CaugheyThomasFit {
  Extended mobilityMax, mobilityMin, reference, lambda, theta1, theta2;
};
Extended caugheyThomasMobility(const CaugheyThomasFit& fit, Extended Tn, Extended N) {
  const Extended lattice = fit.mobilityMax * std::pow(Tn, -fit.theta1);
  return fit.mobilityMin +
         (lattice - fit.mobilityMin) / (1 + std::pow(N / (fit.reference * std::pow(Tn, fit.theta2)), fit.lambda));
}
// Gallium arsenide: Sotoodeh et al.'s parameters.
constexpr CaugheyThomasFit kGalliumArsenideElectrons{9400, 500, 6e16L, 0.394L, 2.1L, 3.0L};
constexpr CaugheyThomasFit kGalliumArsenideHoles{491.5L, 20, 1.48e17L, 0.38L, 2.2L, 3.0L};
// Germanium, in the same form: at 300 K Hilsum's relation mu = mu_L / (1 + (N/1e17)^1/2),
// Electron. Lett. 10, 259 (1974), with mu_L = 3900 and 1900 (the Ioffe database gives it for
// germanium's electrons), i.e. mu_min = 0, N_ref = 1e17, lambda = 0.5; theta1 the exponents of the
// weakly doped crystal's mobilities, 4.9e7 T^-1.66 (77-300 K) and 1.05e9 T^-2.33 (100-300 K)
// (Morin and Maita, Phys. Rev. 94, 1525 (1954), as the Ioffe database gives them); theta2 = 3, the
// value Sotoodeh et al. found for every compound they fitted.
constexpr CaugheyThomasFit kGermaniumElectrons{3900, 0, 1e17L, 0.5L, 1.66L, 3.0L};
constexpr CaugheyThomasFit kGermaniumHoles{1900, 0, 1e17L, 0.5L, 2.33L, 3.0L};

// The temperatures each fit was made for [K]: outside them the empirical curve is drawn dashed.
struct FitRange {
  double low, high;
};
constexpr FitRange kAroraRange{250, 500};               // Arora et al.'s own statement
constexpr FitRange kGermaniumRange{100, 300};           // where both exponents were measured
constexpr FitRange kGalliumArsenideRange{100, 500};     // the temperatures Sotoodeh et al. fitted

struct Mobilities {
  Extended electrons, holes;
  bool outsideRange;
};

Mobilities empiricalMobilities(const EngineState& s) {
  const Extended Tn = static_cast<Extended>(s.T) / 300;
  const Extended N = static_cast<Extended>(s.sweep.ND) + s.sweep.NA;
  const auto outside = [&](FitRange range) { return s.T < range.low || s.T > range.high; };
  switch (s.choices.kind) {
    case MaterialKind::Germanium:
      return {caugheyThomasMobility(kGermaniumElectrons, Tn, N), caugheyThomasMobility(kGermaniumHoles, Tn, N),
              outside(kGermaniumRange)};
    case MaterialKind::GalliumArsenide:
      return {caugheyThomasMobility(kGalliumArsenideElectrons, Tn, N),
              caugheyThomasMobility(kGalliumArsenideHoles, Tn, N), outside(kGalliumArsenideRange)};
    default:  // silicon, and a user-defined material, which starts as silicon
      return {aroraMobility(88, 1252, 1.26e17L, Tn, N), aroraMobility(54.3L, 407, 2.35e17L, Tn, N),
              outside(kAroraRange)};
  }
}

Mobilities textbookMobilities(const EngineState& s, const TeachingPoint& teaching) {
  const TransportParameters& transport = s.choices.material.transport;
  // N_I [m^-3] from the ionised fractions at the solved level.
  const Extended ions =
      (static_cast<Extended>(teaching.donorsIonised) * s.sweep.ND + static_cast<Extended>(teaching.acceptorsIonised) * s.sweep.NA) *
      1e6L;
  const Extended permittivity = static_cast<Extended>(transport.relativePermittivity) * kVacuumPermittivity;
  return {textbookMobility(transport.electrons, s, ions, permittivity),
          textbookMobility(transport.holes, s, ions, permittivity), false};
}

// A value for a double: beyond the doubles' range it is marked 0 (transport.h).
double storedOrMarked(Extended value) {
  const double stored = storeDouble(value);
  return std::isfinite(stored) ? stored : 0;
}

}  // namespace

// Nothing here raises: every quantity is formed at extended precision from finite, non-negative
// densities and positive mobilities; what the doubles cannot hold is marked as transport.h says.
TransportPoint transportPoint(const EngineState& solved, const TeachingPoint& teaching) {
  const Mobilities mobilities = solved.choices.mobility == MobilityModel::Empirical
                                    ? empiricalMobilities(solved)
                                    : textbookMobilities(solved, teaching);
  TransportPoint point;
  point.muN = storeDouble(mobilities.electrons);
  point.muP = storeDouble(mobilities.holes);
  point.outsideModelRange = mobilities.outsideRange;

  // The solve leaves n and p in m^-3; here in cm^-3, and the products in S/cm once times q.
  const Extended q = kElementaryCharge;
  const Extended n = static_cast<Extended>(solved.n) * 1e-6L;
  const Extended p = static_cast<Extended>(solved.p) * 1e-6L;
  const Extended electronPart = n * mobilities.electrons;
  const Extended holePart = p * mobilities.holes;
  const Extended conductance = electronPart + holePart;  // sigma / q
  point.sigma = storeDouble(q * conductance);
  // No free carrier in the doubles' range: no resistivity to give and no Hall coefficient.
  if (conductance == 0) return point;
  point.rho = storedOrMarked(1 / (q * conductance));

  const Extended hallFactor = solved.choices.hallFactor == HallFactor::LatticeScattering ? 3 * kPi / 8 : 1;
  // p mu_p^2 - n mu_n^2, and R_H = r_H that / (q (p mu_p + n mu_n)^2).
  const Extended difference = holePart * mobilities.holes - electronPart * mobilities.electrons;
  const Extended hall = hallFactor * difference / (q * conductance * conductance);
  point.RH = storedOrMarked(hall);
  // mu_H = |R_H| sigma = r_H |p mu_p^2 - n mu_n^2| / (p mu_p + n mu_n): at most r_H times the larger
  // mobility, so it is finite even where R_H is not.
  point.muH = storeDouble(hallFactor * std::fabs(difference) / conductance);
  if (hall != 0) point.hallDensity = storedOrMarked(1 / (q * std::fabs(hall)));
  return point;
}

}  // namespace npc
