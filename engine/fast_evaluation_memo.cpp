#include "engine/fast_evaluation_memo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/fast_exponential.h"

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


void remember(RememberedImpurity& r, Extended level, Extended argument, const IonisedDensity& d) {
  r.known = true;
  r.level = level;
  r.argument = argument;
  r.exponential = d.exponential;
  r.fraction = d.fraction;
  r.product = d.product;
  r.stored = d.stored;
  r.spanLow = 1;
  r.spanHigh = 0;
}

// What differs between donors and acceptors, as a template parameter (inlined; no calls through
// pointers on the hot path).
struct Donors {
  // (ED - E)/kT as donorArgument forms it at EF = E (kT > 0 here).
  static Extended argumentAt(const EngineState& s, Extended kT, Extended E) {
    return (static_cast<Extended>(s.ED) - E) / kT;
  }
  static Extended fraction(Extended exponential) { return donorFraction(exponential); }
  static Extended densityChange(Extended g, Extended spread, Extended densityM) {
    return donorDensityChange(g, spread, densityM);
  }
  static IonisedDensity evaluate(const EngineState& s, Extended argument, MathReportSink& reports) {
    return ionisedDonors(s, argument, reports);
  }
};
struct Acceptors {
  // (EA - E)/kT as acceptorArgument forms it at EF = E (kT > 0 here).
  static Extended argumentAt(const EngineState& s, Extended kT, Extended E) {
    return (static_cast<Extended>(s.EA) - E) / kT;
  }
  static Extended fraction(Extended exponential) { return acceptorFraction(exponential); }
  static Extended densityChange(Extended g, Extended spread, Extended densityM) {
    return acceptorDensityChange(g, spread, densityM);
  }
  static IonisedDensity evaluate(const EngineState& s, Extended argument, MathReportSink& reports) {
    return ionisedAcceptors(s, argument, reports);
  }
};

// The evaluation's ionised density at an argument from our own exponential e: the library's
// exponential lies within kOwnExponentialBracket of e, the stored density is monotonic in the
// exponential (each of the fraction's operations and the product are), so where both ends of
// that bracket store as one double, that double is the evaluation's. Then the density holds e and
// what follows from it, which the memo may remember as it remembers the evaluation's own (e is
// within kExpRelativeError of the exact exponential). False where it is not certain (about one
// argument in a few hundred) or the argument is beyond our exponential's range.
// Our own exponential of x, and the bracket around it within which the library's lies: derived
// from a known one nearby where x is near it, else our proven one.
struct OwnExponential {
  Extended e, bracket;
};
OwnExponential ownExponential(const KnownExponential& nearby, Extended x) {
  if (nearby.known) {
    const Extended d = x - nearby.x;
    if (std::fabs(d) < kSmallExponentStep) return {exponentialNear(nearby, x), kNearbyExponentialBracket};
  }
  return {provenExponential(x), kOwnExponentialBracket};
}

template <class Kind>
bool provenIonisedDensity(Extended argument, Extended densityM, const KnownExponential& nearby, IonisedDensity& d) {
  if (!(std::fabs(argument) < kProvenExpRange)) return false;
  const OwnExponential own = ownExponential(nearby, argument);
  const Extended e = own.e;
  const double low = storeDouble(Kind::fraction(e * (1 - own.bracket)) * densityM);
  const double high = storeDouble(Kind::fraction(e * (1 + own.bracket)) * densityM);
  if (low != high) return false;
  d.exponential = e;
  d.fraction = Kind::fraction(e);
  d.product = d.fraction * densityM;
  d.stored = low;
  return true;
}

// The next double below (-1) or above (+1) a positive finite one: its bits less or plus one.
double neighbourOf(double positive, int direction) {
  std::uint64_t bits;
  std::memcpy(&bits, &positive, sizeof bits);
  bits += static_cast<std::uint64_t>(static_cast<std::int64_t>(direction));
  double neighbour;
  std::memcpy(&neighbour, &bits, sizeof neighbour);
  return neighbour;
}

// Guesses of the spread a span allows, each half the last; the first nearly the most the room
// allows, for the span should reach as far as the density repeats: near the neutral level the
// bisection's midpoints take their side from the spans (densitiesRepeatTo).
constexpr int kSpanAttempts = 6;
constexpr Extended kFirstSpreadShare = 0.9L;

// The span of levels around the remembered one on which the remembered density repeats.
//
// The memo's first test (ionisedDensity) repeats it for an argument whose spread from the
// remembered one, computed as exponentialSpread computes it, bounds a density change that keeps
// the density inside one double. Every step of that test is monotonic: a spread below one that
// passes passes too, and so does any argument between two whose spreads pass. The evaluation's
// argument falls as EF rises (its roundings are monotonic), so once the arguments at two levels
// around the remembered one pass with a spread S that passes, every level between them repeats
// the remembered density, exactly as the test would find it there. The span costs two arguments
// and one test; each step inside it then costs two comparisons.
template <class Kind>
void findSpan(RememberedImpurity& r, const EngineState& s, Extended kT, Extended densityM) {
  if (!nearRemembered(r, r.argument) || !(std::fabs(r.product) < kFarInsideDoubleRange)) return;
  // How far the density before rounding may move before it could store as another double: to the
  // nearer midpoint between the stored double and its neighbours (exact at extended precision).
  if (!(r.stored >= 0 && r.stored < HUGE_VAL)) return;
  const Extended stored = r.stored;
  const Extended halfSmallest = 0x1p-1075L;  // (no doping: 0 within half the smallest subnormal)
  const Extended below = r.stored == 0 ? -halfSmallest : (stored + neighbourOf(r.stored, -1)) * 0.5L;
  const Extended above = r.stored == 0 ? halfSmallest : (stored + neighbourOf(r.stored, +1)) * 0.5L;
  const Extended room = std::min(r.product - below, above - r.product);
  if (!(room > 0)) return;
  // The fraction changes with the logarithm of the exponential at the rate g (1 - g) at most (both
  // kinds), up to the bounds' extra terms: a first guess of S, tested, and made smaller if need be.
  const Extended rate = densityM * std::max(r.fraction * (1 - r.fraction), kUnitExtended);
  Extended spread = std::min(kFirstSpreadShare * room / (kBoundMargin * rate), kSmallExponentStep * 0.5L);
  for (int attempt = 0;; ++attempt) {
    if (attempt == kSpanAttempts || !(spread > 2 * kTwoExponentialsSpread)) return;
    if (storesAsRemembered(r, Kind::densityChange(r.fraction, spread, densityM))) break;
    spread *= 0.5L;
  }
  // The levels whose arguments should lie within that spread, with room for the roundings.
  const Extended argumentRoom = (spread - kTwoExponentialsSpread) * (1 - 0x1p-50L);
  const Extended halfWidth = (argumentRoom - 0x1p-60L * (std::fabs(r.argument) + 1)) * kT;
  if (!(halfWidth > 0)) return;
  const Extended low = r.level - halfWidth;
  const Extended high = r.level + halfWidth;
  for (const Extended end : {low, high}) {
    const Extended argument = Kind::argumentAt(s, kT, end);
    if (!(std::fabs(argument) < kMemoArgumentLimit)) return;
    if (!(std::fabs(argument - r.argument) * (1 + kExponentDifferenceRounding) + kTwoExponentialsSpread <= spread)) {
      return;
    }
  }
  r.spanLow = low;
  r.spanHigh = high;
}

// The stored ionised density at s.EF: the remembered one where it provably repeats (inside its
// span without forming the argument), else one derived from the remembered exponential where that
// is provably the evaluation's, else the evaluation's own (which becomes the one remembered).
template <class Kind>
double ionisedDensity(RememberedImpurity& r, const EngineState& s, Extended kT, Extended densityM,
                      const KnownExponential& nearby, MathReportSink& reports) {
  if (s.EF >= r.spanLow && s.EF <= r.spanHigh) return r.stored;
  const Extended argument = Kind::argumentAt(s, kT, s.EF);
  const Extended spread = exponentialSpread(r, argument);
  if (spread != 0 && storesAsRemembered(r, Kind::densityChange(r.fraction, spread, densityM))) return r.stored;
  const Extended e = exponentialNear(r, argument);
  if (e > 0) {
    const Extended g = Kind::fraction(e);
    double stored;
    if (storesCertainly(g * densityM, Kind::densityChange(g, kDerivedSpread, densityM), stored)) return stored;
  }
  IonisedDensity density;
  if (!provenIonisedDensity<Kind>(argument, densityM, nearby, density)) density = Kind::evaluate(s, argument, reports);
  remember(r, s.EF, argument, density);
  findSpan<Kind>(r, s, kT, densityM);
  return r.stored;
}

// ---------------------------------------------------------------------------------------------
// The carriers.

// True when the double exponential of x lies inside its range, away from the cut to 0 and the
// overflow report.
bool ordinaryExponent(double x) { return x > kExpLowerBound + 1 && x < kExpUpperBound - 1; }

// The evaluation's exp(x) x factor stored as a double from our own exponential, as
// provenIonisedDensity does it: where both ends of the bracket of the library's exponential store
// as one double. Only for exponents below 1 (the densities of the levels the fast solver
// evaluates), where no product can overflow. False where it is not certain.
bool provenCarrierDensity(double x, Extended factor, const KnownExponential& nearby, Extended& exponential,
                          double& stored) {
  if (!(x > kExpLowerBound + 1 && x < 1)) return false;
  const OwnExponential own = ownExponential(nearby, x);
  const Extended e = own.e;
  const double low = storeDouble((e * (1 - own.bracket)) * factor);
  if (low != storeDouble((e * (1 + own.bracket)) * factor)) return false;
  exponential = e;
  stored = low;
  return true;
}

// The density exp(x) x factor stored as a double, as holeDensity and electronDensity store it.
// Repeats the remembered density for a repeated exponent; for a nearby one derives
// exp(x) = exp(x0) exp(d) from the anchor x0 (d = x - x0 is exact, |d| < kSmallExponentStep, and
// the cubic series of exp(d) is correct to 2^-80) and keeps it when every product within the
// error bound of both computations stores as the same double; otherwise computes the exponential.
double carrierDensity(RememberedCarrier& r, double x, Extended factor, const KnownExponential& nearby,
                      MathReportSink& reports) {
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
  Extended exponential;
  if (!provenCarrierDensity(x, factor, nearby, exponential, r.stored)) {
    exponential = expOfDouble(x, reports);
    r.stored = storeDouble(multiply(exponential, factor));
  }
  r.anchored = ordinaryExponent(x) && exponential > 0;
  r.anchorExponent = x;
  r.anchorExponential = exponential;
  return r.stored;
}

// ---------------------------------------------------------------------------------------------
// How far the densities repeat.

// Probes of the search for the end of an exponent's run: the first lands within a unit or two of
// the end; the search stops short (at the last level probed with the same exponent) after these.
constexpr int kEndProbes = 8;

// The farthest level from E in `direction`, up to `limit`, whose exponent, formed as
// `Carrier::exponentAt` forms it, is still X (X that of E). The exponent is a subtraction, a
// division and a rounding to double, each monotonic in the level: every level between E and a
// level with the exponent X has it too. The first probe is where the quotient meets the rounding
// boundary of X (the midpoint to its neighbour, exact at extended precision), or the limit if that
// is nearer; the next ones step a unit at a time to the end. (A unit of E: where the run crosses
// into another binade the steps may stop short of its end, never beyond.)
template <class Carrier>
Extended exponentRunEnd(const TemperatureModel& m, Extended E, double X, int direction, Extended limit) {
  if (!(direction * (limit - E) > 0)) return E;
  const int towards = direction * Carrier::kSlopeSign;  // the quotient's direction
  const double neighbour = std::nextafter(X, towards > 0 ? HUGE_VAL : -HUGE_VAL);
  const Extended boundary = (static_cast<Extended>(X) + neighbour) * 0.5L;
  const Extended unit = adjacentOf(E, direction) - E;  // one unit in the direction
  Extended probe = E + Carrier::kSlopeSign * (boundary - Carrier::quotientAt(m, E)) * m.kT;
  if (!(direction * (probe - E) > 0) || !std::isfinite(probe)) probe = E + unit;
  if (!(direction * (limit - probe) > 0)) probe = limit;
  Extended same = E;       // the farthest level known to give X
  Extended other = limit;  // the nearest level beyond it known not to, or the limit
  bool otherKnown = false;
  for (int i = 0; i < kEndProbes; ++i) {
    if (Carrier::exponentAt(m, probe) == X) {
      same = probe;
      if (same == limit) return same;
    } else {
      other = probe;
      otherKnown = true;
    }
    const Extended beyond = same + unit;
    if (otherKnown && beyond == other) return same;
    // From the level beyond the last one that gives X, or back from one that does not.
    probe = otherKnown ? other - unit : beyond;
    if (!(direction * (probe - same) > 0) || !(direction * (other - probe) >= 0)) return same;
  }
  return same;
}

// p and n: their exponents as holeExponent and electronExponent form them (Ev = 0 here), and the
// extended quotient before its rounding; the quotient falls with the level for holes, rises for
// electrons.
struct Holes {
  static constexpr int kSlopeSign = -1;
  static Extended quotientAt(const TemperatureModel& m, Extended E) { return -(E - 0) / m.kT; }
  static double exponentAt(const TemperatureModel& m, Extended E) { return storeDouble(quotientAt(m, E)); }
};
struct Electrons {
  static constexpr int kSlopeSign = +1;
  static Extended quotientAt(const TemperatureModel& m, Extended E) { return -(m.Eg - E) / m.kT; }
  static double exponentAt(const TemperatureModel& m, Extended E) { return storeDouble(quotientAt(m, E)); }
};

// The end of the span on which the memo proves an ionised density to repeat; E where the span does
// not hold E. Without such impurities the density is 0 at every level.
Extended impurityRunEnd(const RememberedImpurity& r, Extended densityM, Extended E, int direction) {
  if (densityM == 0) return direction > 0 ? HUGE_VALL : -HUGE_VALL;
  if (!(E >= r.spanLow && E <= r.spanHigh)) return E;
  return direction > 0 ? r.spanHigh : r.spanLow;
}

Extended nearer(Extended a, Extended b, int direction) { return direction > 0 ? std::min(a, b) : std::max(a, b); }

// The least and the most stored ionised density of the levels from E to `far`: their arguments,
// formed as the evaluation forms them, lie between those of E and `far` (the forming is monotonic),
// the library's exponential of each within kOwnExponentialBracket of ours at the ends (as in
// provenIonisedDensity), and the fraction, the product and the rounding to double are monotonic
// in the exponential. False beyond our exponential's range.
struct StoredRange {
  double least, most;
};
template <class Kind>
bool storedRange(const EngineState& s, Extended kT, Extended densityM, const KnownExponential& nearby, Extended E,
                 Extended far, StoredRange& range) {
  const Extended a = Kind::argumentAt(s, kT, E);
  const Extended b = Kind::argumentAt(s, kT, far);
  if (!(std::fabs(a) < kProvenExpRange && std::fabs(b) < kProvenExpRange)) return false;
  const OwnExponential atLeast = ownExponential(nearby, std::min(a, b));
  const OwnExponential atMost = ownExponential(nearby, std::max(a, b));
  const Extended least = atLeast.e * (1 - atLeast.bracket);
  const Extended most = atMost.e * (1 + atMost.bracket);
  const double one = storeDouble(Kind::fraction(least) * densityM);
  const double other = storeDouble(Kind::fraction(most) * densityM);
  range = {std::min(one, other), std::max(one, other)};
  return true;
}

// An impurity's stored density over the levels from E to `far`: the evaluation's own where the
// memo's span reaches `far`.
template <class Kind>
bool impurityRange(const EngineState& s, const TemperatureModel& m, const RememberedImpurity& r, Extended densityM,
                   const KnownExponential& nearby, double stored, Extended far, int direction, StoredRange& range) {
  if (direction * (impurityRunEnd(r, densityM, s.EF, direction) - far) >= 0) {
    range = {stored, stored};
    return true;
  }
  return storedRange<Kind>(s, m.kT, densityM, nearby, s.EF, far, range);
}

// The charge sums as settleBisectionStep forms them, from a stored carrier and impurity density.
double chargeSum(double carrier, double impurity) { return storeDouble((static_cast<Extended>(carrier) + impurity) * 1e-6); }

}  // namespace

ProvenRun provenRunFrom(const EngineState& s, const TemperatureModel& m, const EvaluationMemo& memo, int direction) {
  const Extended E = s.EF;
  // p and n repeat up to `carriers`; the impurities' spans may end sooner.
  // No midpoint lies beyond the other bound: the runs are sought up to it, the second run up to
  // the end of the first.
  const Extended otherBound = direction > 0 ? s.EFupper : s.EFlower;
  const Extended electrons = exponentRunEnd<Electrons>(m, E, memo.electron.exponent, direction, otherBound);
  const Extended carriers = exponentRunEnd<Holes>(m, E, memo.hole.exponent, direction, electrons);
  ProvenRun run;
  run.densitiesRepeat = nearer(carriers,
                               nearer(impurityRunEnd(memo.donor, m.NDm, E, direction),
                                      impurityRunEnd(memo.acceptor, m.NAm, E, direction), direction),
                               direction);
  run.sideHolds = run.densitiesRepeat;
  if (run.densitiesRepeat == carriers) return run;
  // Up to `carriers` p and n stay the same; with the impurities at their least and most there, the
  // charge that prevails on this side (the negative one on the upper side, direction -1) does so
  // still, with a mismatch above 0.001 cm^-3: every charge sum is monotonic in its densities.
  StoredRange donors, acceptors;
  if (!impurityRange<Donors>(s, m, memo.donor, m.NDm, memo.nearDonor, s.NDplus, carriers, direction, donors) ||
      !impurityRange<Acceptors>(s, m, memo.acceptor, m.NAm, memo.nearAcceptor, s.NAminus, carriers, direction,
                                acceptors)) {
    return run;
  }
  const bool upperSide = direction < 0;
  const double negative = chargeSum(s.n, upperSide ? acceptors.least : acceptors.most);
  const double positive = chargeSum(s.p, upperSide ? donors.most : donors.least);
  const double margin = upperSide ? storeDouble(static_cast<Extended>(negative) - positive)
                                  : storeDouble(static_cast<Extended>(positive) - negative);
  if ((upperSide ? negative >= positive : negative < positive) && margin > kMismatchThreshold) run.sideHolds = carriers;
  return run;
}

void evaluateCarriers(EngineState& s, MathReportSink& reports, const TemperatureModel& m, EvaluationMemo& memo) {
  // ED, EA and kT do not depend on EF: the model holds them as the evaluation forms them.
  s.ED = static_cast<double>(m.ED);
  s.EA = static_cast<double>(m.EA);
  const Extended kT = m.kT;

  s.p = carrierDensity(memo.hole, holeExponent(s, kT), m.Nv, memo.nearHole, reports);
  s.n = carrierDensity(memo.electron, electronExponent(s, kT), m.NcValleys, memo.nearElectron, reports);

  s.NDplus = ionisedDensity<Donors>(memo.donor, s, kT, m.NDm, memo.nearDonor, reports);
  s.NAminus = ionisedDensity<Acceptors>(memo.acceptor, s, kT, m.NAm, memo.nearAcceptor, reports);
}

EvaluationMemo memoNear(const LevelExponentials& level) {
  EvaluationMemo memo;
  memo.nearHole = level.hole;
  memo.nearElectron = level.electron;
  memo.nearAcceptor = level.acceptor;
  // exp((ED - E)/kT) = 1 / exp(-(ED - E)/kT): one rounding more (within 2^-61 + 1 unit).
  const KnownExponential& donor = level.donor;
  if (donor.known && donor.e > 0 && std::fabs(donor.x) < kProvenExpRange) memo.nearDonor = {-donor.x, 1 / donor.e, true};
  return memo;
}

}  // namespace npc::fast
