// The batch mode's --report: the page drawn after the run from what streamed past (the row
// nearest 300 K, the charts' points), written whole or not at all, its file checked before the
// run; and the program's own page read back with poppler's tools.
#include <cstdio>
#include <filesystem>
#include <optional>

#include "tests/command_output.h"
#include "batch_test_support.h"
#include "session/session.h"

namespace npc {
namespace {

using testing::BatchFiles;

// A drawer that keeps what it was given and answers with its own bytes, or with an error.
struct RecordingReport {
  int calls = 0;
  std::optional<std::array<std::string, 5>> keyRow;
  ChartPictureData data;
  std::string verdict;
  std::string error;
  ReportDrawer drawer() {
    return [this](const Session& session, const ChartPictureData& d, const std::optional<std::array<std::string, 5>>& row) {
      ++calls;
      keyRow = row;
      data = d;
      verdict = session.verdict();
      return ReportPdf{error.empty() ? "%PDF-report" : "", error};
    };
  }
};

int runWithReport(std::vector<std::string> args, RecordingReport& report, std::string* err = nullptr) {
  std::ostringstream out, errStream;
  const int status = runBatchMode(args, out, errStream, "npcalc", {}, nullptr, report.drawer());
  if (err) *err = errStream.str();
  return status;
}

TEST_F(BatchFiles, TheReportGetsTheRowNearest300KTheChartsAndTheVerdict) {
  const struct {
    const char* name;
    std::vector<std::string> range;  // --tstart, --tend, --tstep
    std::array<std::string, 5> row;  // T, n, p, EF, ni
  } cases[] = {
      {"default", {"10", "1000", "10"}, {"300", "9.9685429E+15", "2.6468622E+4", "0.86866049", "1.6243571E+10"}},
      {"first of two as near", {"295", "320", "10"}, {"295", "", "", "", ""}},
      {"all above", {"400", "500", "50"}, {"400", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    RecordingReport report;
    const std::string file = path("report.pdf");
    EXPECT_EQ(runWithReport({"--csv", "--tstart", c.range[0], "--tend", c.range[1], "--tstep", c.range[2],
                             "--report", file},
                            report),
              0)
        << c.name;
    ASSERT_EQ(report.calls, 1) << c.name;
    ASSERT_TRUE(report.keyRow) << c.name;
    for (std::size_t i = 0; i < 5; ++i) {
      if (!c.row[i].empty()) {
        EXPECT_EQ((*report.keyRow)[i], c.row[i]) << c.name << " column " << i;
      }
    }
    EXPECT_FALSE((*report.keyRow)[4].empty()) << c.name;  // ni, without --extra-columns too
    for (const auto& points : report.data.points) EXPECT_FALSE(points.empty()) << c.name;
    EXPECT_EQ(report.verdict, "n形半導体") << c.name;
    EXPECT_EQ(read(file), "%PDF-report") << c.name;
  }
}

TEST_F(BatchFiles, TheReportIsWrittenAfterAnEarlyEndAndNotAtAllWhenItCannotBeDrawn) {
  // A run refused at its input still gets its page (no rows: no key row).
  RecordingReport refused;
  EXPECT_EQ(runWithReport({"--csv", "--nd", "x", "--report", path("refused.pdf")}, refused), 1);
  EXPECT_EQ(refused.calls, 1);
  EXPECT_FALSE(refused.keyRow);
  EXPECT_EQ(read(path("refused.pdf")), "%PDF-report");

  // A page that cannot be drawn leaves the old file as it was, and the status says so.
  RecordingReport failing;
  failing.error = "no thread";
  write(path("old.pdf"), "old");
  std::string err;
  EXPECT_EQ(runWithReport({"--csv", "--tend", "30", "--report", path("old.pdf")}, failing, &err), 1);
  EXPECT_EQ(read(path("old.pdf")), "old");
  EXPECT_NE(err.find("npcalc: the report cannot be drawn: no thread"), std::string::npos) << err;
}

TEST_F(BatchFiles, TheReportsFileIsCheckedBeforeTheRunAndMayNotBeAnotherOutput) {
  std::filesystem::create_directories(path("folder"));
  RecordingReport report;
  std::string err;
  // A folder cannot be replaced: nothing runs.
  EXPECT_EQ(runWithReport({"--csv", "--report", path("folder")}, report, &err), 1);
  EXPECT_EQ(report.calls, 0);
  EXPECT_EQ(err.find("verdict"), std::string::npos) << err;

  const std::vector<std::vector<std::string>> clashes = {
      {"--csv", "--save", path("same"), "--report", path("same")},
      {"--csv", "--png-dir", folder, "--report", path("n.png")},
      {"--csv", "--report", path("./folder/../ef.png"), "--png-dir", folder},
  };
  for (const auto& args : clashes) {
    EXPECT_EQ(runWithReport(args, report, &err), 2) << args[2];
    EXPECT_NE(err.find("name the same file"), std::string::npos) << err;
  }
  EXPECT_EQ(report.calls, 0);
  EXPECT_EQ(runWithReport({"--csv", "--report"}, report, &err), 2);
  EXPECT_NE(err.find("missing file name after --report"), std::string::npos) << err;
}

TEST_F(BatchFiles, ShowAndXAxisChooseTheReportsChartsWithoutPngDir) {
  RecordingReport report;
  EXPECT_EQ(runWithReport({"--csv", "--show", "regimes", "--x-axis", "t", "--report", path("r.pdf")}, report), 0);
  EXPECT_TRUE(report.data.views.regimes);
  EXPECT_EQ(report.data.views.xAxis, ChartXAxis::Temperature);
  EXPECT_FALSE(report.data.regimes.empty());
}

using testing::commandOutput;

// The program's own page: one A4 page whose text holds the inputs, the verdict and the key numbers.

TEST_F(BatchFiles, TheProgramsReportIsOneA4PageWithTheRunsNumbers) {
  const std::string pdf = path("report.pdf");
  const std::string run = commandOutput("env -u DISPLAY -u WAYLAND_DISPLAY \"" NPCALC_PROGRAM "\" --csv --lang en --nd 2e16 --report '" +
                                        pdf + "' >/dev/null 2>&1; echo $?");
  EXPECT_EQ(run, "0\n");
  const std::string info = commandOutput("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  const std::string text = commandOutput("pdftotext -raw '" + pdf + "' -");
  for (const char* expected : {"ND = 2.0E+16 cm^-3", "T = 300 K", "n = ", "ni = ", "EF = "}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

}  // namespace
}  // namespace npc
