#include "engine/carrier_model.h"

#include <cmath>

#include "engine/fermi_dirac.h"

namespace npc {

namespace {

// 2 x^1.5 stored as a double, x^1.5 from x sqrt(x) where that settles the stored value. The
// product is within about 1.5 units of 2^-63 of the exact power (two roundings of extended
// precision), the power function within about one (measured: at most 0.7 over two million
// arguments of the densities' range). The stored double is certain wherever the bracket of
// +-2^-60, three times both errors together, stores to one double. Only near a boundary between
// two doubles (about one case in a hundred) is the power function itself needed.
bool doubledPowerFromRoot(double x, double& stored) {
  if (!(x > 1e-200 && x < 1e200)) return false;
  const Extended base = x;
  const Extended product = base * std::sqrt(base);
  const Extended low = 2 * (product * (1 - 0x1p-60L));
  const Extended high = 2 * (product * (1 + 0x1p-60L));
  stored = storeDouble(low);
  return stored == storeDouble(high);
}

// 2 (2 pi m* m0 kB T / h^2)^1.5 for one density-of-states mass factor.
double densityOfStates(const EngineState& s, double massFactor, MathReportSink& reports, PowerRoute route) {
  const Extended numerator = ((static_cast<Extended>(massFactor) * s.m0) * s.kB) * s.T;
  const double x = storeDouble(divide(numerator, static_cast<Extended>(s.h) * s.h));
  double stored;
  if (route == PowerRoute::RootWherePossible && doubledPowerFromRoot(x, stored)) return stored;
  return storeDouble(2 * powOfDouble(x, 1.5L, reports));
}

}  // namespace

Extended temperatureSetup(EngineState& s, MathReportSink& reports, PowerRoute route) {
  const Material& material = s.choices.material;
  // Varshni: Eg(T) = Eg0 - alpha T^2 / (T + beta), in joules.
  const Extended shrink = divide((static_cast<Extended>(material.alpha) * s.T) * s.T,
                                 static_cast<Extended>(s.T) + material.beta) *
                          kElementaryCharge;
  const Extended bandGap = material.bandGap0Joule - shrink;
  s.Eg = storeDouble(bandGap);
  s.EgShown = s.Eg;
  s.Nc = densityOfStates(s, material.electronDosFactor, reports, route);
  s.Nv = densityOfStates(s, material.holeDosFactor, reports, route);
  return bandGap;
}

double holeDensity(const EngineState& s, double exponent, MathReportSink& reports) {
  return storeDouble(multiply(expOfDouble(exponent, reports), s.Nv));
}

double electronDensity(const EngineState& s, double exponent, MathReportSink& reports) {
  return storeDouble(multiply(expOfDouble(exponent, reports), conductionBandStates(s)));
}

Extended electronReducedLevel(const EngineState& s, Extended kT) {
  return divide(s.EF - static_cast<Extended>(s.Eg), kT);
}

Extended holeReducedLevel(const EngineState& s, Extended kT) { return divide(s.Ev - s.EF, kT); }

double electronDensityFermiDirac(const EngineState& s, Extended reducedLevel) {
  return storeDouble(multiply(conductionBandStates(s), fermiDiracHalf(reducedLevel)));
}

double holeDensityFermiDirac(const EngineState& s, Extended reducedLevel) {
  return storeDouble(multiply(static_cast<Extended>(s.Nv), fermiDiracHalf(reducedLevel)));
}

Extended donorArgument(const EngineState& s, Extended kT) { return divide(static_cast<Extended>(s.ED) - s.EF, kT); }

Extended acceptorArgument(const EngineState& s, Extended kT) {
  return divide(static_cast<Extended>(s.EA) - s.EF, kT);
}

IonisedDensity ionisedDonors(const EngineState& s, Extended argument, MathReportSink& reports) {
  IonisedDensity d;
  d.exponential = expOfExtended(argument, reports);
  d.fraction = donorFraction(d.exponential);
  d.product = multiply(d.fraction, static_cast<Extended>(s.sweep.ND) * 1000000);
  d.stored = storeDouble(d.product);
  return d;
}

IonisedDensity ionisedAcceptors(const EngineState& s, Extended argument, MathReportSink& reports) {
  IonisedDensity d;
  d.exponential = expOfExtended(argument, reports);
  d.fraction = acceptorFraction(d.exponential);
  d.product = multiply(d.fraction, static_cast<Extended>(s.sweep.NA) * 1000000);
  d.stored = storeDouble(d.product);
  return d;
}

void carrierEvaluation(EngineState& s, MathReportSink& reports) {
  s.ED = storeDouble(donorLevelBeforeRounding(s));
  s.EA = storeDouble(acceptorLevelBeforeRounding(s));
  const Extended kT = thermalEnergy(s);
  if (fermiDiracStatistics(s)) {
    DiscardedReports silent;
    s.p = holeDensityFermiDirac(s, holeReducedLevel(s, kT));
    s.n = electronDensityFermiDirac(s, electronReducedLevel(s, kT));
    s.NDplus = ionisedDonors(s, donorArgument(s, kT), silent).stored;
    s.NAminus = ionisedAcceptors(s, acceptorArgument(s, kT), silent).stored;
    return;
  }
  s.p = holeDensity(s, holeExponent(s, kT), reports);
  s.n = electronDensity(s, electronExponent(s, kT), reports);
  s.NDplus = ionisedDonors(s, donorArgument(s, kT), reports).stored;
  s.NAminus = ionisedAcceptors(s, acceptorArgument(s, kT), reports).stored;
}

}  // namespace npc
