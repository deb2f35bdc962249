#pragma once
// Activation energies read off a chart against 1000/T, as a student reads them off a printout
// with a ruler, and what the textbook makes of them. Over a range of temperatures, ln(y) is
// fitted against 1/T by least squares; the slope times kB is the activation energy Ea.
//
// A carrier density is not a pure exponential: its prefactor holds the effective density of
// states, which grows as T^(3/2). The regime of the range says which power of T to divide out
// before fitting, so that the slope is the energy the textbook names:
// - intrinsic, n = sqrt(Nc Nv) e^(-Eg/2kT): ln(n/T^(3/2)); Ea is half the gap extrapolated
//   linearly to 0 K from the range, Eg - T dEg/dT at its middle in 1000/T, which is neither Eg0
//   nor the gap at any temperature of the range, because the gap itself shrinks with T;
// - freeze-out without compensation, n = sqrt(Nc ND/2) e^(-dED/2kT): ln(n/T^(3/4)), Ea = dED/2;
// - freeze-out with compensation (n below NA-), n = Nc (ND - NA)/(2 NA) e^(-dED/kT):
//   ln(n/T^(3/2)), Ea = dED (for holes the same with dEA and ND+);
// - extrinsic: the density hardly changes and no level can be read.
// The Hall density is read as a density; |R_H| (about 1/(q n)) with the same correction
// inverted. The resistivity and the conductivity also hold the mobility's temperature
// dependence: their slope is an estimate only, read without a correction. No slope is read
// across a sign change of R_H.
#include <cmath>
#include <string>
#include <vector>

#include "engine/teaching_quantities.h"

namespace npc {

// What the points are.
enum class SlopeQuantity { Electrons, Holes, Conductivity, Resistivity, HallCoefficient, HallDensity };

// The power of T divided out before the fit: none, T^(3/4) or T^(3/2).
enum class SlopeCorrection { None, ThreeQuarters, ThreeHalves };

// One point: the temperature [K] and the value (R_H with its sign; everything else above 0).
struct SlopeSample {
  double T = 0;
  double y = 0;
};

// The regime the range belongs to, and whether the carriers lie below the opposite ionised
// dopant (n < NA- for electrons, p < ND+ for holes): the compensated freeze-out.
struct SlopeRegime {
  Regime regime = Regime::Extrinsic;
  bool compensated = false;
  // The run's majority carriers are holes (NA > ND): whose level a quantity of both carriers
  // (rho, sigma, the Hall density) is read as. R_H says it by its sign, n and p by themselves.
  bool holesMajority = false;
};

// One solved temperature of a run as the regime of a range is decided from it.
struct SlopeRegimeSample {
  double T = 0;
  Regime regime = Regime::Extrinsic;
  bool electronsCompensated = false;  // n < NA-
  bool holesCompensated = false;      // p < ND+
};
// The regime most of the run's temperatures in [fromT, toT] belong to (ties to the colder), with
// the compensation most of them in it have for the quantity's carriers (holes for p, electrons
// for everything else); the regime of the nearest temperature when none lies in the range.
SlopeRegime regimeOfRange(const std::vector<SlopeRegimeSample>& run, double fromT, double toT, SlopeQuantity quantity);

// The correction the regime calls for, for a quantity.
SlopeCorrection slopeCorrection(SlopeQuantity quantity, const SlopeRegime& regime);
// The batch mode's name of a correction: "none", "T^3/4", "T^3/2".
const char* correctionKey(SlopeCorrection correction);

// A straight line ln(y) = intercept + slope x against x = 1000/T, y divided by T^power first.
struct SlopeLine {
  double intercept = 0;
  double slope = 0;
  double power = 0;  // 0, 0.75 or 1.5; negative for |R_H|
  // The line's value at temperature T, in the quantity's unit.
  double valueAt(double T) const;
};

struct SlopeReading {
  std::string refusal;  // why no slope was read (then nothing else holds)
  SlopeQuantity quantity = SlopeQuantity::Electrons;
  SlopeRegime regime;
  SlopeCorrection correction = SlopeCorrection::None;
  bool holes = false;  // the level read is the acceptors' (p, positive R_H, a p-type run's rho)
  int points = 0;  // the points fitted
  double fromT = 0, toT = 0;  // the coldest and the warmest of them [K]
  double plainEnergy = 0;      // Ea of the plain fit of ln(y) [eV]
  double correctedEnergy = 0;  // Ea with the correction (the plain one where there is none) [eV]
  SlopeLine plainLine, correctedLine;
  bool ok() const { return refusal.empty(); }
};

// The slope of the samples with T in [fromT, toT] (the bounds in either order). Points whose
// value no logarithm takes (0) are left out.
SlopeReading readSlope(SlopeQuantity quantity, const std::vector<SlopeSample>& samples, double fromT, double toT,
                       const SlopeRegime& regime);

// A run's solved temperatures in a range, as slopes are read off its n and p curves: each with
// its densities [cm^-3] and what decides its regime.
class SlopeRun {
 public:
  SlopeRun(double fromT, double toT, double ND, double NA);
  // A published point: T [K], n and p [cm^-3] and its teaching quantities, with its resistivity
  // [Ohm cm] and Hall coefficient [cm^3/C] where the run computed them (NaN where not); kept
  // when T lies in the range.
  void add(double T, double n, double p, const TeachingPoint& point, double rho = std::nan(""),
           double RH = std::nan(""));
  // The slope of n (Electrons), p (Holes), rho (Resistivity) or R_H (HallCoefficient) over the
  // range.
  SlopeReading read(SlopeQuantity quantity) const;
  const std::vector<SlopeRegimeSample>& regimes() const { return regimes_; }

 private:
  double fromT_, toT_, ND_, NA_;
  std::vector<SlopeSample> electrons_, holes_, resistivity_, hall_;
  std::vector<SlopeRegimeSample> regimes_;
};

// "Eₐ = 0.561 eV" (three decimals, meV below 0.1 eV: "Eₐ = 22.6 meV").
std::string activationEnergyText(double energy);
// What the textbook makes of the reading, one sentence: "真性領域: Eₐ ≈ Eg/2（0 K へ直線外挿）→ Eg ≈
// 1.206 eV". With plain true, the plain fit's energy is named beside the corrected one.
std::string slopeReadingText(const SlopeReading& reading, bool plain);

}  // namespace npc
