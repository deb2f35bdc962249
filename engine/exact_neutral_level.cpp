#include "engine/exact_neutral_level.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/fermi_dirac.h"

namespace npc {

namespace {

// The extended exponential with its range rule and no reports: 0 below its range, +inf above
// (the limits the fractions and densities take there).
Extended quietExp(Extended argument) {
  static DiscardedReports silent;  // keeps nothing: shared by every thread
  return expOfExtended(argument, silent);
}

// What the temperature's evaluations share: the levels, kT and the densities [m^-3].
struct LevelProblem {
  bool fermiDirac;
  Extended kT, Eg, Ev, ED, EA;
  Extended bandStates;    // Nc x valleys
  Extended valenceStates;  // Nv
  Extended ND, NA;         // [m^-3]
};

// A dopant enters the balance in the form that keeps its relative precision: as its ionised
// share c f while at most half of it is ionised, else as c - c u with its neutral share u (at
// most half). f = 1/(1 + g e^x) and u = 1/(1 + e^-x / g) are each formed on their own; f <= 1/2
// exactly where g e^x >= 1, decided from x alone so that every evaluation makes the same choice.
// ln 2 and ln 4, where the ionised share of donors (g = 2) and acceptors (g = 4) is one half.
constexpr Extended kLn2 = 0.693147180559945309417L;
constexpr Extended kLn4 = 1.386294361119890618834L;

// The balance and its pieces at one trial level.
struct Evaluation {
  Extended EF = 0;
  Extended n = 0, p = 0;
  Extended donorsIonised = 0, acceptorsIonised = 0;  // the fractions
  Extended donorsNeutral = 0, acceptorsNeutral = 0;  // 1 minus them, each formed on its own
  Extended balance = 0;  // negative minus positive charge [m^-3]
  Extended largest = 0;  // the largest magnitude among the balance's terms
};

Evaluation evaluate(const LevelProblem& m, Extended EF) {
  Evaluation e;
  e.EF = EF;
  const Extended electronLevel = divide(EF - m.Eg, m.kT);
  const Extended holeLevel = divide(m.Ev - EF, m.kT);
  if (m.fermiDirac) {
    e.n = multiply(m.bandStates, fermiDiracHalf(electronLevel));
    e.p = multiply(m.valenceStates, fermiDiracHalf(holeLevel));
  } else {
    e.n = multiply(m.bandStates, quietExp(electronLevel));
    e.p = multiply(m.valenceStates, quietExp(holeLevel));
  }
  // Donors (degeneracy 2): ionised 1/(1 + 2 e^((EF - ED)/kT)), neutral 1/(1 + e^((ED - EF)/kT)/2).
  const Extended donorArgument = divide(EF - m.ED, m.kT);
  e.donorsIonised = 1 / (1 + 2 * quietExp(donorArgument));
  e.donorsNeutral = 1 / (1 + 0.5L * quietExp(-donorArgument));
  // Acceptors (degeneracy 4): ionised 1/(1 + 4 e^((EA - EF)/kT)), neutral 1/(1 + e^((EF - EA)/kT)/4).
  const Extended acceptorArgument = divide(m.EA - EF, m.kT);
  e.acceptorsIonised = 1 / (1 + 4 * quietExp(acceptorArgument));
  e.acceptorsNeutral = 1 / (1 + 0.25L * quietExp(-acceptorArgument));
  // The negative charge n + NA f_A less the positive p + ND f_D. A mostly ionised dopant enters as
  // its density less its neutral part, so that exact compensation cancels in the constant alone.
  const bool donorsMostlyIonised = donorArgument < -kLn2;         // 2 e^x < 1
  const bool acceptorsMostlyIonised = acceptorArgument < -kLn4;   // 4 e^x < 1
  // The doping densities standing whole in the balance: NA or 0, minus ND or 0.
  const Extended constant = (acceptorsMostlyIonised ? static_cast<Extended>(m.NA) : 0) - (donorsMostlyIonised ? m.ND : 0);
  const Extended donorsTerm = m.ND == 0 ? 0
                              : donorsMostlyIonised ? multiply(m.ND, e.donorsNeutral)
                                                    : -multiply(m.ND, e.donorsIonised);
  const Extended acceptorsTerm = m.NA == 0 ? 0
                                 : acceptorsMostlyIonised ? -multiply(m.NA, e.acceptorsNeutral)
                                                          : multiply(m.NA, e.acceptorsIonised);
  e.balance = ((constant + donorsTerm) + acceptorsTerm) + (e.n - e.p);
  if (std::isnan(e.balance)) throw EInvalidOp();  // an ordered comparison with NaN, as the bisection's
  e.largest = std::max({std::fabs(constant), std::fabs(donorsTerm), std::fabs(acceptorsTerm), e.n, e.p});
  return e;
}

// How many kT around the level the sign of the balance is uncertain at the extended format's
// precision: 2^-62 x the largest term over the balance's slope (each term rises with EF).
Extended unresolvedWidthInKT(const LevelProblem& m, const Evaluation& e) {
  Extended electronsSlope = e.n, holesSlope = e.p;  // x kT: Maxwell-Boltzmann
  if (m.fermiDirac) {
    electronsSlope = m.bandStates * fermiDiracMinusHalf(divide(e.EF - m.Eg, m.kT));
    holesSlope = m.valenceStates * fermiDiracMinusHalf(divide(m.Ev - e.EF, m.kT));
  }
  const Extended donorsSlope = m.ND * e.donorsNeutral * e.donorsIonised;
  const Extended acceptorsSlope = m.NA * e.acceptorsNeutral * e.acceptorsIonised;
  const Extended slope = electronsSlope + holesSlope + donorsSlope + acceptorsSlope;  // x kT
  if (!(slope > 0)) return e.largest > 0 ? HUGE_VALL : 0;
  return 0x1p-62L * e.largest / slope;
}

// The sign the extended evaluation would give the balance at EF (true: B >= 0), settled from
// doubles wherever a rigorous bound shows it; nothing where it does not (then the extended
// evaluation decides). Maxwell-Boltzmann statistics only.
//
// Each term t is c e^a (n, p) or c / (1 + g e^a) (a dopant's share), with its exponent a formed
// at extended precision as the extended evaluation forms it. Here e^a is exp(a_hi) (1 + a_lo),
// a = a_hi + a_lo split into two doubles, so that rounding the exponent costs nothing: the term is
// within 8 x 2^-53 of its value at that a (exp within one unit, and the roundings of the
// factors, the sum 1 + g e^a, the quotient and the product), plus |a| 2^-61 for the roundings of
// a itself (two of 2^-64, against the true exponent). The extended evaluation's term is within
// (|a| + 8) 2^-62 of its true value, and its sums add at most 5 x 2^-64 of the largest partial
// sum, the doubles' 4 x 2^-53. An exponent beyond +-700 is not used: such a term counts as its
// limit (0, or the whole doping density) with the rest of its size as error, and a density whose
// exponent exceeds +700 leaves the sign open. Where |sum| exceeds both bounds together, the exact
// balance, its extended evaluation and the doubles' share their sign.
std::optional<bool> balanceSignByDoubles(const LevelProblem& m, Extended EF) {
  constexpr double kEdge = 700;
  double sum = 0;
  double magnitude = 0;  // the terms' sizes together
  double relative = 0;   // sum of |t| x its relative error bound
  double slack = 0;                   // what the terms beyond the edge may add, whole
  bool open = false;
  const auto exponential = [](Extended argument, double& relativeError) {
    const double high = static_cast<double>(argument);
    const double low = static_cast<double>(argument - high);
    relativeError = 8 * 0x1p-53 + (std::fabs(high) + 8) * 0x1p-61;
    return std::exp(high) * (1 + low);
  };
  // A density c e^a: n (sign +1) and p (sign -1).
  const auto density = [&](Extended states, Extended argument, double sign) {
    if (argument > kEdge) {
      open = true;
      return;
    }
    const double c = static_cast<double>(states);
    if (argument < -kEdge) {
      slack += c * std::exp(-kEdge);  // the term lies in [0, c e^-700]
      return;
    }
    double error = 0;
    const double t = c * exponential(argument, error);
    sum += sign * t;
    magnitude += t;
    relative += t * error;
  };
  // A share c / (1 + g e^a) of a doping density (its ionised or its neutral part), with sign.
  const auto share = [&](double c, double g, Extended argument, double sign) {
    double t = 0, error = 0;
    if (argument > kEdge) {
      slack += c * std::exp(-kEdge) / g;  // the term lies in [0, c e^-700 / g]
    } else if (argument < -kEdge) {
      t = c;  // the term lies in [c (1 - g e^-700), c]
      slack += c * (g * std::exp(-kEdge));
    } else {
      t = c / (1 + g * exponential(argument, error));
    }
    sum += sign * t;
    magnitude += t;
    relative += t * error;
  };
  density(m.bandStates, divide(EF - m.Eg, m.kT), +1);
  density(m.valenceStates, divide(m.Ev - EF, m.kT), -1);
  // The dopants in the forms the extended evaluation chooses (evaluate): the constant is exact in
  // extended, and rounded once to double here.
  const Extended donorArgument = divide(EF - m.ED, m.kT);
  const Extended acceptorArgument = divide(m.EA - EF, m.kT);
  const bool donorsMostlyIonised = donorArgument < -kLn2;
  const bool acceptorsMostlyIonised = acceptorArgument < -kLn4;
  const Extended constant = (acceptorsMostlyIonised ? static_cast<Extended>(m.NA) : 0) - (donorsMostlyIonised ? m.ND : 0);
  sum += static_cast<double>(constant);
  magnitude += std::fabs(static_cast<double>(constant));
  relative += std::fabs(static_cast<double>(constant)) * 0x1p-53;
  if (m.ND != 0) {
    const double c = static_cast<double>(m.ND);
    if (donorsMostlyIonised) {
      share(c, 0.5, -donorArgument, +1);  // + ND u_D
    } else {
      share(c, 2, donorArgument, -1);  // - ND f_D
    }
  }
  if (m.NA != 0) {
    const double c = static_cast<double>(m.NA);
    if (acceptorsMostlyIonised) {
      share(c, 0.25, -acceptorArgument, -1);  // - NA u_A
    } else {
      share(c, 4, acceptorArgument, +1);  // + NA f_A
    }
  }
  if (open || !std::isfinite(sum) || !std::isfinite(relative)) return std::nullopt;
  // A hundredth more than the bounds above, for the roundings of the bound itself.
  const double bound = (relative + magnitude * (0x1p-51 + 0x1p-61) + slack) * 1.01;
  if (sum > bound) return true;
  if (sum < -bound) return false;
  return std::nullopt;
}

// The level's quantities as the state keeps them.
void keep(EngineState& s, const LevelProblem& m, const Evaluation& e) {
  s.EF = e.EF;
  s.n = storeDouble(e.n);
  s.p = storeDouble(e.p);
  const Extended donors = multiply(m.ND, e.donorsIonised);
  const Extended acceptors = multiply(m.NA, e.acceptorsIonised);
  s.NDplus = storeDouble(donors);
  s.NAminus = storeDouble(acceptors);
  s.negCharge = storeDouble((e.n + acceptors) * 1e-6);
  s.posCharge = storeDouble((e.p + donors) * 1e-6);
  s.mismatch = storeDouble(std::fabs(static_cast<Extended>(s.negCharge) - s.posCharge));
}

}  // namespace

namespace {

LevelProblem levelProblem(EngineState& s) {
  s.ED = storeDouble(donorLevelBeforeRounding(s));
  s.EA = storeDouble(acceptorLevelBeforeRounding(s));
  LevelProblem m;
  m.fermiDirac = fermiDiracStatistics(s);
  m.kT = thermalEnergy(s);
  m.Eg = s.Eg;
  m.Ev = s.Ev;
  m.ED = s.ED;
  m.EA = s.EA;
  m.bandStates = conductionBandStates(s);
  m.valenceStates = s.Nv;
  m.ND = static_cast<Extended>(s.sweep.ND) * 1000000;
  m.NA = static_cast<Extended>(s.sweep.NA) * 1000000;
  return m;
}

// The bisection, with `settled(EF)` giving the sign of the balance where it can without the
// extended evaluation (nothing: evaluate). Every decision is the extended evaluation's, so the
// bounds, the level and every quantity kept are the same whatever `settled` settles.
template <class Settled>
int bisect(EngineState& s, const LevelProblem& m, Settled settled, int& exactEvaluations) {
  int steps = 0;
  std::optional<Evaluation> at;  // the extended evaluation at the last level decided
  Extended last = 0;
  const auto nonNegativeAt = [&](Extended EF) {
    ++steps;
    last = EF;
    if (const std::optional<bool> sign = settled(EF)) {
      at.reset();
      return *sign;
    }
    ++exactEvaluations;
    at = evaluate(m, EF);
    return at->balance >= 0;
  };
  // A level outside the interval is pinned to its end, which it then is.
  bool pinned = nonNegativeAt(s.EFlower);
  if (!pinned) pinned = !nonNegativeAt(s.EFupper);
  if (!pinned) {
    // B(lower) < 0 <= B(upper): halve until no extended number lies between the bounds. A tie
    // moves the upper bound, as in the long-standing bisection.
    for (;;) {
      const Extended mid = (s.EFlower + s.EFupper) * 0.5L;
      if (mid == s.EFlower || mid == s.EFupper) break;
      if (nonNegativeAt(mid)) {
        s.EFupper = mid;
      } else {
        s.EFlower = mid;
      }
    }
  }
  if (!at) {
    ++exactEvaluations;
    at = evaluate(m, last);
  }
  keep(s, m, *at);
  if (pinned) {
    // Off balance by more than 1 % of the largest of the four charges.
    const Extended largestCharge =
        std::max({at->n, at->p, multiply(m.ND, at->donorsIonised), multiply(m.NA, at->acceptorsIonised)});
    s.notNeutral = std::fabs(at->balance) > kNotNeutralShare * largestCharge;
  } else {
    s.notNeutral = unresolvedWidthInKT(m, *at) > kUnresolvedWidthInKT;
  }
  return steps;
}

}  // namespace

int bisectToNeutralLevel(EngineState& s, int* exactEvaluations) {
  const LevelProblem m = levelProblem(s);
  int evaluations = 0;
  const int steps = bisect(s, m, [](Extended) { return std::optional<bool>(); }, evaluations);
  if (exactEvaluations) *exactEvaluations = evaluations;
  return steps;
}

int bisectToNeutralLevelFast(EngineState& s, int* exactEvaluations) {
  const LevelProblem m = levelProblem(s);
  int evaluations = 0;
  const int steps =
      m.fermiDirac ? bisect(s, m, [](Extended) { return std::optional<bool>(); }, evaluations)
                   : bisect(s, m, [&m](Extended EF) { return balanceSignByDoubles(m, EF); }, evaluations);
  if (exactEvaluations) *exactEvaluations = evaluations;
  return steps;
}

}  // namespace npc
