#include "engine/carrier_model.h"

namespace npc {

namespace {

// 2 (2 pi m* m0 kB T / h^2)^1.5 for one density-of-states mass factor.
double densityOfStates(const EngineState& s, double massFactor, MathReportSink& reports) {
  const Extended numerator = ((static_cast<Extended>(massFactor) * s.m0) * s.kB) * s.T;
  const double x = storeDouble(divide(numerator, static_cast<Extended>(s.h) * s.h));
  return storeDouble(2 * powOfDouble(x, 1.5L, reports));
}

// kB x T at extended precision.
inline Extended thermalEnergy(const EngineState& s) { return static_cast<Extended>(s.kB) * s.T; }

}  // namespace

Extended temperatureSetup(EngineState& s, MathReportSink& reports) {
  // Varshni: Eg(T) = Eg0 - alpha T^2 / (T + beta), in joules.
  const Extended shrink =
      divide((static_cast<Extended>(kVarshniAlpha) * s.T) * s.T, static_cast<Extended>(s.T) + kVarshniBeta) *
      kElementaryCharge;
  const Extended bandGap = kBandGap0Joule - shrink;
  s.Eg = storeDouble(bandGap);
  s.EgShown = s.Eg;
  s.Nc = densityOfStates(s, kElectronDosFactor, reports);
  s.Nv = densityOfStates(s, kHoleDosFactor, reports);
  return bandGap;
}

void carrierEvaluation(EngineState& s, MathReportSink& reports) {
  s.ED = storeDouble(static_cast<Extended>(s.Eg) - ((static_cast<Extended>(s.sweep.dED) * 0.001) * kElementaryCharge));
  s.EA = storeDouble(((static_cast<Extended>(s.sweep.dEA) * 0.001) * kElementaryCharge) + s.Ev);
  const Extended kT = thermalEnergy(s);

  // Holes: Boltzmann tail of the valence band. The exponent is rounded to double for exp().
  const double holeExponent = storeDouble(divide(-(s.EF - s.Ev), kT));
  s.p = storeDouble(multiply(expOfDouble(holeExponent, reports), s.Nv));

  // Electrons: six equivalent conduction-band valleys, each with the density of states Nc.
  const double electronExponent = storeDouble(divide(-(static_cast<Extended>(s.Eg) - s.EF), kT));
  s.n = storeDouble(multiply(expOfDouble(electronExponent, reports), static_cast<Extended>(s.Nc) * 6));

  // Ionised donors, ground-state degeneracy 2. Written as 1 - 1/(1 + exp/2) so that the fraction
  // is exactly 0 once the bracket rounds to 1 and exactly 1 when the exponential is infinite.
  const Extended donorExp = expOfExtended(divide(static_cast<Extended>(s.ED) - s.EF, kT), reports);
  const Extended donorFraction = 1 - 1 / (1 + 0.5L * donorExp);
  s.NDplus = storeDouble(multiply(donorFraction, static_cast<Extended>(s.sweep.ND) * 1000000));

  // Ionised acceptors, ground-state degeneracy 4.
  const Extended acceptorExp = expOfExtended(divide(static_cast<Extended>(s.EA) - s.EF, kT), reports);
  const Extended acceptorFraction = 1 / (1 + 4 * acceptorExp);
  s.NAminus = storeDouble(multiply(acceptorFraction, static_cast<Extended>(s.sweep.NA) * 1000000));
}

}  // namespace npc
