#include "engine/exact_neutral_level.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/exact_charge_balance.h"
#include "engine/exact_fast_sides.h"
#include "engine/fast_proven_steps.h"
#include "engine/fermi_dirac.h"

namespace npc {

namespace {

using exact::Evaluation;
using exact::LevelProblem;
using exact::kLn2;
using exact::kLn4;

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

// The bisection, with `judge.settled(EF)` giving the sign of the balance where it can without
// the extended evaluation (nothing: `judge.evaluateAt(EF)` evaluates, counting). Every decision is
// the extended evaluation's, so the bounds, the level and every quantity kept are the same
// whatever the judge settles.
template <class Judge>
int bisect(EngineState& s, const LevelProblem& m, Judge& judge) {
  int steps = 0;
  std::optional<Evaluation> at;  // the extended evaluation at the last level decided
  Extended last = 0;
  const auto nonNegativeAt = [&](Extended EF) {
    ++steps;
    last = EF;
    if (const std::optional<bool> sign = judge.settled(EF)) {
      at.reset();
      return *sign;
    }
    at = judge.evaluateAt(EF);
    return at->balance >= 0;
  };
  // A level outside the interval is pinned to its end, which it then is.
  bool pinned = nonNegativeAt(s.EFlower);
  if (!pinned) pinned = !nonNegativeAt(s.EFupper);
  if (!pinned) {
    // B(lower) < 0 <= B(upper): halve until no extended number lies between the bounds. A tie
    // moves the upper bound, as in the long-standing bisection.
    if constexpr (requires { judge.halveBetweenProvenSides(s.EFlower, s.EFupper, last, at); }) {
      if (judge.bothSidesProven()) steps += judge.halveBetweenProvenSides(s.EFlower, s.EFupper, last, at);
    }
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
  if (!at) at = judge.evaluateAt(last);
  judge.complete(*at);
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

// Every level evaluated at extended precision.
struct EvaluateEveryLevel {
  const LevelProblem& m;
  int evaluations = 0;
  std::optional<bool> settled(Extended) { return std::nullopt; }
  Evaluation evaluateAt(Extended EF) {
    ++evaluations;
    return exact::evaluate(m, EF);
  }
  void complete(Evaluation&) const {}
};

// Under Maxwell-Boltzmann statistics, the double-precision sign filter first (at the interval's
// ends once: they are filtered before the bisection starts).
struct FilterEveryLevel : EvaluateEveryLevel {
  exact::SearchInterval ends{};
  std::optional<bool> atLower, atUpper;
  std::optional<bool> settled(Extended EF) {
    if (EF == ends.lower && atLower) return atLower;
    if (EF == ends.upper && atUpper) return atUpper;
    return balanceSignByDoubles(m, EF);
  }
};

// The fast path: levels below `lowerUpTo` are proven to give B < 0, levels from `upperFrom` on
// B >= 0 (exact_fast_sides.h), so a midpoint there takes its side at once. The proofs come from a
// few evaluations placed around the level by Newton steps before the bisection, and from every
// evaluation the bisection itself makes, which narrows them further; the evaluations before the
// bisection are kept, for the one the level found may need again.
class ProvenSidesJudge {
 public:
  ProvenSidesJudge(const LevelProblem& m, const exact::SearchInterval& interval)
      : m_(m), forms_(exact::intervalForms(m, interval)) {}

  std::optional<bool> settled(Extended EF) const {
    if (EF >= upperFrom_) return true;
    if (EF <= lowerUpTo_) return false;
    if (!m_.fermiDirac && !bothSidesProven()) return balanceSignByDoubles(m_, EF);
    return std::nullopt;
  }

  Evaluation evaluateAt(Extended EF) {
    for (int i = 0; i < kept_; ++i) {
      if (keptLevels_[i].EF == EF) return keptLevels_[i];
    }
    return evaluateAndLearn(EF);
  }
  void complete(Evaluation& e) const { exact::completeEvaluation(m_, e); }

  // Places evaluations around the level, from the estimate `level`, until both sides are proven
  // and no more than a few uncertain widths lie between them: each trial's Newton step (to within
  // about that width of the level) and an offset beyond it towards the side to prove or bring
  // closer; the offset doubles when a trial did not prove its side.
  void proveSidesAround(Extended level, const exact::SearchInterval& interval) {
    Extended trial = level;
    Extended reach = 1.2L;  // the offset beyond the Newton step, in uncertain widths
    bool towardsLower = false, aimed = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      const Evaluation e = evaluateAndLearn(trial);
      if (kept_ < kKept) keptLevels_[kept_++] = e;
      const exact::SideEvidence evidence = lastEvidence_;
      if (aimed && !(towardsLower ? evidence.provesLower : evidence.provesUpper)) reach *= 2;
      // A level beyond an end of the interval: that end proves the whole interval.
      if ((evidence.provesLower && trial == interval.upper) || (evidence.provesUpper && trial == interval.lower)) return;
      const Extended slope = exact::balanceSlope(m_, e);
      const Extended width = evidence.errorBound / slope;
      if (!(slope > 0) || !std::isfinite(width)) return;
      const Extended newton = trial - e.balance / slope;
      if (bothSidesProven() && upperFrom_ - lowerUpTo_ <= kCloseEnough * width) return;
      // The side to prove, else the one farther from the level.
      towardsLower = lowerUpTo_ == -kInfinity     ? (upperFrom_ < kInfinity || e.balance >= 0)
                     : upperFrom_ == kInfinity ? false
                                               : newton - lowerUpTo_ > upperFrom_ - newton;
      aimed = true;
      Extended next = towardsLower ? newton - reach * width : newton + reach * width;
      if (!(next > interval.lower)) next = interval.lower;
      if (!(next < interval.upper)) next = interval.upper;
      if (next == trial) {
        if (next == interval.lower || next == interval.upper) return;  // nothing beyond to prove
        reach *= 2;
        continue;
      }
      trial = next;
    }
  }

  bool bothSidesProven() const { return lowerUpTo_ > -kInfinity && upperFrom_ < kInfinity; }

  // The bisection's halving with both sides proven, as the loop of `bisect` takes it: the
  // midpoints outside (lowerUpTo, upperFrom) take their side at once, walked as the long-standing
  // fast path walks them (fast_proven_steps.h: within one binade by integers on the significands);
  // one between is evaluated, and may narrow the sides. Returns the steps; leaves in `last` and
  // `at` the last level decided and its evaluation, if it had one.
  int halveBetweenProvenSides(Extended& lower, Extended& upper, Extended& last, std::optional<Evaluation>& at) {
    int steps = 0;
    Extended low = lower, high = upper;
    Extended mid = (low + high) * 0.5L;
    if (mid == low || mid == high) return 0;
    bool lastEvaluated = false;
    Evaluation lastEvaluation;
    int integerAttempts = fast::kIntegerAttempts;
    for (;;) {
      const fast::ProvenSides sides{lowerUpTo_, upperFrom_};
      const fast::ProvenSteps proven = fast::walkProvenSteps<true>({low, high, mid}, sides, integerAttempts);
      steps += proven.count + 1;  // the proven steps, and the one at the midpoint they end on
      low = proven.bracket.lower;
      high = proven.bracket.upper;
      mid = proven.bracket.mid;
      last = mid;
      bool nonNegative;
      if (mid >= upperFrom_) {
        nonNegative = true;
        lastEvaluated = false;
      } else if (mid <= lowerUpTo_) {
        nonNegative = false;
        lastEvaluated = false;
      } else if (const std::optional<bool> sign = settledInCells(mid)) {
        nonNegative = *sign;
        lastEvaluated = false;
      } else {
        lastEvaluation = evaluateAt(mid);
        lastEvaluated = true;
        nonNegative = lastEvaluation.balance >= 0;
      }
      if (nonNegative) {
        high = mid;
      } else {
        low = mid;
      }
      mid = (low + high) * 0.5L;
      if (mid == low || mid == high) break;
    }
    lower = low;
    upper = high;
    if (lastEvaluated) {
      at = lastEvaluation;
    } else {
      at.reset();
    }
    return steps;
  }

  int evaluations() const { return evaluations_; }

 private:
  static constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();
  static constexpr int kAttempts = 8;
  static constexpr int kKept = 4;
  // Proven sides this many uncertain widths apart leave the bisection a few midpoints to evaluate.
  static constexpr Extended kCloseEnough = 8;

  Evaluation evaluateAndLearn(Extended EF) {
    ++evaluations_;
    const Evaluation e = exact::evaluateBalance(m_, EF, memo_);
    lastEvidence_ = exact::sideEvidence(m_, forms_, e);
    if (lastEvidence_.provesLower && EF > lowerUpTo_) lowerUpTo_ = EF;
    if (lastEvidence_.provesUpper && EF < upperFrom_) upperFrom_ = EF;
    if (lastEvidence_.provesLowerInCell && EF > cellLowerUpTo_) {
      cellLowerUpTo_ = EF;
      cellLower_ = lastEvidence_;
    }
    if (lastEvidence_.provesUpperInCell && EF < cellUpperFrom_) {
      cellUpperFrom_ = EF;
      cellUpper_ = lastEvidence_;
    }
    return e;
  }

  // The side of a midpoint between the proven sides where a proof in the cells covers it.
  std::optional<bool> settledInCells(Extended EF) const {
    if (EF <= cellLowerUpTo_ && exact::inCells(m_, cellLower_, EF)) return false;
    if (EF >= cellUpperFrom_ && exact::inCells(m_, cellUpper_, EF)) return true;
    return std::nullopt;
  }

  const LevelProblem& m_;
  exact::IntervalForms forms_;
  Extended lowerUpTo_ = -kInfinity;
  Extended upperFrom_ = kInfinity;
  exact::SideEvidence lastEvidence_;
  // The proofs in the cells nearest the level, and the levels they start from.
  Extended cellLowerUpTo_ = -kInfinity, cellUpperFrom_ = kInfinity;
  exact::SideEvidence cellLower_, cellUpper_;
  exact::BalanceMemo memo_;
  Evaluation keptLevels_[kKept];
  int kept_ = 0;
  int evaluations_ = 0;
};

}  // namespace

int bisectToNeutralLevel(EngineState& s, int* exactEvaluations) {
  const LevelProblem m = exact::levelProblem(s);
  EvaluateEveryLevel judge{m};
  const int steps = bisect(s, m, judge);
  if (exactEvaluations) *exactEvaluations = judge.evaluations;
  return steps;
}

int bisectToNeutralLevelFast(EngineState& s, int* exactEvaluations, const Extended* guess) {
  const LevelProblem m = exact::levelProblem(s);
  const exact::SearchInterval interval{s.EFlower, s.EFupper};
  if (!exact::proofsApply(m, interval)) {
    FilterEveryLevel judge{{m}, interval, std::nullopt, std::nullopt};
    const int steps = m.fermiDirac ? bisect(s, m, static_cast<EvaluateEveryLevel&>(judge)) : bisect(s, m, judge);
    if (exactEvaluations) *exactEvaluations = judge.evaluations;
    return steps;
  }
  // Under Boltzmann statistics the sign filter settles at once most levels beyond an end of the
  // interval, and then its bisection needs only the end's evaluation.
  if (!m.fermiDirac) {
    FilterEveryLevel judge{{m}, interval, balanceSignByDoubles(m, interval.lower), std::nullopt};
    if (judge.atLower != true) judge.atUpper = balanceSignByDoubles(m, interval.upper);
    if (judge.atLower == true || judge.atUpper == false) {
      const int steps = bisect(s, m, judge);
      if (exactEvaluations) *exactEvaluations = judge.evaluations;
      return steps;
    }
  }
  ProvenSidesJudge judge(m, interval);
  const Extended level = guess && *guess > interval.lower && *guess < interval.upper
                             ? *guess
                             : exact::estimatedNeutralLevel(m, interval);
  judge.proveSidesAround(level, interval);
  const int steps = bisect(s, m, judge);
  if (exactEvaluations) *exactEvaluations = judge.evaluations();
  return steps;
}

}  // namespace npc
