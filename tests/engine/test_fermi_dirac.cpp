// The Fermi-Dirac integral of order 1/2 against the mpmath table (fermi_dirac_half_table.h, made by
// make_fermi_dirac_table.py): its accuracy in every piece, its range at both ends, its order
// across the switch points, and its silence under the model's floating-point traps.
#include <gtest/gtest.h>

#include <fenv.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/fermi_dirac.h"
#include "fermi_dirac_half_table.h"

namespace npc {
namespace {

using test::kFermiDiracHalfTable;

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
constexpr Extended kSmallestNormal = std::numeric_limits<Extended>::min();
constexpr Extended kSmallestSubnormal = std::numeric_limits<Extended>::denorm_min();

std::string text(Extended x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.21Lg (%La)", x, x);
  return buffer;
}

Extended relativeError(Extended actual, Extended expected) { return std::fabs(actual - expected) / expected; }

// The error each piece is held to in these tests; the contract is 1e-12 everywhere. The bounds
// are the errors measured with GSL 2.7 and glibc's expl, with a margin of about 2 to 10.
Extended pieceTolerance(Extended eta) {
  if (eta < -2) return 2e-18L;    // the series at extended precision
  if (eta < 30) return 2e-15L;    // GSL at double precision (measured 7.7e-16)
  if (eta < 40) return 2e-16L;    // the Sommerfeld expansion near its start (7.4e-17 at 30)
  return 2e-18L;                  // the Sommerfeld expansion (within 6e-20 from 40 on)
}

TEST(FermiDiracHalf, MatchesTheTableWithin1e12AndEachPieceWithinItsBound) {
  struct Piece {
    const char* name;
    Extended from, to, worst, worstEta;
    int rows;
  };
  Piece pieces[] = {{"series", -kInf, -2, 0, 0, 0},
                    {"GSL", -2, 30, 0, 0, 0},
                    {"Sommerfeld, start", 30, 40, 0, 0, 0},
                    {"Sommerfeld", 40, kInf, 0, 0, 0}};
  for (const auto& row : kFermiDiracHalfTable) {
    if (!(row.value >= kSmallestNormal) || row.value == kInf) continue;  // tested below
    const Extended f = fermiDiracHalf(row.eta);
    const Extended error = relativeError(f, row.value);
    EXPECT_LE(error, 1e-12L) << "eta = " << text(row.eta) << ": " << text(f) << " for " << text(row.value);
    EXPECT_LE(error, pieceTolerance(row.eta))
        << "eta = " << text(row.eta) << ": " << text(f) << " for " << text(row.value);
    for (Piece& piece : pieces) {
      if (row.eta >= piece.from && row.eta < piece.to) {
        ++piece.rows;
        if (error >= piece.worst) piece.worst = error, piece.worstEta = row.eta;
      }
    }
  }
  for (const Piece& piece : pieces) {
    EXPECT_GE(piece.rows, 10) << piece.name;
    std::printf("%-18s %3d rows, largest relative error %.3Lg at eta = %.12Lg\n", piece.name, piece.rows,
                piece.worst, piece.worstEta);
  }
}

TEST(FermiDiracHalf, TheTableCoversTheRangeAndTheSwitchPoints) {
  const auto has = [](Extended eta) {
    return std::any_of(std::begin(kFermiDiracHalfTable), std::end(kFermiDiracHalfTable),
                       [&](const auto& row) { return row.eta == eta; });
  };
  for (const Extended eta : {-100.0L, -10.0L, 0.0L, 100.0L, 1e3L}) EXPECT_TRUE(has(eta)) << text(eta);
  for (const Extended eta : {-11355.0L, -45.0L, -2.0L, -1.0L, 1.0L, 4.0L, 10.0L, 30.0L, 1e4L, 1e10L, 1e3000L}) {
    EXPECT_TRUE(has(eta)) << text(eta);
    EXPECT_TRUE(has(std::nextafter(eta, -kInf))) << text(eta);
    EXPECT_TRUE(has(std::nextafter(eta, kInf))) << text(eta);
  }
}

// Below the smallest normal extended number F is e^eta to within its subnormal spacing, positive
// while e^eta is, and 0 below that; above its range, +inf.
TEST(FermiDiracHalf, SubnormalZeroAndInfiniteEnds) {
  int subnormal = 0, zero = 0, infinite = 0;
  for (const auto& row : kFermiDiracHalfTable) {
    const Extended f = fermiDiracHalf(row.eta);
    if (row.value == kInf) {
      EXPECT_EQ(f, kInf) << "eta = " << text(row.eta);
      ++infinite;
    } else if (row.value < kSmallestNormal) {
      EXPECT_LE(std::fabs(f - row.value), kSmallestSubnormal)
          << "eta = " << text(row.eta) << ": " << text(f) << " for " << text(row.value);
      EXPECT_GE(f, 0) << "eta = " << text(row.eta);
      if (row.value >= 2 * kSmallestSubnormal) {
        EXPECT_GT(f, 0) << "eta = " << text(row.eta);
      }
      ++(row.value == 0 ? zero : subnormal);
    }
  }
  EXPECT_GE(subnormal, 8);
  EXPECT_GE(zero, 3);
  EXPECT_GE(infinite, 1);
}

TEST(FermiDiracHalf, PositiveWhereverTheExponentialIsAndZeroBelow) {
  // From the extended exponential's lower end down through its subnormal results.
  for (Extended eta = kExplLowerBound; eta > -11410; eta -= 0.125L) {
    const Extended f = fermiDiracHalf(eta);
    EXPECT_EQ(f, std::exp(eta)) << "eta = " << text(eta);  // one term: e^eta itself
    if (std::exp(eta) > 0) {
      EXPECT_GT(f, 0) << "eta = " << text(eta);
    }
  }
  EXPECT_GT(fermiDiracHalf(kExplLowerBound), kSmallestNormal);
  EXPECT_GT(fermiDiracHalf(-11399.0L), 0);
  EXPECT_EQ(fermiDiracHalf(-11400.0L), 0);
  EXPECT_EQ(fermiDiracHalf(-1e6L), 0);
  EXPECT_EQ(fermiDiracHalf(-LDBL_MAX), 0);
  EXPECT_EQ(fermiDiracHalf(-kInf), 0);
  // Where double's exponential has long underflowed, F is still the Boltzmann value.
  EXPECT_GT(fermiDiracHalf(-746.0L), 0);
  EXPECT_LE(relativeError(fermiDiracHalf(-5000.0L), std::exp(-5000.0L)), 1e-18L);
}

TEST(FermiDiracHalf, NaNAndInfinities) {
  EXPECT_TRUE(std::isnan(fermiDiracHalf(std::numeric_limits<Extended>::quiet_NaN())));
  EXPECT_EQ(fermiDiracHalf(kInf), kInf);
  EXPECT_EQ(fermiDiracHalf(LDBL_MAX), kInf);
  EXPECT_EQ(fermiDiracHalf(-kInf), 0);
  EXPECT_EQ(fermiDiracHalf(0.0L), fermiDiracHalf(-0.0L));
  EXPECT_LE(relativeError(fermiDiracHalf(0.0L), 0.7651470246254079453672688L), 1e-15L);
  // The largest results: eta^1.5 / Gamma(5/2) up to the extended range.
  EXPECT_GT(fermiDiracHalf(1.35e3288L), 1e4932L);
  EXPECT_LT(fermiDiracHalf(1.35e3288L), kInf);
  EXPECT_EQ(fermiDiracHalf(1.36e3288L), kInf);
}

// The switch points of the pieces, GSL's own among them, and of the branches in the pieces.
const std::vector<Extended> kSwitchPoints = {-45, -2, -1, 1, 4, 10, 30, 1e10L, 1e3000L};

Extended stepsAway(Extended x, int steps) {
  for (int i = 0; i < std::abs(steps); ++i) x = std::nextafter(x, steps < 0 ? -kInf : kInf);
  return x;
}

// Every value just below a switch point (128 extended numbers, and 16 doubles with an extended
// number either side of each) is at most every value at and just above it: F never goes down
// across a switch point, whatever the pieces' own rounding.
TEST(FermiDiracHalf, NonDecreasingAcrossEverySwitchPoint) {
  for (const Extended s : kSwitchPoints) {
    std::vector<Extended> below, above;
    for (int i = 1; i <= 128; ++i) below.push_back(stepsAway(s, -i));
    for (int i = 0; i < 128; ++i) above.push_back(stepsAway(s, i));
    if (std::fabs(s) < DBL_MAX) {
      double left = static_cast<double>(s), right = left;
      for (int i = 1; i <= 16; ++i) {
        left = std::nextafter(left, -HUGE_VAL);
        right = std::nextafter(right, HUGE_VAL);
        for (int j = -1; j <= 1; ++j) {
          below.push_back(stepsAway(left, j));
          above.push_back(stepsAway(right, j));
        }
      }
    }
    Extended highestBelow = 0, highestBelowEta = 0;
    for (const Extended eta : below) {
      if (fermiDiracHalf(eta) > highestBelow) highestBelow = fermiDiracHalf(eta), highestBelowEta = eta;
    }
    for (const Extended eta : above) {
      EXPECT_GE(fermiDiracHalf(eta), highestBelow)
          << "switch " << text(s) << ": F(" << text(eta) << ") = " << text(fermiDiracHalf(eta))
          << " below F(" << text(highestBelowEta) << ") = " << text(highestBelow);
    }
    // At a coarser scale it rises strictly.
    const Extended delta = 1e-12L * std::max(1.0L, std::fabs(s));
    EXPECT_LT(fermiDiracHalf(s - delta), fermiDiracHalf(s)) << text(s);
    EXPECT_LT(fermiDiracHalf(s), fermiDiracHalf(s + delta)) << text(s);
  }
}

// Inside the extended pieces F rises by one or two units in the last place from one extended
// number to the next, and its rounding may take back about as much: F may go down by a few units
// of 2^-64 there, never more.
TEST(FermiDiracHalf, ExtendedPiecesWobbleOnlyInTheirLastBits) {
  for (const Extended start : {-11355.0L, -700.0L, -45.5L, -44.5L, -10.0L, -3.0L, -2.25L, 30.0L, 31.0L,
                               50.0L, 1e4L, 1e20L}) {
    Extended eta = start, previous = fermiDiracHalf(eta), worst = 0;
    int decreases = 0;
    for (int i = 0; i < 20000; ++i) {
      eta = std::nextafter(eta, kInf);
      const Extended f = fermiDiracHalf(eta);
      if (f < previous) ++decreases, worst = std::max(worst, (previous - f) / f);
      EXPECT_GE(f, previous * (1 - 0x1p-62L)) << "eta = " << text(eta);
      previous = f;
    }
    std::printf("from %.6Lg: %d decreases in 20000 steps, worst %.3Lg\n", start, decreases, worst);
  }
}

// GSL works on eta rounded to double: its pieces are steps one double wide, and from one double
// to the next they may go down by the last bits of double (measured up to 3.4e-16 relative),
// never more than 1e-15.
TEST(FermiDiracHalf, GslPiecesWobbleOnlyInTheirLastBits) {
  for (const double start : {-1.9, -1.0000001, -0.5, 0.5, 2.0, 7.0, 15.0, 29.99}) {
    double x = start;
    Extended previous = fermiDiracHalf(x);
    for (int i = 0; i < 20000; ++i) {
      x = std::nextafter(x, HUGE_VAL);
      const Extended f = fermiDiracHalf(x);
      EXPECT_GE(f, previous * (1 - 1e-15L)) << "eta = " << text(x);
      previous = f;
    }
  }
}

// Strictly increasing over the whole range at steps of 1/64 (1/4 above 100).
TEST(FermiDiracHalf, IncreasingOverTheWholeRange) {
  Extended previous = 0;
  for (Extended eta = kExplLowerBound; eta <= 1e4L; eta += (eta < 100 ? 0.015625L : 0.25L)) {
    const Extended f = fermiDiracHalf(eta);
    ASSERT_GT(f, previous) << "eta = " << text(eta);
    previous = f;
  }
}

std::vector<Extended> silentArguments() {
  std::vector<Extended> etas;
  for (const auto& row : kFermiDiracHalfTable) etas.push_back(row.eta);
  for (const Extended eta : {0.0L, -0.0L, kInf, -kInf, LDBL_MAX, -LDBL_MAX, kSmallestNormal, -kSmallestNormal,
                             kSmallestSubnormal, -kSmallestSubnormal, 1e-4940L, 1.36e3288L, 1e4000L,
                             std::numeric_limits<Extended>::quiet_NaN()}) {
    etas.push_back(eta);
  }
  for (Extended eta = -11500; eta < 200; eta += 0.37L) etas.push_back(eta);
  return etas;
}

// No overflow, division by zero or invalid operation is raised, for any argument.
TEST(FermiDiracHalf, RaisesNoFloatingPointFault) {
  for (const Extended eta : silentArguments()) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const Extended f = fermiDiracHalf(eta);
    const int raised = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(raised, 0) << "eta = " << text(eta) << ", F = " << text(f);
  }
}

// The same with the model's traps unmasked (overflow, division by zero, invalid operation): a
// fault would end the test program with SIGFPE.
TEST(FermiDiracHalf, SilentUnderTheModelsTraps) {
  const std::vector<Extended> etas = silentArguments();
  std::vector<Extended> results(etas.size());
  fenv_t saved;
  std::fegetenv(&saved);
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
  for (std::size_t i = 0; i < etas.size(); ++i) results[i] = fermiDiracHalf(etas[i]);
  const int raised = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
  std::fesetenv(&saved);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(results.size(), etas.size());
}

}  // namespace
}  // namespace npc
