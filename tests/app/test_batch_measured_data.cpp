// The batch mode's measured data and slopes: --measured with its quantity and axis, --slope's CSV
// in place of the rows, and what is refused before anything runs.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "tests/app/batch_test_support.h"

namespace npc::testing {
namespace {

TEST(BatchSlope, PrintsTheRegimeAndBothActivationEnergiesInsteadOfTheRows) {
  // The bounds are given warm to cold on purpose: 50:20 has to read the same range as 20:50. With
  // ND 1e15 and NA 1e14 the acceptors compensate a tenth of the donors, which decides the regime's
  // correction.
  const BatchResult r = batch({"--csv", "--nd", "1e15", "--na", "1e14", "--ded", "45", "--tstart", "20", "--tend", "50",
                               "--tstep", "0.5", "--yes", "--slope", "50:20"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> out = lines(r.out);
  // The header and a single reading; a run at 0.5 K steps would otherwise print a row for each
  // temperature.
  ASSERT_EQ(out.size(), 2u) << r.out;
  EXPECT_EQ(out[0], "regime,Ea [eV],Ea corrected [eV],correction");
  // Compensated freeze-out: the corrected energy is ΔED itself, within the fit's 10 %.
  ASSERT_EQ(out[1].rfind("凍結領域,", 0), 0u) << out[1];
  // The position of the second comma, so that the text after it starts with the third field, the
  // corrected energy. stod stops by itself at the comma that follows.
  const std::size_t second = out[1].find(',', out[1].find(',') + 1);
  const double corrected = std::stod(out[1].substr(second + 1));
  // The tolerance also tells the two freeze-out laws apart: a reading without compensation would
  // give half of ΔED, about 0.0225 eV, far outside 0.045 ± 0.0045.
  EXPECT_NEAR(corrected, 0.045, 0.0045) << out[1];
  EXPECT_EQ(out[1].substr(out[1].rfind(',') + 1), "T^3/2");
  // The run's stderr lines stay.
  EXPECT_NE(r.err.find("verdict: "), std::string::npos);

  // The regime is named as the teaching views name it.
  const BatchResult intrinsic = batch({"--csv", "--nd", "0", "--na", "0", "--tstart", "500", "--tend", "1000", "--tstep",
                                       "5", "--slope", "500:1000"});
  // Without dopants the carriers can only come from the band gap, so the whole range from 500 to
  // 1000 K is intrinsic.
  EXPECT_EQ(lines(intrinsic.out).at(1).rfind("真性領域,", 0), 0u) << intrinsic.out;
  // The last six characters are the five of the correction's name and the newline that ends the
  // row.
  EXPECT_EQ(intrinsic.out.substr(intrinsic.out.size() - 6), "T^3/2\n");
}

TEST(BatchSlope, ARangeWithoutTwoTemperaturesPrintsNoCsvAndEndsWithOne) {
  // The range is well formed, so it passes the argument check, but it holds too few of the run's
  // temperatures. That is why the status is 1 here and not the 2 of a refused argument.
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
  // Each entry breaks one rule: a missing, equal, negative or non-numeric bound, an option that
  // excludes another, an option without the one it depends on, or an unknown value.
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
    // An empty stdout shows that the refusal came before even the CSV header was printed.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
  }
}

TEST_F(BatchFiles, AMeasuredFileThatCannotBeReadStopsBeforeTheRun) {
  const std::string path = folder + "/hall.txt";
  // The first data row is good and has a decimal comma, which the tabs between the columns keep
  // unambiguous. Only the last row, with a Hall coefficient of 0, is there to be refused.
  std::ofstream(path) << "T\tRH\n300\t-1,5e3\n310\t0\n";
  const BatchResult r = batch({"--csv", "--measured", path, "--quantity", "rh"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");  // no row ran
  EXPECT_NE(r.err.find("3 行目「310 0」"), std::string::npos) << r.err;

  // The same file without the zero row must load, which pins the refusal above on that row. The
  // temporary stream closes at the end of the statement, so the bytes are on disk before the batch
  // mode reads them.
  std::ofstream(path, std::ios::trunc) << "T\tRH\n300\t-1,5e3\n";
  const BatchResult loaded = batch({"--csv", "--measured", path, "--quantity", "rh", "--tend", "20"});
  EXPECT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_EQ(lines(loaded.out).size(), 3u);  // the header and the run's rows as ever
}

}  // namespace
}  // namespace npc::testing

namespace npc::testing {
namespace {

// --fit prints the fitted parameters instead of the rows, and --save then saves them.
TEST_F(BatchFiles, FitPrintsTheFittedParametersAndSavesThem) {
  // The model's own n at 30 to 400 K of ND 1e15, NA 1e13, ΔED 45 meV, without noise.
  const BatchResult model = batch({"--csv", "--nd", "1e15", "--na", "1e13", "--ded", "45", "--tstart", "30", "--tend",
                                   "400", "--tstep", "10"});
  // The run's CSV is rewritten as a measured file of two columns, separated by semicolons.
  std::string data = "T;n\n";
  for (const std::string& row : lines(model.out)) {
    // The CSV header starts with a letter and is skipped here; only rows that begin with a
    // temperature become points.
    if (row.empty() || !std::isdigit(static_cast<unsigned char>(row[0]))) continue;
    // The two commas enclose the second column, n; the later columns are dropped.
    const std::size_t comma = row.find(','), next = row.find(',', comma + 1);
    data += row.substr(0, comma) + ";" + row.substr(comma + 1, next - comma - 1) + "\n";
  }
  const std::string path = folder + "/n.txt", saved = folder + "/fitted.n_p";
  std::ofstream(path) << data;
  // The fit starts well away from the answer, with ND ten times too high, NA ten times too low and
  // ΔED at 30 instead of 45 meV, so finding the values again takes real steps.
  const BatchResult r = batch({"--csv", "--measured", path, "--quantity", "n", "--fit", "nd,na,ded", "--nd", "1e16",
                               "--na", "1e12", "--ded", "30", "--save", saved});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> out = lines(r.out);
  ASSERT_EQ(out.size(), 8u) << r.out;
  EXPECT_EQ(out[0], "parameter,value,standard error");
  // The parameters come out as nd, ded, na, not in the order --fit named them.
  EXPECT_EQ(out[1].substr(0, 3), "nd,");
  EXPECT_NEAR(std::stod(out[1].substr(3)), 1e15, 1e12);
  EXPECT_EQ(out[2].substr(0, 4), "ded,");
  EXPECT_NEAR(std::stod(out[2].substr(4)), 45, 0.01);
  // NA is only a hundredth of ND; its row is checked for its place, not for a value.
  EXPECT_EQ(out[3].substr(0, 3), "na,");
  EXPECT_EQ(out[4].rfind("rms decades,", 0), 0u);
  // 30 to 400 K in steps of 10 K, both ends included, is 370/10 + 1 = 38 points.
  EXPECT_EQ(out[5], "points,38");
  EXPECT_EQ(out[7], "converged,yes");
  // The file holds the fitted numbers, and reads back as them.
  const BatchResult again = batch({"--csv", saved, "--tend", "10"});
  // Both sides take n from the first row after the header. The left one cuts after the first
  // comma; the right one skips the three characters "10,", so it relies on the run starting at 10
  // K.
  EXPECT_NEAR(std::stod(lines(again.out).at(1).substr(lines(again.out).at(1).find(',') + 1)),
              std::stod(lines(batch({"--csv", "--nd", "1e15", "--na", "1e13", "--ded", "45", "--tend", "10"}).out).at(1).substr(3)),
              1e-3 * 1e15);
}

TEST_F(BatchFiles, AFitThatCannotBeMadeSaysWhyAndEndsWithOne) {
  const std::string path = folder + "/n.txt", saved = folder + "/fitted.n_p";
  // Two points for two unknowns leave nothing over to judge the fit by. The file has no header
  // line and uses spaces, and its rows are still counted as points.
  std::ofstream(path) << "100 1e15\n200 1e15\n";
  const BatchResult few = batch({"--csv", "--measured", path, "--quantity", "n", "--fit", "nd,na", "--save", saved});
  EXPECT_EQ(few.status, 1);
  EXPECT_EQ(few.out, "");
  EXPECT_NE(few.err.find("npcalc: フィットできません: 点が 2 個では足りません"), std::string::npos) << few.err;
  // A refused fit must not leave a parameter file behind, although --save was given.
  EXPECT_FALSE(std::filesystem::exists(saved));
  // The measured file exists and is readable, so these cases fail on their arguments alone and end
  // with 2, not 1.
  for (const auto& [args, problem] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--csv", "--fit", "nd"}, "--fit needs --measured"},
           {{"--csv", "--measured", path, "--quantity", "n", "--fit", "nd,nd"}, "--fit takes"},
           {{"--csv", "--measured", path, "--quantity", "n", "--fit", "mu"}, "--fit takes"},
           {{"--csv", "--measured", path, "--quantity", "n", "--fit", "nd", "--slope", "1:2"}, "cannot go together"},
           {{"--csv", "--measured", path, "--quantity", "n", "--fit", "nd", "--transport"}, "cannot go with it"}}) {
    const BatchResult r = batch(args);
    EXPECT_EQ(r.status, 2) << problem;
    EXPECT_NE(r.err.find(problem), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace npc::testing
