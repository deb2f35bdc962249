#pragma once
// Silicon carrier model at one temperature: band gap (Varshni), effective densities of states,
// impurity levels, and for a trial Fermi level the electron, hole and ionised impurity densities.
// SI units inside: energies in J from the valence-band edge, densities in m^-3.
#include "engine/engine_state.h"
#include "engine/math_routines.h"

namespace npc {

// Numbers of the model, held exactly as these doubles.
inline constexpr double kElementaryCharge = 1.602e-19;          // q [J/eV]
inline constexpr double kBandGap0Joule = 1.7942400000000002e-19;  // 1.12 eV x q, the double product
inline constexpr double kVarshniAlpha = 0.00047300000000000006;   // 4.73e-4 eV/K, the double product
inline constexpr double kVarshniBeta = 636;                       // K
inline constexpr double kElectronDosFactor = 2.07345115164;       // 2 pi x 0.33 (pi as 3.141592654)
inline constexpr double kHoleDosFactor = 3.4557519194000004;      // 2 pi x 0.55
// 1/q rounded to a 64-bit significand: joules to electronvolts.
inline constexpr Extended kJouleToEv = 6242197253433208572.5L;

// The constants every run stores before its sweep.
inline constexpr double kBoltzmann = 1.381e-23;
inline constexpr double kElectronMass = 9.109e-31;
inline constexpr double kPlanck = 6.626e-34;

// Division as the floating-point unit does it, with its faults raised as our exceptions:
// x/0 is EZeroDivide, 0/0 EInvalidOp.
inline Extended divide(Extended dividend, Extended divisor) {
  if (divisor == 0) {
    if (dividend == 0 || dividend != dividend) throw EInvalidOp();
    throw EZeroDivide();
  }
  return dividend / divisor;
}

// Multiplication that raises EInvalidOp for 0 x inf, as the floating-point unit does.
inline Extended multiply(Extended a, Extended b) {
  const Extended product = a * b;
  if (product != product && a == a && b == b) throw EInvalidOp();
  return product;
}

// Temperature setup: computes Eg, EgShown, Nc and Nv for state.T and returns the band gap at
// extended precision before its rounding to double (the solver's upper bound).
Extended temperatureSetup(EngineState& state, MathReportSink& reports);

// Carrier evaluation at state.EF: ED, EA, p, n, NDplus, NAminus, in this order.
void carrierEvaluation(EngineState& state, MathReportSink& reports);

}  // namespace npc
