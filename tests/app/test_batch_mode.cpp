// The batch mode: arguments, CSV output, messages on the error stream and the exit status.
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "session/messages.h"
#include "batch_test_support.h"

namespace npc {
namespace {

using testing::batch;
using testing::BatchFiles;
using testing::lines;

// With no range options the sweep goes from 10 to 1000 K in steps of 10, the values the save test
// below finds in its file. That is (1000 - 10) / 10 + 1 = 100 rows, and the header makes 101
// lines.
TEST(BatchMode, DefaultSweepPrintsTheGrid) {
  const auto r = batch({"--csv"});
  EXPECT_EQ(r.status, 0);
  const auto rows = lines(r.out);
  ASSERT_EQ(rows.size(), 101u);
  EXPECT_EQ(rows[0], "温度Ｔ[K],n(T)[cm^-3],p(T)[cm^-3],フェルミ準位EF[eV],禁制帯幅Eg[eV]");
  // Row 0 is the header, so row i holds 10 + (i - 1) * 10 K; row 30 is therefore 300 K. A change
  // of the default start or step moves this index.
  EXPECT_EQ(rows[30], "300,9.9685429E+15,2.6468622E+4,0.86866049,1.0745192");
  EXPECT_EQ(r.err, "verdict: n形半導体\n");
}

TEST(BatchMode, ExtraColumnsAddTheDetailedFour) {
  // The 300 K values: make_teaching_values.py (mpmath), silicon, ND = 1e16, NA = 1e10, 45 meV.
  const auto r = batch({"--csv", "--extra-columns", "--ded", "45", "--tstart", "290", "--tend", "300"});
  EXPECT_EQ(r.status, 0);
  const auto rows = lines(r.out);
  // The step keeps its default of 10, so 290 and 300 K give two rows below the header, and rows[2]
  // is the 300 K one.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0],
            "温度Ｔ[K],n(T)[cm^-3],p(T)[cm^-3],フェルミ準位EF[eV],禁制帯幅Eg[eV],"
            "真性準位Ei[eV],真性キャリア密度ni[cm^-3],ND+/ND,NA-/NA");
  EXPECT_EQ(rows[2].substr(0, 4), "300,");
  // The four added columns at 300 K, compared as one tail: the expected text with its leading
  // comma is 37 characters long. If the digits printed change, the 37 must change with them, or
  // the two strings differ in length.
  EXPECT_EQ(rows[2].substr(rows[2].size() - 37), ",0.5239989,1.6243571E+10,0.99604061,1");
  // Nine columns make eight commas. The 290 K row is checked for its shape alone, since its values
  // are not pinned here.
  EXPECT_EQ(std::count(rows[1].begin(), rows[1].end(), ','), 8);
}

TEST(BatchMode, OptionsReplaceBoxTextsExactly) {
  // The blanks around 300 do not stop it from being read as a number. Equal start and end bring
  // the message about the range, yet the one point is still computed, which gives a header and one
  // row.
  const auto r = batch({"--csv", "--tstart", " 300 ", "--tend", "300"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(lines(r.out).size(), 2u);
  EXPECT_EQ(r.err, "npcalc: 終了値を開始値より大きくしてください\nverdict: n形半導体\n");
}

// The ways a run can end without a verdict: the verdict line is still printed, but with nothing
// after its colon. The status is 1 in these cases except for a start above the end, which gets its
// message and status 0.
TEST(BatchMode, EndsAndStatuses) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
    // Lines expected on the output stream. It is 1 in each case below, and the check after the
    // loop shows for the refused consent question that this line is a row of empty cells, not the
    // header.
    std::size_t rows;
  };
  const Case cases[] = {
      {{"--csv", "--tstep", "0.5"},
       1,
       "お知らせ: 処理に時間がかかりますがよろしいですか\nnpcalc: answered キャンセル; --yes answers OK to this question\n"
       "verdict: \n",
       1},
      {{"--csv", "--tend", "1001"}, 1, "npcalc: 開始値または終了値を1000より大きくしないでください\nverdict: \n", 1},
      {{"--csv", "--nd", "abc"},
       1,
       "error: 'abc' は浮動小数点数ではありません.\nnpcalc: the text of --nd cannot be read as a number\nverdict: \n",
       1},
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

// Both statistics are tried because the refusal must not depend on which formula would have used
// the mass. Status 2, an empty output and no verdict line show that the run was not started,
// unlike the status 1 endings above.
TEST(BatchMode, AHoleMassThatWouldMakePInfiniteIsRefusedBeforeTheRun) {
  // The bounds of the material come first; a result that is not finite all the same ends the run
  // as a floating-point fault does (tests/engine/test_non_finite_results.cpp).
  for (const std::string statistics : {"mb", "fd"}) {
    SCOPED_TRACE(statistics);
    const auto r = batch({"--csv", "--mh", "1.7976931348623157e308", "--statistics", statistics, "--extra-columns"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err, "ユーザー定義の材料: 正孔の質量は 0.001 から 100 m0 までにしてください。\n");
  }
}

// Repeated math reports are spelled out ten times and the rest go into one line: 219 reports give
// ten lines and a count of 219 - 10 = 209. The reports do not stop the sweep, so the status stays
// 0 and the 101 lines are there.
TEST(BatchMode, MathReportsPastTenOfATextAreCountedOnOneLine) {
  const auto r = batch({"--csv", "--dea", "45000"});  // a slip for 45: 219 reports
  EXPECT_EQ(r.status, 0);
  std::string expected = "note: ΔEA（45000 meV）が Eg0（1.12 eV）より深く、アクセプタ準位が伝導帯の中にあります。\n";
  for (int i = 0; i < 10; ++i) expected += "npcalc: expl: OVERFLOW error\n";
  expected += "npcalc: expl: OVERFLOW error がさらに 209 回\nverdict: n形半導体\n";
  EXPECT_EQ(r.err, expected);
  EXPECT_EQ(lines(r.out).size(), 101u);
}

// Three error lines are expected in a fixed order: the conversion error, the option's name, the
// empty verdict. The repeated --tstart case shows that a later option replaces an earlier one,
// since the readable 10 does not save the run from the unreadable second text.
TEST(BatchMode, ATextThatIsNotANumberNamesItsOption) {
  // The error line as ever, then the option whose text it was.
  const struct {
    std::vector<std::string> args;
    std::string named;
  } cases[] = {
      {{"--csv", "--na", "abc"}, "--na"},
      {{"--csv", "--tstep", "1e400"}, "--tstep"},  // beyond a double
      {{"--csv", "--ded", "x", "--tend", "y"}, "--ded"},  // the first box read
      {{"--csv", "--tstart", "10", "--tstart", "ten"}, "--tstart"},
      {{"--csv", "--nd", "1e16", "--dea", "4 5"}, "--dea"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    const auto r = batch(c.args);
    EXPECT_EQ(r.status, 1);
    const auto errors = lines(r.err);
    // An ASSERT, not an EXPECT, because the lines below index errors[0] to errors[2] and would
    // read past the end of a shorter list.
    ASSERT_EQ(errors.size(), 3u);
    // rfind with position 0 can match at the start alone, so this is a test for the prefix; the
    // rest of the line differs from case to case.
    EXPECT_EQ(errors[0].rfind("error: ", 0), 0u);
    EXPECT_EQ(errors[1], "npcalc: the text of " + c.named + " cannot be read as a number");
    EXPECT_EQ(errors[2], "verdict: ");
  }
}

TEST(BatchMode, YesAnswersTheConsentQuestion) {
  const auto r = batch({"--csv", "--tstart", "10", "--tend", "11", "--tstep", "0.5", "--yes"});
  EXPECT_EQ(r.status, 0);
  // 10, 10.5 and 11 K are three rows, and the header is the fourth line.
  EXPECT_EQ(lines(r.out).size(), 4u);
}

// Wrong command lines: an unknown option, an option with its value left out, no --csv, and two
// input files. Status 2 keeps them apart from runs that started and ended badly with 1, and
// nothing may reach the output stream, where a reader expects CSV.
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
  // Called directly instead of through batch, because this test has to choose the program name,
  // the last argument here.
  runBatchMode({"--csv", "--tend", "2000"}, out, err, "NPCALC.BIN");
  // The name in front of messages is made from the file name: NPCALC.BIN loses its extension and
  // keeps a capital first letter with the rest in lower case. A name that is in lower case
  // already, as in the next check, stays as it is.
  EXPECT_EQ(err.str(), "Npcalc: 開始値または終了値を1000より大きくしないでください\nverdict: \n");
  EXPECT_EQ(applicationTitleOf("npcalc"), "npcalc");
}

TEST_F(BatchFiles, LoadsAFileThenOptionsReplaceBoxes) {
  // Saved by an editor that starts its files with a byte-order mark.
  std::ofstream(path("p.n_p")) << "\xEF\xBB\xBF" << "2.35e16 39 0 0 300 400 10";
  // The file's seven numbers are ND, the donor depth, NA, the acceptor depth, start, end and step.
  // The option replaces the sixth, 400, with 310, and the others stay as loaded.
  const auto r = batch({"--csv", path("p.n_p"), "--tend", "310"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(lines(r.out).size(), 3u);  // 300 and 310 K
  EXPECT_EQ(r.err, "verdict: n形半導体\n");
}

// A file that fails to load ends the run before the sweep and before the save. Going on would
// write a file of numbers the user had not asked for, so out.n_p must not come into being.
TEST_F(BatchFiles, FileThatCannotBeLoadedRunsNothing) {
  std::ofstream(path("bad.n_p")) << "1e16 39 word";
  const auto r = batch({"--csv", path("bad.n_p"), "--save", path("out.n_p")});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(r.err.rfind("警告: ", 0), 0u);
  EXPECT_NE(r.err.find("bad.n_p"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path("out.n_p")));
}

TEST_F(BatchFiles, SaveWritesTheNumbersOfTheRunUnlessABoxWasNotANumber) {
  EXPECT_EQ(batch({"--csv", "--save", path("a.n_p")}).status, 0);
  // The saved form is one number to a line, each followed by a space and CR LF, in the order in
  // which the file is loaded. With the default material no further lines follow.
  EXPECT_EQ(read(path("a.n_p")), "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n10 \r\n1000 \r\n10 \r\n");

  // Every digit kept (six digits, "1.23457e+06", would load as 1234570): the saved file, loaded
  // and run, saves the same bytes again. A run stopped by the range check still saves.
  const auto r = batch({"--csv", "--nd", "1234567", "--ded", "0.00001", "--tend", "1001", "--save", path("b.n_p")});
  EXPECT_EQ(r.status, 1);
  const std::string saved = "1234567 \r\n1e-05 \r\n1e+10 \r\n45 \r\n10 \r\n1001 \r\n10 \r\n";
  EXPECT_EQ(read(path("b.n_p")), saved);
  // The loaded end of 1001 K is out of range as before, so status 1 is expected here too; the
  // point is the file it saves.
  EXPECT_EQ(batch({"--csv", path("b.n_p"), "--save", path("b2.n_p")}).status, 1);
  EXPECT_EQ(read(path("b2.n_p")), saved);

  // Stopped at an invalid third box: the save was asked for before that was known, so the file
  // stays as it was, and the error stream says so.
  std::ofstream(path("start.n_p")) << "1e15 30 1e9 40 20 30 5";
  // b.n_p still holds the text saved above, which is what makes the next check meaningful. --nd is
  // readable and --na is not, so a save that took the boxes one by one would leave a mixture of
  // new and old numbers.
  const auto stopped = batch({"--csv", path("start.n_p"), "--nd", "1234567", "--na", "x", "--save", path("b.n_p")});
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(read(path("b.n_p")), saved);
  EXPECT_EQ(lines(stopped.err)[1], "npcalc: the text of --na cannot be read as a number");
  EXPECT_EQ(lines(stopped.err)[2], "警告: " + saveSkippedText(path("b.n_p")));

  // The sweep itself has nothing wrong with it; the status of 1 comes from the save, whose folder
  // does not exist.
  const auto failed = batch({"--csv", "--save", path("missing/c.n_p")});
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("警告: ファイル「" + path("missing/c.n_p") + "」"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Pictures of the charts (--png-dir)

// Stands in for the drawing of the pictures by the window's chart widget (app/chart_pictures.cpp):
// records what it was asked and returns small fake files.
struct FakeDrawer {
  int calls = 0;
  int scale = 0;
  // Points for each chart. The drawer receives x and y alternating in one flat vector, so six
  // doubles are three points.
  std::array<std::size_t, 3> points{};
  std::array<double, 2> firstPointOfChart3{};
  std::string error;
  std::string subtitle;
  // The returned function holds a pointer to this fake, so the fake must outlive the run that uses
  // it and must not be moved or copied in between.
  ChartPictureDrawer drawer() {
    return [this](const std::array<std::vector<double>, 3>& xy, int s, const std::string& subtitle) {
      // The parameter hides the member of the same name, so this-> is needed to reach the member.
      this->subtitle = subtitle;
      ++calls;
      scale = s;
      for (std::size_t c = 0; c < 3; ++c) points[c] = xy[c].size() / 2;
      if (!xy[2].empty()) firstPointOfChart3 = {xy[2][0], xy[2][1]};
      // The three fake pictures are returned even when error is set. A caller that wrote files
      // without looking at error first would be caught by the failing-drawer test below.
      return ChartPictures{{"N", "P", "EF"}, error};
    };
  }
};

TEST_F(BatchFiles, PngDirWritesTheThreeChartsAfterTheCsv) {
  FakeDrawer fake;
  std::ostringstream out, err;
  const int status = runBatchMode({"--csv", "--tstart", "300", "--tend", "320", "--png-dir", folder, "--scale", "2"},
                                  out, err, "npcalc", fake.drawer());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lines(out.str()).size(), 4u);
  EXPECT_EQ(err.str(), "verdict: n形半導体\n");
  EXPECT_EQ(fake.calls, 1);
  EXPECT_EQ(fake.scale, 2);
  // 300, 310 and 320 K give three rows in the CSV and three points in each of the charts.
  EXPECT_EQ(fake.points, (std::array<std::size_t, 3>{3, 3, 3}));
  // The x value is 1000 / T, so the first point, at 300 K, is 3.333. Exact equality is intended:
  // both sides are the same double division.
  EXPECT_EQ(fake.firstPointOfChart3[0], 1000.0 / 300);  // in the order the run added them
  EXPECT_EQ(read(path("n.png")), "N");
  EXPECT_EQ(read(path("p.png")), "P");
  EXPECT_EQ(read(path("ef.png")), "EF");

  // Without the option nothing is drawn and no points kept.
  FakeDrawer unused;
  std::ostringstream out2, err2;
  EXPECT_EQ(runBatchMode({"--csv", "--tstart", "300", "--tend", "310"}, out2, err2, "npcalc", unused.drawer()), 0);
  EXPECT_EQ(unused.calls, 0);
}

// The targets are checked before the sweep, so a run with nowhere to put its pictures prints no
// CSV. A drawing can fail only later, when the rows are already out; even then no picture file may
// appear.
TEST_F(BatchFiles, PngDirTargetsAreCheckedBeforeTheRunAndWrittenAllOrNone) {
  struct Case {
    std::string folder;
    std::string message;  // what the error stream says; nothing is run
  };
  std::ofstream(path("plain-file")) << "x";
  std::filesystem::create_directories(path("mixed/ef.png"));  // a folder where a picture goes
  std::ofstream(path("mixed/n.png")) << "old";
  const Case cases[] = {
      {path("missing"), "警告: ファイル「" + path("missing") + "/n.png」に保存できませんでした（フォルダがありません）。\n"},
      {path("plain-file"),
       "警告: ファイル「" + path("plain-file") + "/n.png」に保存できませんでした（パスの途中にフォルダでない名前があります）。\n"},
      {path("mixed"), "警告: ファイル「" + path("mixed") + "/ef.png」に保存できませんでした（フォルダです）。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    FakeDrawer fake;
    std::ostringstream out, err;
    EXPECT_EQ(runBatchMode({"--csv", "--tstart", "300", "--tend", "310", "--png-dir", c.folder}, out, err, "npcalc",
                           fake.drawer()),
              1);
    EXPECT_EQ(out.str(), "");  // refused before the run
    EXPECT_EQ(err.str(), c.message);
    EXPECT_EQ(fake.calls, 0);
  }
  // n.png could have been replaced, since the obstacle is ef.png. The old content shows that the
  // check covers the whole set of files before the first is touched.
  EXPECT_EQ(read(path("mixed/n.png")), "old");

  // A drawing that fails comes after the CSV; no picture is written.
  FakeDrawer failing;
  failing.error = "no display";
  std::ostringstream out, err;
  EXPECT_EQ(runBatchMode({"--csv", "--tstart", "300", "--tend", "310", "--png-dir", folder}, out, err, "npcalc",
                         failing.drawer()),
            1);
  // The header and the rows for 300 and 310 K had been written before the drawing failed, and they
  // stay; the failure shows in the status and the message.
  EXPECT_EQ(lines(out.str()).size(), 3u);
  EXPECT_EQ(err.str(), "npcalc: the charts cannot be drawn: no display\nverdict: n形半導体\n");
  EXPECT_FALSE(std::filesystem::exists(path("n.png")));
}

// Two outputs with one target would leave just the later one, so the clash is refused with status
// 2. Comparing the path texts would not be enough: the cases reach the same file by dots, relative
// paths, symbolic links and a hard link.
TEST_F(BatchFiles, SaveAndPngDirNamingTheSameFileAreRefusedBeforeAnythingRuns) {
  namespace fs = std::filesystem;
  fs::create_directories(path("sp"));
  fs::create_directories(path("other"));
  fs::create_directory_symlink(path("sp"), path("linked-folder"));
  // A dangling link: its target does not exist until a picture is written, so a comparison that
  // needs both files to exist would miss this clash.
  fs::create_symlink(path("sp/n.png"), path("link-to-a-picture.n_p"));  // n.png not there yet
  write(path("sp/p.png"), "old p");
  // A hard link has its own path and nothing to resolve; only the identity of the file itself
  // tells that the two names are one. That is why p.png is created beforehand.
  fs::create_hard_link(path("sp/p.png"), path("hard-link.n_p"));
  const std::string relativeFolder = fs::relative(path("sp")).string();
  struct Case {
    const char* what;
    std::string save, pictureFolder;
    bool ionisation;
    bool refused;
  };
  // Keep the refused cases before the accepted ones. An accepted run writes sp/n.png, and after
  // that the link to a picture not yet written would no longer dangle and its case would test
  // something else.
  const Case cases[] = {
      {"the same path", path("sp/n.png"), path("sp"), false, true},
      {"./ and a trailing slash", folder + "/./sp/./ef.png", path("sp/"), false, true},
      {"a folder and back", path("other/../sp/n.png"), path("sp"), false, true},
      {"relative and absolute", relativeFolder + "/n.png", path("sp"), false, true},
      {"through a linked folder", path("linked-folder/p.png"), path("sp"), false, true},
      {"pictures through a linked folder", path("sp/ef.png"), path("linked-folder"), false, true},
      {"a link to a picture not yet written", path("link-to-a-picture.n_p"), path("sp"), false, true},
      {"a hard link to a picture", path("hard-link.n_p"), path("sp"), false, true},
      {"the ionisation picture when drawn", path("sp/ionisation.png"), path("sp"), true, true},
      {"in a folder that does not exist", path("missing/n.png"), path("missing"), false, true},
      {"the ionisation picture when not drawn", path("sp/ionisation.png"), path("sp"), false, false},
      {"another file in the pictures' folder", path("sp/numbers.n_p"), path("sp"), false, false},
      {"a picture's name in another folder", path("other/n.png"), path("sp"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--csv", "--tstart", "300", "--tend", "310", "--save", c.save,
                                     "--png-dir", c.pictureFolder};
    if (c.ionisation) args.insert(args.end(), {"--show", "ionisation"});
    // A snapshot taken anew for each case, since accepted runs add files. A refused run must leave
    // the folder exactly as it was, with no new, changed or half-written file.
    const auto before = testing::folderContents(folder);
    FakeDrawer fake;
    std::ostringstream out, err;
    const int status = runBatchMode(args, out, err, "npcalc", fake.drawer());
    if (c.refused) {
      EXPECT_EQ(status, 2);
      EXPECT_EQ(err.str(), "npcalc: --save and --png-dir name the same file: " + c.save + "\n");
      EXPECT_EQ(out.str(), "");
      EXPECT_EQ(fake.calls, 0);
      EXPECT_EQ(testing::folderContents(folder), before);
    } else {
      EXPECT_EQ(status, 0) << err.str();
      EXPECT_EQ(read(c.save), "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n300 \r\n310 \r\n10 \r\n");
      EXPECT_EQ(read(path("sp/n.png")), "N");
    }
  }
}

// An exception thrown by the drawer must come out as an error line and status 1. The rows were
// streamed before the drawing began, so they are kept, but the verdict line is not reached.
TEST(BatchMode, AnExceptionEndsInAMessageNeverAnAbort) {
  std::ostringstream out, err;
  const ChartPictureDrawer throwing = [](const std::array<std::vector<double>, 3>&, int, const std::string&) -> ChartPictures {
    throw std::bad_alloc();
  };
  EXPECT_EQ(runBatchMode({"--csv", "--tstart", "300", "--tend", "310", "--png-dir", ::testing::TempDir()}, out, err,
                         "npcalc", throwing),
            1);
  EXPECT_EQ(lines(out.str()).size(), 3u);
  EXPECT_EQ(err.str(), "error: メモリが足りません.\n");
}

// --scale without --png-dir has nothing to act on and is a usage error like a value of 5 or 1.5.
// An empty folder name is refused in the same way as a missing one.
TEST(BatchMode, ScaleNeedsPngDirAndAWholeNumberFromOneToFour) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--csv", "--scale", "2"},
                                                                {"--csv", "--png-dir", "/tmp", "--scale", "5"},
                                                                {"--csv", "--png-dir", "/tmp", "--scale", "1.5"},
                                                                {"--csv", "--png-dir", "/tmp", "--scale"},
                                                                {"--csv", "--png-dir"},
                                                                {"--csv", "--png-dir", ""}}) {
    const auto r = batch(args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_NE(r.err.find("usage: npcalc --csv"), std::string::npos);
  }
}

// The program itself, drawing the charts offscreen.
struct ProgramRun {
  int status;
  std::string out;
};

// Runs the built program through the shell and collects its standard output; the error stream is
// thrown away. The arguments are pasted into the command as they are, so callers quote their paths
// themselves.
ProgramRun runProgram(const std::string& arguments) {
  // No display: the pictures must not need one, whatever the environment says.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb '" NPCALC_PROGRAM "' " +
                              arguments + " 2>/dev/null";
  // The status starts at -1, which a program cannot return, so a pipe that fails to open cannot be
  // taken for an exit status.
  ProgramRun run{-1, {}};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  // The loop ends when fread returns 0, at the end of the output or on an error. The count is
  // passed to append because the buffer has no terminating zero.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, got);
  const int wait = ::pclose(pipe);
  // pclose returns a wait status, not the exit code. WEXITSTATUS has a meaning only after a normal
  // exit, hence the test before it and -1 otherwise.
  run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  return run;
}

// Width and height from a PNG file's header chunk.
std::pair<int, int> pngSize(const std::string& png) {
  // A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and its name IHDR
  // at 12; width and height follow at 16 and 20. That needs 24 bytes, and the size test comes
  // first so that the reads below stay inside the string. Other content, an empty string included,
  // gives 0 by 0.
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0) return {0, 0};
  // Reads four bytes, highest first. A width of 385 is stored as 0, 0, 1, 129, which is 1 * 256 +
  // 129. The casts matter: 129 in a signed char would be negative and would spoil the upper bits.
  const auto big = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  return {big(16), big(20)};
}

TEST_F(BatchFiles, TheProgramDrawsTheChartsOffscreenAtTheWindowsSizeOrTwiceIt) {
  const ProgramRun plain = runProgram("--csv --tstart 100 --tend 400 --tstep 50 --png-dir '" + folder + "'");
  EXPECT_EQ(plain.status, 0);
  // 100 to 400 K in steps of 50 is seven rows, with the header eight lines.
  EXPECT_EQ(lines(plain.out).size(), 8u);
  for (const std::string& name : kChartPictureNames) EXPECT_EQ(pngSize(read(path(name))), std::make_pair(385, 345)) << name;

  // The same folder is used again, so the 385 by 345 pictures have to be replaced for the doubled
  // size to be found; the run after this one goes back the other way.
  const ProgramRun doubled = runProgram("--csv --tstart 100 --tend 400 --tstep 50 --png-dir '" + folder + "' --scale 2");
  EXPECT_EQ(doubled.status, 0);
  for (const std::string& name : kChartPictureNames) EXPECT_EQ(pngSize(read(path(name))), std::make_pair(770, 690)) << name;

  // With every view, on the temperature axis: the fourth picture too.
  const ProgramRun views = runProgram("--csv --tstart 100 --tend 400 --tstep 50 --png-dir '" + folder +
                                      "' --show levels,ni,ionisation,regimes --x-axis t");
  EXPECT_EQ(views.status, 0);
  for (const std::string& name : kChartPictureNames) EXPECT_EQ(pngSize(read(path(name))), std::make_pair(385, 345)) << name;
  EXPECT_EQ(pngSize(read(path(kIonisationPictureName))), std::make_pair(385, 345));

  const ProgramRun missing = runProgram("--csv --tstart 300 --tend 310 --png-dir '" + path("missing") + "'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
}

}  // namespace
}  // namespace npc

namespace npc {
namespace {

using testing::batch;
using testing::BatchFiles;
using testing::lines;

TEST_F(BatchFiles, MaterialAndStatisticsOptions) {
  // The default: no material line, today's output.
  EXPECT_EQ(batch({"--csv", "--tstart", "300", "--tend", "310"}).err, "verdict: n形半導体\n");

  const auto ge = batch({"--csv", "--material", "ge", "--statistics", "fd", "--tstart", "300", "--tend", "310"});
  EXPECT_EQ(ge.status, 0);
  EXPECT_EQ(ge.err, "material: ゲルマニウム、フェルミ・ディラック統計\nverdict: n形半導体\n");
  EXPECT_EQ(lines(ge.out)[0], "温度Ｔ[K],n(T)[cm^-3],p(T)[cm^-3],フェルミ準位EF[eV],禁制帯幅Eg[eV]");

  // A parameter option makes the material user-defined, on top of a file's choices; the save
  // writes them after the seven numbers.
  std::ofstream(path("gaas.n_p")) << "1e16 5.8 1e10 31 300 310 10\nmaterial=gaas\n";
  // The file names gallium arsenide, and the option changes one parameter. The material line shows
  // the result: the other parameters keep the values of gallium arsenide, and the valley count
  // alone is new.
  const auto user = batch({"--csv", path("gaas.n_p"), "--valleys", "2", "--save", path("user.n_p")});
  EXPECT_EQ(user.status, 0);
  EXPECT_EQ(lines(user.err)[0],
            "material: ユーザー定義、マクスウェル・ボルツマン統計（Eg0 [eV] = 1.519, α [eV/K] = 0.0005405, β [K] = 204, "
            "電子の質量 [m0] = 0.067, 谷の数 = 2, 正孔の質量 [m0] = 0.53）");
  // The parameters are written out along with material=user, because the name alone would not say
  // what the run was computed with.
  EXPECT_NE(read(path("user.n_p")).find("material=user\r\neg0=1.519\r\n"), std::string::npos);

  // Refusals: usage errors for the choices, the dialog's message for a parameter.
  EXPECT_EQ(batch({"--csv", "--material", "diamond"}).status, 2);
  // The user-defined material is reached through a parameter option or a file, not by name, so
  // user is refused here like an unknown material.
  EXPECT_EQ(batch({"--csv", "--material", "user"}).status, 2);
  EXPECT_EQ(batch({"--csv", "--statistics", "bose"}).status, 2);
  const auto refused = batch({"--csv", "--valleys", "2.5"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "ユーザー定義の材料: 谷の数は 1 から 12 までの整数にしてください。\n");
  EXPECT_EQ(refused.out, "");
}

// The material parameters' bounds hold on the command line as in the dialog: a mass far beyond
// any semiconductor's is refused before the run, not computed into infinities and NaNs.
TEST_F(BatchFiles, MaterialParametersOutOfBoundsAreRefused) {
  // Each case puts one parameter outside its bounds: the masses far above, α just above, β below.
  // The message has to name that parameter and its range.
  struct Case {
    std::vector<std::string> option;
    std::string message;
  };
  const Case cases[] = {
      {{"--mh", "1.7976931348623157e308"}, "正孔の質量は 0.001 から 100 m0 までにしてください。"},
      {{"--me", "1e12"}, "電子の質量は 0.001 から 100 m0 までにしてください。"},
      {{"--me", "1e300"}, "電子の質量は 0.001 から 100 m0 までにしてください。"},
      {{"--alpha", "0.02"}, "α は 0 から 0.01 eV/K までにしてください。"},
      {{"--beta", "0.5"}, "β は 1 から 100000 K までにしてください。"},
  };
  for (const Case& c : cases) {
    // The value is used as the trace, as it differs in each case while --me occurs twice.
    SCOPED_TRACE(c.option[1]);
    std::vector<std::string> args = {"--csv", "--tstart", "300", "--tend", "310", "--extra-columns"};
    args.insert(args.end(), c.option.begin(), c.option.end());
    const auto refused = batch(args);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "ユーザー定義の材料: " + c.message + "\n");
    EXPECT_EQ(refused.out, "");
  }
  // The edges themselves are accepted.
  EXPECT_EQ(batch({"--csv", "--tstart", "300", "--tend", "310", "--me", "100", "--mh", "0.001"}).status, 0);
}

// A file's refused setting is told on the error stream; the run goes on with what the warning
// says, and --save writes that.
TEST_F(BatchFiles, RefusedFileSettingIsToldAndTheRunGoesOn) {
  // Just the mass is out of bounds here. The material falls back to silicon as a whole, while
  // statistics=fd on the next line is still accepted.
  std::ofstream(path("odd.n_p")) << "1e16 39 1e10 45 300 310 10\nmaterial=user\nme=1e12\nstatistics=fd\n";
  const auto run = batch({"--csv", path("odd.n_p"), "--save", path("saved.n_p")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "警告: ファイル「" + path("odd.n_p") +
                         "」の次の行は受け付けられませんでした。「me=1e12」：電子の質量は 0.001 から 100 m0 までにしてください。"
                         "ユーザー定義の材料は使いません。シリコン、フェルミ・ディラック統計で計算します。"
                         "保存すると、計算に使った設定が書かれます。\n"
                         "material: シリコン、フェルミ・ディラック統計\nverdict: n形半導体\n");
  // What is saved is what was computed: material=si in place of user, and no me line. Loading this
  // file again therefore has no refused setting to warn about.
  EXPECT_EQ(read(path("saved.n_p")),
            "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n300 \r\n310 \r\n10 \r\nmaterial=si\r\nstatistics=fd\r\n");
}

TEST_F(BatchFiles, PicturesAreLabelledWithTheChoices) {
  // A starting text that no run would produce, so a drawer that was not called cannot be mistaken
  // for one that got an empty subtitle.
  std::string subtitle = "unset";
  // The lambda writes to the local string through a reference, so the string must live until the
  // run has returned.
  const ChartPictureDrawer drawer = [&](const std::array<std::vector<double>, 3>&, int, const std::string& s) {
    subtitle = s;
    return ChartPictures{{"N", "P", "EF"}, ""};
  };
  std::ostringstream out, err;
  EXPECT_EQ(runBatchMode({"--csv", "--tstart", "300", "--tend", "310", "--material", "gaas", "--png-dir", folder},
                         out, err, "npcalc", drawer),
            0);
  EXPECT_EQ(subtitle, "ガリウムヒ素、マクスウェル・ボルツマン統計");
}

}  // namespace
}  // namespace npc

namespace npc {
namespace {

using testing::batch;
using testing::lines;

// The order on the error stream is part of the check: the note about the input, the warning about
// the results, the material, then the verdict. None of them changes the status, and both rows are
// still printed.
TEST(BatchMode, WhatARunIsNotGoesToTheErrorStreamAsWarningAndNoteLines) {
  const auto r = batch({"--csv", "--material", "gaas", "--nd", "1e19", "--ded", "5.8", "--na", "-1", "--tstart", "100",
                        "--tend", "110"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "note: NA が負です（-1 cm^-3）。そのような試料はありません。\n"
            "warning: 中性条件を満たせない温度 2 点（100〜110 K）: EF は区間の端に留まり、n, p は中性の値ではありません。"
            "FD統計ならバンド内に準位が求まります。\n"
            "material: ガリウムヒ素、マクスウェル・ボルツマン統計\n"
            "verdict: n形半導体\n");
  EXPECT_EQ(lines(r.out).size(), 3u);
  EXPECT_EQ(batch({"--csv"}).err, "verdict: n形半導体\n");  // the starting values say nothing

  // A signal stops the sweep as 中止 does, and the line says so.
  std::ostringstream out, err;
  // The flag is set before the run begins, so the sweep finds it without a real signal or a second
  // thread, and the test does not depend on timing.
  const std::atomic<int> stop{2};
  // A step of 0.01 makes about 99,000 points, so there is a long sweep left to stop. --yes is
  // needed to get past the consent question; without it the run would end there. The empty drawer
  // is enough, since no pictures are asked for.
  EXPECT_EQ(runBatchMode({"--csv", "--tstep", "0.01", "--yes"}, out, err, "npcalc", {}, &stop), 1);
  // Only fragments are looked for, so the test does not fix the details of the line, such as how
  // far the sweep got.
  EXPECT_NE(err.str().find("warning: 計算は"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("中止されました"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace npc
