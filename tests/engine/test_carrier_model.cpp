// The carrier model and the Fermi-level solver against known values of silicon.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/carrier_model.h"
#include "engine/fermi_solver.h"

namespace npc {
namespace {

// Keeps the reports instead of refusing them: most tests then require the list to be empty, the
// fault tests check its exact texts.
struct NoReports : MathReportSink {
  std::vector<std::string> reports;
  void mathReport(const std::string& text) override { reports.push_back(text); }
};

// Densities are in cm^-3 and depths in meV. The three zeros are the sweep's range, which plays no
// part when one temperature is solved directly.
EngineState stateFor(double T, double ND = 1e16, double dED = 39, double NA = 1e10, double dEA = 45) {
  return stateForTemperature(T, {ND, dED, NA, dEA, 0, 0, 0});
}

// Agreement to the significant digits a value is quoted with.
::testing::AssertionResult closeTo(double actual, double expected, int digits) {
  // Zero has no leading digit to scale by (its log10 is minus infinity), so an expected 0 must be
  // met exactly.
  if (expected == 0) {
    if (actual == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not exactly 0";
  }
  // Half a unit of the last digit, relative to the value: 1.0745 at 5 digits allows about 5.4e-5.
  // The factor 1.0001 leaves room for rounding right at the limit.
  const double tolerance = 0.5 * std::pow(10.0, -(digits - 1)) * std::fabs(expected) * 1.0001;
  // Quoted values are rounded: compare with the tolerance of the last quoted digit.
  const double scale = std::pow(10.0, std::floor(std::log10(std::fabs(expected))));
  if (std::fabs(actual - expected) <= std::max(tolerance, 0.5 * scale * std::pow(10.0, -(digits - 1))))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " differs from " << expected << " at " << digits
                                       << " digits";
}

// Joules per eV: the engine's energies are divided by it to compare them with values quoted in eV.
constexpr double kQ = 1.602e-19;

// 1.12 * 1.602e-19 gives 1.79424e-19 J. The extended return value must equal the widened double,
// so it may carry no digits beyond double precision.
TEST(CarrierModel, BandGapAtZeroKelvinIsExactly112eV) {
  NoReports reports;
  EngineState s = stateFor(0);
  const Extended gap = temperatureSetup(s, reports);
  EXPECT_EQ(gap, static_cast<Extended>(1.7942400000000002e-19));
  EXPECT_EQ(s.Eg, 1.7942400000000002e-19);
  EXPECT_EQ(s.Nc, 0);
  EXPECT_EQ(s.Nv, 0);
}

struct SetupCase {
  double T, EgEv, Nc, Nv;
};

TEST(CarrierModel, TemperatureSetupTable) {
  // Nc and Nv grow as T^1.5, which links the rows: from 10 K to 1000 K the factor is 100^1.5 =
  // 1000, from 2.896e22 to 2.896e25.
  const SetupCase cases[] = {{300, 1.0745, 4.759e24, 1.024e25},
                             {1000, 0.8309, 2.896e25, 6.231e25},
                             {100, 1.1136, 9.158e23, 1.971e24},
                             {10, 1.1199, 2.896e22, 6.231e22}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.T);
    NoReports reports;
    EngineState s = stateFor(c.T);
    temperatureSetup(s, reports);
    EXPECT_TRUE(closeTo(s.Eg / kQ, c.EgEv, 5));
    EXPECT_EQ(s.EgShown, s.Eg);
    EXPECT_TRUE(closeTo(s.Nc, c.Nc, 4));
    EXPECT_TRUE(closeTo(s.Nv, c.Nv, 4));
    EXPECT_TRUE(reports.reports.empty());
  }
}

TEST(CarrierModel, CarriersAtMidGap) {
  struct Case {
    double T, n, p, NDplus, NAminus;
  };
  // Densities here are per m^3: the donors' 1e16 cm^-3 are 1e22, fully ionised at 300 K, and 97.5
  // % ionised at 1000 K.
  const Case cases[] = {{300, 2.713e16, 9.727e15, 1.000e22, 1.000e16},
                        {1000, 1.403e24, 5.031e23, 9.752e21, 9.484e15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.T);
    NoReports reports;
    EngineState s = stateFor(c.T);
    // The setup must come first: it fills in the gap and the densities of states that
    // carrierEvaluation needs, and returns the gap that is halved here at extended precision.
    s.EF = temperatureSetup(s, reports) * 0.5L;
    carrierEvaluation(s, reports);
    EXPECT_TRUE(closeTo(s.n, c.n, 4));
    EXPECT_TRUE(closeTo(s.p, c.p, 4));
    EXPECT_TRUE(closeTo(s.NDplus, c.NDplus, 4));
    EXPECT_TRUE(closeTo(s.NAminus, c.NAminus, 4));
    if (c.T == 300) {
      // The donor level lies 39 meV below the gap's upper edge, 1.0745 - 0.039 = 1.0355 eV; the
      // acceptor level lies 45 meV above zero.
      EXPECT_TRUE(closeTo(s.ED / kQ, 1.0355, 5));
      EXPECT_TRUE(closeTo(s.EA / kQ, 0.045, 4));
    }
  }
}

TEST(CarrierModel, HolesVanishExactlyAboveTheExpRangeAt10K) {
  NoReports reports;
  EngineState s = stateFor(10);
  temperatureSetup(s, reports);
  // 708.396 kB T at 10 K is about 0.611 eV.
  s.EF = static_cast<Extended>(0.60 * kQ);
  carrierEvaluation(s, reports);
  EXPECT_GT(s.p, 0);
  s.EF = static_cast<Extended>(0.62 * kQ);
  carrierEvaluation(s, reports);
  EXPECT_EQ(s.p, 0);
}

TEST(CarrierModel, NoDopingGivesNoIonisedImpurities) {
  NoReports reports;
  EngineState s = stateFor(300, 0, 0, 0, 45);
  temperatureSetup(s, reports);
  // Low, middle and high levels, since the zeros must hold wherever the Fermi level lies.
  for (double ev : {0.01, 0.5, 1.0}) {
    s.EF = static_cast<Extended>(ev * kQ);
    carrierEvaluation(s, reports);
    EXPECT_EQ(s.NDplus, 0);
    EXPECT_EQ(s.NAminus, 0);
    EXPECT_EQ(s.ED, s.Eg);  // a depth of 0 puts the donor level on the band edge
  }
}

// The solver's table: steps, how it ended, EF, n and p in cm^-3, the band gap shown.
struct SolveCase {
  const char* name;
  double T, ND, dED, NA, dEA;
  int steps;
  // False means that the charge mismatch was still above the threshold when the bisection stopped.
  bool endsByMismatch;
  double EF, n, p, EgShown;
};

TEST(FermiSolver, Table) {
  const SolveCase cases[] = {
      {"defaults", 10, 1e16, 39, 1e10, 45, 51, true, 1.092, 1954, 0, 1.1199},
      {"defaults", 100, 1e16, 39, 1e10, 45, 64, false, 1.057, 7.903e15, 1.085e-35, 1.1136},
      {"defaults", 300, 1e16, 39, 1e10, 45, 64, false, 0.8687, 9.969e15, 2.647e4, 1.0745},
      {"defaults", 1000, 1e16, 39, 1e10, 45, 64, false, 0.3717, 8.450e17, 8.352e17, 0.8309},
      {"donors only", 10, 1e16, 39, 0, 0, 42, true, 1.099, 4.421e6, 0, 1.1199},
      {"acceptors only", 10, 0, 0, 1e10, 45, 26, true, 0.02984, 0, 57.66, 1.1199},
      {"acceptors only", 300, 0, 0, 1e10, 45, 46, true, 0.5162, 1.200e10, 2.200e10, 1.0745},
      {"no doping", 100, 0, 0, 0, 0, 1, true, 0.5568, 4.891e-10, 1.754e-10, 1.1136},
      {"no doping", 300, 0, 0, 0, 0, 49, true, 0.5240, 1.624e10, 1.624e10, 1.0745},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.T) + " K");
    NoReports reports;
    EngineState s = stateFor(c.T, c.ND, c.dED, c.NA, c.dEA);
    const int steps = solveTemperature(s, reports);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(s.mismatch <= kMismatchThreshold, c.endsByMismatch);
    // The solver leaves EF and EgShown in eV but the densities per m^3, hence the 1e-6 for n and p
    // only.
    EXPECT_TRUE(closeTo(static_cast<double>(s.EF), c.EF, 4));
    EXPECT_TRUE(closeTo(s.n * 1e-6, c.n, 4));
    EXPECT_TRUE(closeTo(s.p * 1e-6, c.p, 4));
    EXPECT_TRUE(closeTo(s.EgShown, c.EgShown, 5));
    EXPECT_TRUE(reports.reports.empty());
  }
}

TEST(FermiSolver, NoDopingAtLowTemperatureAcceptsMidGapAtOnce) {
  NoReports reports;
  EngineState s = stateFor(100, 0, 0, 0, 0);
  // A copy takes the setup, so that s reaches the solver untouched and the gap is still known for
  // the expected value.
  EngineState setup = s;
  const Extended gap = temperatureSetup(setup, reports);
  EXPECT_EQ(solveTemperature(s, reports), 1);
  // Compared bit for bit, so the halving comes before the conversion to eV. Mid-gap is the first
  // level tried, and n and p near 1e-10 cm^-3 already differ by less than the threshold.
  EXPECT_EQ(s.EF, (gap * 0.5L) * kJouleToEv);
}

TEST(FermiSolver, AcceptorsFarAboveTheDensityOfStatesWalkThroughTheSubnormals) {
  NoReports reports;
  EngineState s = stateFor(300, 0, 0, 1e21, 45);
  // Even at the valence band edge the holes reach only about Nv, too few to balance the acceptors,
  // so each step halves the upper bound towards 0. From a gap of about 2^-62.3 J down to the
  // smallest extended value, 2^-16445, that takes 16383 halvings.
  EXPECT_EQ(solveTemperature(s, reports), 16383);
  const Extended smallest = std::numeric_limits<Extended>::denorm_min();
  EXPECT_EQ(s.EF, smallest * kJouleToEv);
  // About 2.275e-4932 eV would become 0 as a double, so it is scaled up before the cast.
  EXPECT_TRUE(closeTo(static_cast<double>(s.EF * 1e4932L), 2.275, 4));
}

TEST(FermiSolver, DonorsFarAboveTheDensityOfStatesEndBelowTheBandEdge) {
  NoReports reports;
  EngineState s = stateFor(300, 1e21, 39, 0, 0);
  EngineState setup = s;
  const Extended gap = temperatureSetup(setup, reports);
  EXPECT_EQ(solveTemperature(s, reports), 63);
  // The mirror case: the upper bound never moves from the gap, and the level climbs to the last
  // extended value below it.
  EXPECT_EQ(s.EFupper, gap);
  EXPECT_EQ(s.EF, std::nextafter(gap, 0.0L) * kJouleToEv);
}

TEST(FermiSolver, EveryTemperatureOfTheDefaultSweepTakes51To65Steps) {
  // Steps of 10 are exact in a double, so the loop does reach 1000.
  for (double T = 10; T <= 1000; T += 10) {
    NoReports reports;
    EngineState s = stateFor(T);
    const int steps = solveTemperature(s, reports);
    EXPECT_GE(steps, 51) << T;
    EXPECT_LE(steps, 65) << T;
  }
}

TEST(FermiSolver, FaultsAtAndBelowZeroKelvin) {
  NoReports reports;
  EngineState zero = stateFor(0);
  EXPECT_THROW(solveTemperature(zero, reports), EZeroDivide);
  // Checked before the negative temperature is solved, because the same sink then receives its
  // reports.
  EXPECT_TRUE(reports.reports.empty());

  EngineState negative = stateFor(-10);
  EXPECT_THROW(solveTemperature(negative, reports), EInvalidOp);
  // A negative temperature has no real fractional power: pow reports its domain error twice before
  // the solver throws.
  EXPECT_EQ(reports.reports, (std::vector<std::string>{"pow: DOMAIN error", "pow: DOMAIN error"}));

  // Silicon's gap formula divides by T + 636, which is 0 here.
  EngineState varshniPole = stateFor(-636);
  EXPECT_THROW(solveTemperature(varshniPole, reports), EZeroDivide);
}

TEST(FermiSolver, DonorExponentOverflowsNearOneKelvin) {
  // At 0.5 K (ED - EF)/kT passes 11356.5 already at mid-gap: reported, the run goes on.
  NoReports reports;
  EngineState s = stateFor(0.5);
  EXPECT_NO_THROW(solveTemperature(s, reports));
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(reports.reports.empty());
  for (const auto& r : reports.reports) EXPECT_EQ(r, "expl: OVERFLOW error");

  NoReports warmer;
  // At 1.2 K the same exponent is only about 5000 at mid-gap, well within the range of expl.
  EngineState t = stateFor(1.2);
  solveTemperature(t, warmer);
  EXPECT_TRUE(warmer.reports.empty());
}

TEST(FermiSolver, TiesMoveTheUpperBound) {
  // With no doping at 5 K both carrier densities are exactly 0 at mid-gap: a tie.
  NoReports reports;
  EngineState s = stateFor(5, 0, 0, 0, 0);
  EXPECT_EQ(solveTemperature(s, reports), 1);
  EXPECT_EQ(s.negCharge, 0);
  EXPECT_EQ(s.posCharge, 0);
  // The tie brought the upper bound down to mid-gap, where it stays in joules while EF is already
  // in eV; the lower bound keeps its starting 0.
  EXPECT_EQ(s.EFupper * kJouleToEv, s.EF);
  EXPECT_EQ(s.EFlower, 0);
}

}  // namespace
}  // namespace npc
