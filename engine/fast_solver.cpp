#include "engine/fast_solver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace npc {

namespace {

// ---------------------------------------------------------------------------------------------
// Error bounds
//
// The reference evaluation rounds each result to extended precision (unit 2^-64) and stores p, n,
// NDplus, NAminus and the charge sums as doubles (unit 2^-53); the exponents of p and n are
// rounded to double before exp. Measured against the exact mathematical functions of the same
// constants (kT, Eg, ED, EA, Nc, Nv, ND, NA as the evaluation holds them), every component it
// computes is within a relative error made of those roundings, the error of the exponential, and
// the exponent's rounding amplified by |x| (exp(x + dx) = exp(x) (1 + ~dx)). Our own evaluation
// of the same functions carries errors of the same kinds at extended precision. The bounds below
// add both, generously.

constexpr Extended kUnitExtended = 0x1p-64L;
constexpr Extended kUnitDouble = 0x1p-53L;
// The extended exponential is within one unit of the last place (2^-63) of the exact value; we
// allow 32 units.
constexpr Extended kExpRelativeError = 0x1p-58L;

// Relative error per unit of |x| of exp(x) for the extended exponents of the ionised impurities:
// the subtraction and division of both evaluations. (The exponents of p and n are rounded to
// double; the proofs form them exactly as the evaluation does.)
constexpr Extended kExtendedExponentError = 4.04L * kUnitExtended;
// Our own exponential (through the double one, which is within one unit of 2^-52; we allow two,
// and the correction's rounding).
constexpr Extended kOwnExpError = 0x1p-51L + 4 * kUnitExtended;
// Exponent-independent relative error of n and p: two exponentials, two extended products, the
// rounding to double.
constexpr Extended kCarrierError = kExpRelativeError + kOwnExpError + 4 * kUnitExtended + kUnitDouble;
// Of NDplus and NAminus: two exponentials, the fraction's three operations in each evaluation,
// the products, the rounding to double. (The donor fraction 1 - 1/(1 + exp/2) also carries an
// absolute error of up to about 2 units of 2^-64 from the cancellation; see kDonorFractionError.)
constexpr Extended kImpurityError = kExpRelativeError + kOwnExpError + 8 * kUnitExtended + kUnitDouble;
constexpr Extended kDonorFractionError = 2.01L * kUnitExtended;
// The charge sums: extended sum, extended product with 1e-6, rounding to double.
constexpr Extended kChargeSumError = 3 * kUnitExtended + kUnitDouble;

// A relative error bound made safe against the roundings of our own bound arithmetic and the
// absolute rounding of tiny exponents.
Extended safeguarded(Extended relative) { return relative * 1.01L + 16 * kUnitExtended + 1e-300L; }

// The 0.001 cm^-3 of the loop's test, with room for the rounding of the mismatch to double.
const Extended kCertainMismatch = static_cast<Extended>(kMismatchThreshold) * (1 + 1e-9L);
const Extended kMetresToCentimetres = static_cast<Extended>(1e-6);  // the double the sums use

// ---------------------------------------------------------------------------------------------
// The model of one temperature as the carrier evaluation holds it.

struct TemperatureModel {
  Extended kT;    // kB x T, as the evaluation forms it
  Extended Eg;    // the double band gap (conduction-band edge)
  Extended top;   // the extended band gap: the initial upper bound
  Extended ED;    // the donor and acceptor levels, as the evaluation stores them
  Extended EA;
  Extended Nc6;   // Nc x 6
  Extended Nv;
  Extended NDm;   // ND and NA in m^-3
  Extended NAm;
  // Absolute slack for exponentials cut to 0 at the ends of their range and subnormal roundings.
  Extended electronSlack, holeSlack, donorSlack, acceptorSlack;
};

// True when the bounds below hold for every level strictly between 0 and the band gap, and no
// evaluation in that range can report or fault: then the model is filled in. Otherwise the
// reference loop solves the temperature.
bool ordinaryTemperature(const EngineState& s, TemperatureModel& m) {
  if (!(s.T > 0) || !std::isfinite(s.T)) return false;
  if (s.Ev != 0 || !(s.kB > 0) || !std::isfinite(s.kB)) return false;
  if (!(s.Nc > 0) || !(s.Nv > 0) || !std::isfinite(s.Nc) || !std::isfinite(s.Nv)) return false;
  const SweepParameters& sw = s.sweep;
  // No doping below zero (the charges would no longer be monotonic in EF) and none so large that
  // storing a density could overflow.
  if (!(sw.ND >= 0 && sw.ND <= 1e290) || !(sw.NA >= 0 && sw.NA <= 1e290)) return false;
  const Extended donorLevel = donorLevelBeforeRounding(s);
  const Extended acceptorLevel = acceptorLevelBeforeRounding(s);
  if (!(std::fabs(donorLevel) < 1e300L) || !(std::fabs(acceptorLevel) < 1e300L)) return false;

  m.kT = static_cast<Extended>(s.kB) * s.T;
  m.Eg = s.Eg;
  m.top = s.EFupper;
  m.ED = storeDouble(donorLevel);
  m.EA = storeDouble(acceptorLevel);
  if (!(m.top > 0) || !(m.Eg > 0) || !(m.kT > 0)) return false;
  // Exponents small enough that an error of a few units in their last place stays a small
  // relative error of the exponential (and that no exponent overflows a double).
  const Extended limit = 1e9L;
  if (!(m.top / m.kT < limit) || !(std::fabs(m.ED) / m.kT < limit) || !(std::fabs(m.EA) / m.kT < limit))
    return false;
  // The largest exponents any level in (0, band gap] can give, formed as the evaluation forms
  // them (its roundings are monotonic): at EF = 0 for the impurities, at the band gap for the
  // electrons. None may reach the overflow report. The holes' exponent is never positive.
  if (explOverflows(m.ED / m.kT) || explOverflows(m.EA / m.kT)) return false;
  if (expOverflows(static_cast<double>(-(m.Eg - m.top) / m.kT))) return false;

  m.Nc6 = static_cast<Extended>(s.Nc) * 6;
  m.Nv = s.Nv;
  m.NDm = static_cast<Extended>(sw.ND) * 1000000;
  m.NAm = static_cast<Extended>(sw.NA) * 1000000;
  // exp of a double is cut to 0 at or below -708.396 (where exp is about 2.23e-308); the extended
  // one at -11355; a double result may be subnormal.
  const Extended tiny = 1e-320L;
  m.electronSlack = m.Nc6 * 3e-308L + tiny;
  m.holeSlack = m.Nv * 3e-308L + tiny;
  m.donorSlack = m.NDm * 1e-4900L + tiny;
  m.acceptorSlack = m.NAm * 1e-4900L + tiny;
  return true;
}

// The four densities at a level E [m^-3], as exact functions evaluated at extended precision,
// with their exponents.
struct Densities {
  Extended n, p, NDplus, NAminus;
  Extended xn, xp, xd, xa;  // (E - Eg)/kT, -E/kT, (ED - E)/kT, (EA - E)/kT
};

// exp(x) through the double exponential: x = xd + r with xd the nearest double and r exact, then
// exp(xd) (1 + r + r^2/2). Within kOwnExpError of exp(x) where exp(xd) is a normal double;
// elsewhere the extended exponential.
Extended exponential(Extended x) {
  const double xd = static_cast<double>(x);
  if (!(xd > -700 && xd < 700)) return std::exp(x);
  const Extended r = x - xd;
  return static_cast<Extended>(std::exp(xd)) * (1 + r + r * r * 0.5L);
}

Densities densitiesAt(const TemperatureModel& m, Extended E) {
  Densities d;
  d.xn = (E - m.Eg) / m.kT;
  d.xp = -E / m.kT;
  d.xd = (m.ED - E) / m.kT;
  d.xa = (m.EA - E) / m.kT;
  d.n = m.Nc6 * exponential(d.xn);
  d.p = m.Nv * exponential(d.xp);
  // ND / (1 + 2 exp(-(ED - E)/kT)), the same value as (1 - 1/(1 + exp/2)) ND without cancellation.
  d.NDplus = m.NDm / (1 + 2 * exponential(-d.xd));
  d.NAminus = m.NAm / (1 + 4 * exponential(d.xa));
  return d;
}

Extended larger(Extended a, Extended b) { return a > b ? a : b; }
Extended atLeastZero(Extended a) { return a > 0 ? a : 0; }

// The exponents of n and p at a level E rounded to double as the evaluation rounds them. Every
// rounding on the way is monotonic, so a level above E gives an electron exponent at least this
// one and a hole exponent at most this one: the densities' bounds at E then hold on the whole
// side without the error of the exponent's rounding, which |x| would amplify.
double electronExponentAt(const TemperatureModel& m, Extended E) { return static_cast<double>(-(m.Eg - E) / m.kT); }
double holeExponentAt(const TemperatureModel& m, Extended E) { return static_cast<double>(-E / m.kT); }

// True when every level E in [b, band gap] is certain to give negCharge >= posCharge with a
// mismatch above 0.001 cm^-3, so that a midpoint there moves the upper bound and the loop goes on.
// n and NAminus rise with E, p and NDplus fall: the charges at b bound those of the whole range.
bool upperSideCertain(const TemperatureModel& m, Extended b) {
  const Densities d = densitiesAt(m, b);
  const Extended xdTop = (m.ED - m.top) / m.kT;
  const Extended xaTop = (m.EA - m.top) / m.kT;
  const Extended rc = safeguarded(kCarrierError);
  const Extended ra = safeguarded(larger(std::fabs(d.xa), std::fabs(xaTop)) * kExtendedExponentError + kImpurityError);
  const Extended rd = safeguarded(larger(std::fabs(d.xd), std::fabs(xdTop)) * kExtendedExponentError + kImpurityError);
  const Extended n = m.Nc6 * exponential(electronExponentAt(m, b));
  const Extended p = m.Nv * exponential(holeExponentAt(m, b));
  const Extended nLow = atLeastZero(n * (1 - rc) - m.electronSlack);
  const Extended aLow = atLeastZero(d.NAminus * (1 - ra) - m.acceptorSlack);
  const Extended pHigh = p * (1 + rc) + m.holeSlack;
  const Extended dHigh = d.NDplus * (1 + rd) + m.NDm * kDonorFractionError + m.donorSlack;
  const Extended sumError = safeguarded(kChargeSumError);
  const Extended negLow = (nLow + aLow) * kMetresToCentimetres * (1 - sumError) - 1e-320L;
  const Extended posHigh = (pHigh + dHigh) * kMetresToCentimetres * (1 + sumError) + 1e-320L;
  return negLow - posHigh > kCertainMismatch;
}

// True when every level E in [0, a] is certain to give negCharge < posCharge with a mismatch
// above 0.001 cm^-3, so that a midpoint there moves the lower bound and the loop goes on.
bool lowerSideCertain(const TemperatureModel& m, Extended a) {
  const Densities d = densitiesAt(m, a);
  const Extended xd0 = m.ED / m.kT;
  const Extended xa0 = m.EA / m.kT;
  const Extended rc = safeguarded(kCarrierError);
  const Extended ra = safeguarded(larger(std::fabs(d.xa), std::fabs(xa0)) * kExtendedExponentError + kImpurityError);
  const Extended rd = safeguarded(larger(std::fabs(d.xd), std::fabs(xd0)) * kExtendedExponentError + kImpurityError);
  const Extended n = m.Nc6 * exponential(electronExponentAt(m, a));
  const Extended p = m.Nv * exponential(holeExponentAt(m, a));
  const Extended nHigh = n * (1 + rc) + m.electronSlack;
  const Extended aHigh = d.NAminus * (1 + ra) + m.acceptorSlack;
  const Extended pLow = atLeastZero(p * (1 - rc) - m.holeSlack);
  const Extended dLow = atLeastZero(d.NDplus * (1 - rd) - m.NDm * kDonorFractionError - m.donorSlack);
  const Extended sumError = safeguarded(kChargeSumError);
  const Extended negHigh = (nHigh + aHigh) * kMetresToCentimetres * (1 + sumError) + 1e-320L;
  const Extended posLow = (pLow + dLow) * kMetresToCentimetres * (1 - sumError) - 1e-320L;
  return posLow - negHigh > kCertainMismatch;
}

// ---------------------------------------------------------------------------------------------
// Locating the neutral level: Newton's method, in double precision, on
//   g(u) = ln(n + NAminus) - ln(p + NDplus),  u = E/kT,
// which rises strictly with u. Every term is handled through its logarithm, so that no density
// overflows or underflows at any temperature.

struct LogModel {
  double uGap;    // Eg/kT
  double uDonor;  // ED/kT
  double uAcceptor;
  double uTop;    // band gap / kT
  double lnNc6, lnNv, lnNDm, lnNAm;  // -inf for no doping
};

constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLn4 = 1.38629436111989061883;
constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

// ln(1 + e^z) and its derivative, the logistic 1/(1 + e^-z), from one exponential.
struct Softplus {
  double value;
  double slope;
};
Softplus softplus(double z) {
  const double e = std::exp(-std::fabs(z));  // in (0, 1]
  return {std::max(z, 0.0) + std::log1p(e), (z >= 0 ? 1 : e) / (1 + e)};
}

// ln(e^a + e^b) and the share e^a / (e^a + e^b), from one exponential; a is finite, b = -inf
// stands for an absent term.
struct LogSum {
  double value;
  double shareOfFirst;
};
LogSum logAddExp(double a, double b) {
  if (b == kMinusInfinity) return {a, 1};
  const double e = std::exp(-std::fabs(a - b));
  return {std::max(a, b) + std::log1p(e), (a >= b ? 1 : e) / (1 + e)};
}

struct Balance {
  double g;      // ln(negative charge) - ln(positive charge)
  double slope;  // dg/du, always positive
  double lnNeg;  // ln(n + NAminus)
  double lnN, lnP, lnNDplus, lnNAminus;  // ln of the densities [m^-3]; -inf where absent
};

Balance balanceAt(const LogModel& lm, double u) {
  Balance b;
  b.lnN = lm.lnNc6 + (u - lm.uGap);
  b.lnP = lm.lnNv - u;
  // ln ND+ = ln ND - ln(1 + 2 e^(u - uD)), ln NA- = ln NA - ln(1 + 4 e^(uA - u)).
  const Softplus donor = softplus(kLn2 + u - lm.uDonor);
  const Softplus acceptor = softplus(kLn4 + lm.uAcceptor - u);
  b.lnNDplus = lm.lnNDm == kMinusInfinity ? kMinusInfinity : lm.lnNDm - donor.value;
  b.lnNAminus = lm.lnNAm == kMinusInfinity ? kMinusInfinity : lm.lnNAm - acceptor.value;
  const LogSum negative = logAddExp(b.lnN, b.lnNAminus);
  const LogSum positive = logAddExp(b.lnP, b.lnNDplus);
  b.lnNeg = negative.value;
  b.g = negative.value - positive.value;
  // d ln n/du = 1, d ln NA-/du = logistic(acceptor z); d ln p/du = -1, d ln ND+/du = -logistic(donor z).
  const double wN = negative.shareOfFirst, wP = positive.shareOfFirst;
  b.slope = wN + (1 - wN) * acceptor.slope + wP + (1 - wP) * donor.slope;
  return b;
}

LogModel logModelOf(const TemperatureModel& m) {
  LogModel lm;
  lm.uGap = static_cast<double>(m.Eg / m.kT);
  lm.uDonor = static_cast<double>(m.ED / m.kT);
  lm.uAcceptor = static_cast<double>(m.EA / m.kT);
  lm.uTop = static_cast<double>(m.top / m.kT);
  lm.lnNc6 = std::log(static_cast<double>(m.Nc6));
  lm.lnNv = std::log(static_cast<double>(m.Nv));
  lm.lnNDm = m.NDm > 0 ? std::log(static_cast<double>(m.NDm)) : kMinusInfinity;
  lm.lnNAm = m.NAm > 0 ? std::log(static_cast<double>(m.NAm)) : kMinusInfinity;
  return lm;
}

// The neutral level in units of kT, clamped to [0, uTop], with the balance there.
struct NeutralLevel {
  double u;
  Balance balance;
  bool belowRange;  // neutrality at or below the valence-band edge
  bool aboveRange;  // at or above the band gap
};

// A first estimate of the neutral level from the species that dominate: the majority carriers
// against the net doping (all ionised, or frozen out towards the impurity level), moved towards
// the intrinsic level where the intrinsic carriers outnumber the doping. Newton's method does
// the rest; the estimate only saves it iterations.
double estimateNeutralLevel(const LogModel& lm) {
  const double intrinsic = 0.5 * (lm.uGap + lm.lnNv - lm.lnNc6);
  double u = intrinsic;
  const double donors = lm.lnNDm == kMinusInfinity ? 0 : std::exp(lm.lnNDm);
  const double acceptors = lm.lnNAm == kMinusInfinity ? 0 : std::exp(lm.lnNAm);
  if (donors > acceptors) {
    const double ionised = lm.uGap + std::log(donors - acceptors) - lm.lnNc6;
    const double frozen = 0.5 * (lm.uGap + lm.uDonor - kLn2 + lm.lnNDm - lm.lnNc6);
    u = std::max(std::min(ionised, frozen), intrinsic);
  } else if (acceptors > donors) {
    const double ionised = lm.lnNv - std::log(acceptors - donors);
    const double frozen = 0.5 * (lm.lnNv - lm.lnNAm + kLn4 + lm.uAcceptor);
    u = std::min(std::max(ionised, frozen), intrinsic);
  }
  if (!std::isfinite(u)) u = 0.5 * lm.uTop;
  return std::clamp(u, 0.01 * lm.uTop, 0.99 * lm.uTop);
}

// Where the double-precision iteration stops, relative to the level in units of kT: the
// refinement's quadratic error from here is far below the proofs' distances.
constexpr double kNewtonCloseEnough = 0x1p-36;

NeutralLevel findNeutralLevel(const LogModel& lm) {
  // Safeguarded Newton from the estimate: keep a bracket [low, high] with g(low) < 0 < g(high),
  // and bisect whenever a Newton step would leave it. The ends of the range are evaluated only
  // when the iteration heads for them: the neutral level may lie beyond.
  double low = 0, high = lm.uTop;
  bool lowChecked = false, highChecked = false;  // g(0) < 0, g(uTop) > 0 confirmed
  double u = estimateNeutralLevel(lm);
  Balance b = balanceAt(lm, u);
  for (int iteration = 0; iteration < 200 && b.g != 0; ++iteration) {
    if (b.g < 0) {
      low = u;
      lowChecked = true;
    } else {
      high = u;
      highChecked = true;
    }
    const double step = b.g / b.slope;
    // Close enough: Newton's step at extended precision (refineNeutralLevel) takes the level
    // from here to the balance's own accuracy.
    if (std::fabs(step) <= kNewtonCloseEnough * std::max(1.0, std::fabs(u))) break;
    double next = u - step;
    if (!(next > low) && !lowChecked) {
      const Balance atBottom = balanceAt(lm, 0);
      if (atBottom.g >= 0) return {0, atBottom, true, false};
      lowChecked = true;
    }
    if (!(next < high) && !highChecked) {
      const Balance atTop = balanceAt(lm, lm.uTop);
      if (atTop.g <= 0) return {lm.uTop, atTop, false, true};
      highChecked = true;
    }
    if (!(next > low && next < high)) next = 0.5 * (low + high);
    if (next == u) break;
    u = next;
    b = balanceAt(lm, u);
  }
  NeutralLevel level{};
  level.u = u;
  level.balance = b;
  return level;
}

// The neutral level [J] refined by one Newton step on the charge balance
//   F(E) = n + NAminus - p - NDplus
// at extended precision. The double-precision iteration stops near the level (and could not
// place it closer than the rounding of ln(charge), about 1e-15 of E/kT); after this step the
// level is as certain as F itself. The proofs start from it, and their band around it is that
// much narrower.
struct RefinedLevel {
  Extended E;
  double uncertaintyInKT;
};

RefinedLevel refineNeutralLevel(const TemperatureModel& m, const NeutralLevel& level) {
  const Extended E = static_cast<Extended>(level.u) * m.kT;
  const double unrefined = 2 * kNewtonCloseEnough * std::max(1.0, level.u);
  const Densities d = densitiesAt(m, E);
  const Extended negative = d.n + d.NAminus;
  const Extended slopePerJoule = negative * static_cast<Extended>(level.balance.slope) / m.kT;  // dF/dE
  const Extended step = (negative - (d.p + d.NDplus)) / slopePerJoule;
  // The step is of the size of the double level's uncertainty; anything else means the balance
  // could not be evaluated well here, and the double level stands.
  if (!(std::fabs(step) <= static_cast<Extended>(unrefined) * m.kT)) return {E, unrefined};
  // F is within about 2^-51 of the charge (our exponentials) plus the exponents' roundings.
  const double exponents = std::max({std::fabs(static_cast<double>(d.xn)), std::fabs(static_cast<double>(d.xp)),
                                     std::fabs(static_cast<double>(d.xd)), std::fabs(static_cast<double>(d.xa))});
  const double balanceError = 2 * (static_cast<double>(kOwnExpError) + exponents * 4 * 0x1p-64);
  const double inKT = std::fabs(static_cast<double>(step / m.kT));
  return {E - step, balanceError / level.balance.slope + inKT * inKT + 1e-18 * std::max(1.0, level.u)};
}

// How far from the neutral level the charge balance should be certain [J]: the error budget of
// the two evaluations plus the mismatch threshold, over the slope dF/dE, plus the uncertainty of
// the level itself. Only where the proofs are tried depends on it.
Extended certaintyDistance(const TemperatureModel& m, const NeutralLevel& level, double levelUncertaintyInKT) {
  const Balance& b = level.balance;
  const double n = std::exp(b.lnN), p = std::exp(b.lnP);
  const double impurities = std::exp(b.lnNDplus) + std::exp(b.lnNAminus);
  const double charge = std::exp(b.lnNeg);
  const double budget = (n + p) * 2 * static_cast<double>(kCarrierError) +
                        impurities * 2 * static_cast<double>(kImpurityError) +
                        charge * 4 * static_cast<double>(kChargeSumError) +
                        static_cast<double>(m.NDm) * 1.1e-19 + 1.5e3;  // 0.001 cm^-3 = 1e3 m^-3
  // dF/dE at the neutral level: charge x dg/du / kT; in units of kT. The worst cases of the
  // errors rarely add up: half the budget is nearly always enough, and where it is not the
  // proof fails and is tried again at twice the distance.
  double distanceInKT = 0.5 * budget / (charge * b.slope);
  if (!std::isfinite(distanceInKT)) distanceInKT = 1e-3;
  distanceInKT += levelUncertaintyInKT;
  return static_cast<Extended>(distanceInKT) * m.kT;
}

// The levels a < b outside which every midpoint's side is proven; a = -inf or b = +inf when
// no proof was found on that side.
struct ProvenSides {
  Extended lowerUpTo = -std::numeric_limits<Extended>::infinity();  // a
  Extended upperFrom = std::numeric_limits<Extended>::infinity();   // b
};

ProvenSides proveSides(const TemperatureModel& m) {
  ProvenSides sides;
  const LogModel lm = logModelOf(m);
  const NeutralLevel level = findNeutralLevel(lm);
  Extended neutral = level.belowRange ? 0 : m.top;
  double uncertaintyInKT = 0;
  if (!level.belowRange && !level.aboveRange) {
    const RefinedLevel refined = refineNeutralLevel(m, level);
    neutral = refined.E;
    uncertaintyInKT = refined.uncertaintyInKT;
  }
  const Extended distance = certaintyDistance(m, level, uncertaintyInKT);
  constexpr int kAttempts = 10;

  if (!level.aboveRange) {
    // The neutral level at the valence-band edge: try the whole range first.
    Extended shift = level.belowRange ? 0 : distance;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      const Extended b = neutral + shift;
      if (!(b < m.top)) break;
      if (upperSideCertain(m, b)) {
        sides.upperFrom = b;
        break;
      }
      shift = shift == 0 ? distance : shift * 2;
    }
  }
  if (!level.belowRange) {
    Extended shift = level.aboveRange ? 0 : distance;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      const Extended a = neutral - shift;
      if (!(a > 0)) break;
      if (lowerSideCertain(m, a)) {
        sides.lowerUpTo = a;
        break;
      }
      shift = shift == 0 ? distance : shift * 2;
    }
  }
  return sides;
}

// ---------------------------------------------------------------------------------------------
// Proven steps by integers.
//
// Far from the neutral level every midpoint's side is proven and the loop only halves its bounds,
// about fifty times a temperature. Once both bounds are positive normal numbers of one binade
// [2^e, 2^(e+1)), their extended sum has the exponent e + 1 and the significand (Ml + Mu)/2
// rounded to nearest even, and the product with 0.5 is exact: the midpoint is the rounded mean of
// the two 64-bit significands, in the same binade. Comparisons with the proven levels become
// comparisons of significands. These are exactly the steps the extended arithmetic takes, without
// its latency and without a branch on each step's side.

struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
};

ExtendedBits bitsOf(Extended x) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &x, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&x) + 8, sizeof bits.signAndExponent);
  return bits;
}

Extended extendedOf(std::uint64_t significand, std::uint16_t signAndExponent) {
  Extended x = 0;
  std::memcpy(&x, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &signAndExponent, sizeof signAndExponent);
  return x;
}

// (a + b)/2 rounded to nearest, a tie to even, for two significands with the leading bit set.
std::uint64_t roundedMean(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t sum = a + b;  // the carry is always there: both are at least 2^63
  std::uint64_t half = (sum >> 1) | (std::uint64_t{1} << 63);
  if (sum & 1) half += half & 1;
  return half;
}

constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

// A significand M of the binade with exponent field `exponent` stands against a level x as
// M - 2^63 stands against the returned limits:
//   M >= x  exactly when  M - 2^63 >= atOrAbove  (unsigned),
//   M <= x  exactly when  M - 2^63 <= atOrBelow  (signed).
struct SignificandLimits {
  std::uint64_t atOrAbove;
  std::int64_t atOrBelow;
};

SignificandLimits limitsAgainst(Extended x, std::uint16_t exponent) {
  constexpr SignificandLimits kBelowTheBinade{0, -1};  // every M is above x
  constexpr SignificandLimits kAboveTheBinade{kLeadingBit, std::numeric_limits<std::int64_t>::max()};
  if (std::isnan(x)) return {kLeadingBit, -1};  // no comparison holds
  const ExtendedBits bits = bitsOf(x);
  if (x <= 0 || bits.signAndExponent < exponent) return kBelowTheBinade;
  if (bits.signAndExponent > exponent) return kAboveTheBinade;
  const std::uint64_t offset = bits.significand - kLeadingBit;
  return {offset, static_cast<std::int64_t>(offset)};
}

// The bounds and their midpoint after a number of proven steps.
struct ProvenSteps {
  int count = 0;
  Extended lower, upper, mid;
};

// Takes the proven steps from the bounds (lower, upper), as the loop would, for as long as the
// bounds share one binade: the bounds and the midpoint as the loop holds them at the first step
// that needs an evaluation or whose bounds can no longer be split. (By value: bounds whose
// address is taken would live in memory throughout the loop.)
ProvenSteps takeProvenSteps(Extended lower, Extended upper, const ProvenSides& sides) {
  ProvenSteps result;
  const ExtendedBits low = bitsOf(lower);
  const ExtendedBits high = bitsOf(upper);
  const std::uint16_t exponent = low.signAndExponent;
  // Positive, normal, below the largest binade (where the sum would overflow).
  if (exponent != high.signAndExponent || exponent == 0 || exponent >= 0x7FFE) return result;
  if (!(low.significand & kLeadingBit) || !(high.significand & kLeadingBit)) return result;
  const SignificandLimits upperLimits = limitsAgainst(sides.upperFrom, exponent);
  const SignificandLimits lowerLimits = limitsAgainst(sides.lowerUpTo, exponent);

  std::uint64_t L = low.significand, U = high.significand, M = roundedMean(L, U);
  for (;;) {
    const std::uint64_t offset = M - kLeadingBit;
    const bool movesUpper = offset >= upperLimits.atOrAbove;
    const bool movesLower = static_cast<std::int64_t>(offset) <= lowerLimits.atOrBelow;
    if (!movesUpper && !movesLower) break;
    const std::uint64_t newLower = movesUpper ? L : M;
    const std::uint64_t newUpper = movesUpper ? M : U;
    const std::uint64_t next = roundedMean(newLower, newUpper);
    if (next == newLower || next == newUpper) break;
    L = newLower;
    U = newUpper;
    M = next;
    ++result.count;
  }
  result.lower = extendedOf(L, exponent);
  result.upper = extendedOf(U, exponent);
  result.mid = extendedOf(M, exponent);
  return result;
}

// ---------------------------------------------------------------------------------------------
// The exact evaluation, without the exponentials it can prove it would repeat.
//
// The steps evaluated near the neutral level differ in EF by a few units of its last place. p and
// n depend on EF only through their exponents rounded to double, which then repeat, and the same
// exponent gives the same density. The impurities' exponents stay extended and change at every
// step, but by so little that the stored NDplus and NAminus can rarely change: where the largest
// possible change of the density before its rounding keeps it inside one double, the stored
// value is the one remembered; elsewhere a density derived from the remembered exponential is
// used where it provably stores as the evaluation's would. Only ordinary temperatures come here:
// no exponent reports.

struct RememberedImpurity {
  bool known = false;
  Extended argument = 0;     // (ED - EF)/kT or (EA - EF)/kT
  Extended exponential = 0;  // its exponential, as the evaluation computed it
  Extended fraction = 0;     // the ionised fraction computed from it
  Extended product = 0;   // the density before it was stored
  double stored = 0;
};

// p and n: the last exponent and density, and an anchor, the last exponent whose exponential was
// computed. A nearby exponent's density is derived from the anchor as exp(x0) exp(x - x0) where
// that provably stores the same double as a new exponential would.
struct RememberedCarrier {
  bool known = false;
  double exponent = 0;
  double stored = 0;
  bool anchored = false;
  double anchorExponent = 0;
  Extended anchorExponential = 0;  // expOfDouble(anchorExponent), as the evaluation computed it
};

struct EvaluationMemo {
  RememberedCarrier hole, electron;
  RememberedImpurity donor, acceptor;
};

// True when a density within `bound` of the remembered one stores as the remembered double. The
// bound is taken twice over: it is a sum of worst-case roundings that real steps come close to.
bool storesAsRemembered(const RememberedImpurity& r, Extended bound) {
  if (!(std::fabs(r.product) < 1e300L)) return false;
  return storeDouble(r.product - 2 * bound) == r.stored && storeDouble(r.product + 2 * bound) == r.stored;
}

// The largest difference of the logarithms of two computed exponentials, exp(argument) and the
// remembered exp(r.argument); 0 when it cannot be bounded.
Extended exponentialSpread(const RememberedImpurity& r, Extended argument) {
  const Extended limit = 11000;  // normal extended exponentials, far from the range's ends
  if (!r.known || !(std::fabs(argument) < limit) || !(std::fabs(r.argument) < limit)) return 0;
  const Extended spread = std::fabs(argument - r.argument) * (1 + 0x1p-60L) + 2.01L * kExpRelativeError;
  return spread < 0x1p-20L ? spread : 0;
}

// Donors: the exact fraction g = 1 - 1/(1 + e^y/2) changes with y = ln(exp) at the rate g (1 - g);
// each computed fraction is within 2.001 units of 2^-64 of the exact one (the cancellation of
// 1 - 1/(...)), and the product with ND adds one rounding. The largest difference of two computed
// densities whose exponentials differ by at most `spread` in logarithm, one of them from the
// fraction g.
Extended donorDensityChange(Extended g, Extended spread, Extended densityM) {
  const Extended u = kUnitExtended;
  const Extended change = spread * (g + 2.001L * u + spread / 4) * (1 - g + 2.001L * u + spread / 4) + 4.002L * u;
  return densityM * (change + (2 * g + change) * u) * (1 + 0x1p-50L) + 1e-4900L;
}

// Acceptors: the exact fraction g = 1/(1 + 4 e^y) changes in logarithm at the rate 1 - g, which
// grows at most by e^spread along the way; each computed fraction is within 2.001 units of 2^-64
// of the exact one, relatively.
Extended acceptorDensityChange(Extended g, Extended spread, Extended densityM) {
  const Extended u = kUnitExtended;
  const Extended logChange = spread * (1 + 2 * spread) * (1 - g + 2.001L * u) + 4.002L * u;
  const Extended change = g * logChange * (1 + 2 * logChange);
  return densityM * (change + (2 * g + change) * u) * (1 + 0x1p-50L) + 1e-4900L;
}

// exp(d) for |d| < 2^-20 by its cubic series, correct to 2^-80.
Extended expOfSmall(Extended d) { return 1 + d * (1 + d * (0.5L + d * (1.0L / 6))); }

// exp(argument) derived from the remembered exponential as exp(y0) exp(d): d = y - y0 is exact. 0 when the argument is not
// that near or the exponentials are not far inside the extended range.
Extended exponentialNear(const RememberedImpurity& r, Extended argument) {
  const Extended limit = 11000;
  if (!r.known || !(std::fabs(argument) < limit) || !(std::fabs(r.argument) < limit)) return 0;
  const Extended d = argument - r.argument;
  if (!(std::fabs(d) < 0x1p-20L)) return 0;
  return r.exponential * expOfSmall(d);
}

// The derived exponential and the one the evaluation would compute are each within
// kExpRelativeError of the exact value (the series and its roundings add a few units of 2^-64).
constexpr Extended kDerivedSpread = 2.01L * kExpRelativeError + 8 * kUnitExtended;

// The density from a derived exponential, stored as a double, where every density within the
// bound of both computations stores as that same double: then it is the evaluation's own.
bool storesCertainly(Extended product, Extended bound, double& stored) {
  if (!(std::fabs(product) < 1e300L)) return false;
  const double low = storeDouble(product - 2 * bound);
  if (low != storeDouble(product + 2 * bound)) return false;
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

// What differs between donors and acceptors.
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

// True when the double exponential of x lies inside its range, away from the cut to 0 and the
// overflow report.
bool ordinaryExponent(double x) { return x > kExpLowerBound + 1 && x < kExpUpperBound - 1; }

// The density exp(x) x factor stored as a double, as holeDensity and electronDensity store it.
// Repeats the remembered density for a repeated exponent; for a nearby one derives
// exp(x) = exp(x0) exp(d) from the anchor x0 (d = x - x0 is exact, |d| < 2^-20, and the cubic
// series of exp(d) is correct to 2^-80) and keeps it when every product within the error bound
// of both computations stores as the same double; otherwise computes the exponential.
double carrierDensity(RememberedCarrier& r, double x, Extended factor, MathReportSink& reports) {
  if (r.known && x == r.exponent) return r.stored;
  r.known = true;
  r.exponent = x;
  if (r.anchored && ordinaryExponent(x)) {
    const Extended d = static_cast<Extended>(x) - r.anchorExponent;
    if (std::fabs(d) < 0x1p-20L) {
      const Extended product = (r.anchorExponential * expOfSmall(d)) * factor;
      // Both exponentials within kExpRelativeError of the exact one; a few roundings besides.
      const Extended bound = 2 * (2 * kExpRelativeError + 16 * kUnitExtended);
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

// carrierEvaluation, the same bits, with the memo.
void evaluateCarriers(EngineState& s, MathReportSink& reports, const TemperatureModel& m, EvaluationMemo& memo) {
  // ED, EA and kT do not depend on EF: the model holds them as the evaluation forms them.
  s.ED = static_cast<double>(m.ED);
  s.EA = static_cast<double>(m.EA);
  const Extended kT = m.kT;

  s.p = carrierDensity(memo.hole, holeExponent(s, kT), m.Nv, reports);
  s.n = carrierDensity(memo.electron, electronExponent(s, kT), m.Nc6, reports);

  s.NDplus = ionisedDensity<Donors>(memo.donor, s, donorArgument(s, kT), m.NDm, reports);
  s.NAminus = ionisedDensity<Acceptors>(memo.acceptor, s, acceptorArgument(s, kT), m.NAm, reports);
}

// The reference loop, with the carrier evaluation left out wherever the side is proven. A
// skipped step also proves the mismatch above 0.001 cm^-3, so the loop's test would hold; and
// the step on which the loop ends (its bounds can no longer be split) is always evaluated.
// The bounds are kept in locals between evaluations (the state's fields live in memory), and
// each midpoint is formed once: the test whether the bounds can still be split forms the next.
// Returns the number of steps; counts the evaluations.
template <bool kIntegerSteps>
int bisectWithProofs(EngineState& s, MathReportSink& reports, const TemperatureModel& model,
                     const ProvenSides& sides, int& evaluations) {
  int steps = 0;
  Extended lower = s.EFlower;
  Extended upper = s.EFupper;
  Extended mid = (lower + upper) * 0.5L;
  EvaluationMemo memo;
  // Bounds that never come to share a binade (a level at a power of two) stop the integer steps
  // from being tried again and again.
  int integerAttempts = 64;
  while (s.mismatch > kMismatchThreshold) {
    ++steps;
    const bool movesUpper = mid >= sides.upperFrom;
    if (movesUpper || mid <= sides.lowerUpTo) {
      const Extended newLower = movesUpper ? lower : mid;
      const Extended newUpper = movesUpper ? mid : upper;
      const Extended next = (newLower + newUpper) * 0.5L;
      if (next != newLower && next != newUpper) {
        lower = newLower;
        upper = newUpper;
        mid = next;
        if (kIntegerSteps && integerAttempts > 0) {
          const ProvenSteps taken = takeProvenSteps(lower, upper, sides);
          if (taken.count > 0) {
            steps += taken.count;
            lower = taken.lower;
            upper = taken.upper;
            mid = taken.mid;
          } else {
            --integerAttempts;
          }
        }
        continue;
      }
    }
    ++evaluations;
    s.EFlower = lower;
    s.EFupper = upper;
    s.EF = mid;
    evaluateCarriers(s, reports, model, memo);
    const bool ends = settleBisectionStep(s);
    if (ends) break;
    lower = s.EFlower;
    upper = s.EFupper;
    mid = (lower + upper) * 0.5L;
  }
  return steps;
}

}  // namespace

int solveTemperatureFast(EngineState& s, MathReportSink& reports, SolverCounters* counters) {
  startTemperature(s, reports, PowerRoute::RootWherePossible);
  TemperatureModel model;
  if (!ordinaryTemperature(s, model)) {
    const int steps = continueBisection(s, reports);
    if (counters) {
      ++counters->temperatures;
      ++counters->referenceLoops;
      counters->steps += steps;
      counters->exactEvaluations += steps;
    }
    finishTemperature(s);
    return steps;
  }

  const ProvenSides sides = proveSides(model);
  // The integer steps help where both sides are proven and the bounds come to share a binade.
  // Without them the loop is kept apart: their call alone slows the walk of the extended steps
  // through the subnormal numbers that a level at 0 makes.
  int evaluations = 0;
  const bool levelInside = sides.lowerUpTo > 0 && sides.upperFrom < std::numeric_limits<Extended>::infinity();
  const int steps = levelInside ? bisectWithProofs<true>(s, reports, model, sides, evaluations)
                                : bisectWithProofs<false>(s, reports, model, sides, evaluations);
  if (counters) {
    ++counters->temperatures;
    counters->steps += steps;
    counters->exactEvaluations += evaluations;
  }
  finishTemperature(s);
  return steps;
}

}  // namespace npc
