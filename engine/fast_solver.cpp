#include "engine/fast_solver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/exact_neutral_level.h"
#include "engine/fast_evaluation_memo.h"
#include "engine/fast_proven_steps.h"
#include "engine/fast_side_proofs.h"
#include "engine/fast_temperature_model.h"

// The fast solver in its parts (all in npc::fast):
//   fast_error_budget.h          the error bounds the proofs rely on
//   fast_exponential.h           our own extended exponential, with a proven bound
//   fast_temperature_model.h     the model of one temperature, and where the proofs hold
//   fast_neutral_level.h         the neutral level the proofs start from (from a guess, if any)
//   fast_side_proofs.h           the levels outside which every midpoint's side is proven
//   fast_extended_bits.h         the significand and exponent of an extended number
//   fast_proven_steps.h          the steps taken on a proven side, without an evaluation
//   fast_evaluation_memo.h       the carrier evaluation without the exponentials it would repeat,
//                                and how far beside an evaluated level its side is proven
// and here the bisection that ties them together.

namespace npc {

namespace fast {
namespace {

// The densities of one evaluation and the levels [low, high] on which they provably repeat
// (provenRunFrom): a midpoint there would give the same charges, the same side and the same
// mismatch.
struct EvaluatedRun {
  Extended low = 1, high = 0;  // empty
  double p = 0, n = 0, NDplus = 0, NAminus = 0;

  bool holds(Extended E) const { return E >= low && E <= high; }
  void restoreInto(EngineState& s, const TemperatureModel& m) const {
    s.ED = static_cast<double>(m.ED);
    s.EA = static_cast<double>(m.EA);
    s.p = p;
    s.n = n;
    s.NDplus = NDplus;
    s.NAminus = NAminus;
  }
};

// The reference loop, with the carrier evaluation left out wherever the side is proven. A
// skipped step also proves the mismatch above 0.001 cm^-3, so the loop's test would hold; and
// on the step on which the loop ends (its bounds can no longer be split) the densities are
// evaluated, or taken from an evaluation that provably gives the same ones.
// Each evaluation that does not end the loop widens its side's proof: its densities repeat on
// the levels around it (EvaluatedRun), or change too little to matter (provenRunFrom), so that
// every midpoint there takes the same side. Near the neutral level the runs are hundreds of units
// in the last place wide, and the midpoints come within a unit of each other: once the two runs
// beside the crossing are evaluated, every further step is proven.
// The bounds are kept in locals between evaluations (the state's fields live in memory), and
// each midpoint is formed once: the test whether the bounds can still be split forms the next.
// Returns the number of steps; counts the evaluations.
template <bool kIntegerSteps>
int bisectWithProofs(EngineState& s, MathReportSink& reports, const TemperatureModel& model, const NeutralLevel& level,
                     const ProvenSides& provenSides, int& evaluations) {
  int steps = 0;
  ProvenSides sides = provenSides;
  Bracket bracket{s.EFlower, s.EFupper, (s.EFlower + s.EFupper) * 0.5L};
  EvaluationMemo memo = memoNear(level.exponentials);
  EvaluatedRun lowerRun, upperRun;  // the last evaluations on each side
  int integerAttempts = kIntegerAttempts;
  while (s.mismatch > kMismatchThreshold) {
    const ProvenSteps proven = walkProvenSteps<kIntegerSteps>(bracket, sides, integerAttempts);
    steps += proven.count + 1;  // the proven steps and the one that ends the walk
    s.EFlower = proven.bracket.lower;
    s.EFupper = proven.bracket.upper;
    s.EF = proven.bracket.mid;
    bool evaluated = false;
    if (upperRun.holds(s.EF)) {
      upperRun.restoreInto(s, model);
    } else if (lowerRun.holds(s.EF)) {
      lowerRun.restoreInto(s, model);
    } else {
      ++evaluations;
      evaluateCarriers(s, reports, model, memo);
      evaluated = true;
    }
    const bool ends = settleBisectionStep(s);
    if (ends) break;
    if (evaluated) {
      // The side this midpoint took now reaches as far as its densities repeat (the runs of the
      // two sides never overlap: their charges differ in sign).
      const bool upperMoved = s.EFupper == s.EF;
      EvaluatedRun& run = upperMoved ? upperRun : lowerRun;
      run = {s.EF, s.EF, s.p, s.n, s.NDplus, s.NAminus};
      const ProvenRun proven = provenRunFrom(s, model, memo, upperMoved ? -1 : +1);
      if (upperMoved) {
        run.low = proven.densitiesRepeat;
        if (proven.sideHolds > sides.lowerUpTo) sides.upperFrom = std::min(sides.upperFrom, proven.sideHolds);
      } else {
        run.high = proven.densitiesRepeat;
        if (proven.sideHolds < sides.upperFrom) sides.lowerUpTo = std::max(sides.lowerUpTo, proven.sideHolds);
      }
    }
    bracket = {s.EFlower, s.EFupper, (s.EFlower + s.EFupper) * 0.5L};
  }
  return steps;
}

}  // namespace
}  // namespace fast

bool NeighbourLevels::guess(double T, Extended& level) const {
  if (count_ < kKept) return false;
  // Newton's divided differences of the last three levels, in double precision: a guess needs
  // far less (about 1e-10 of the level); none where two temperatures coincide.
  const double T0 = T_[0], T1 = T_[1], T2 = T_[2];
  const double E0 = static_cast<double>(level_[0]), E1 = static_cast<double>(level_[1]),
               E2 = static_cast<double>(level_[2]);
  if (T0 == T1 || T1 == T2 || T0 == T2) return false;
  const double slope12 = (E2 - E1) / (T2 - T1);
  const double slope01 = (E1 - E0) / (T1 - T0);
  const double curvature = (slope12 - slope01) / (T2 - T0);
  const double guessed = E2 + (T - T2) * (slope12 + (T - T1) * curvature);
  if (!std::isfinite(guessed)) return false;
  level = guessed;
  return true;
}

void NeighbourLevels::record(double T, Extended level) {
  for (int i = 1; i < kKept; ++i) {
    T_[i - 1] = T_[i];
    level_[i - 1] = level_[i];
  }
  T_[kKept - 1] = T;
  level_[kKept - 1] = level;
  count_ = std::min(count_ + 1, kKept);
}

int solveTemperatureFast(EngineState& s, MathReportSink& reports, SolverCounters* counters, NeighbourLevels* hints) {
  if (!longStandingRules(s)) {
    // The exact rules' bisection with its proofs: the same bits as solveTemperature's.
    DiscardedReports silent;
    startTemperature(s, silent, PowerRoute::RootWherePossible);
    int evaluations = 0;
    // The neighbouring temperatures' levels place the first proofs: any guess gives the same bits.
    Extended guess = 0;
    const bool guessed = hints && hints->guess(s.T, guess);
    const int steps = bisectToNeutralLevelFast(s, &evaluations, guessed ? &guess : nullptr);
    if (hints) {
      if (s.notNeutral) {
        hints->forget();
      } else {
        hints->record(s.T, s.EF);
      }
    }
    if (counters) {
      ++counters->temperatures;
      counters->steps += steps;
      counters->exactEvaluations += evaluations;
    }
    finishTemperature(s);
    return steps;
  }
  startTemperature(s, reports, PowerRoute::RootWherePossible);
  fast::TemperatureModel model;
  if (!fast::ordinaryTemperature(s, model)) {
    if (hints) hints->forget();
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

  Extended guess = 0;
  const bool guessed = hints && hints->guess(s.T, guess);
  const fast::NeutralLevel level = fast::locateNeutralLevel(model, guessed ? &guess : nullptr);
  if (hints) {
    if (level.belowRange || level.aboveRange) {
      hints->forget();
    } else {
      hints->record(s.T, level.E);
    }
  }
  const fast::ProvenSides sides = fast::proveSides(model, level);
  // The integer steps help where both sides are proven and the bounds come to share a binade
  // (fast::walkProvenSteps).
  int evaluations = 0;
  const bool levelInside = sides.lowerUpTo > 0 && sides.upperFrom < std::numeric_limits<Extended>::infinity();
  const int steps = levelInside ? fast::bisectWithProofs<true>(s, reports, model, level, sides, evaluations)
                                : fast::bisectWithProofs<false>(s, reports, model, level, sides, evaluations);
  if (counters) {
    ++counters->temperatures;
    counters->steps += steps;
    counters->exactEvaluations += evaluations;
  }
  finishTemperature(s);
  return steps;
}

}  // namespace npc
