#pragma once
// What a teacher draws next to the n, p and EF curves, for one solved temperature: the band edges,
// the intrinsic and impurity levels, the intrinsic carrier density, the ionised fractions of the
// dopants and the regime the temperature belongs to. Computed at extended precision from the
// solved state, next to n and p, and stored as doubles in the units the views show.
#include <cstdint>

#include "engine/engine_state.h"

namespace npc {

// Freeze-out: less than 90 % of the majority dopant (the larger of ND and NA) is ionised.
// Intrinsic: ni >= |ND - NA| (so everywhere when ND = NA). Extrinsic: elsewhere.
enum class Regime : std::uint8_t { FreezeOut, Extrinsic, Intrinsic };

struct TeachingPoint {
  // Energies in eV from the valence-band edge, as EF is shown.
  double Ec = 0;  // conduction-band edge (the band gap)
  double Ev = 0;  // valence-band edge
  // Intrinsic level (Ec + Ev)/2 + (kT/2) ln(Nv/Nc), Nc of all valleys (the Boltzmann form, also
  // under Fermi-Dirac statistics, as textbooks define it).
  double Ei = 0;
  double ED = 0;  // donor level
  double EA = 0;  // acceptor level
  // Intrinsic carrier density sqrt(Nc Nv) exp(-Eg/2kT), Nc of all valleys [cm^-3].
  double ni = 0;
  // ND+/ND and NA-/NA at the solved level; 0 where the density is 0.
  double donorsIonised = 0;
  double acceptorsIonised = 0;
  Regime regime = Regime::Extrinsic;
  // The run has no donors (ND = 0), no acceptors (NA = 0): then there is no such level to draw.
  bool noDonors = false;
  bool noAcceptors = false;
  // Boltzmann statistics stop holding: EF lies closer than 3kT to a band edge, or inside a band
  // (Ec - EF < 3kT or EF - Ev < 3kT, negative distances included). Beyond 3kT the Fermi-Dirac
  // occupancy 1/(1 + e^x) differs from its Boltzmann tail e^-x by less than e^-3, about 5 %.
  bool degenerate = false;
};
// The flags sit in the padding after the regime: a kept point is no larger for them.
static_assert(sizeof(TeachingPoint) == 9 * sizeof(double));

// The regime of a temperature: its intrinsic density ni and the doping [any one unit], and the
// ionised fractions ND+/ND and NA-/NA.
Regime regimeOf(Extended intrinsic, Extended ND, Extended NA, Extended donorsIonised, Extended acceptorsIonised);

// The teaching quantities of the temperature state.T, solved (EF in eV, as the solve leaves it).
TeachingPoint teachingPoint(const EngineState& solved);

}  // namespace npc
