// The batch mode's measured data and slopes: --measured with its quantity and axis, --slope's CSV
// in place of the rows, and what is refused before anything runs.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/batch_test_support.h"

namespace npc::testing {
namespace {

TEST(BatchSlope, PrintsTheRegimeAndBothActivationEnergiesInsteadOfTheRows) {
  const BatchResult r = batch({"--csv", "--nd", "1e15", "--na", "1e14", "--ded", "45", "--tstart", "20", "--tend", "50",
                               "--tstep", "0.5", "--yes", "--slope", "50:20"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> out = lines(r.out);
  ASSERT_EQ(out.size(), 2u) << r.out;
  EXPECT_EQ(out[0], "regime,Ea [eV],Ea corrected [eV],correction");
  // Compensated freeze-out: the corrected energy is ΔED itself, within the fit's 10 %.
  ASSERT_EQ(out[1].rfind("凍結領域,", 0), 0u) << out[1];
  const std::size_t second = out[1].find(',', out[1].find(',') + 1);
  const double corrected = std::stod(out[1].substr(second + 1));
  EXPECT_NEAR(corrected, 0.045, 0.0045) << out[1];
  EXPECT_EQ(out[1].substr(out[1].rfind(',') + 1), "T^3/2");
  // The run's stderr lines stay.
  EXPECT_NE(r.err.find("verdict: "), std::string::npos);

  // The regime is named as the teaching views name it.
  const BatchResult intrinsic = batch({"--csv", "--nd", "0", "--na", "0", "--tstart", "500", "--tend", "1000", "--tstep",
                                       "5", "--slope", "500:1000"});
  EXPECT_EQ(lines(intrinsic.out).at(1).rfind("真性領域,", 0), 0u) << intrinsic.out;
  EXPECT_EQ(intrinsic.out.substr(intrinsic.out.size() - 6), "T^3/2\n");
}

TEST(BatchSlope, ARangeWithoutTwoTemperaturesPrintsNoCsvAndEndsWithOne) {
  const BatchResult r = batch({"--csv", "--slope", "2000:3000"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("npcalc: 傾きを求めるには"), std::string::npos) << r.err;
}

TEST(BatchSlope, RefusedArguments) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const Case cases[] = {
      {{"--csv", "--slope", "20"}, "--slope takes two temperatures"},
      {{"--csv", "--slope", "20:20"}, "--slope takes two temperatures"},
      {{"--csv", "--slope", "-5:20"}, "--slope takes two temperatures"},
      {{"--csv", "--slope", "a:20"}, "--slope takes two temperatures"},
      {{"--csv", "--slope", "20:50", "--extra-columns"}, "--extra-columns cannot go with it"},
      {{"--csv", "--quantity", "n"}, "--quantity needs --measured"},
      {{"--csv", "--measured-x", "t"}, "--measured-x needs --measured"},
      {{"--csv", "--measured", "data.txt"}, "--measured needs --quantity"},
      {{"--csv", "--measured", "data.txt", "--quantity", "mu"}, "--quantity takes n, p, rho"},
      {{"--csv", "--measured", "data.txt", "--quantity", "n", "--measured-x", "k"}, "--measured-x takes t or 1000/t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const BatchResult r = batch(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
  }
}

TEST_F(BatchFiles, AMeasuredFileThatCannotBeReadStopsBeforeTheRun) {
  const std::string path = folder + "/hall.txt";
  std::ofstream(path) << "T\tRH\n300\t-1,5e3\n310\t0\n";
  const BatchResult r = batch({"--csv", "--measured", path, "--quantity", "rh"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");  // no row ran
  EXPECT_NE(r.err.find("3 行目「310 0」"), std::string::npos) << r.err;

  std::ofstream(path, std::ios::trunc) << "T\tRH\n300\t-1,5e3\n";
  const BatchResult loaded = batch({"--csv", "--measured", path, "--quantity", "rh", "--tend", "20"});
  EXPECT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_EQ(lines(loaded.out).size(), 3u);  // the header and the run's rows as ever
}

}  // namespace
}  // namespace npc::testing
