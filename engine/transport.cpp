// Temporary stand-in for the transport physics: constant mobilities, so that the sweep, the
// session, the grid, the batch mode and the file can carry the transport point. The quantities
// from n and p are formed as transport.h defines them.
#include "engine/transport.h"

#include <cmath>

#include "numbers/number_text.h"

namespace npc {

TransportPoint transportPoint(const EngineState& solved, const TeachingPoint& /*teaching*/) {
  constexpr Extended kElectronMobility = 1000;  // [cm^2/Vs]
  constexpr Extended kHoleMobility = 400;
  const Extended q = kElementaryCharge;
  const Extended n = static_cast<Extended>(solved.n) * 1e-6;  // m^-3 to cm^-3
  const Extended p = static_cast<Extended>(solved.p) * 1e-6;
  const Extended hallFactor = solved.choices.hallFactor == HallFactor::LatticeScattering ? 3.14159265358979323846L * 3 / 8 : 1;
  TransportPoint point;
  point.muN = storeDouble(kElectronMobility);
  point.muP = storeDouble(kHoleMobility);
  const Extended sigma = q * (n * kElectronMobility + p * kHoleMobility);
  point.sigma = storeDouble(sigma);
  point.rho = storeDouble(1 / sigma);
  const Extended weighted = p * kHoleMobility + n * kElectronMobility;
  const Extended RH = hallFactor * (p * kHoleMobility * kHoleMobility - n * kElectronMobility * kElectronMobility) /
                      (q * weighted * weighted);
  point.RH = storeDouble(RH);
  point.muH = storeDouble(std::fabs(RH) * sigma);
  point.hallDensity = RH == 0 ? 0 : storeDouble(1 / (q * std::fabs(RH)));
  return point;
}

}  // namespace npc
