#pragma once
// The fast solver's carrier evaluation: carrierEvaluation, the same bits, without the
// exponentials it can prove it would repeat. Internal to the engine.
//
// The steps evaluated near the neutral level differ in EF by a few units of its last place. p and
// n depend on EF only through their exponents rounded to double, which then repeat, and the same
// exponent gives the same density. The impurities' exponents stay extended and change at every
// step, but by so little that the stored NDplus and NAminus can rarely change: where the largest
// possible change of the density before its rounding keeps it inside one double, the stored
// value is the one remembered; elsewhere a density derived from the remembered exponential is
// used where it provably stores as the evaluation's would. Only ordinary temperatures come here:
// no exponent reports.
#include "engine/fast_temperature_model.h"

namespace npc::fast {

struct RememberedImpurity {
  bool known = false;
  Extended level = 0;        // the EF it was evaluated at
  Extended argument = 0;     // (ED - EF)/kT or (EA - EF)/kT
  Extended exponential = 0;  // its exponential, as the evaluation computed it
  Extended fraction = 0;     // the ionised fraction computed from it
  Extended product = 0;      // the density before it was stored
  double stored = 0;
  // The levels around `level` where the remembered density is proven to repeat (empty when
  // spanLow > spanHigh): there the density is known without its argument being formed.
  Extended spanLow = 1, spanHigh = 0;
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

// What the evaluations of one temperature remember, and the exponentials known at a level near
// the neutral one (memoNear), from which our own exponentials of the evaluations' arguments follow.
struct EvaluationMemo {
  RememberedCarrier hole, electron;
  RememberedImpurity donor, acceptor;
  KnownExponential nearHole, nearElectron, nearDonor, nearAcceptor;
};

// A memo that derives its own exponentials from those of a level nearby (the located neutral
// level's): the donors' argument is (ED - E)/kT, the inverse of the level's donor exponential.
EvaluationMemo memoNear(const LevelExponentials& level);

// carrierEvaluation at s.EF, the same bits (ED, EA, p, n, NDplus, NAminus), with the memo.
void evaluateCarriers(EngineState& s, MathReportSink& reports, const TemperatureModel& m, EvaluationMemo& memo);

// What an evaluation proves about the levels beside it, right after evaluateCarriers at s.EF and
// settleBisectionStep, towards 0 (direction -1: the evaluation moved the upper bound) or towards
// the band gap (+1: it moved the lower bound). Near the neutral level the bisection's midpoints
// differ by a few units in the last place, and the densities stay the same over hundreds of them:
// p and n change only where their exponents, rounded to double, change, the ionised impurities
// only where their stored doubles do (the memo's spans).
struct ProvenRun {
  // The farthest level such that every level from s.EF to it gives the same stored p, n, NDplus
  // and NAminus (ED and EA never depend on the level); s.EF itself where no other is proven.
  Extended densitiesRepeat;
  // At least as far: every level from s.EF to it takes the same side with a mismatch above
  // 0.001 cm^-3. Where an impurity's density may change before p or n do, its least and most
  // stored values there still leave the side certain.
  Extended sideHolds;
};
ProvenRun provenRunFrom(const EngineState& s, const TemperatureModel& m, const EvaluationMemo& memo, int direction);

}  // namespace npc::fast
