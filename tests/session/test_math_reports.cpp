// The math reports of a run: the first ten of each text shown, the rest counted and summed up in
// one message as the run ends; 中止 on a report's box stops the sweep as the progress dialog's
// does. And the box whose text is not a number, named after its error box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_session_view.h"
#include "session/math_report_counter.h"
#include "session/session.h"

namespace npc {
namespace {

using testing::RecordingSessionView;

const std::string kExpl = "expl: OVERFLOW error";
const std::string kPow = "pow: DOMAIN error";

TEST(MathReportCounter, ShowsTheFirstTenOfEachTextAndCountsTheRest) {
  struct Case {
    const char* name;
    std::vector<std::string> reports;
    std::size_t shown;
    std::vector<std::pair<std::string, unsigned long long>> notShown;
  };
  const auto repeated = [](std::initializer_list<std::string> texts, int times) {
    std::vector<std::string> reports;
    for (int i = 0; i < times; ++i) reports.insert(reports.end(), texts);
    return reports;
  };
  std::vector<std::string> lateSecond = repeated({kExpl}, 12);
  for (const std::string& text : repeated({kPow, kExpl}, 12)) lateSecond.push_back(text);
  const Case cases[] = {
      {"none", {}, 0, {}},
      {"two", repeated({kPow}, 2), 2, {}},
      {"exactly ten", repeated({kExpl}, 10), 10, {}},
      {"eleven", repeated({kExpl}, 11), 10, {{kExpl, 1}}},
      {"219 of one text", repeated({kExpl}, 219), 10, {{kExpl, 209}}},
      {"two texts interleaved", repeated({kPow, kExpl}, 15), 20, {{kPow, 5}, {kExpl, 5}}},
      // In the order they first came, not the order they ran over.
      {"second text coming late", lateSecond, 20, {{kExpl, 14}, {kPow, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MathReportCounter counter;
    std::size_t shown = 0;
    for (const std::string& text : c.reports) shown += counter.countShown(text) ? 1 : 0;
    EXPECT_EQ(shown, c.shown);
    std::vector<std::pair<std::string, unsigned long long>> notShown;
    for (const CountedMathReport& report : counter.notShown()) notShown.emplace_back(report.text, report.notShown);
    EXPECT_EQ(notShown, c.notShown);
    counter.clear();
    EXPECT_TRUE(counter.notShown().empty());
    EXPECT_TRUE(counter.countShown(kExpl));  // a new run shows again
  }
}

// A view that notes, with each message, how many rows had come before it.
struct ReportsAndRows : RecordingSessionView {
  std::vector<std::size_t> rowsBefore;
  bool showMessage(const MessageBoxRequest& message) override {
    rowsBefore.push_back(publishedRows.size());
    return RecordingSessionView::showMessage(message);
  }
  std::vector<std::string> kinds() const {
    std::vector<std::string> result;
    for (const MessageBoxRequest& m : messages) {
      result.push_back(m.kind == MessageBoxKind::MathReport ? "report"
                       : m.kind == MessageBoxKind::Error    ? "error"
                       : m.kind == MessageBoxKind::Inform   ? "inform"
                                                            : "other");
    }
    return result;
  }
};

struct MathReportsInARun : ::testing::Test {
  ReportsAndRows view;
  SessionOptions options = [] {
    SessionOptions o;
    o.threads = 2;
    return o;
  }();
  std::vector<std::string> repeated(const std::string& kind, int times, std::vector<std::string> after = {}) {
    std::vector<std::string> kinds(static_cast<std::size_t>(times), kind);
    kinds.insert(kinds.end(), after.begin(), after.end());
    return kinds;
  }
};

TEST_F(MathReportsInARun, TenOfATextShownThenOneMessageWithTheCount) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> boxes;
    RunOutcome outcome;
    std::vector<std::string> kinds;
    std::string last;  // "caption|text" of the last message
  };
  const Case cases[] = {
      // Two reports of a run at -10 K, as ever, then the fault: nothing counted, no summary.
      {"-10 K", {{5, "-10"}, {6, "10"}}, RunOutcome::Failed, repeated("report", 2, {"error"}),
       "npcalc|不正な浮動小数点数演算命令."},
      // ΔEA = 45000 (a slip for 45): 219 reports of one text.
      {"ΔEA 45000", {{4, "45000"}}, RunOutcome::Completed, repeated("report", 10, {"inform"}),
       "npcalc|expl: OVERFLOW error がさらに 209 回"},
      // The same reports on the way down to 0 K: the counts come before the error box.
      {"ΔEA 45000 down to 0 K", {{4, "45000"}, {5, "300"}, {6, "300"}, {7, "-10"}}, RunOutcome::Failed,
       {"inform", "report", "report", "report", "report", "report", "report", "report", "report", "report", "report",
        "inform", "error"},
       "npcalc|0 による浮動小数点数除算."},  // after the warning that the start is not below the end
      {"ΔEA 1e6", {{4, "1e6"}}, RunOutcome::Completed, repeated("report", 10, {"inform"}),
       "npcalc|expl: OVERFLOW error がさらに 6,143 回"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportsAndRows v;
    v.answers = {true};  // OK to a step below 1 K
    Session session(v, options);
    for (const auto& [box, text] : c.boxes) session.setInputText(box, text);
    EXPECT_EQ(session.run(), c.outcome);
    std::vector<std::string> kinds = v.kinds();
    std::erase(kinds, "other");  // the questions and warnings of the boxes' texts
    EXPECT_EQ(kinds, c.kinds);
    ASSERT_FALSE(v.shown().empty());
    EXPECT_EQ(v.shown().back(), c.last);
    for (const MessageBoxRequest& m : v.messages) {
      if (m.kind == MessageBoxKind::MathReport) {
        EXPECT_EQ(m.buttons, MessageBoxButtons::OkStop);  // reported during the sweep
        EXPECT_EQ(m.caption, "npcalc");
      }
    }
  }
}

TEST_F(MathReportsInARun, StopOnAReportEndsTheSweepBeforeItsTemperature) {
  // Down from 300 K with ΔEA = 45000: the reports begin some rows into the sweep. Stopped on the
  // fifth: the rows before its temperature stay, no further report shows, nothing is counted.
  const auto setBoxes = [](Session& session) {
    for (const auto& [box, text] : {std::pair{4, "45000"}, {5, "300"}, {6, "300"}, {7, "-10"}}) {
      session.setInputText(box, text);
    }
  };
  view.answers = {true};  // OK to a step below 1 K
  Session full(view, options);
  setBoxes(full);
  ASSERT_EQ(full.run(), RunOutcome::Failed);  // 0 K faults
  std::vector<std::size_t> rowsBeforeReports;
  for (std::size_t i = 0; i < view.messages.size(); ++i) {
    if (view.messages[i].kind == MessageBoxKind::MathReport) rowsBeforeReports.push_back(view.rowsBefore[i]);
  }
  ASSERT_EQ(rowsBeforeReports.size(), kMathReportsShownPerText);
  const std::size_t rows = rowsBeforeReports[4];
  ASSERT_GT(rows, 0u);

  ReportsAndRows stopping;
  stopping.answers = {true};
  stopping.stopAtMathReport = 5;
  Session session(stopping, options);
  setBoxes(session);
  EXPECT_EQ(session.run(), RunOutcome::Stopped);
  std::vector<std::string> kinds = stopping.kinds();
  std::erase(kinds, "other");  // the consent question
  kinds.erase(kinds.begin());  // the warning that the start is not below the end
  EXPECT_EQ(kinds, repeated("report", 5));
  EXPECT_EQ(stopping.publishedRows.size(), rows);
  EXPECT_EQ(session.state().rowCount, static_cast<std::int64_t>(rows));
  EXPECT_EQ(session.grid().rowCount(), static_cast<int>(rows) + 1);
  EXPECT_EQ(session.grid().cell(1, static_cast<int>(rows)), full.grid().cell(1, static_cast<int>(rows)));
  EXPECT_FALSE(session.sweepRunning());

  // The next run shows its reports again, and their count.
  stopping.messages.clear();
  stopping.answers = {true};
  stopping.stopAtMathReport = 0;
  EXPECT_EQ(session.run(), RunOutcome::Failed);
  EXPECT_EQ(stopping.shown()[stopping.shown().size() - 2], "npcalc|expl: OVERFLOW error がさらに 209 回");
}

TEST_F(MathReportsInARun, WhileExploringAStopHoldsForItsRunAndNothingIsSummedUp) {
  view.stopAtMathReport = 1;
  Session session(view, options);
  session.setInputText(4, "45000");
  session.beginExploration();
  EXPECT_EQ(session.run(), RunOutcome::Stopped);
  // The report is not shown again in the exploration, and its 中止 does not stop the next run.
  EXPECT_EQ(session.run(), RunOutcome::Completed);
  EXPECT_EQ(view.kinds(), repeated("report", 1));
  session.endExploration();
}

TEST(RejectedBox, NamedAfterTheErrorBox) {
  struct Case {
    std::vector<std::pair<int, std::string>> boxes;
    std::vector<std::string> rejected;  // "box after n messages"
  };
  const Case cases[] = {
      {{{3, "abc"}}, {"3 after 1"}},
      {{{1, "1e16"}, {7, "1e400"}}, {"7 after 1"}},  // beyond a double
      {{{2, "x"}, {6, "y"}}, {"2 after 1"}},         // the first box that fails
      {{{4, " 45 "}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxes.back().second);
    struct View : RecordingSessionView {
      std::vector<std::string> rejected;
      void boxRejected(int box) override {
        rejected.push_back(std::to_string(box) + " after " + std::to_string(messages.size()));
      }
    } view;
    SessionOptions options;
    options.threads = 1;
    Session session(view, options);
    for (const auto& [box, text] : c.boxes) session.setInputText(box, text);
    session.run();
    EXPECT_EQ(view.rejected, c.rejected);
    if (!c.rejected.empty()) {
      EXPECT_EQ(view.messages[0].kind, MessageBoxKind::Error);
    }
  }
}

}  // namespace
}  // namespace npc
