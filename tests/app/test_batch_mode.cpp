// The batch mode: arguments, CSV output, messages on the error stream and the exit status.
#include <filesystem>
#include <fstream>

#include "app/memory_run_view.h"
#include "batch_test_support.h"

namespace npc {
namespace {

using testing::batch;
using testing::BatchFiles;
using testing::lines;

TEST(BatchMode, DefaultSweepPrintsTheGrid) {
  const auto r = batch({"--csv"});
  EXPECT_EQ(r.status, 0);
  const auto rows = lines(r.out);
  ASSERT_EQ(rows.size(), 101u);
  EXPECT_EQ(rows[0], "温度Ｔ[K],n(T)[cm^-3],p(T)[cm^-3],フェルミ準位EF[eV],禁制帯幅Eg[eV]");
  EXPECT_EQ(rows[30], "300,9.9685429E+15,2.6468622E+4,0.86866049,1.0745192");
  EXPECT_EQ(r.err, "verdict: n形半導体\n");
}

TEST(BatchMode, OptionsReplaceBoxTextsExactly) {
  const auto r = batch({"--csv", "--tstart", " 300 ", "--tend", "300"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(lines(r.out).size(), 2u);
  EXPECT_EQ(r.err, "npcalc: 終了値を開始値より大きくしてください\nverdict: n形半導体\n");
}

TEST(BatchMode, EndsAndStatuses) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
    std::size_t rows;
  };
  const Case cases[] = {
      {{"--csv", "--tstep", "0.5"}, 1, "お知らせ: 処理に時間がかかりますがよろしいですか\nverdict: \n", 1},
      {{"--csv", "--tend", "1001"}, 1, "npcalc: 開始値または終了値を1000より大きくしないでください\nverdict: \n", 1},
      {{"--csv", "--nd", "abc"}, 1, "error: 'abc' は浮動小数点数ではありません.\nverdict: \n", 1},
      {{"--csv", "--tstart", "500", "--tend", "400"}, 0,
       "npcalc: 終了値を開始値より大きくしてください\nverdict: \n", 1},
      {{"--csv", "--tstart", "-10", "--tend", "10"}, 1,
       "npcalc: pow: DOMAIN error\nnpcalc: pow: DOMAIN error\nerror: 不正な浮動小数点数演算命令.\nverdict: \n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto r = batch(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(lines(r.out).size(), c.rows);
  }
  EXPECT_EQ(batch({"--csv", "--tstep", "0.5"}).out, ",,,\n");  // one row of four empty cells
}

TEST(BatchMode, YesAnswersTheConsentQuestion) {
  const auto r = batch({"--csv", "--tstart", "10", "--tend", "11", "--tstep", "0.5", "--yes"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(lines(r.out).size(), 4u);
}

TEST(BatchMode, UsageErrors) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--csv", "--bogus"}, {"--csv", "--nd"}, {"--table"}, {"--csv", "a.n_p", "b.n_p"},
           {"--csv", "--save"}}) {
    const auto r = batch(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: npcalc --csv"), std::string::npos);
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(BatchMode, CaptionsFollowTheProgramFileName) {
  std::ostringstream out, err;
  runBatchMode({"--csv", "--tend", "2000"}, out, err, "NPCALC.BIN");
  EXPECT_EQ(err.str(), "Npcalc: 開始値または終了値を1000より大きくしないでください\nverdict: \n");
  EXPECT_EQ(applicationTitleOf("npcalc"), "npcalc");
}

TEST_F(BatchFiles, LoadsAFileThenOptionsReplaceBoxes) {
  std::ofstream(path("p.n_p")) << "2.35e16 39 0 0 300 400 10";
  const auto r = batch({"--csv", path("p.n_p"), "--tend", "310"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(lines(r.out).size(), 3u);  // 300 and 310 K
  EXPECT_EQ(r.err, "verdict: n形半導体\n");
}

TEST_F(BatchFiles, FileThatCannotBeLoadedRunsNothing) {
  std::ofstream(path("bad.n_p")) << "1e16 39 word";
  const auto r = batch({"--csv", path("bad.n_p"), "--save", path("out.n_p")});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(r.err.rfind("警告: ", 0), 0u);
  EXPECT_NE(r.err.find("bad.n_p"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path("out.n_p")));
}

TEST_F(BatchFiles, SaveWritesTheNumbersOfTheRunWhateverWayItEnded) {
  EXPECT_EQ(batch({"--csv", "--save", path("a.n_p")}).status, 0);
  EXPECT_EQ(read(path("a.n_p")), "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n10 \r\n1000 \r\n10 \r\n");

  // Stopped at an invalid third box: the new ND and dED, the others as they were (loaded).
  std::ofstream(path("start.n_p")) << "1e15 30 1e9 40 20 30 5";
  const auto r = batch({"--csv", path("start.n_p"), "--nd", "1234567", "--ded", "0.00001", "--na", "x",
                        "--save", path("b.n_p")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read(path("b.n_p")), "1.23457e+06 \r\n1e-05 \r\n1e+09 \r\n40 \r\n20 \r\n30 \r\n5 \r\n");

  const auto failed = batch({"--csv", "--save", path("missing/c.n_p")});
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("警告: ファイルが開けませんでした。"), std::string::npos);
}

TEST(BatchMode, CsvCellsAreQuotedOnlyWhenNeeded) {
  EXPECT_EQ(csvCell("1.5E+16"), "1.5E+16");
  EXPECT_EQ(csvCell("a,b"), "\"a,b\"");
  EXPECT_EQ(csvCell("say \"x\""), "\"say \"\"x\"\"\"");
}

}  // namespace
}  // namespace npc
