#include "engine/teaching_quantities.h"

#include <cmath>

#include "engine/carrier_model.h"

namespace npc {

namespace {

// An energy of the model [J] as the views show it [eV], rounded once.
double shownInEv(Extended joules) { return storeDouble(joules * kJouleToEv); }

}  // namespace

// Nothing here raises: these quantities only accompany a solve that has already succeeded (T > 0,
// finite densities of states). Exponentials beyond the extended range are silently 0 or +inf, as
// under Fermi-Dirac statistics, and the fractions stay finite with them; a quantity that still
// comes out infinite or undefined (a material far beyond any real one) is refused where the
// point is formed (requireFiniteResults, engine/run_command.h), as n and p would be.
Regime regimeOf(Extended intrinsic, Extended ND, Extended NA, Extended donorsIonised, Extended acceptorsIonised) {
  // Intrinsic wherever the thermally generated carriers outnumber the net doping; below that,
  // freeze-out while the majority dopant is still mostly neutral.
  const Extended netDoping = std::fabs(ND - NA);
  const Extended majorityIonised = ND > NA ? donorsIonised : acceptorsIonised;
  if (intrinsic >= netDoping) return Regime::Intrinsic;
  if (majorityIonised < 0.9L) return Regime::FreezeOut;
  return Regime::Extrinsic;
}

TeachingPoint teachingPoint(const EngineState& solved) {
  DiscardedReports silent;
  TeachingPoint point;
  const Extended kT = thermalEnergy(solved);
  const Extended gap = solved.Eg;
  const Extended allValleys = conductionBandStates(solved);
  const Extended valenceStates = solved.Nv;

  point.Ec = solved.EgShown;
  point.Ev = shownInEv(solved.Ev);
  // Nv / (Nc valleys) from the masses, the ratio the densities of states have at any temperature
  // (at the smallest temperatures both densities are 0).
  const Material& material = solved.choices.material;
  const Extended massRatio = static_cast<Extended>(material.holeDosFactor) / material.electronDosFactor;
  const Extended statesRatio = massRatio * std::sqrt(massRatio) / material.valleys;  // (m_h/m_e)^1.5 / valleys
  point.Ei = shownInEv((gap + solved.Ev) / 2 + (kT / 2) * std::log(statesRatio));

  // The levels exactly as the carrier evaluation stores them, then in eV.
  EngineState atLevel = solved;
  atLevel.ED = storeDouble(donorLevelBeforeRounding(solved));
  atLevel.EA = storeDouble(acceptorLevelBeforeRounding(solved));
  point.ED = shownInEv(atLevel.ED);
  point.EA = shownInEv(atLevel.EA);

  // ni = sqrt(Nc Nv) exp(-Eg/2kT) [m^-3 to cm^-3].
  const Extended intrinsic = std::sqrt(allValleys * valenceStates) * expOfExtended(-(gap / (2 * kT)), silent) * 1e-6;
  point.ni = storeDouble(intrinsic);

  // The solve leaves EF in eV; the impurities' arguments take it in joules, as the solve had it.
  atLevel.EF = solved.EF / kJouleToEv;
  // Each fraction as 1/(1 + g e^x), which keeps its relative precision however small it is.
  const Extended donors =
      solved.sweep.ND == 0 ? 0 : 1 / (1 + 2 * expOfExtended(-donorArgument(atLevel, kT), silent));
  const Extended acceptors =
      solved.sweep.NA == 0 ? 0 : acceptorFraction(expOfExtended(acceptorArgument(atLevel, kT), silent));
  point.donorsIonised = storeDouble(donors);
  point.acceptorsIonised = storeDouble(acceptors);

  const Extended ND = solved.sweep.ND;
  const Extended NA = solved.sweep.NA;
  point.regime = regimeOf(intrinsic, ND, NA, donors, acceptors);
  point.noDonors = ND == 0;
  point.noAcceptors = NA == 0;

  // The solved level's distances from both band edges against 3kT, in joules at extended
  // precision (Ec is the band gap above Ev).
  const Extended level = solved.EF / kJouleToEv;
  const Extended threeKT = 3 * kT;
  point.degenerate = gap - level < threeKT || level - solved.Ev < threeKT;
  return point;
}

}  // namespace npc
