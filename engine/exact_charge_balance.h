#pragma once
// The charge balance of the exact rules (exact_neutral_level.h) at one trial level, as its
// bisection evaluates it at extended precision: the temperature's constants, the balance with its
// terms, and the choice of the form in which each dopant enters. Internal to the engine: shared by
// the bisection and the proofs of its fast path (exact_fast_sides.h).
#include "engine/fermi_dirac.h"
#include "engine/fermi_solver.h"

namespace npc::exact {

// What the temperature's evaluations share: the levels, kT and the densities [m^-3].
struct LevelProblem {
  bool fermiDirac;
  Extended kT, Eg, Ev, ED, EA;
  Extended bandStates;     // Nc x valleys
  Extended valenceStates;  // Nv
  Extended ND, NA;         // [m^-3]
};

// Stores ED and EA into the state as the long-standing evaluation does, and gathers the rest.
LevelProblem levelProblem(EngineState& state);

// A dopant enters the balance in the form that keeps its relative precision: as its ionised
// share c f while at most half of it is ionised, else as c - c u with its neutral share u (at
// most half). f = 1/(1 + g e^x) and u = 1/(1 + e^-x / g) are each formed on their own; f <= 1/2
// exactly where g e^x >= 1, decided from x alone so that every evaluation makes the same choice.
// ln 2 and ln 4, where the ionised share of donors (g = 2) and acceptors (g = 4) is one half.
inline constexpr Extended kLn2 = 0.693147180559945309417L;
inline constexpr Extended kLn4 = 1.386294361119890618834L;

// The dopants' exponents at a level: x of the donors' f = 1/(1 + 2 e^x), of the acceptors'
// f = 1/(1 + 4 e^x); and the forms they choose.
inline Extended donorArgumentAt(const LevelProblem& m, Extended EF) { return divide(EF - m.ED, m.kT); }
inline Extended acceptorArgumentAt(const LevelProblem& m, Extended EF) { return divide(m.EA - EF, m.kT); }
inline bool donorsMostlyIonisedAt(Extended donorArgument) { return donorArgument < -kLn2; }          // 2 e^x < 1
inline bool acceptorsMostlyIonisedAt(Extended acceptorArgument) { return acceptorArgument < -kLn4; }  // 4 e^x < 1
// The doping densities standing whole in the balance: NA or 0, minus ND or 0.
inline Extended dopingConstant(const LevelProblem& m, bool donorsMostlyIonised, bool acceptorsMostlyIonised) {
  return (acceptorsMostlyIonised ? static_cast<Extended>(m.NA) : 0) - (donorsMostlyIonised ? m.ND : 0);
}

// The balance and its pieces at one trial level.
struct Evaluation {
  Extended EF = 0;
  Extended n = 0, p = 0;
  Extended donorsIonised = 0, acceptorsIonised = 0;  // the fractions
  Extended donorsNeutral = 0, acceptorsNeutral = 0;  // 1 minus them, each formed on its own
  Extended donorArgument = 0, acceptorArgument = 0;  // their exponents, as above
  Extended constant = 0;                             // the doping densities standing whole
  Extended donorsTerm = 0, acceptorsTerm = 0;        // the dopants' terms beside the constant
  Extended balance = 0;  // negative minus positive charge [m^-3]
  Extended largest = 0;  // the largest magnitude among the balance's terms
};

// The balance at EF:
//   B = (NA or 0) - (ND or 0) + (the dopants' terms) + n - p,
// an EInvalidOp where it is undefined (as the bisection's ordered comparison).
Evaluation evaluate(const LevelProblem& m, Extended EF);

// The same balance, with the same bits, from the fraction of each dopant that enters it alone
// (the other is left 0 until completeEvaluation forms it), and with the Fermi-Dirac integral's
// middle range kept between calls: what a sign needs.
struct BalanceMemo {
  FermiDiracMemo electrons, holes;
};
Evaluation evaluateBalance(const LevelProblem& m, Extended EF, BalanceMemo& memo);
// Forms the fractions evaluateBalance left out: then every field is evaluate's.
void completeEvaluation(const LevelProblem& m, Evaluation& e);

// The extended exponential with its range rule and no reports: 0 below its range, +inf above
// (the limits the fractions and densities take there).
Extended quietExp(Extended argument);

}  // namespace npc::exact
