#include "engine/fast_neutral_level.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace npc::fast {

namespace {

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
  double lnNcValleys, lnNv, lnNDm, lnNAm;  // -inf for no doping
};

constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLn4 = 1.38629436111989061883;
constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

// ln of a doping density, -inf for none; and back.
double logOfDoping(Extended densityM) {
  return densityM > 0 ? std::log(static_cast<double>(densityM)) : kMinusInfinity;
}
double dopingOfLog(double lnDensity) { return lnDensity == kMinusInfinity ? 0 : std::exp(lnDensity); }

// ln(e^a + e^b) and the share e^a / (e^a + e^b), from one exponential; a is finite, b = -inf
// stands for an absent term. With b = 0 it is ln(1 + e^a) and its derivative, the logistic
// 1/(1 + e^-a).
struct LogSum {
  double value;
  double shareOfFirst;
};
LogSum logAddExp(double a, double b) {
  if (b == kMinusInfinity) return {a, 1};
  const double e = std::exp(-std::fabs(a - b));
  return {std::max(a, b) + std::log1p(e), (a >= b ? 1 : e) / (1 + e)};
}

// ln of an ionised density: ln N - ln(1 + g e^z), -inf for no doping.
double logOfIonised(double lnDensity, const LogSum& lnDenominator) {
  return lnDensity == kMinusInfinity ? kMinusInfinity : lnDensity - lnDenominator.value;
}

struct Balance {
  double g;      // ln(negative charge) - ln(positive charge)
  double slope;  // dg/du, always positive
  double lnNeg;  // ln(n + NAminus)
  double lnN, lnP, lnNDplus, lnNAminus;  // ln of the densities [m^-3]; -inf where absent
};

Balance balanceAt(const LogModel& lm, double u) {
  Balance b;
  b.lnN = lm.lnNcValleys + (u - lm.uGap);
  b.lnP = lm.lnNv - u;
  // ln ND+ = ln ND - ln(1 + 2 e^(u - uD)), ln NA- = ln NA - ln(1 + 4 e^(uA - u)).
  const LogSum donor = logAddExp(kLn2 + u - lm.uDonor, 0);
  const LogSum acceptor = logAddExp(kLn4 + lm.uAcceptor - u, 0);
  b.lnNDplus = logOfIonised(lm.lnNDm, donor);
  b.lnNAminus = logOfIonised(lm.lnNAm, acceptor);
  const LogSum negative = logAddExp(b.lnN, b.lnNAminus);
  const LogSum positive = logAddExp(b.lnP, b.lnNDplus);
  b.lnNeg = negative.value;
  b.g = negative.value - positive.value;
  // d ln n/du = 1, d ln NA-/du = logistic(acceptor z); d ln p/du = -1, d ln ND+/du = -logistic(donor z).
  const double wN = negative.shareOfFirst, wP = positive.shareOfFirst;
  b.slope = wN + (1 - wN) * acceptor.shareOfFirst + wP + (1 - wP) * donor.shareOfFirst;
  return b;
}

LogModel logModelOf(const TemperatureModel& m) {
  LogModel lm;
  lm.uGap = static_cast<double>(m.Eg / m.kT);
  lm.uDonor = static_cast<double>(m.ED / m.kT);
  lm.uAcceptor = static_cast<double>(m.EA / m.kT);
  lm.uTop = static_cast<double>(m.top / m.kT);
  lm.lnNcValleys = std::log(static_cast<double>(m.NcValleys));
  lm.lnNv = std::log(static_cast<double>(m.Nv));
  lm.lnNDm = logOfDoping(m.NDm);
  lm.lnNAm = logOfDoping(m.NAm);
  return lm;
}

// The neutral level in units of kT, clamped to [0, uTop], with the balance there.
struct LevelInKT {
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
  const double intrinsic = 0.5 * (lm.uGap + lm.lnNv - lm.lnNcValleys);
  double u = intrinsic;
  const double donors = dopingOfLog(lm.lnNDm);
  const double acceptors = dopingOfLog(lm.lnNAm);
  if (donors > acceptors) {
    const double ionised = lm.uGap + std::log(donors - acceptors) - lm.lnNcValleys;
    const double frozen = 0.5 * (lm.uGap + lm.uDonor - kLn2 + lm.lnNDm - lm.lnNcValleys);
    u = std::max(std::min(ionised, frozen), intrinsic);
  } else if (acceptors > donors) {
    const double ionised = lm.lnNv - std::log(acceptors - donors);
    const double frozen = 0.5 * (lm.lnNv - lm.lnNAm + kLn4 + lm.uAcceptor);
    u = std::min(std::max(ionised, frozen), intrinsic);
  }
  if (!std::isfinite(u)) u = 0.5 * lm.uTop;
  return std::clamp(u, 0.01 * lm.uTop, 0.99 * lm.uTop);
}

LevelInKT findNeutralLevel(const LogModel& lm) {
  // Safeguarded Newton from the estimate: keep a bracket [low, high] with g(low) < 0 < g(high),
  // and bisect whenever a Newton step would leave it. The ends of the range are evaluated only
  // when the iteration heads for them, once each: the neutral level may lie beyond.
  struct BracketEnd {
    double u;
    bool rangeEndChecked;  // g(0) < 0 or g(uTop) > 0 confirmed
  };
  BracketEnd low{0, false}, high{lm.uTop, false};
  // Neutrality at or beyond an end of the range (0, outward -1, or uTop, outward +1): the
  // balance there is g >= 0 at the bottom, g <= 0 at the top. Checks it once.
  LevelInKT beyond{};
  auto neutralityBeyond = [&](BracketEnd& end, double outward) {
    if (end.rangeEndChecked) return false;
    const double uEnd = outward < 0 ? 0 : lm.uTop;
    const Balance atEnd = balanceAt(lm, uEnd);
    if (outward * atEnd.g <= 0) {
      beyond = {uEnd, atEnd, outward < 0, outward > 0};
      return true;
    }
    end.rangeEndChecked = true;
    return false;
  };
  double u = estimateNeutralLevel(lm);
  Balance b = balanceAt(lm, u);
  for (int iteration = 0; iteration < 200 && b.g != 0; ++iteration) {
    BracketEnd& moved = b.g < 0 ? low : high;
    moved.u = u;
    moved.rangeEndChecked = true;
    const double step = b.g / b.slope;
    // Close enough: Newton's step at extended precision (refineNeutralLevel) takes the level
    // from here to the balance's own accuracy.
    if (std::fabs(step) <= kNewtonCloseEnough * std::max(1.0, std::fabs(u))) break;
    double next = u - step;
    if (!(next > low.u) && neutralityBeyond(low, -1)) return beyond;
    if (!(next < high.u) && neutralityBeyond(high, +1)) return beyond;
    if (!(next > low.u && next < high.u)) next = 0.5 * (low.u + high.u);
    if (next == u) break;
    u = next;
    b = balanceAt(lm, u);
  }
  LevelInKT level{};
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
  LevelExponentials exponentials;  // at the unrefined level
};

RefinedLevel refineNeutralLevel(const TemperatureModel& m, const LevelInKT& level) {
  const Extended E = static_cast<Extended>(level.u) * m.kT;
  const double unrefined = 2 * kNewtonCloseEnough * std::max(1.0, level.u);
  const Densities d = densitiesAt(m, E);
  const Extended negative = d.n + d.NAminus;
  const Extended slopePerJoule = negative * static_cast<Extended>(level.balance.slope) / m.kT;  // dF/dE
  const Extended step = (negative - (d.p + d.NDplus)) / slopePerJoule;
  // The step is of the size of the double level's uncertainty; anything else means the balance
  // could not be evaluated well here, and the double level stands.
  if (!(std::fabs(step) <= static_cast<Extended>(unrefined) * m.kT)) return {E, unrefined, d.exponentials};
  // F is within kOwnExpError of the charge (our exponentials) plus the exponents' roundings.
  const double exponents = std::max({std::fabs(static_cast<double>(d.xn)), std::fabs(static_cast<double>(d.xp)),
                                     std::fabs(static_cast<double>(d.xd)), std::fabs(static_cast<double>(d.xa))});
  const double balanceError =
      2 * (static_cast<double>(kOwnExpError) + exponents * 4 * static_cast<double>(kUnitExtended));
  const double inKT = std::fabs(static_cast<double>(step / m.kT));
  return {E - step, balanceError / level.balance.slope + inKT * inKT + kRefinedLevelFloor * std::max(1.0, level.u),
          d.exponentials};
}

// How far from the neutral level the charge balance should be certain [J]: the error budget of
// the two evaluations plus the mismatch threshold, over the slope dF/dE, plus the uncertainty of
// the level itself. Only where the proofs are tried depends on it.
// n and p, the ionised impurities together, the charge n + NAminus and its slope dF/du (u = E/kT)
// at the neutral level [m^-3].
Extended certaintyDistance(const TemperatureModel& m, double n, double p, double impurities, double charge,
                           double chargeSlope, double levelUncertaintyInKT) {
  const double budget = (n + p) * 2 * static_cast<double>(kCarrierError) +
                        impurities * 2 * static_cast<double>(kImpurityError) +
                        charge * 4 * static_cast<double>(kChargeSumError) +
                        static_cast<double>(m.NDm) * kDonorFractionBudget + kMismatchBudget;
  // dF/dE at the neutral level: charge x dg/du / kT; in units of kT. The worst cases of the
  // errors rarely add up: a share of the budget is nearly always enough, and where it is not
  // the proof fails and is tried again at twice the distance.
  double distanceInKT = kBudgetShare * budget / chargeSlope;
  if (!std::isfinite(distanceInKT)) distanceInKT = kFallbackDistanceInKT;
  distanceInKT += levelUncertaintyInKT;
  return static_cast<Extended>(distanceInKT) * m.kT;
}

Extended certaintyDistance(const TemperatureModel& m, const LevelInKT& level, double levelUncertaintyInKT) {
  const Balance& b = level.balance;
  const double charge = std::exp(b.lnNeg);
  return certaintyDistance(m, std::exp(b.lnN), std::exp(b.lnP), std::exp(b.lnNDplus) + std::exp(b.lnNAminus),
                           charge, charge * b.slope, levelUncertaintyInKT);
}

// The neutral level from a guess by one Newton step on F = n + NAminus - p - NDplus at extended
// precision, where the step is at most kGuessCloseEnough: then the level is as certain as F
// itself, as after refineNeutralLevel. False where the guess is farther (or F cannot be formed).
bool locateFromGuess(const TemperatureModel& m, Extended guess, NeutralLevel& located) {
  if (!(guess > 0 && guess < m.top)) return false;
  const Densities d = densitiesAt(m, guess);
  const Extended negative = d.n + d.NAminus;
  // dF/du: n and p change at the rates 1 and -1, the ionised impurities at their un-ionised shares.
  const Extended acceptorShare = m.NAm > 0 ? 1 - d.NAminus / m.NAm : 0;
  const Extended donorShare = m.NDm > 0 ? 1 - d.NDplus / m.NDm : 0;
  const Extended chargeSlope = d.n + d.p + d.NAminus * acceptorShare + d.NDplus * donorShare;
  if (!(chargeSlope > 0 && chargeSlope < HUGE_VALL && negative > 0)) return false;
  const Extended stepInKT = (negative - (d.p + d.NDplus)) / chargeSlope;
  if (!(std::fabs(stepInKT) <= kGuessCloseEnough)) return false;
  const double u = static_cast<double>(guess / m.kT);
  const double exponents = std::max({std::fabs(static_cast<double>(d.xn)), std::fabs(static_cast<double>(d.xp)),
                                     std::fabs(static_cast<double>(d.xd)), std::fabs(static_cast<double>(d.xa))});
  const double balanceError =
      2 * (static_cast<double>(kOwnExpError) + exponents * 4 * static_cast<double>(kUnitExtended));
  const double inKT = std::fabs(static_cast<double>(stepInKT));
  const double slope = static_cast<double>(chargeSlope / negative);  // dg/du
  const double uncertaintyInKT = balanceError / slope + inKT * inKT + kRefinedLevelFloor * std::max(1.0, u);
  located.E = guess - stepInKT * m.kT;
  located.belowRange = located.aboveRange = false;
  located.exponentials = d.exponentials;
  located.distance = certaintyDistance(m, static_cast<double>(d.n), static_cast<double>(d.p),
                                       static_cast<double>(d.NDplus + d.NAminus), static_cast<double>(negative),
                                       static_cast<double>(chargeSlope), uncertaintyInKT);
  return true;
}

}  // namespace

NeutralLevel locateNeutralLevel(const TemperatureModel& m, const Extended* guess) {
  NeutralLevel fromGuess;
  if (guess && locateFromGuess(m, *guess, fromGuess)) return fromGuess;
  const LevelInKT level = findNeutralLevel(logModelOf(m));
  NeutralLevel located{level.belowRange ? 0 : m.top, 0, level.belowRange, level.aboveRange, {}};
  double uncertaintyInKT = 0;
  if (!level.belowRange && !level.aboveRange) {
    const RefinedLevel refined = refineNeutralLevel(m, level);
    located.E = refined.E;
    uncertaintyInKT = refined.uncertaintyInKT;
    located.exponentials = refined.exponentials;
  }
  located.distance = certaintyDistance(m, level, uncertaintyInKT);
  return located;
}

}  // namespace npc::fast
