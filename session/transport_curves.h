#pragma once
// The transport quantities of a run as curves over x = 1000/T, one per line the transport charts
// draw, so that a front end that keeps points per curve (the batch mode's pictures, the held sets)
// and one that draws them as they come (the window) put the same values on the same lines.
#include <cstddef>

#include "engine/transport.h"

namespace npc {

enum TransportCurve : std::size_t {
  CurveElectronMobility,  // muN [cm^2/Vs], the mobility chart
  CurveHoleMobility,      // muP [cm^2/Vs], the mobility chart
  CurveResistivity,       // rho [Ohm cm], the resistivity chart
  CurveConductivity,      // sigma [S/cm], the resistivity chart's second line
  CurveHallCoefficient,   // R_H [cm^3/C] with its sign (the Hall chart draws |R_H|)
  kTransportCurveCount
};

inline double transportCurveValue(const TransportPoint& point, TransportCurve curve) {
  switch (curve) {
    case CurveElectronMobility: return point.muN;
    case CurveHoleMobility: return point.muP;
    case CurveResistivity: return point.rho;
    case CurveConductivity: return point.sigma;
    case CurveHallCoefficient: break;
    case kTransportCurveCount: break;
  }
  return point.RH;
}

}  // namespace npc
