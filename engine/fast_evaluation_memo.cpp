#include "engine/fast_evaluation_memo.h"

namespace npc::fast {

namespace {

// ---------------------------------------------------------------------------------------------
// The ionised impurities.

// True when `argument` and the remembered one are both far inside the extended exponential's
// range (normal exponentials, far from the range's ends), so that their exponentials compare.
bool nearRemembered(const RememberedImpurity& r, Extended argument) {
  return r.known && std::fabs(argument) < kMemoArgumentLimit && std::fabs(r.argument) < kMemoArgumentLimit;
}

// True when a density within `bound` (taken kBoundMargin times over) of the remembered one stores
// as the remembered double.
bool storesAsRemembered(const RememberedImpurity& r, Extended bound) {
  if (!(std::fabs(r.product) < kFarInsideDoubleRange)) return false;
  return storeDouble(r.product - kBoundMargin * bound) == r.stored &&
         storeDouble(r.product + kBoundMargin * bound) == r.stored;
}

// The largest difference of the logarithms of two computed exponentials, exp(argument) and the
// remembered exp(r.argument); 0 when it cannot be bounded.
Extended exponentialSpread(const RememberedImpurity& r, Extended argument) {
  if (!nearRemembered(r, argument)) return 0;
  const Extended spread =
      std::fabs(argument - r.argument) * (1 + kExponentDifferenceRounding) + kTwoExponentialsSpread;
  return spread < kSmallExponentStep ? spread : 0;
}

// exp(d) for |d| < kSmallExponentStep by its cubic series, correct to 2^-80.
Extended expOfSmall(Extended d) { return 1 + d * (1 + d * (0.5L + d * (1.0L / 6))); }

// exp(argument) derived from the remembered exponential as exp(y0) exp(d): d = y - y0 is exact.
// 0 when the argument is not that near or the exponentials are not far inside the extended range.
Extended exponentialNear(const RememberedImpurity& r, Extended argument) {
  if (!nearRemembered(r, argument)) return 0;
  const Extended d = argument - r.argument;
  if (!(std::fabs(d) < kSmallExponentStep)) return 0;
  return r.exponential * expOfSmall(d);
}

// The largest difference of two computed densities ND g or NA g whose exact fractions differ by
// at most `change` (relatively to 1): the product with the density adds one rounding to each.
Extended densityChange(Extended g, Extended change, Extended densityM) {
  return densityM * (change + (2 * g + change) * kUnitExtended) * (1 + kDensityChangeRounding) +
         kExtendedRangeBottom;
}

// Donors: the exact fraction g = 1 - 1/(1 + e^y/2) changes with y = ln(exp) at the rate g (1 - g);
// each computed fraction is within kComputedFractionError of the exact one (the cancellation of
// 1 - 1/(...)). The largest difference of two computed densities whose exponentials differ by at
// most `spread` in logarithm, one of them from the fraction g.
Extended donorDensityChange(Extended g, Extended spread, Extended densityM) {
  const Extended change = spread * (g + kComputedFractionError + spread / 4) *
                              (1 - g + kComputedFractionError + spread / 4) +
                          2 * kComputedFractionError;
  return densityChange(g, change, densityM);
}

// Acceptors: the exact fraction g = 1/(1 + 4 e^y) changes in logarithm at the rate 1 - g, which
// grows at most by e^spread along the way; each computed fraction is within
// kComputedFractionError of the exact one, relatively.
Extended acceptorDensityChange(Extended g, Extended spread, Extended densityM) {
  const Extended logChange = spread * (1 + 2 * spread) * (1 - g + kComputedFractionError) + 2 * kComputedFractionError;
  const Extended change = g * logChange * (1 + 2 * logChange);
  return densityChange(g, change, densityM);
}

// The density from a derived exponential, stored as a double, where every density within the
// bound (taken kBoundMargin times over) stores as that same double: then it is the evaluation's own.
bool storesCertainly(Extended product, Extended bound, double& stored) {
  if (!(std::fabs(product) < kFarInsideDoubleRange)) return false;
  const double low = storeDouble(product - kBoundMargin * bound);
  if (low != storeDouble(product + kBoundMargin * bound)) return false;
  stored = low;
  return true;
}


void remember(RememberedImpurity& r, Extended argument, const IonisedDensity& d) {
  r.known = true;
  r.argument = argument;
  r.exponential = d.exponential;
  r.fraction = d.fraction;
  r.product = d.product;
  r.stored = d.stored;
}

// What differs between donors and acceptors, as a template parameter (inlined; no calls through
// pointers on the hot path).
struct Donors {
  static Extended fraction(Extended exponential) { return donorFraction(exponential); }
  static Extended densityChange(Extended g, Extended spread, Extended densityM) {
    return donorDensityChange(g, spread, densityM);
  }
  static IonisedDensity evaluate(const EngineState& s, Extended argument, MathReportSink& reports) {
    return ionisedDonors(s, argument, reports);
  }
};
struct Acceptors {
  static Extended fraction(Extended exponential) { return acceptorFraction(exponential); }
  static Extended densityChange(Extended g, Extended spread, Extended densityM) {
    return acceptorDensityChange(g, spread, densityM);
  }
  static IonisedDensity evaluate(const EngineState& s, Extended argument, MathReportSink& reports) {
    return ionisedAcceptors(s, argument, reports);
  }
};

// The stored ionised density at an argument: the remembered one where it provably repeats, else
// one derived from the remembered exponential where that is provably the evaluation's, else the
// evaluation's own (which becomes the one remembered).
template <class Kind>
double ionisedDensity(RememberedImpurity& r, const EngineState& s, Extended argument, Extended densityM,
                      MathReportSink& reports) {
  const Extended spread = exponentialSpread(r, argument);
  if (spread != 0 && storesAsRemembered(r, Kind::densityChange(r.fraction, spread, densityM))) return r.stored;
  const Extended e = exponentialNear(r, argument);
  if (e > 0) {
    const Extended g = Kind::fraction(e);
    double stored;
    if (storesCertainly(g * densityM, Kind::densityChange(g, kDerivedSpread, densityM), stored)) return stored;
  }
  remember(r, argument, Kind::evaluate(s, argument, reports));
  return r.stored;
}

// ---------------------------------------------------------------------------------------------
// The carriers.

// True when the double exponential of x lies inside its range, away from the cut to 0 and the
// overflow report.
bool ordinaryExponent(double x) { return x > kExpLowerBound + 1 && x < kExpUpperBound - 1; }

// The density exp(x) x factor stored as a double, as holeDensity and electronDensity store it.
// Repeats the remembered density for a repeated exponent; for a nearby one derives
// exp(x) = exp(x0) exp(d) from the anchor x0 (d = x - x0 is exact, |d| < kSmallExponentStep, and
// the cubic series of exp(d) is correct to 2^-80) and keeps it when every product within the
// error bound of both computations stores as the same double; otherwise computes the exponential.
double carrierDensity(RememberedCarrier& r, double x, Extended factor, MathReportSink& reports) {
  if (r.known && x == r.exponent) return r.stored;
  r.known = true;
  r.exponent = x;
  if (r.anchored && ordinaryExponent(x)) {
    const Extended d = static_cast<Extended>(x) - r.anchorExponent;
    if (std::fabs(d) < kSmallExponentStep) {
      const Extended product = (r.anchorExponential * expOfSmall(d)) * factor;
      const Extended bound = kBoundMargin * kDerivedCarrierError;
      const double low = storeDouble(product * (1 - bound));
      if (low == storeDouble(product * (1 + bound))) {
        r.stored = low;
        return low;
      }
    }
  }
  const Extended exponential = expOfDouble(x, reports);
  r.stored = storeDouble(multiply(exponential, factor));
  r.anchored = ordinaryExponent(x) && exponential > 0;
  r.anchorExponent = x;
  r.anchorExponential = exponential;
  return r.stored;
}

}  // namespace

void evaluateCarriers(EngineState& s, MathReportSink& reports, const TemperatureModel& m, EvaluationMemo& memo) {
  // ED, EA and kT do not depend on EF: the model holds them as the evaluation forms them.
  s.ED = static_cast<double>(m.ED);
  s.EA = static_cast<double>(m.EA);
  const Extended kT = m.kT;

  s.p = carrierDensity(memo.hole, holeExponent(s, kT), m.Nv, reports);
  s.n = carrierDensity(memo.electron, electronExponent(s, kT), m.NcValleys, reports);

  s.NDplus = ionisedDensity<Donors>(memo.donor, s, donorArgument(s, kT), m.NDm, reports);
  s.NAminus = ionisedDensity<Acceptors>(memo.acceptor, s, acceptorArgument(s, kT), m.NAm, reports);
}

}  // namespace npc::fast
