#pragma once
// The fast solver's neutral level: where n + NAminus = p + NDplus, located in double precision
// (Newton on the logarithm of the charge balance) and refined by one Newton step at extended
// precision, with the distance from it at which the side proofs are first tried. Internal to the
// engine. Only where the proofs are tried depends on it, never their outcome.
#include "engine/fast_temperature_model.h"

namespace npc::fast {

struct NeutralLevel {
  Extended E;         // [J]; 0 or the extended band gap when neutrality lies at or beyond that edge
  Extended distance;  // how far from E the charge balance should be certain [J]
  bool belowRange;    // neutrality at or below the valence-band edge
  bool aboveRange;    // at or above the band gap
  // The exponentials of the level the search last evaluated at extended precision (none where
  // neutrality lies beyond the range): the side proofs nearby derive theirs from them.
  LevelExponentials exponentials;
};

// Without a guess: Newton's method in double precision from an estimate of the dominant species,
// then one Newton step at extended precision. With a guess of the level [J] (from neighbouring
// temperatures), the extended step alone, from the guess, where that step is small enough
// (kGuessCloseEnough); else as without one.
NeutralLevel locateNeutralLevel(const TemperatureModel& m, const Extended* guess = nullptr);

}  // namespace npc::fast
