#include "engine/fermi_dirac.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_sf_fermi_dirac.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// Three pieces, each within 1e-12 of F with a wide margin (the table of
// tests/engine/fermi_dirac_half_table.h, made with mpmath, measures them):
//
//   eta < -2          the alternating series sum_k (-1)^(k+1) e^(k eta) / k^1.5 at extended
//                     precision, e^eta from expl (positive down to e^eta's own underflow near
//                     -11399.8, a subnormal below -11355.14; 0 further down). Within a few
//                     units of 2^-64 (measured: 1.5e-19).
//   -2 <= eta < 30    GSL's gsl_sf_fermi_dirac_half_e at double precision (its series, then
//                     Chebyshev fits on [-1, 1), [1, 4), [4, 10) and [10, 30)). Within 8e-16
//                     (measured with GSL 2.7: 7.7e-16 in its series below -1, 4.3e-16 in its fits).
//   eta >= 30         the Sommerfeld expansion (4 / (3 sqrt(pi))) eta^1.5 sum_k a_k eta^-2k
//                     to k = 15 at extended precision: within 8e-17 near 30, 1.7e-18 from 36 on,
//                     1.5e-19 from 40 on (its remainder there is below 6e-20).
//
// Monotonicity: F rises by about one unit in the last place per step of eta's last place, so
// any evaluation in finite precision wobbles at that level. The extended pieces wobble by a few
// units of 2^-64; GSL's double pieces, taken on eta rounded to double, are constant over each
// double's rounding interval and may go down by up to about 4e-16 relative from one double to
// the next. Where two pieces meet (at -2 and 30, and at GSL's own switch points -1, 1, 4, 10,
// where its fits disagree by a few 1e-16 and went down at 1) each GSL piece is clamped into
// [F at its start, F at its end], both computed once (the series at -2, GSL's next fit at its
// start, the Sommerfeld expansion at 30): F never goes down across a switch point. A clamp only
// moves a value towards the exact one's bracket, so it costs no accuracy beyond the pieces' own.
//
// No floating-point exception other than underflow and inexact is raised for any argument,
// NaN and infinities included, so the function runs as well with the model's traps unmasked.

namespace npc {

namespace {

constexpr Extended kSeriesBelow = -2;      // the series for eta below
constexpr Extended kOneTermBelow = -45;    // e^(2 eta) / 2^1.5 < 2^-67 e^eta: e^eta alone
constexpr Extended kAsymptoticFrom = 30;   // the Sommerfeld expansion from here on
constexpr double kGslPieceStarts[] = {-1, 1, 4, 10};  // GSL's own switch points inside

// The series stops once a term is below 2^-66 of the sum; at eta = -2 that is the 24th term.
constexpr int kSeriesTermsMax = 40;
constexpr Extended kSeriesTolerance = 0x1p-66L;

// 4 / (3 sqrt(pi)) = 1 / Gamma(5/2), and the expansion's coefficients
// a_k = 2 (1 - 2^(1-2k)) zeta(2k) Gamma(5/2) / Gamma(5/2 - 2k)   (a_1 = pi^2/8, a_2 = 7 pi^4/640),
// to 25 digits from mpmath (make_fermi_dirac_table.py --coefficients prints them).
constexpr Extended kSommerfeldFactor = 0.7522527780636750492641059L;
constexpr std::array<Extended, 16> kSommerfeld = {
    1.0L,
    1.233700550136169827354311L,
    1.065411933184401657273566L,
    9.701518554959126805969011L,
    2.427150481466783182609611e+2L,
    1.186569174544562355667877e+4L,
    9.588433951441106180104626e+5L,
    1.158013574749065758053047e+8L,
    1.954237009972680073539498e+10L,
    4.392197855056560499082339e+12L,
    1.268250756252705624397369e+15L,
    4.575217874470741527455453e+17L,
    2.016527638699228779216644e+20L,
    1.066239036623464961114675e+23L,
    6.661328455748916355117187e+25L,
    4.854443125689991658136266e+28L,
};
// From here on pi^2 / (8 eta^2) < 2^-66: the expansion is eta^1.5 / Gamma(5/2) alone.
constexpr Extended kLeadingTermFrom = 1e10L;
// From here on eta^1.5 comes near the extended range: it is formed scaled down by 2^-10000
// (exactly), compared with the largest extended number scaled alike, and scaled back.
constexpr Extended kScaledFrom = 1e3000L;
constexpr Extended kScaleDown = 0x1p-10000L;
constexpr Extended kScaleUp = 0x1p10000L;

using InverseRootPowers = std::array<Extended, kSeriesTermsMax + 1>;  // [k] = k^-1.5

Extended seriesPiece(Extended eta, const InverseRootPowers& inverse) {
  const Extended x = std::exp(eta);  // expl: no exception but underflow and inexact
  if (eta < kOneTermBelow) return x;
  Extended sum = x;
  Extended power = x;
  for (int k = 2; k <= kSeriesTermsMax; ++k) {
    power *= x;
    const Extended term = power * inverse[k];
    sum += (k % 2 == 1) ? term : -term;
    if (term < sum * kSeriesTolerance) break;
  }
  return sum;
}

Extended asymptoticPiece(Extended eta) {
  if (eta < kLeadingTermFrom) {
    const Extended t = 1 / (eta * eta);
    Extended s = kSommerfeld.back();
    for (int k = static_cast<int>(kSommerfeld.size()) - 2; k >= 0; --k) s = s * t + kSommerfeld[k];
    return ((kSommerfeldFactor * eta) * std::sqrt(eta)) * s;
  }
  if (eta < kScaledFrom) return (kSommerfeldFactor * eta) * std::sqrt(eta);
  // Also for eta = +inf: inf <= max is false.
  const Extended scaled = ((kSommerfeldFactor * eta) * kScaleDown) * std::sqrt(eta);
  if (!(scaled <= std::numeric_limits<Extended>::max() * kScaleDown)) {
    return std::numeric_limits<Extended>::infinity();
  }
  return scaled * kScaleUp;
}

Extended gslValue(double x) {
  gsl_sf_result result;
  gsl_sf_fermi_dirac_half_e(x, &result);  // no error on [-2, 30)
  return result.val;
}

// Set up once, thread-safe (a function-local static): GSL's error handler off (GSL would abort
// the program on an error), the series' coefficients, and F at the switch points that bound
// the GSL pieces.
struct Setup {
  InverseRootPowers inverse{};
  // meet[i] <= F <= meet[i + 1] on the i-th GSL piece [-2, -1), [-1, 1), [1, 4), [4, 10), [10, 30).
  std::array<Extended, 6> meet{};

  Setup() {
    gsl_set_error_handler_off();
    for (int k = 1; k <= kSeriesTermsMax; ++k) {
      inverse[k] = 1 / (static_cast<Extended>(k) * std::sqrt(static_cast<Extended>(k)));
    }
    meet[0] = seriesPiece(kSeriesBelow, inverse);
    for (int i = 0; i < 4; ++i) meet[i + 1] = gslValue(kGslPieceStarts[i]);
    meet[5] = asymptoticPiece(kAsymptoticFrom);
  }
};

const Setup& setup() {
  static const Setup s;
  return s;
}

}  // namespace

namespace {

// GSL's piece at x in [-2, 30), clamped into its bracket.
Extended middlePiece(const Setup& s, double x) {
  const int piece = x < kGslPieceStarts[0]   ? 0
                    : x < kGslPieceStarts[1] ? 1
                    : x < kGslPieceStarts[2] ? 2
                    : x < kGslPieceStarts[3] ? 3
                                             : 4;
  const Extended value = gslValue(x);
  if (value < s.meet[piece]) return s.meet[piece];
  if (value > s.meet[piece + 1]) return s.meet[piece + 1];
  return value;
}

template <class Middle>
Extended fermiDiracHalfWith(Extended eta, Middle middle) {
  if (std::isnan(eta)) return eta;  // a quiet test: no invalid operation
  const Setup& s = setup();
  if (eta < kSeriesBelow) return seriesPiece(eta, s.inverse);
  if (eta >= kAsymptoticFrom) return asymptoticPiece(eta);
  const double x = static_cast<double>(eta);  // in [-2, 30]
  if (x >= static_cast<double>(kAsymptoticFrom)) return asymptoticPiece(eta);
  return middle(s, x);
}

}  // namespace

Extended fermiDiracHalf(Extended eta) { return fermiDiracHalfWith(eta, middlePiece); }

Extended fermiDiracHalf(Extended eta, FermiDiracMemo& memo) {
  return fermiDiracHalfWith(eta, [&memo](const Setup& s, double x) {
    if (x != memo.argument) {
      memo.argument = x;
      memo.value = middlePiece(s, x);
    }
    return memo.value;
  });
}

Extended fermiDiracMinusHalf(Extended eta) {
  if (std::isnan(eta)) return eta;
  if (eta < -700) return std::exp(eta);
  setup();  // GSL's error handler off
  gsl_sf_result result;
  if (gsl_sf_fermi_dirac_mhalf_e(static_cast<double>(std::min<Extended>(eta, 1e300L)), &result) != GSL_SUCCESS) {
    return eta < 0 ? std::exp(eta) : 2 * std::sqrt(eta / 3.141592653589793238463L);  // the limits at both ends
  }
  return result.val;
}

}  // namespace npc

namespace npc {

namespace {

// The pieces' bounds, with a margin of about 2 to 30 over what they are measured or counted to
// be: e^eta alone (below -45) 4 units of 2^-64 (expl within a unit of 2^-63); the series to -10,
// where a handful of terms below e^-10 of the first count, 12 units (measured: 2.8; each sum may
// add a unit, the exponential two); to -5, with up to ten terms, 24 units; on to -2 with up to two
// dozen terms and sums, 64 units; GSL 4e-15 (measured 7.7e-16) plus twice
// what rounding eta to double may cost (F'/F <= 1); the start of the Sommerfeld expansion 1e-15
// (7.4e-17 at 30); 2^-56 from 41 on (within 6e-20 from 40 on).
constexpr Extended kOneTermErrorBound = 4 * 0x1p-64L;
constexpr Extended kShortSeriesErrorBound = 12 * 0x1p-64L;
constexpr Extended kShortSeriesBelow = -10;
constexpr Extended kMiddleSeriesErrorBound = 24 * 0x1p-64L;
constexpr Extended kMiddleSeriesBelow = -5;
constexpr Extended kSeriesErrorBound = 64 * 0x1p-64L;
constexpr Extended kGslErrorBound = 4e-15L;
constexpr Extended kSommerfeldStartErrorBound = 1e-15L;
constexpr Extended kSommerfeldErrorBound = 0x1p-56L;

Extended gslErrorBound(Extended eta) { return kGslErrorBound + std::fabs(eta) * 0x1p-52L; }

// From a at x = from to b at x = from + kRamp: a change of at most about 1e-12 per unit of eta.
constexpr Extended kRamp = 1.0L / 64;
Extended ramp(Extended x, Extended from, Extended a, Extended b) { return a + (b - a) * ((x - from) / kRamp); }

}  // namespace

Extended fermiDiracHalfErrorBound(Extended eta) {
  if (eta < kOneTermBelow) return kOneTermErrorBound;
  if (eta < kOneTermBelow + kRamp) return ramp(eta, kOneTermBelow, kOneTermErrorBound, kShortSeriesErrorBound);
  if (eta < kShortSeriesBelow) return kShortSeriesErrorBound;
  if (eta < kShortSeriesBelow + kRamp) {
    return ramp(eta, kShortSeriesBelow, kShortSeriesErrorBound, kMiddleSeriesErrorBound);
  }
  if (eta < kMiddleSeriesBelow) return kMiddleSeriesErrorBound;
  if (eta < kMiddleSeriesBelow + kRamp) {
    return ramp(eta, kMiddleSeriesBelow, kMiddleSeriesErrorBound, kSeriesErrorBound);
  }
  if (eta < kSeriesBelow - kRamp) return kSeriesErrorBound;
  if (eta < kSeriesBelow) return ramp(eta, kSeriesBelow - kRamp, kSeriesErrorBound, gslErrorBound(kSeriesBelow));
  if (eta < kAsymptoticFrom) return gslErrorBound(eta);
  if (eta < kAsymptoticFrom + kRamp) {
    return ramp(eta, kAsymptoticFrom, gslErrorBound(kAsymptoticFrom), kSommerfeldStartErrorBound);
  }
  if (eta < 40) return kSommerfeldStartErrorBound;
  if (eta < 40 + kRamp) return ramp(eta, 40, kSommerfeldStartErrorBound, kSommerfeldErrorBound);
  return kSommerfeldErrorBound;
}

LogFermiDirac logFermiDiracHalf(double eta) {
  if (eta < -2) {
    // F = e^eta s and F_-1/2 = e^eta s', s = sum (-1)^(k+1) e^((k-1) eta) / k^1.5, s' with k^0.5.
    if (eta < -40) {
      const double x = std::exp(eta);  // 0 far down: then ln F is eta to every digit
      return {eta + std::log1p(-x * 0.35355339059327376), (1 - x * 0.70710678118654752) / (1 - x * 0.35355339059327376)};
    }
    // k^-1/2 and k^-3/2, formed once.
    struct InverseRoots {
      double half[41], threeHalves[41];
      InverseRoots() {
        for (int k = 1; k <= 40; ++k) {
          half[k] = 1 / std::sqrt(static_cast<double>(k));
          threeHalves[k] = half[k] / k;
        }
      }
    };
    static const InverseRoots roots;
    const double x = std::exp(eta);
    double s = 1, ds = 1, power = 1;
    for (int k = 2; k <= 40; ++k) {
      power *= -x;
      s += power * roots.threeHalves[k];
      ds += power * roots.half[k];
      if (std::fabs(power) < 1e-17) break;
    }
    return {eta + std::log(s), ds / s};
  }
  if (eta < 30) {
    setup();  // GSL's error handler off
    const double f = gsl_sf_fermi_dirac_half(eta);
    return {std::log(f), gsl_sf_fermi_dirac_mhalf(eta) / f};
  }
  // Sommerfeld: F = eta^1.5 / Gamma(5/2) (1 + a1 t + a2 t^2 + a3 t^3), t = eta^-2.
  const double t = 1 / (eta * eta);
  const double a1 = static_cast<double>(kSommerfeld[1]), a2 = static_cast<double>(kSommerfeld[2]),
               a3 = static_cast<double>(kSommerfeld[3]);
  const double series = 1 + t * (a1 + t * (a2 + t * a3));
  const double dSeries = -2 * t / eta * (a1 + t * (2 * a2 + t * 3 * a3));  // d/d eta
  return {std::log(static_cast<double>(kSommerfeldFactor)) + 1.5 * std::log(eta) + std::log(series),
          1.5 / eta + dSeries / series};
}

}  // namespace npc
