#include "engine/exact_charge_balance.h"

#include <algorithm>
#include <cmath>

#include "engine/fermi_dirac.h"

namespace npc::exact {

Extended quietExp(Extended argument) {
  static DiscardedReports silent;  // keeps nothing: shared by every thread
  return expOfExtended(argument, silent);
}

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

namespace {

// The fractions of a dopant: f = 1/(1 + g e^x) and u = 1/(1 + e^-x / g).
Extended ionisedShare(Extended g, Extended x) { return 1 / (1 + g * quietExp(x)); }
Extended neutralShare(Extended inverseG, Extended x) { return 1 / (1 + inverseG * quietExp(-x)); }

// The balance from n, p and the dopants' arguments, with the fraction each dopant enters with
// (all fractions formed, or those alone).
template <bool kAllFractions>
void formBalance(const LevelProblem& m, Evaluation& e) {
  // Donors (degeneracy 2): ionised 1/(1 + 2 e^((EF - ED)/kT)), neutral 1/(1 + e^((ED - EF)/kT)/2).
  // Acceptors (degeneracy 4): ionised 1/(1 + 4 e^((EA - EF)/kT)), neutral 1/(1 + e^((EF - EA)/kT)/4).
  const bool donorsMostlyIonised = donorsMostlyIonisedAt(e.donorArgument);
  const bool acceptorsMostlyIonised = acceptorsMostlyIonisedAt(e.acceptorArgument);
  if (kAllFractions || (m.ND != 0 && !donorsMostlyIonised)) e.donorsIonised = ionisedShare(2, e.donorArgument);
  if (kAllFractions || (m.ND != 0 && donorsMostlyIonised)) e.donorsNeutral = neutralShare(0.5L, e.donorArgument);
  if (kAllFractions || (m.NA != 0 && !acceptorsMostlyIonised)) e.acceptorsIonised = ionisedShare(4, e.acceptorArgument);
  if (kAllFractions || (m.NA != 0 && acceptorsMostlyIonised)) {
    e.acceptorsNeutral = neutralShare(0.25L, e.acceptorArgument);
  }
  // The negative charge n + NA f_A less the positive p + ND f_D. A mostly ionised dopant enters as
  // its density less its neutral part, so that exact compensation cancels in the constant alone.
  e.constant = dopingConstant(m, donorsMostlyIonised, acceptorsMostlyIonised);
  e.donorsTerm = m.ND == 0 ? 0
                 : donorsMostlyIonised ? multiply(m.ND, e.donorsNeutral)
                                       : -multiply(m.ND, e.donorsIonised);
  e.acceptorsTerm = m.NA == 0 ? 0
                    : acceptorsMostlyIonised ? -multiply(m.NA, e.acceptorsNeutral)
                                             : multiply(m.NA, e.acceptorsIonised);
  e.balance = ((e.constant + e.donorsTerm) + e.acceptorsTerm) + (e.n - e.p);
  if (std::isnan(e.balance)) throw EInvalidOp();  // an ordered comparison with NaN, as the bisection's
  e.largest = std::max({std::fabs(e.constant), std::fabs(e.donorsTerm), std::fabs(e.acceptorsTerm), e.n, e.p});
}

// The densities and the dopants' arguments at EF, then the balance: every fraction (complete)
// or only those the balance takes. The Fermi-Dirac integral's middle range from the memo where
// one is given, which gives the same values.
template <bool complete>
Evaluation evaluateAt(const LevelProblem& m, Extended EF, BalanceMemo* memo) {
  Evaluation e;
  e.EF = EF;
  const Extended electronLevel = divide(EF - m.Eg, m.kT);
  const Extended holeLevel = divide(m.Ev - EF, m.kT);
  if (m.fermiDirac) {
    e.n = multiply(m.bandStates, memo ? fermiDiracHalf(electronLevel, memo->electrons) : fermiDiracHalf(electronLevel));
    e.p = multiply(m.valenceStates, memo ? fermiDiracHalf(holeLevel, memo->holes) : fermiDiracHalf(holeLevel));
  } else {
    e.n = multiply(m.bandStates, quietExp(electronLevel));
    e.p = multiply(m.valenceStates, quietExp(holeLevel));
  }
  e.donorArgument = donorArgumentAt(m, EF);
  e.acceptorArgument = acceptorArgumentAt(m, EF);
  formBalance<complete>(m, e);
  return e;
}

}  // namespace

Evaluation evaluate(const LevelProblem& m, Extended EF) { return evaluateAt<true>(m, EF, nullptr); }

Evaluation evaluateBalance(const LevelProblem& m, Extended EF, BalanceMemo& memo) {
  return evaluateAt<false>(m, EF, &memo);
}

void completeEvaluation(const LevelProblem& m, Evaluation& e) {
  const bool donorsMostlyIonised = donorsMostlyIonisedAt(e.donorArgument);
  const bool acceptorsMostlyIonised = acceptorsMostlyIonisedAt(e.acceptorArgument);
  if (m.ND == 0 || donorsMostlyIonised) e.donorsIonised = ionisedShare(2, e.donorArgument);
  if (m.ND == 0 || !donorsMostlyIonised) e.donorsNeutral = neutralShare(0.5L, e.donorArgument);
  if (m.NA == 0 || acceptorsMostlyIonised) e.acceptorsIonised = ionisedShare(4, e.acceptorArgument);
  if (m.NA == 0 || !acceptorsMostlyIonised) e.acceptorsNeutral = neutralShare(0.25L, e.acceptorArgument);
}

}  // namespace npc::exact
