#pragma once
// The fast solver's model of one temperature, as the carrier evaluation holds it, and the four
// densities at a level as exact functions evaluated at extended precision. Internal to the engine.
#include <cmath>

#include "engine/fast_error_budget.h"
#include "engine/fast_exponential.h"

namespace npc::fast {

struct TemperatureModel {
  Extended kT;    // kB x T, as the evaluation forms it
  Extended Eg;    // the double band gap (conduction-band edge)
  Extended top;   // the extended band gap: the initial upper bound
  Extended ED;    // the donor and acceptor levels, as the evaluation stores them
  Extended EA;
  Extended NcValleys;  // Nc x the material's valleys
  Extended Nv;
  Extended NDm;   // ND and NA in m^-3
  Extended NAm;
  // The impurities' exponents (ED - E)/kT and (EA - E)/kT at the ends of the range, E = the
  // extended band gap and E = 0, as the side proofs form them.
  Extended xdAtTop, xaAtTop, xdAtZero, xaAtZero;
  // Absolute slack for exponentials cut to 0 at the ends of their range and subnormal roundings.
  Extended electronSlack, holeSlack, donorSlack, acceptorSlack;
};

// True when the error budget holds for every level strictly between 0 and the band gap, and no
// evaluation in that range can report or fault: then the model is filled in. Otherwise the
// reference loop solves the temperature. The state is that of startTemperature.
bool ordinaryTemperature(const EngineState& s, TemperatureModel& m);

// exp(x) within kOwnExpError: our own proven exponential (fast_exponential.h) over its range,
// the library's extended one beyond.
inline Extended exponential(Extended x) {
  if (std::fabs(x) < kProvenExpRange) return provenExponential(x);
  return std::exp(x);
}

// An exponent and its exponential as exponential() gave it, from which the exponentials of nearby
// exponents follow: exp(x) = exp(x0) exp(x - x0), the second factor by its cubic series.
//   x - x0 is exact (within a factor of two of each other, or both below 2^-19, where its
//   rounding is far below 2^-80 of the exponential), the series is correct to 2^-80 for
//   |x - x0| < kSmallExponentStep, its last addition and the product round once each (2^-64):
// within 2^-61 + 3 x 2^-64 of the exact value where exp(x0) is our proven one (|x0| below
// kProvenExpRange), inside kOwnExpError, the bound the proofs allow for exponential().
struct KnownExponential {
  Extended x = 0, e = 0;
  bool known = false;
};
inline KnownExponential knownExponential(Extended x, Extended e) { return {x, e, std::fabs(x) < kProvenExpRange}; }

// exp(x) within kOwnExpError: from the known one where x is near it, else exponential(x). (The same
// bound either way: only the cost differs.)
inline Extended exponentialNear(const KnownExponential& known, Extended x) {
  if (known.known) {
    const Extended d = x - known.x;
    if (std::fabs(d) < kSmallExponentStep) return known.e * (1 + d * (1 + d * (0.5L + d * (1.0L / 6))));
  }
  return exponential(x);
}

// The exponentials of the four exponents at one level, known or not: (E - Eg)/kT, -E/kT,
// -(ED - E)/kT and (EA - E)/kT as densitiesAt forms them.
struct LevelExponentials {
  KnownExponential electron, hole, donor, acceptor;
};

// The four densities at a level E [m^-3], as exact functions evaluated at extended precision,
// with their exponents and the exponentials they took.
struct Densities {
  Extended n, p, NDplus, NAminus;
  Extended xn, xp, xd, xa;  // (E - Eg)/kT, -E/kT, (ED - E)/kT, (EA - E)/kT
  LevelExponentials exponentials;
};
Densities densitiesAt(const TemperatureModel& m, Extended E);

// The ionised impurities alone at a level E, with their exponents (n, p and their exponents are
// left 0): the side proofs form the carriers from exponents rounded as the evaluation rounds them.
// The exponentials from those of a level nearby where they are known.
Densities impuritiesAt(const TemperatureModel& m, Extended E, const LevelExponentials& nearby = {});

}  // namespace npc::fast
