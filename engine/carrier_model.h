#pragma once
// The carrier model at one temperature: band gap (Varshni), effective densities of states,
// impurity levels, and for a trial Fermi level the electron, hole and ionised impurity densities,
// for the material and the statistics of state.choices. SI units inside: energies in J from the
// valence-band edge, densities in m^-3.
#include "engine/engine_state.h"
#include "engine/math_routines.h"

namespace npc {

// 1/q rounded to a 64-bit significand: joules to electronvolts.
inline constexpr Extended kJouleToEv = 6242197253433208572.5L;

// The constants every run stores before its sweep.
inline constexpr double kBoltzmann = 1.381e-23;
inline constexpr double kElectronMass = 9.109e-31;
inline constexpr double kPlanck = 6.626e-34;

// Stores the constants every run stores before its sweep (Ev = 0, kB, m0, h), in this order.
inline void storeModelConstants(EngineState& s) {
  s.Ev = 0;
  s.kB = kBoltzmann;
  s.m0 = kElectronMass;
  s.h = kPlanck;
}

// A state ready to solve temperature T: the sweep's numbers, the run's choices and the model's
// constants.
inline EngineState stateForTemperature(double T, const SweepParameters& sweep, const ModelChoices& choices = {}) {
  EngineState s;
  s.sweep = sweep;
  s.choices = choices;
  storeModelConstants(s);
  s.T = T;
  return s;
}

// Division as the floating-point unit does it, with its faults raised as our exceptions:
// x/0 is EZeroDivide, 0/0 EInvalidOp.
inline Extended divide(Extended dividend, Extended divisor) {
  if (divisor == 0) {
    if (dividend == 0 || dividend != dividend) throw EInvalidOp();
    throw EZeroDivide();
  }
  return dividend / divisor;
}

// Multiplication that raises EInvalidOp for 0 x inf, as the floating-point unit does.
inline Extended multiply(Extended a, Extended b) {
  const Extended product = a * b;
  if (product != product && a == a && b == b) throw EInvalidOp();
  return product;
}

// The impurity levels at extended precision, before the carrier evaluation stores them as the
// doubles ED and EA: the donor level dED meV below the conduction-band edge Eg, the acceptor
// level dEA meV above the valence-band edge Ev.
inline Extended donorLevelBeforeRounding(const EngineState& s) {
  return static_cast<Extended>(s.Eg) - ((static_cast<Extended>(s.sweep.dED) * 0.001) * kElementaryCharge);
}
inline Extended acceptorLevelBeforeRounding(const EngineState& s) {
  return ((static_cast<Extended>(s.sweep.dEA) * 0.001) * kElementaryCharge) + s.Ev;
}

// How the setup forms the power x^1.5 of the densities of states: always with the power
// function, or from x sqrt(x) wherever that gives the same stored double (and with the power
// function elsewhere). Both give the same bits, the same reports and the same faults.
enum class PowerRoute { PowerFunction, RootWherePossible };

// Temperature setup: computes Eg, EgShown, Nc and Nv for state.T and returns the band gap at
// extended precision before its rounding to double (the solver's upper bound).
Extended temperatureSetup(EngineState& state, MathReportSink& reports,
                          PowerRoute route = PowerRoute::PowerFunction);

// Carrier evaluation at state.EF: ED, EA, p, n, NDplus, NAminus, in this order. Under Fermi-Dirac
// statistics it shows no math reports: an exponential beyond the extended range is silently 0 or
// +inf there (that bisection's interval reaches beyond the band edges, where at low temperatures
// the impurities' exponents leave the range far more often).
void carrierEvaluation(EngineState& state, MathReportSink& reports);

inline bool fermiDiracStatistics(const EngineState& s) { return s.choices.statistics == Statistics::FermiDirac; }

// The pieces of the carrier evaluation, each exactly as carrierEvaluation forms it; kT is
// thermalEnergy(state), and ED, EA are those of the evaluation.

// kB x T at extended precision.
inline Extended thermalEnergy(const EngineState& s) { return static_cast<Extended>(s.kB) * s.T; }

// Holes: Boltzmann tail of the valence band, exp(-(EF - Ev)/kT) Nv; the exponent is rounded to
// double for exp(). p depends on EF only through that exponent.
// (Inline, as the other pieces the fast solver's bisection forms at every step.)
inline double holeExponent(const EngineState& s, Extended kT) { return storeDouble(divide(-(s.EF - s.Ev), kT)); }
double holeDensity(const EngineState& state, double exponent, MathReportSink& reports);

// Electrons: the material's equivalent conduction-band valleys, each with the density of states
// Nc: exp(-(Eg - EF)/kT) (Nc valleys), the exponent rounded to double.
inline double electronExponent(const EngineState& s, Extended kT) {
  return storeDouble(divide(-(static_cast<Extended>(s.Eg) - s.EF), kT));
}
double electronDensity(const EngineState& state, double exponent, MathReportSink& reports);
// Nc x valleys at extended precision: the density of states of the whole conduction band.
inline Extended conductionBandStates(const EngineState& s) {
  return static_cast<Extended>(s.Nc) * s.choices.material.valleys;
}

// Fermi-Dirac statistics: n = (Nc valleys) F((EF - Ec)/kT), p = Nv F((Ev - EF)/kT) with F the
// Fermi-Dirac integral of order 1/2; the reduced levels stay at extended precision.
Extended electronReducedLevel(const EngineState& state, Extended kT);  // (EF - Eg)/kT
Extended holeReducedLevel(const EngineState& state, Extended kT);      // (Ev - EF)/kT
double electronDensityFermiDirac(const EngineState& state, Extended reducedLevel);
double holeDensityFermiDirac(const EngineState& state, Extended reducedLevel);

// Ionised impurities from their extended exponents (ED - EF)/kT and (EA - EF)/kT: the fraction,
// the density before it is stored (m^-3, extended) and the stored double.
struct IonisedDensity {
  Extended exponential;  // exp(argument) as computed
  Extended fraction;
  Extended product;
  double stored;
};
Extended donorArgument(const EngineState& state, Extended kT);
Extended acceptorArgument(const EngineState& state, Extended kT);
// The ionised fractions from exp((ED - EF)/kT) and exp((EA - EF)/kT), ground-state degeneracies 2
// and 4. The donors' is written as 1 - 1/(1 + exp/2) so that it is exactly 0 once the bracket
// rounds to 1 and exactly 1 when the exponential is infinite.
inline Extended donorFraction(Extended exponential) { return 1 - 1 / (1 + 0.5L * exponential); }
inline Extended acceptorFraction(Extended exponential) { return 1 / (1 + 4 * exponential); }
IonisedDensity ionisedDonors(const EngineState& state, Extended argument, MathReportSink& reports);
IonisedDensity ionisedAcceptors(const EngineState& state, Extended argument, MathReportSink& reports);

}  // namespace npc
