#include "engine/fast_side_proofs.h"

#include "engine/fast_neutral_level.h"

namespace npc::fast {

namespace {

// The two sides of the neutral level: the lower one [0, a], where every midpoint moves the lower
// bound (negCharge < posCharge), and the upper one [b, band gap], where every midpoint moves the
// upper bound (negCharge >= posCharge).
enum class Side { Lower, Upper };

constexpr Extended kMetresToCentimetres = static_cast<Extended>(1e-6);  // the double the sums use

Extended larger(Extended a, Extended b) { return a > b ? a : b; }
Extended atLeastZero(Extended a) { return a > 0 ? a : 0; }

// The direction of a bound: a quantity at its least or at its most.
constexpr int kAtLeast = -1;
constexpr int kAtMost = +1;

// A density x within the relative error r and the absolute errors `absolute`, at its least,
// x (1 - r) - absolute... and never below 0, or at its most, x (1 + r) + absolute... (The
// products with the direction, -1 or +1, are exact: the same bits as the subtraction written out.)
template <int kDirection, class... Absolute>
Extended bounded(Extended x, Extended r, Absolute... absolute) {
  Extended value = x * (1 + kDirection * r);
  ((value = value + kDirection * absolute), ...);
  return kDirection == kAtLeast ? atLeastZero(value) : value;
}

// The sum of two bounded densities as a charge sum in cm^-3, at its least or at its most.
template <int kDirection>
Extended chargeBound(Extended densities) {
  const Extended sumError = safeguarded(kChargeSumError);
  return densities * kMetresToCentimetres * (1 + kDirection * sumError) + kDirection * kSubnormalSlack;
}

// The relative error of an ionised density whose extended exponent lies between x and xFar.
Extended impurityError(Extended x, Extended xFar) {
  return safeguarded(larger(std::fabs(x), std::fabs(xFar)) * kExtendedExponentError + kImpurityError);
}

// The exponents of n and p at a level E rounded to double as the evaluation rounds them. Every
// rounding on the way is monotonic, so a level above E gives an electron exponent at least this
// one and a hole exponent at most this one: the densities' bounds at E then hold on the whole
// side without the error of the exponent's rounding, which |x| would amplify.
double electronExponentAt(const TemperatureModel& m, Extended E) { return static_cast<double>(-(m.Eg - E) / m.kT); }
double holeExponentAt(const TemperatureModel& m, Extended E) { return static_cast<double>(-E / m.kT); }

// True when every level of the side from E to its end (the band gap or 0) is certain to give its
// side's sign of negCharge - posCharge with a mismatch above 0.001 cm^-3, so that a midpoint
// there moves that side's bound and the loop goes on. n and NAminus rise with E, p and NDplus
// fall: the charges at E bound those of the whole side. The charge that prevails on the side (the
// negative one on the upper side) is taken at its least, the other at its most.
// The exponentials come from those of the located level nearby where they are known (each within
// kOwnExpError, as exponential()'s).
template <Side side>
bool sideCertain(const TemperatureModel& m, Extended E, const LevelExponentials& nearby) {
  constexpr int negative = side == Side::Upper ? kAtLeast : kAtMost;
  constexpr int positive = -negative;
  const Densities d = impuritiesAt(m, E, nearby);
  const Extended rc = safeguarded(kCarrierError);
  const Extended ra = impurityError(d.xa, side == Side::Upper ? m.xaAtTop : m.xaAtZero);
  const Extended rd = impurityError(d.xd, side == Side::Upper ? m.xdAtTop : m.xdAtZero);
  const Extended n = m.NcValleys * exponentialNear(nearby.electron, electronExponentAt(m, E));
  const Extended p = m.Nv * exponentialNear(nearby.hole, holeExponentAt(m, E));
  const Extended negCharge = chargeBound<negative>(bounded<negative>(n, rc, m.electronSlack) +
                                                   bounded<negative>(d.NAminus, ra, m.acceptorSlack));
  const Extended posCharge = chargeBound<positive>(bounded<positive>(p, rc, m.holeSlack) +
                                                   bounded<positive>(d.NDplus, rd, m.NDm * kDonorFractionError,
                                                                     m.donorSlack));
  return (side == Side::Upper ? negCharge - posCharge : posCharge - negCharge) > kCertainMismatch;
}

// Attempts at the proof of one side, each at twice the distance of the last.
constexpr int kAttempts = 10;

// The level from which the side is proven (b on the upper side, a on the lower), +-inf when no
// proof was found: tried at the certainty distance from the neutral level, then at twice that,
// and so on. Where neutrality lies at or beyond the other edge of the band gap (0 for the upper
// side, the band gap for the lower), the side is the whole range: tried first as a whole. Where
// it lies beyond the side's own edge, the side is empty.
template <Side side>
Extended provenLevel(const TemperatureModel& m, const NeutralLevel& level) {
  constexpr Extended kNone = side == Side::Upper ? std::numeric_limits<Extended>::infinity()
                                                 : -std::numeric_limits<Extended>::infinity();
  const bool sideEmpty = side == Side::Upper ? level.aboveRange : level.belowRange;
  const bool wholeRange = side == Side::Upper ? level.belowRange : level.aboveRange;
  if (sideEmpty) return kNone;
  Extended shift = wholeRange ? 0 : level.distance;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const Extended E = side == Side::Upper ? level.E + shift : level.E - shift;
    if (!(side == Side::Upper ? E < m.top : E > 0)) break;
    if (sideCertain<side>(m, E, level.exponentials)) return E;
    shift = shift == 0 ? level.distance : shift * 2;
  }
  return kNone;
}

}  // namespace

ProvenSides proveSides(const TemperatureModel& m, const NeutralLevel& level) {
  ProvenSides sides;
  sides.upperFrom = provenLevel<Side::Upper>(m, level);
  sides.lowerUpTo = provenLevel<Side::Lower>(m, level);
  return sides;
}

}  // namespace npc::fast
