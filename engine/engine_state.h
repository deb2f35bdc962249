#pragma once
// The whole calculation state of a session: the seven input numbers of the last run or load, the
// material and the statistics of the run, the model's constants, every quantity of the carrier
// model and the solver, T and rowCount.
// One plain struct, zero (and silicon with Boltzmann statistics) when the session is created,
// owned by the session by composition (session/session.h); a sweep's workers solve on copies.
#include <array>
#include <cstdint>

#include "engine/material.h"
#include "numbers/number_text.h"

namespace npc {

// The seven input numbers, always in this order (also the order of the parameter file).
struct SweepParameters {
  double ND = 0;      // donor density [cm^-3]
  double dED = 0;     // donor level depth below the conduction band [meV]
  double NA = 0;      // acceptor density [cm^-3]
  double dEA = 0;     // acceptor level depth above the valence band [meV]
  double Tstart = 0;  // [K]
  double Tend = 0;    // [K]
  double Tstep = 0;   // [K]
};

// The seven numbers as an array in their order (the parameter file's), and back.
inline std::array<double, 7> toArray(const SweepParameters& p) {
  return {p.ND, p.dED, p.NA, p.dEA, p.Tstart, p.Tend, p.Tstep};
}
inline SweepParameters fromArray(const std::array<double, 7>& v) {
  return {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

struct EngineState {
  SweepParameters sweep;
  // What the run computes with: silicon and Maxwell-Boltzmann statistics unless the session
  // chooses otherwise before the run. The Run command never changes it.
  ModelChoices choices;

  // Constants of the model, stored by every run before its sweep.
  double Ev = 0;  // valence-band edge, the origin of every energy [J]
  double kB = 0;  // Boltzmann constant [J/K]
  double m0 = 0;  // electron rest mass [kg]
  double h = 0;   // Planck constant [J s]

  double T = 0;               // temperature being solved [K]
  std::int64_t rowCount = 0;  // data rows published in this run

  // Quantities of one temperature [J, m^-3].
  double Eg = 0;       // band gap, also the conduction-band edge
  double EgShown = 0;  // copy of the band gap, converted to eV after the solve
  double Nc = 0;       // effective density of states of one conduction-band valley
  double Nv = 0;       // effective density of states of the valence band
  double ED = 0;       // donor level
  double EA = 0;       // acceptor level

  // Quantities of one trial Fermi level [m^-3].
  double p = 0;
  double n = 0;
  double NDplus = 0;
  double NAminus = 0;

  // The solver: bounds and trial level at extended precision [J; EF in eV after the solve].
  Extended EF = 0;
  Extended EFlower = 0;
  Extended EFupper = 0;
  double negCharge = 0;  // (n + NAminus) x 1e-6 [cm^-3]
  double posCharge = 0;  // (p + NDplus) x 1e-6 [cm^-3]
  double mismatch = 0;   // |negCharge - posCharge| [cm^-3]

  // The level found is not the neutral one: it ended at an end of its interval with the charges
  // off balance by more than 1 % of their largest term, or (outside the long-standing model) the
  // sign of the balance could not be resolved at the extended format's precision around it
  // (exact_neutral_level.h). Set by the solve of every temperature.
  bool notNeutral = false;
};

}  // namespace npc
