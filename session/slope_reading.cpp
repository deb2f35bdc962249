// Activation energies off a chart against 1000/T (slope_reading.h).
#include "session/slope_reading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/carrier_model.h"
#include "engine/material.h"
#include "numbers/translation.h"

namespace npc {

namespace {

// ---- Texts ---------------------------------------------------------------------------------
std::string tooFewPointsText() {
  return translate("Slopes", "傾きを求めるには、範囲に温度の異なる点が 2 つ以上必要です。");
}
std::string signChangeText() {
  return translate("Slopes", "R_H の符号が変わる範囲では傾きを求めません。符号が変わらない範囲を選んでください。");
}
std::string intrinsicReading(const std::string& gap) {
  return substitute(translate("Slopes", "真性領域: Eₐ ≈ Eg/2（範囲から 0 K へ直線で外挿した Eg）→ Eg ≈ %1"), {gap});
}
std::string freezeOutReading(bool holes, bool compensated, const std::string& level) {
  if (holes) {
    // A compensated sample reads the level straight from Eₐ and an uncompensated one from twice
    // Eₐ. The caller has already applied that factor, so this text only names the relation that
    // was used.
    return compensated ? substitute(translate("Slopes", "凍結領域（補償あり）: Eₐ ≈ ΔEA → ΔEA ≈ %1"), {level})
                       : substitute(translate("Slopes", "凍結領域（補償なし）: Eₐ ≈ ΔEA/2 → ΔEA ≈ %1"), {level});
  }
  return compensated ? substitute(translate("Slopes", "凍結領域（補償あり）: Eₐ ≈ ΔED → ΔED ≈ %1"), {level})
                     : substitute(translate("Slopes", "凍結領域（補償なし）: Eₐ ≈ ΔED/2 → ΔED ≈ %1"), {level});
}
std::string extrinsicReading() {
  return translate("Slopes", "外因性領域: キャリア密度はほぼ一定で、傾きから準位は読めません");
}
std::string estimateReading(const std::string& reading) {
  return substitute(translate("Slopes", "移動度の温度変化も含むため Eₐ は目安です。%1"), {reading});
}
std::string plainFitText(const std::string& energy) {
  return substitute(translate("Slopes", "（補正なしの当てはめ: %1）"), {energy});
}

// kB/q [eV/K] as the model holds both.
constexpr double kBoltzmannEv = kBoltzmann / kElementaryCharge;

// Decides the sign in energyOf. Conductivity belongs here because it falls against 1/T as a
// density does, while resistivity and |R_H| rise.
bool readsAsDensity(SlopeQuantity quantity) {
  return quantity == SlopeQuantity::Electrons || quantity == SlopeQuantity::Holes ||
         quantity == SlopeQuantity::HallDensity || quantity == SlopeQuantity::Conductivity;
}

double powerOf(SlopeCorrection correction) {
  switch (correction) {
    case SlopeCorrection::ThreeQuarters: return 0.75;
    case SlopeCorrection::ThreeHalves: return 1.5;
    default: return 0;
  }
}

// Least squares of ln(|y|/T^power) against x = 1000/T.
SlopeLine fitLine(const std::vector<SlopeSample>& points, double power) {
  // The points must be non-empty, with T above 0 and y finite and non-zero, or the divisions and
  // logarithms below break down. readSlope filters for this before it calls.
  long double meanX = 0, meanY = 0;
  for (const SlopeSample& s : points) {
    meanX += 1000.0L / s.T;
    meanY += std::log(std::fabs(static_cast<long double>(s.y))) - power * std::log(static_cast<long double>(s.T));
  }
  meanX /= points.size();
  meanY /= points.size();
  // The second pass sums deviations from the means. sxx is zero when all temperatures are equal,
  // which is why readSlope refuses such a range before fitting.
  long double sxx = 0, sxy = 0;
  for (const SlopeSample& s : points) {
    const long double dx = 1000.0L / s.T - meanX;
    const long double y =
        std::log(std::fabs(static_cast<long double>(s.y))) - power * std::log(static_cast<long double>(s.T));
    sxx += dx * dx;
    sxy += dx * (y - meanY);
  }
  SlopeLine line;
  line.power = power;
  line.slope = static_cast<double>(sxy / sxx);
  // The intercept is the logarithm at 1000/T = 0, the form SlopeLine::valueAt expects.
  line.intercept = static_cast<double>(meanY - (sxy / sxx) * meanX);
  return line;
}

// Ea of a line: a density falls with 1/T (Ea = -kB slope), rho and |R_H| rise.
double energyOf(SlopeQuantity quantity, const SlopeLine& line) {
  // The fit runs against 1000/T, so a density with slope -6.5 has -6500 K against 1/T; times
  // -kB/q, about 8.617e-5 eV/K, that gives Eₐ ≈ 0.560 eV.
  const double perInverseKelvin = line.slope * 1000;  // slope against 1/T
  return (readsAsDensity(quantity) ? -1 : 1) * kBoltzmannEv * perInverseKelvin;
}

std::string electronVoltText(double energy) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3f eV", energy);
  return text;
}
std::string milliElectronVoltText(double energy) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f meV", energy * 1000);
  return text;
}

std::string regimeReading(const SlopeReading& reading, double energy) {
  switch (reading.regime.regime) {
    // In the intrinsic range Eₐ is half the gap: 0.560 eV is told as Eg ≈ 1.120 eV.
    case Regime::Intrinsic: return intrinsicReading(electronVoltText(2 * energy));
    case Regime::FreezeOut: {
      // An Eₐ of 0.0225 eV gives a level of 45.0 meV without compensation, and 22.5 meV with it.
      const double level = reading.regime.compensated ? energy : 2 * energy;
      return freezeOutReading(reading.holes, reading.regime.compensated, milliElectronVoltText(level));
    }
    default: return extrinsicReading();
  }
}

}  // namespace

double SlopeLine::valueAt(double T) const {
  // Undoes fitLine's transformation, multiplying T^power back in. The result is a magnitude and
  // always positive, so the sign of a negative R_H is not restored. T must be above 0.
  return std::exp(intercept + slope * (1000 / T)) * std::pow(T, power);
}

SlopeRegime regimeOfRange(const std::vector<SlopeRegimeSample>& run, double fromT, double toT, SlopeQuantity quantity) {
  if (fromT > toT) std::swap(fromT, toT);
  SlopeRegime result;
  if (run.empty()) return result;
  // Both arrays are indexed by the numeric value of Regime, so its values must stay 0 to 2; a
  // further regime needs larger arrays and wider loops here.
  int count[3] = {0, 0, 0};
  int compensated[3] = {0, 0, 0};
  const bool holes = quantity == SlopeQuantity::Holes;
  for (const SlopeRegimeSample& s : run) {
    if (s.T < fromT || s.T > toT) continue;
    const int r = static_cast<int>(s.regime);
    ++count[r];
    // Holes are judged by their own compensation flag, every other quantity by the electrons'
    // flag.
    if (holes ? s.holesCompensated : s.electronsCompensated) ++compensated[r];
  }
  if (count[0] + count[1] + count[2] == 0) {
    // No solved temperature in the range: the nearest one's.
    const double middle = (fromT + toT) / 2;
    // The run is known to be non-empty here, so the iterator can be dereferenced. Of two equally
    // near temperatures the earlier in the run wins.
    const SlopeRegimeSample& nearest = *std::min_element(run.begin(), run.end(), [middle](const auto& a, const auto& b) {
      return std::fabs(a.T - middle) < std::fabs(b.T - middle);
    });
    result.regime = nearest.regime;
    result.compensated = holes ? nearest.holesCompensated : nearest.electronsCompensated;
    return result;
  }
  // The regimes in the order of rising temperature: freeze-out, extrinsic, intrinsic.
  int best = 0;
  // The strict comparison leaves a tie with the colder regime: counts of 3, 3 and 1 choose the
  // first.
  for (int r = 1; r < 3; ++r)
    if (count[r] > count[best]) best = r;
  result.regime = static_cast<Regime>(best);
  // Only samples of the chosen regime vote, and a strict majority is needed: 2 of 4 is not
  // compensated, 3 of 5 is. holesMajority is left for the caller to set, since the dopant
  // densities are not known here.
  result.compensated = 2 * compensated[best] > count[best];
  return result;
}

SlopeCorrection slopeCorrection(SlopeQuantity quantity, const SlopeRegime& regime) {
  // Resistivity and conductivity also carry the mobility's temperature dependence, so dividing out
  // the density's power of T alone would not straighten them.
  if (quantity == SlopeQuantity::Resistivity || quantity == SlopeQuantity::Conductivity) return SlopeCorrection::None;
  switch (regime.regime) {
    case Regime::Intrinsic: return SlopeCorrection::ThreeHalves;
    // Compensated freeze-out follows the band's density of states, T^3/2; uncompensated freeze-out
    // follows its square root, T^3/4.
    case Regime::FreezeOut: return regime.compensated ? SlopeCorrection::ThreeHalves : SlopeCorrection::ThreeQuarters;
    default: return SlopeCorrection::None;
  }
}

const char* correctionKey(SlopeCorrection correction) {
  switch (correction) {
    case SlopeCorrection::ThreeQuarters: return "T^3/4";
    case SlopeCorrection::ThreeHalves: return "T^3/2";
    default: return "none";
  }
}

SlopeReading readSlope(SlopeQuantity quantity, const std::vector<SlopeSample>& samples, double fromT, double toT,
                       const SlopeRegime& regime) {
  if (fromT > toT) std::swap(fromT, toT);
  SlopeReading reading;
  reading.quantity = quantity;
  reading.regime = regime;
  std::vector<SlopeSample> points;
  bool negative = false, positive = false;
  for (const SlopeSample& s : samples) {
    // The negated comparison also drops a NaN temperature. Zero values go because their logarithm
    // does not exist.
    if (!(s.T >= fromT && s.T <= toT) || !(s.T > 0) || !std::isfinite(s.y) || s.y == 0) continue;
    // Only R_H may be negative, so the sign-change refusal below can arise for it alone.
    if (quantity != SlopeQuantity::HallCoefficient && s.y < 0) continue;
    (s.y < 0 ? negative : positive) = true;
    points.push_back(s);
  }
  if (negative && positive) {
    reading.refusal = signChangeText();
    return reading;
  }
  const auto [coldest, warmest] = std::minmax_element(points.begin(), points.end(),
                                                      [](const SlopeSample& a, const SlopeSample& b) { return a.T < b.T; });
  // The size test must come first: with no points both iterators are the end and may not be
  // dereferenced.
  if (points.size() < 2 || coldest->T == warmest->T) {
    reading.refusal = tooFewPointsText();
    return reading;
  }
  reading.points = static_cast<int>(points.size());
  // The reading reports the span of the points actually used, which can be narrower than the range
  // asked for.
  reading.fromT = coldest->T;
  reading.toT = warmest->T;
  reading.correction = slopeCorrection(quantity, regime);
  // |R_H| goes as 1/n: the density's power of T is divided out inverted.
  const double power = powerOf(reading.correction) * (quantity == SlopeQuantity::HallCoefficient ? -1 : 1);
  reading.plainLine = fitLine(points, 0);
  // For R_H in the intrinsic regime the power is -1.5, so fitLine in effect multiplies |R_H| by
  // T^3/2.
  reading.correctedLine = reading.correction == SlopeCorrection::None ? reading.plainLine : fitLine(points, power);
  reading.plainEnergy = energyOf(quantity, reading.plainLine);
  reading.correctedEnergy = energyOf(quantity, reading.correctedLine);
  switch (quantity) {
    case SlopeQuantity::Electrons: reading.holes = false; break;
    case SlopeQuantity::Holes: reading.holes = true; break;
    case SlopeQuantity::HallCoefficient: reading.holes = positive; break;  // R_H > 0: holes carry
    // These quantities do not tell the carrier's sign, so the caller must have set holesMajority
    // in the regime.
    default: reading.holes = regime.holesMajority;
  }
  return reading;
}

SlopeRun::SlopeRun(double fromT, double toT, double ND, double NA)
    : fromT_(std::min(fromT, toT)), toT_(std::max(fromT, toT)), ND_(ND), NA_(NA) {}

// With NA = 1e15 fully ionised, n = 2e14 counts as compensated and n = 9e15 does not. A NaN
// density compares false and so counts as not compensated.
void SlopeRun::add(double T, double n, double p, const TeachingPoint& point, double rho, double RH) {
  if (!(T >= fromT_ && T <= toT_)) return;
  electrons_.push_back({T, n});
  holes_.push_back({T, p});
  if (std::isfinite(rho)) resistivity_.push_back({T, rho});
  if (std::isfinite(RH)) hall_.push_back({T, RH});
  // Compensated: the carriers fewer than the opposite dopant's ionised atoms, whose charge they
  // then no longer balance alone.
  regimes_.push_back({T, point.regime, n < NA_ * point.acceptorsIonised, p < ND_ * point.donorsIonised});
}

SlopeReading SlopeRun::read(SlopeQuantity quantity) const {
  SlopeRegime regime = regimeOfRange(regimes_, fromT_, toT_, quantity);
  // Must follow regimeOfRange, whose result replaces the whole regime. Equal doping counts as
  // electrons.
  regime.holesMajority = NA_ > ND_;
  const std::vector<SlopeSample>& samples = quantity == SlopeQuantity::Holes            ? holes_
                                            : quantity == SlopeQuantity::Resistivity     ? resistivity_
                                            : quantity == SlopeQuantity::HallCoefficient ? hall_
                                                                                         : electrons_;
  return readSlope(quantity, samples, fromT_, toT_, regime);
}

std::string activationEnergyText(double energy) {
  // The magnitude picks the unit, so small negative energies are in meV too: 0.045 gives 45.0 meV,
  // 0.56 gives 0.560 eV.
  const std::string value = std::fabs(energy) < 0.1 ? milliElectronVoltText(energy) : electronVoltText(energy);
  return "Eₐ = " + value;
}

std::string slopeReadingText(const SlopeReading& reading, bool plain) {
  if (!reading.ok()) return reading.refusal;
  std::string text = regimeReading(reading, reading.correctedEnergy);
  if (reading.quantity == SlopeQuantity::Resistivity || reading.quantity == SlopeQuantity::Conductivity)
    text = estimateReading(text);
  // Without a correction both fits are the same line, so the plain energy would only repeat the
  // reading.
  if (plain && reading.correction != SlopeCorrection::None) text += plainFitText(activationEnergyText(reading.plainEnergy));
  return text;
}

}  // namespace npc
