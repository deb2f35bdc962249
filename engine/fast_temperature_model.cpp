#include "engine/fast_temperature_model.h"

namespace npc::fast {

namespace {

// cm^-3 to m^-3, as the evaluation converts the doping.
constexpr Extended kCubicCentimetresPerCubicMetre = 1000000;

// No doping below zero (the charges would no longer be monotonic in EF) and none so large that
// storing a density could overflow.
bool ordinaryDoping(double density) { return density >= 0 && density <= kDopingLimit; }

// No impurity level of an absurd size.
bool ordinaryLevel(Extended level) { return std::fabs(level) < kFarInsideDoubleRange; }

// The absolute slack of a density whose exponential is cut to 0 below `cut` times its factor.
Extended cutSlack(Extended factor, Extended cut) { return factor * cut + kSubnormalSlack; }

}  // namespace

bool ordinaryTemperature(const EngineState& s, TemperatureModel& m) {
  if (!(s.T > 0) || !std::isfinite(s.T)) return false;
  if (s.Ev != 0 || !(s.kB > 0) || !std::isfinite(s.kB)) return false;
  if (!(s.Nc > 0) || !(s.Nv > 0) || !std::isfinite(s.Nc) || !std::isfinite(s.Nv)) return false;
  const SweepParameters& sw = s.sweep;
  if (!ordinaryDoping(sw.ND) || !ordinaryDoping(sw.NA)) return false;
  const Extended donorLevel = donorLevelBeforeRounding(s);
  const Extended acceptorLevel = acceptorLevelBeforeRounding(s);
  if (!ordinaryLevel(donorLevel) || !ordinaryLevel(acceptorLevel)) return false;

  m.kT = static_cast<Extended>(s.kB) * s.T;
  m.Eg = s.Eg;
  m.top = s.EFupper;
  m.ED = storeDouble(donorLevel);
  m.EA = storeDouble(acceptorLevel);
  if (!(m.top > 0) || !(m.Eg > 0) || !(m.kT > 0)) return false;
  // Exponents of levels in units of kT small enough for the error budget (m.top is positive).
  auto smallExponent = [&](Extended level) { return std::fabs(level) / m.kT < kExponentLimit; };
  // The largest exponents any level in (0, band gap] can give, formed as the evaluation forms
  // them (its roundings are monotonic): at EF = 0 for the impurities, at the band gap for the
  // electrons. None may reach the overflow report. The holes' exponent is never positive.
  auto ordinaryImpurityLevel = [&](Extended level) { return smallExponent(level) && !explOverflows(level / m.kT); };
  if (!smallExponent(m.top) || !ordinaryImpurityLevel(m.ED) || !ordinaryImpurityLevel(m.EA)) return false;
  if (expOverflows(static_cast<double>(-(m.Eg - m.top) / m.kT))) return false;

  m.xdAtTop = (m.ED - m.top) / m.kT;
  m.xaAtTop = (m.EA - m.top) / m.kT;
  m.xdAtZero = (m.ED - 0) / m.kT;
  m.xaAtZero = (m.EA - 0) / m.kT;
  m.NcValleys = conductionBandStates(s);
  m.Nv = s.Nv;
  // Whole bands of states far inside the double range (a material's valley count multiplies Nc).
  if (!(m.NcValleys > 0) || !(m.NcValleys < kFarInsideDoubleRange) || !(m.Nv < kFarInsideDoubleRange)) return false;
  m.NDm = static_cast<Extended>(sw.ND) * kCubicCentimetresPerCubicMetre;
  m.NAm = static_cast<Extended>(sw.NA) * kCubicCentimetresPerCubicMetre;
  m.electronSlack = cutSlack(m.NcValleys, kDoubleExpCut);
  m.holeSlack = cutSlack(m.Nv, kDoubleExpCut);
  m.donorSlack = cutSlack(m.NDm, kExtendedRangeBottom);
  m.acceptorSlack = cutSlack(m.NAm, kExtendedRangeBottom);
  return true;
}

Densities impuritiesAt(const TemperatureModel& m, Extended E, const LevelExponentials& nearby) {
  Densities d{};
  d.xd = (m.ED - E) / m.kT;
  d.xa = (m.EA - E) / m.kT;
  // ND / (1 + 2 exp(-(ED - E)/kT)), the same value as (1 - 1/(1 + exp/2)) ND without cancellation.
  const Extended donorExponential = exponentialNear(nearby.donor, -d.xd);
  const Extended acceptorExponential = exponentialNear(nearby.acceptor, d.xa);
  d.NDplus = m.NDm / (1 + 2 * donorExponential);
  d.NAminus = m.NAm / (1 + 4 * acceptorExponential);
  // Only exponentials computed here become known ones: one derived from another carries more.
  if (!nearby.donor.known) d.exponentials.donor = knownExponential(-d.xd, donorExponential);
  if (!nearby.acceptor.known) d.exponentials.acceptor = knownExponential(d.xa, acceptorExponential);
  return d;
}

Densities densitiesAt(const TemperatureModel& m, Extended E) {
  Densities d = impuritiesAt(m, E);
  d.xn = (E - m.Eg) / m.kT;
  d.xp = -E / m.kT;
  const Extended electronExponential = exponential(d.xn);
  const Extended holeExponential = exponential(d.xp);
  d.n = m.NcValleys * electronExponential;
  d.p = m.Nv * holeExponential;
  d.exponentials.electron = knownExponential(d.xn, electronExponential);
  d.exponentials.hole = knownExponential(d.xp, holeExponential);
  return d;
}

}  // namespace npc::fast
