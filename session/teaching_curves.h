#pragma once
// The teaching quantities of a run as curves over x = 1000/T, one per quantity a chart draws,
// so that a front end that keeps points per curve (the batch mode's pictures) and one that
// draws them as they come (the window) put the same values on the same lines.
#include <array>
#include <cstddef>

#include "engine/teaching_quantities.h"

namespace npc {

enum TeachingCurve : std::size_t {
  CurveConductionBand,     // Ec [eV]
  CurveValenceBand,        // Ev [eV]
  CurveIntrinsicLevel,     // Ei [eV]
  CurveDonorLevel,         // ED [eV]
  CurveAcceptorLevel,      // EA [eV]
  CurveIntrinsicDensity,   // ni [cm^-3]
  CurveDonorsIonised,      // ND+/ND
  CurveAcceptorsIonised,   // NA-/NA
  kTeachingCurveCount
};

inline double teachingValue(const TeachingPoint& point, TeachingCurve curve) {
  switch (curve) {
    case CurveConductionBand: return point.Ec;
    case CurveValenceBand: return point.Ev;
    case CurveIntrinsicLevel: return point.Ei;
    case CurveDonorLevel: return point.ED;
    case CurveAcceptorLevel: return point.EA;
    case CurveIntrinsicDensity: return point.ni;
    case CurveDonorsIonised: return point.donorsIonised;
    case CurveAcceptorsIonised: return point.acceptorsIonised;
    case kTeachingCurveCount: break;
  }
  return 0;
}

// Whether a point has a value on the curve: no donor level without donors, no acceptor level
// without acceptors.
inline bool teachingCurveHasPoint(const TeachingPoint& point, TeachingCurve curve) {
  if (curve == CurveDonorLevel) return !point.noDonors;
  if (curve == CurveAcceptorLevel) return !point.noAcceptors;
  return true;
}

}  // namespace npc
