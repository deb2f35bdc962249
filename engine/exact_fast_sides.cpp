#include "engine/exact_fast_sides.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/fermi_dirac.h"

namespace npc::exact {

namespace {

constexpr Extended kUnit = 0x1p-64L;  // the extended format's unit roundoff

bool finite(Extended x) { return std::isfinite(x); }

// The relative error of a computed term whose exponent is a, against its true function (the
// header): the exponent's two roundings (2^-64 each) amplified by |a|, and six units for the
// exponential (within one unit of 2^-63 for glibc's expl), the fraction's sum and quotient and the
// product.
Extended exponentError(Extended a) { return std::fabs(a) * (0x1p-63L * 1.01L) + 6 * kUnit; }

// The largest magnitude of the doping constant over the forms a side meets: each dopant takes the
// forms at the side's two ends and none other.
Extended largestConstant(const LevelProblem& m, bool donorsA, bool donorsB, bool acceptorsA, bool acceptorsB) {
  return std::max({std::fabs(dopingConstant(m, donorsA, acceptorsA)), std::fabs(dopingConstant(m, donorsA, acceptorsB)),
                   std::fabs(dopingConstant(m, donorsB, acceptorsA)), std::fabs(dopingConstant(m, donorsB, acceptorsB))});
}

// f u of a dopant from the fraction evaluateBalance formed (the other is then 0), or from both.
Extended shareProduct(Extended ionised, Extended neutral) {
  if (ionised == 0) return neutral * (1 - neutral);
  if (neutral == 0) return ionised * (1 - ionised);
  return ionised * neutral;
}

}  // namespace

bool proofsApply(const LevelProblem& m, const SearchInterval& interval) {
  const bool positive = m.kT > 0 && m.bandStates > 0 && m.valenceStates > 0 && m.ND >= 0 && m.NA >= 0;
  return positive && finite(m.kT) && finite(m.Eg) && finite(m.Ev) && finite(m.ED) && finite(m.EA) &&
         finite(m.bandStates) && finite(m.valenceStates) && finite(m.ND) && finite(m.NA) &&
         finite(interval.lower) && finite(interval.upper) && interval.lower < interval.upper;
}

IntervalForms intervalForms(const LevelProblem& m, const SearchInterval& interval) {
  IntervalForms forms;
  forms.donorsMostlyIonisedAtLower = donorsMostlyIonisedAt(donorArgumentAt(m, interval.lower));
  forms.donorsMostlyIonisedAtUpper = donorsMostlyIonisedAt(donorArgumentAt(m, interval.upper));
  forms.acceptorsMostlyIonisedAtLower = acceptorsMostlyIonisedAt(acceptorArgumentAt(m, interval.lower));
  forms.acceptorsMostlyIonisedAtUpper = acceptorsMostlyIonisedAt(acceptorArgumentAt(m, interval.upper));
  // Beyond the exponentials' range a term is 0 or whole where its true value is within about
  // 1e-4932 of that, and the smallest numbers round with an absolute error: far below 2^-16300 of
  // the densities.
  for (const bool donors : {false, true}) {
    for (const bool acceptors : {false, true}) {
      forms.lowerSideConstant[donors][acceptors] = largestConstant(
          m, forms.donorsMostlyIonisedAtLower, donors, forms.acceptorsMostlyIonisedAtLower, acceptors);
      forms.upperSideConstant[donors][acceptors] = largestConstant(
          m, donors, forms.donorsMostlyIonisedAtUpper, acceptors, forms.acceptorsMostlyIonisedAtUpper);
    }
  }
  forms.slack = (m.bandStates + m.valenceStates + m.ND + m.NA) * 0x1p-16300L;
  return forms;
}

namespace {

// Whether fermiDiracHalf takes eta from GSL's piece, a function of eta rounded to double; the
// double is then the term's cell, and 0 is returned for a term outside that piece.
double middleRangeCell(Extended eta) {
  const double x = static_cast<double>(eta);
  return eta >= -2 && eta < 30 && x > -2 && x < 30 ? x : 0;
}

}  // namespace

SideEvidence sideEvidence(const LevelProblem& m, const IntervalForms& forms, const Evaluation& e) {
  const Extended electronLevel = (e.EF - m.Eg) / m.kT;
  const Extended holeLevel = (m.Ev - e.EF) / m.kT;
  // Each term's relative error r.
  const Extended rn = exponentError(electronLevel);
  const Extended rp = exponentError(holeLevel);
  Extended rnIntegral = 0, rpIntegral = 0;
  if (m.fermiDirac) {
    rnIntegral = fermiDiracHalfErrorBound(electronLevel);
    rpIntegral = fermiDiracHalfErrorBound(holeLevel);
  }
  const Extended rd = exponentError(e.donorArgument);
  const Extended ra = exponentError(e.acceptorArgument);
  // U(x) and L(x) from the terms computed at x: each term's own error and its true value's
  // distance from the computed one (twice r), and four units for its share in the four sums of
  // the evaluation at x and of the evaluation at another level each; a hundredth more for the
  // roundings of this bound.
  const auto share = [](Extended r, Extended term) { return (2 * r + 8 * kUnit) * std::fabs(term); };
  const Extended dopants = share(rd, e.donorsTerm) + share(ra, e.acceptorsTerm);
  const Extended spread = 1.02L * (share(rn + rnIntegral, e.n) + share(rp + rpIntegral, e.p) + dopants);
  const bool donorsHere = donorsMostlyIonisedAt(e.donorArgument);
  const bool acceptorsHere = acceptorsMostlyIonisedAt(e.acceptorArgument);
  const Extended lowerConstant = forms.lowerSideConstant[donorsHere][acceptorsHere];
  const Extended upperConstant = forms.upperSideConstant[donorsHere][acceptorsHere];
  // The constant: its rounding and its share in the sums, at x and at the other level, 10 units.
  const Extended lowerFixed = 10.2L * kUnit * lowerConstant + forms.slack;
  const Extended upperFixed = 10.2L * kUnit * upperConstant + forms.slack;
  SideEvidence evidence;
  evidence.provesLower = e.balance + (spread + lowerFixed) < 0;
  evidence.provesUpper = e.balance - (spread + upperFixed) > 0;
  evidence.errorBound = spread + std::max(lowerFixed, upperFixed);
  if (m.fermiDirac) {
    // Within the cells: a density from GSL's piece is the same number at every level of its
    // cell, and enters with its share in the sums alone.
    evidence.electronCell = middleRangeCell(electronLevel);
    evidence.holeCell = middleRangeCell(holeLevel);
    if (evidence.electronCell != 0 || evidence.holeCell != 0) {
      const Extended inCell =
          1.02L * ((evidence.electronCell != 0 ? 8 * kUnit * e.n : share(rn + rnIntegral, e.n)) +
                   (evidence.holeCell != 0 ? 8 * kUnit * e.p : share(rp + rpIntegral, e.p)) + dopants);
      evidence.provesLowerInCell = e.balance + (inCell + lowerFixed) < 0;
      evidence.provesUpperInCell = e.balance - (inCell + upperFixed) > 0;
    }
  }
  return evidence;
}

bool inCells(const LevelProblem& m, const SideEvidence& evidence, Extended EF) {
  return (evidence.electronCell == 0 || static_cast<double>(divide(EF - m.Eg, m.kT)) == evidence.electronCell) &&
         (evidence.holeCell == 0 || static_cast<double>(divide(m.Ev - EF, m.kT)) == evidence.holeCell);
}

Extended balanceSlope(const LevelProblem& m, const Evaluation& e) {
  // Each term's derivative in the level, x kT.
  Extended electronsSlope = e.n, holesSlope = e.p;
  if (m.fermiDirac) {
    // dF/d eta = F_-1/2: outside GSL's range from the series or the expansion, as a share of F.
    const auto slopeOf = [](Extended states, Extended density, Extended eta) -> Extended {
      if (eta >= -2 && eta < 30) return states * fermiDiracMinusHalf(eta);
      return density * logFermiDiracHalf(static_cast<double>(eta)).slope;
    };
    electronsSlope = slopeOf(m.bandStates, e.n, (e.EF - m.Eg) / m.kT);
    holesSlope = slopeOf(m.valenceStates, e.p, (m.Ev - e.EF) / m.kT);
  }
  const Extended kTSlope = electronsSlope + holesSlope + m.ND * shareProduct(e.donorsIonised, e.donorsNeutral) +
                           m.NA * shareProduct(e.acceptorsIonised, e.acceptorsNeutral);
  return kTSlope / m.kT;
}

// ---------------------------------------------------------------------------------------------
// The estimate: Newton's method on g(u) = ln(n + NA fA) - ln(p + ND fD), u = E/kT, which rises
// strictly with u, every term handled through its logarithm so that nothing overflows or
// underflows at any temperature; a step that would leave the bracket of the sign change bisects.

namespace {

constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

struct LogSum {
  double value;
  double shareOfFirst;  // e^a / (e^a + e^b)
};
LogSum logAddExp(double a, double b) {
  if (b == kMinusInfinity) return {a, 1};
  if (a == kMinusInfinity) return {b, 0};
  const double e = std::exp(-std::fabs(a - b));
  return {std::max(a, b) + std::log1p(e), (a >= b ? 1 : e) / (1 + e)};
}

struct LogModel {
  bool fermiDirac;
  double uGap, uValence, uDonor, uAcceptor;
  double lnBand, lnValence, lnND, lnNA;  // -inf for no doping
};

double logOf(Extended x) { return x > 0 ? std::log(static_cast<double>(x)) : kMinusInfinity; }

struct LogBalance {
  double g, slope;
};

LogBalance logBalanceAt(const LogModel& lm, double u) {
  LogFermiDirac electrons{u - lm.uGap, 1}, holes{lm.uValence - u, 1};
  if (lm.fermiDirac) {
    electrons = logFermiDiracHalf(u - lm.uGap);
    holes = logFermiDiracHalf(lm.uValence - u);
  }
  const double lnN = lm.lnBand + electrons.value;
  const double lnP = lm.lnValence + holes.value;
  // ln ND+ = ln ND - ln(1 + 2 e^(u - uD)), ln NA- = ln NA - ln(1 + 4 e^(uA - u)).
  const LogSum donor = logAddExp(0.69314718055994531 + u - lm.uDonor, 0);
  const LogSum acceptor = logAddExp(1.3862943611198906 + lm.uAcceptor - u, 0);
  const double lnDonors = lm.lnND == kMinusInfinity ? kMinusInfinity : lm.lnND - donor.value;
  const double lnAcceptors = lm.lnNA == kMinusInfinity ? kMinusInfinity : lm.lnNA - acceptor.value;
  const LogSum negative = logAddExp(lnN, lnAcceptors);
  const LogSum positive = logAddExp(lnP, lnDonors);
  const double wN = negative.shareOfFirst, wP = positive.shareOfFirst;
  return {negative.value - positive.value,
          wN * electrons.slope + (1 - wN) * acceptor.shareOfFirst + wP * holes.slope + (1 - wP) * donor.shareOfFirst};
}

}  // namespace

Extended estimatedNeutralLevel(const LevelProblem& m, const SearchInterval& interval) {
  const Extended kT = m.kT;
  LogModel lm;
  lm.fermiDirac = m.fermiDirac;
  lm.uGap = static_cast<double>(m.Eg / kT);
  lm.uValence = static_cast<double>(m.Ev / kT);
  lm.uDonor = static_cast<double>(m.ED / kT);
  lm.uAcceptor = static_cast<double>(m.EA / kT);
  lm.lnBand = logOf(m.bandStates);
  lm.lnValence = logOf(m.valenceStates);
  lm.lnND = logOf(m.ND);
  lm.lnNA = logOf(m.NA);
  const double lowEnd = static_cast<double>(interval.lower / kT), highEnd = static_cast<double>(interval.upper / kT);
  if (!(lowEnd < highEnd) || !std::isfinite(lowEnd) || !std::isfinite(highEnd)) return interval.lower;
  // The bracket of the sign change; an end counts once its sign is known, and is tried only where
  // a step would leave the interval (then the level may lie beyond it).
  double low = lowEnd, high = highEnd;
  bool lowKnown = false, highKnown = false;
  // From the intrinsic level, where n = p under Boltzmann statistics.
  double u = std::clamp(0.5 * (lm.uGap + lm.uValence + lm.lnValence - lm.lnBand), lowEnd, highEnd);
  for (int iteration = 0; iteration < 60; ++iteration) {
    const LogBalance b = logBalanceAt(lm, u);
    if (!std::isfinite(b.g)) break;
    if (b.g < 0) {
      low = u, lowKnown = true;
      if (u == highEnd) return interval.upper;  // negative at the upper end: the level lies above
    } else {
      high = u, highKnown = true;
      if (u == lowEnd) return interval.lower;
    }
    double next = b.slope > 0 ? u - b.g / b.slope : 0.5 * (low + high);
    if (!(next > low && next < high)) {
      if (next >= high && !highKnown) {
        next = highEnd;
      } else if (next <= low && !lowKnown) {
        next = lowEnd;
      } else {
        next = 0.5 * (low + high);
      }
    }
    const double step = std::fabs(next - u);
    u = next;
    // Newton's error squares at each step: after a step below 1e-8 the next would be below about
    // 1e-16, the doubles' own precision.
    if (step <= 1e-8 * std::max(1.0, std::fabs(u))) break;
  }
  const Extended E = static_cast<Extended>(u) * kT;
  return std::clamp(E, interval.lower, interval.upper);
}

}  // namespace npc::exact
