// Rows published as text: a session that keeps no rows, shown by a view that writes its rows as
// text (the batch mode's CSV), gives that view the same rows in the same words, the same chart
// points and teaching quantities, messages, notes, not-neutral rows, verdict and final state as a
// view told point by point; for every sweep length around the workers' batches and the ring of
// slots, one temperature, math reports, not-neutral rows, faults, both statistics, on any number
// of workers and on none; and a stopped sweep's rows are the full sweep's first rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine_state_bits.h"
#include "recording_session_view.h"
#include "session/session.h"
#include "thread_limit.h"

namespace npc {
namespace {

using testing::RecordingSessionView;
using Boxes = std::vector<std::string>;

// A row's words: its five cells and, when it brings them, two teaching quantities exactly.
void writeRow(std::string& text, const std::string (&cells)[5], const TeachingPoint* teaching) {
  for (const std::string& cell : cells) text += cell + ',';
  if (teaching) {
    char exact[64];
    std::snprintf(exact, sizeof exact, "%a,%a", teaching->ni, teaching->donorsIonised);
    text += exact;
  }
  text += '\n';
}

class RowsView : public RecordingSessionView {
 public:
  explicit RowsView(bool asText) : asText_(asText) {}
  std::string text;  // every data row in the form's words
  std::int64_t rows = 0;

  const RowTextForm* rowTextForm() const override { return asText_ ? &form_ : nullptr; }
  void rowsPublished(std::int64_t firstRow, const TextRowBlock& block) override {
    EXPECT_EQ(firstRow, rows + 1);
    EXPECT_FALSE(block.rows.empty());
    text.append(block.text);
    for (const TextRow& row : block.rows) {
      for (int chart = 1; chart <= 3; ++chart) pointAdded(chart, row.x, row.y[chart - 1]);
      if (wantsTeaching) teaching.push_back(row.teaching);
      publishedRows.push_back(++rows);
    }
  }
  void rowPublished(std::int64_t row, const std::string (&cells)[5]) override {
    EXPECT_FALSE(asText_) << "a row one by one to a view that takes them as text";
    RecordingSessionView::rowPublished(row, cells);
    writeRow(text, cells, wantsTeaching ? &teaching.back() : nullptr);
    rows = row;
  }
  void rowNotNeutral(std::int64_t row) override { notNeutralRows.push_back(row); }
  bool wantsTeaching = false;

 private:
  struct Form : RowTextForm {
    void appendRow(const SolvedPoint& point, std::string& text) const override {
      writeRow(text, point.row->cells, point.teaching);
    }
  };
  const bool asText_;
  const Form form_;
};

struct SessionRun {
  RunOutcome outcome = RunOutcome::Failed;
  std::string text;
  std::vector<std::pair<double, double>> series[3];
  std::vector<std::string> shown, notes;
  std::vector<std::int64_t> notNeutralRows;
  std::string verdict;
  EngineState state;
  int gridRows = 0;
};

struct Sweep {
  std::string name;
  Boxes boxes;
  MaterialKind kind = MaterialKind::Silicon;
  Statistics statistics = Statistics::MaxwellBoltzmann;
  bool teaching = false;
};

SessionRun runAs(bool asText, const Sweep& sweep, unsigned threads, int continuesBeforeStop = -1) {
  RowsView view(asText);
  view.wantsTeaching = sweep.teaching;
  view.continuesBeforeStop = continuesBeforeStop;
  SessionOptions options;
  options.keepRows = false;
  options.threads = threads;
  options.teachingPoints = sweep.teaching;
  if (continuesBeforeStop >= 0) options.progressInterval = std::chrono::milliseconds(1);
  Session session(view, options);
  session.selectMaterial(sweep.kind);
  session.selectStatistics(sweep.statistics);
  for (int box = 1; box <= 7; ++box) session.setInputText(box, sweep.boxes[static_cast<std::size_t>(box - 1)]);
  SessionRun run;
  run.outcome = session.run();
  run.text = view.text;
  for (int chart = 0; chart < 3; ++chart) run.series[chart] = view.series[chart];
  run.shown = view.shown();
  run.notes = view.notes;
  run.notNeutralRows = view.notNeutralRows;
  run.verdict = view.verdict;
  run.state = session.state();
  run.gridRows = session.grid().rowCount();
  return run;
}

void expectSame(const SessionRun& expected, const SessionRun& actual) {
  EXPECT_EQ(expected.outcome, actual.outcome);
  EXPECT_EQ(expected.text, actual.text);
  for (int chart = 0; chart < 3; ++chart) EXPECT_EQ(expected.series[chart], actual.series[chart]) << chart;
  EXPECT_EQ(expected.shown, actual.shown);
  EXPECT_EQ(expected.notes, actual.notes);
  EXPECT_EQ(expected.notNeutralRows, actual.notNeutralRows);
  EXPECT_EQ(expected.verdict, actual.verdict);
  EXPECT_EQ(expected.gridRows, actual.gridRows);
  EXPECT_TRUE(testing::sameEngineState(expected.state, actual.state));
}

// Tstart 10 K in steps of 0.01 K: `count` temperatures (the end half a step beyond the last).
Sweep ofLength(int count) {
  char end[32];
  std::snprintf(end, sizeof end, "%.3f", 10 + (count - 1) * 0.01 + 0.005);
  return {std::to_string(count) + " temperatures", {"1e16", "39", "1e10", "45", "10", end, "0.01"}};
}

std::vector<Sweep> sweeps() {
  std::vector<Sweep> all;
  // Around the batches of 16, 64 (no workers) and 512, and the ring of 16,384 slots.
  for (const int count : {1, 2, 15, 16, 17, 63, 64, 65, 129, 1000, 4097, 16383, 16384, 16385, 20001}) {
    all.push_back(ofLength(count));
  }
  all.push_back({"math reports below 1.1 K", {"1e16", "39", "1e16", "1100", "0.5", "3", "0.05"}});
  all.push_back({"not neutral from 110 K on", {"1e21", "39", "0", "45", "10", "1000", "0.5"}});
  all.push_back({"not neutral, one temperature", {"1e25", "39", "1e10", "45", "300", "300", "10"}});
  all.push_back({"down through 0 K", {"1e16", "39", "1e10", "45", "20", "30", "-10"}});
  all.push_back({"overflow reports, then 0 K", {"1e16", "39", "1e10", "45", "5", "10", "-0.25"}});
  all.push_back({"equal doping", {"1e16", "39", "1e16", "45", "10", "1000", "7"}});
  all.push_back({"teaching quantities", {"1e16", "39", "1e10", "45", "10", "1000", "0.3"},
                 MaterialKind::Silicon, Statistics::MaxwellBoltzmann, true});
  all.push_back({"degenerate gallium arsenide, Fermi-Dirac", {"1e19", "5.8", "1e10", "31", "10", "1000", "2"},
                 MaterialKind::GalliumArsenide, Statistics::FermiDirac, true});
  all.push_back({"germanium with math reports", {"1e16", "39", "1e16", "1100", "0.5", "3", "0.05"},
                 MaterialKind::Germanium});
  return all;
}

TEST(RowsAsText, TheSameRowsPointsMessagesAndStateAsPointByPoint) {
  for (const Sweep& sweep : sweeps()) {
    SCOPED_TRACE(sweep.name);
    const SessionRun expected = runAs(false, sweep, 2);
    ASSERT_FALSE(expected.text.empty());
    if (sweep.name.ends_with(" temperatures")) {
      EXPECT_EQ(std::to_string(expected.series[0].size()) + " temperatures", sweep.name);
    }
    for (const unsigned threads : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      expectSame(expected, runAs(true, sweep, threads));
    }
  }
}

TEST(RowsAsText, TheSameWhereTheSystemGivesNoThread) {
  const std::optional<int> status = exitStatusWithoutThreads([] {
    int different = 0;
    for (const Sweep& sweep : sweeps()) {
      const SessionRun expected = runAs(false, sweep, 2);
      const SessionRun actual = runAs(true, sweep, 2);
      if (expected.text != actual.text || expected.shown != actual.shown || expected.notes != actual.notes ||
          expected.series[0] != actual.series[0] || !testing::sameEngineState(expected.state, actual.state)) {
        ++different;
      }
    }
    return different;
  });
  if (!status) GTEST_SKIP() << "no child process with a limit of no threads";
  EXPECT_EQ(*status, 0);
}

TEST(RowsAsText, AStoppedSweepsRowsAreTheFullSweepsFirstRows) {
  const Sweep sweep{"99,001 temperatures", {"1e16", "39", "1e10", "45", "10", "1000", "0.01"}};
  const SessionRun full = runAs(false, sweep, 2);
  for (const int continues : {0, 1, 3}) {
    SCOPED_TRACE(continues);
    const SessionRun stopped = runAs(true, sweep, 2, continues);
    ASSERT_EQ(stopped.outcome, RunOutcome::Stopped);
    ASSERT_LT(stopped.text.size(), full.text.size());
    EXPECT_EQ(stopped.text, full.text.substr(0, stopped.text.size()));
    const std::size_t rows = stopped.series[0].size();
    EXPECT_EQ(stopped.state.rowCount, static_cast<std::int64_t>(rows));
    if (rows == 0) continue;
    EXPECT_EQ(stopped.text.back(), '\n');
    // The stop is said at the last row's temperature.
    const std::size_t lastRow = stopped.text.rfind('\n', stopped.text.size() - 2) + 1;
    const std::string lastT = stopped.text.substr(lastRow, stopped.text.find(',', lastRow) - lastRow);
    ASSERT_FALSE(stopped.notes.empty());
    EXPECT_NE(stopped.notes.back().find(" " + lastT + " K"), std::string::npos) << stopped.notes.back();
  }
}

}  // namespace
}  // namespace npc
