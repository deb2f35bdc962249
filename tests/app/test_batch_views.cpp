// The batch mode's teaching views: --show and --x-axis choose what the pictures of --png-dir show,
// and ionisation.png is written as a fourth picture when asked for.
#include <array>
#include <filesystem>

#include "batch_test_support.h"

namespace npc {
namespace {

using testing::batch;
using testing::BatchFiles;

TEST(BatchViews, ShowAndXAxisNeedPngDirAndKnownNames) {
  const std::vector<std::vector<std::string>> refused = {
      {"--csv", "--show", "levels"},
      {"--csv", "--x-axis", "t"},
      {"--csv", "--png-dir", "/tmp", "--show"},
      {"--csv", "--png-dir", "/tmp", "--show", "levels,fermi"},
      {"--csv", "--png-dir", "/tmp", "--show", ""},
      {"--csv", "--png-dir", "/tmp", "--x-axis"},
      {"--csv", "--png-dir", "/tmp", "--x-axis", "kelvin"},
  };
  for (const auto& args : refused) {
    const auto r = batch(args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_EQ(r.out, "") << args.back();
    EXPECT_NE(r.err.find("usage: npcalc --csv"), std::string::npos) << args.back();
  }
}

// A drawer that keeps what it was asked to draw.
struct RecordingDrawer {
  int calls = 0;
  ChartPictureData data;
  ChartPictureDrawer drawer() {
    return [this](const ChartPictureData& d) {
      ++calls;
      data = d;
      return ChartPictures{{"N", "P", "EF", "ION"}, ""};
    };
  }
};

TEST_F(BatchFiles, ShownViewsReachThePicturesAndIonisationIsTheFourth) {
  RecordingDrawer fake;
  std::ostringstream out, err;
  EXPECT_EQ(runBatchMode({"--csv", "--tstart", "300", "--tend", "320", "--png-dir", folder, "--show", "levels",
                          "--show", "ionisation,regimes", "--x-axis", "t"},
                         out, err, "npcalc", fake.drawer()),
            0);
  ASSERT_EQ(fake.calls, 1);
  EXPECT_TRUE(fake.data.views.levels && fake.data.views.ionisation && fake.data.views.regimes);
  EXPECT_FALSE(fake.data.views.intrinsic);
  EXPECT_EQ(fake.data.views.xAxis, ChartXAxis::Temperature);
  EXPECT_TRUE(fake.data.held.empty());
  // The three temperatures' teaching quantities, one point per curve each, and their regime.
  for (const auto& curve : fake.data.teaching) EXPECT_EQ(curve.size(), 6u);
  EXPECT_EQ(fake.data.teaching[CurveConductionBand][0], 1000.0 / 300);
  ASSERT_EQ(fake.data.regimes.size(), 1u);
  EXPECT_EQ(fake.data.regimes[0].regime, Regime::Extrinsic);
  EXPECT_EQ(read(path("ef.png")), "EF");
  EXPECT_EQ(read(path("ionisation.png")), "ION");

  // Without a view that needs them no teaching quantities are kept, and three pictures go out.
  std::filesystem::remove(path("ionisation.png"));
  RecordingDrawer plain;
  EXPECT_EQ(runBatchMode({"--csv", "--tstart", "300", "--tend", "320", "--png-dir", folder, "--x-axis", "1000/t"}, out,
                         err, "npcalc", plain.drawer()),
            0);
  EXPECT_EQ(plain.data.views, ChartViews{});
  for (const auto& curve : plain.data.teaching) EXPECT_TRUE(curve.empty());
  EXPECT_TRUE(plain.data.regimes.empty());
  EXPECT_FALSE(std::filesystem::exists(path("ionisation.png")));
}

TEST_F(BatchFiles, ThePicturesDrawTheRunsLevelsOnlyAndItsDegenerateRanges) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // after the common ones
    bool donorLevel, acceptorLevel;
    std::vector<DegenerateRange> degenerate;
  };
  const Case cases[] = {
      {"silicon, no acceptors", {"--na", "0"}, true, false, {}},
      {"silicon, no donors", {"--nd", "0", "--na", "1e16"}, false, true, {}},
      // GaAs beyond its conduction band's density of states: degenerate at all three temperatures.
      {"GaAs 1e19 with Fermi-Dirac statistics",
       {"--material", "gaas", "--statistics", "fd", "--nd", "1e19", "--ded", "5.8"},
       true,
       true,
       {{1000.0 / 320, 1000.0 / 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDrawer fake;
    std::ostringstream out, err;
    std::vector<std::string> args = {"--csv", "--tstart", "300", "--tend", "320", "--png-dir", folder, "--show", "levels,regimes"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_EQ(runBatchMode(args, out, err, "npcalc", fake.drawer()), 0) << err.str();
    EXPECT_EQ(fake.data.teaching[CurveDonorLevel].size(), c.donorLevel ? 6u : 0u);
    EXPECT_EQ(fake.data.teaching[CurveAcceptorLevel].size(), c.acceptorLevel ? 6u : 0u);
    EXPECT_EQ(fake.data.teaching[CurveConductionBand].size(), 6u);
    EXPECT_EQ(fake.data.degenerate, c.degenerate);
  }
}

}  // namespace
}  // namespace npc
