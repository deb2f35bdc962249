// The session: the commands as both front ends reach them, driven with a recording view.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "engine/engine_state_bits.h"
#include "engine/recording_view.h"
#include "recording_session_view.h"
#include "session/session.h"

namespace npc {
namespace {

using testing::RecordingSessionView;

// Gives every test a fresh recording view, session options for two threads and a folder of its own
// on disk. A test adjusts the options first, builds a session on the view, fills boxes by number
// and calls a command, then compares the outcome with what the view recorded and what the
// session's grid and state hold. Tests that loop over cases mostly use a local view, so that one
// case's messages and events do not mix with the next. The longest test sets the session against
// the sequential sweep as its reference.
struct SessionTest : ::testing::Test {
  RecordingSessionView view;
  SessionOptions options = [] {
    SessionOptions o;
    o.threads = 2;
    return o;
  }();
  // The process id and the test's name keep tests that run at the same time in separate processes
  // out of each other's files.
  std::string folder = ::testing::TempDir() + "npcalc-session-" + std::to_string(getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string path(const std::string& name) const { return folder + "/" + name; }
};

// From 10 to 1000 K in steps of 10 there are 100 temperatures, and the header makes 101 grid rows.
// Cells are addressed column first, so cell(1, 30) is column 1 at 10 + 29 * 10 = 300 K.
TEST_F(SessionTest, RunsTheStartingTextsIntoItsGrid) {
  Session session(view, options);
  EXPECT_EQ(session.inputText(7), "10");
  EXPECT_EQ(session.run(), RunOutcome::Completed);
  EXPECT_EQ(session.grid().rowCount(), 101);
  EXPECT_EQ(session.grid().colCount(), 5);
  EXPECT_EQ(session.grid().cell(0, 0), "温度Ｔ[K]");
  EXPECT_EQ(session.grid().cell(1, 30), "9.9685429E+15");
  EXPECT_EQ(session.verdict(), "n形半導体");
  EXPECT_EQ(view.verdict, "n形半導体");
  EXPECT_EQ(view.points[0], 100u);
  EXPECT_EQ(view.publishedRows.size(), 100u);
  EXPECT_EQ(view.events, (std::vector<std::string>{"started", "ended"}));
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(session.state().rowCount, 100);
}

TEST_F(SessionTest, RowsThatAreNotNeutralAreToldWithTheirRowsAndCounted) {
  // Silicon with 1e21 donors: Boltzmann statistics hold the level at Ec from about 110 K up.
  Session session(view, options);
  session.setInputText(1, "1e21");
  // Start 100, end 300 and step 100 give three rows; the first, at 100 K, is still neutral.
  for (int box = 5; box <= 7; ++box) session.setInputText(box, box == 5 ? "100" : box == 6 ? "300" : "100");
  EXPECT_EQ(session.run(), RunOutcome::Completed);
  EXPECT_EQ(view.notNeutralRows, (std::vector<std::int64_t>{2, 3}));  // 200 K and 300 K
  EXPECT_EQ(session.notNeutralRows(), 2);
  session.setInputText(1, "1e16");
  EXPECT_EQ(session.run(), RunOutcome::Completed);
  // The count belongs to the latest run and starts again from zero.
  EXPECT_EQ(session.notNeutralRows(), 0);
}

// Four runs that end before any sweep, each with one message and exit status 1: unreadable text, a
// number too large for a double, an end above 1000 K, and a declined question about a step below 1
// K.
TEST_F(SessionTest, OutcomesAndTheirMessages) {
  struct Case {
    int box;
    std::string text;
    RunOutcome outcome;
    std::string shown;  // "caption|text" of the one message
  };
  const Case cases[] = {
      {1, "abc", RunOutcome::InputRejected, "npcalc|'abc' は浮動小数点数ではありません."},
      {3, "1e400", RunOutcome::InputRejected, "npcalc|浮動小数点数のオーバーフロー."},
      {6, "1001", RunOutcome::RangeStopped, "npcalc|開始値または終了値を1000より大きくしないでください"},
      {7, "0.5", RunOutcome::Cancelled, "お知らせ|処理に時間がかかりますがよろしいですか"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RecordingSessionView v;
    // Only the step of 0.5 K leads to a question; for the other cases the answer stays unused.
    v.answers = {false};
    Session session(v, options);
    session.setInputText(c.box, c.text);
    EXPECT_EQ(session.run(), c.outcome);
    EXPECT_EQ(v.shown(), std::vector<std::string>{c.shown});
    EXPECT_EQ(exitStatusOf(c.outcome), 1);
  }
}

TEST_F(SessionTest, AnyExceptionEndsTheCommandWithTheErrorBox) {
  // A fault of the model, memory running out, a thread that cannot start: each a message.
  Session session(view, options);
  // With the starting step of 10 K this sweep covers -10, 0 and 10 K, which the model cannot
  // compute.
  session.setInputText(5, "-10");
  session.setInputText(6, "10");
  EXPECT_EQ(session.run(), RunOutcome::Failed);
  EXPECT_EQ(view.messages.back().kind, MessageBoxKind::Error);
  EXPECT_EQ(view.messages.back().text, "不正な浮動小数点数演算命令.");
  EXPECT_FALSE(session.sweepRunning());

  // Exception pointers let one loop throw two unrelated types. The view's point hook rethrows
  // them, so they surface in the middle of the sweep, from the view's own code.
  for (const std::exception_ptr& thrown : {std::make_exception_ptr(std::bad_alloc()),
                                           std::make_exception_ptr(std::system_error(
                                               std::make_error_code(std::errc::resource_unavailable_try_again)))}) {
    RecordingSessionView v;
    v.onPoint = [&] { std::rethrow_exception(thrown); };
    Session failing(v, options);
    EXPECT_EQ(failing.run(), RunOutcome::Failed);
    ASSERT_EQ(v.messages.size(), 1u);
    EXPECT_EQ(v.messages[0].kind, MessageBoxKind::Error);
    EXPECT_EQ(v.messages[0].text, errorBoxText(exceptionMessage(thrown)));
    // The end must be told even after a fault, since a view that heard the start waits for it.
    EXPECT_EQ(v.events, (std::vector<std::string>{"started", "ended"}));
  }

  // Memory for the view's room as the sweep starts: the sweep still ends, and the next one runs.
  RecordingSessionView v;
  v.onStart = [&] { throw std::bad_alloc(); };
  Session starting(v, options);
  EXPECT_EQ(starting.run(), RunOutcome::Failed);
  EXPECT_FALSE(starting.sweepRunning());
  EXPECT_EQ(v.events, (std::vector<std::string>{"started", "ended"}));
  ASSERT_EQ(v.messages.size(), 1u);
  EXPECT_EQ(v.messages[0].kind, MessageBoxKind::Error);
  // With the hook removed the same session must complete, which shows that the failed start left
  // nothing behind to block a later run.
  v.onStart = nullptr;
  EXPECT_EQ(starting.run(), RunOutcome::Completed);
}

// The exact number of rows depends on timing, so the test only bounds it and then requires the
// state, the grid and the view to agree on it.
TEST_F(SessionTest, StoppedByTheViewKeepsTheRowsSoFar) {
  view.continuesBeforeStop = 1;
  Session session(view, options);
  session.setInputText(7, "0.001");  // 990,001 temperatures: far more than one slice publishes
  EXPECT_EQ(session.run(), RunOutcome::Stopped);
  const std::int64_t rows = session.state().rowCount;
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 990001);
  // The extra grid row is the header.
  EXPECT_EQ(session.grid().rowCount(), rows + 1);
  EXPECT_EQ(view.publishedRows.size(), static_cast<std::size_t>(rows));
}

TEST_F(SessionTest, WithoutKeptRowsTheRowsOnlyReachTheView) {
  // Options are handed over when the session is built, so they are changed before that.
  options.keepRows = false;
  Session session(view, options);
  EXPECT_EQ(session.run(), RunOutcome::Completed);
  EXPECT_EQ(view.publishedRows.size(), 100u);
  EXPECT_EQ(view.publishedRows.back(), 100);
  EXPECT_EQ(session.grid().cell(0, 0), "温度Ｔ[K]");  // the header row stays
  EXPECT_TRUE(session.grid().cell(0, 1).empty());
  // The bound is small and fixed to show that the grid's storage did not grow with the 100 rows
  // published.
  EXPECT_LT(session.grid().storageBytes(), 4096u);
}

TEST_F(SessionTest, ARunEndsAsTheSequentialSweepPublishesItWithOrWithoutKeptRows) {
  // The session stores and shows a block of points at a time; the grid (with its detailed
  // numbers, when it keeps its rows), the rows told to the view, the chart points, the verdict
  // and the engine state end as the points one by one leave them, also where math reports come
  // between points and where a fault ends the sweep.
  struct Case {
    const char* name;
    std::vector<std::string> boxes;
    RunOutcome outcome;
  };
  const Case cases[] = {
      {"starting values, 0.1 K", {"1e16", "39", "1e10", "45", "10", "1000", "0.1"}, RunOutcome::Completed},
      {"equal doping", {"1e16", "39", "1e16", "45", "10", "1000", "7"}, RunOutcome::Completed},
      {"overflow reports", {"1e16", "39", "1e16", "1100", "0.5", "3", "0.05"}, RunOutcome::Completed},
      {"down through 0 K", {"1e16", "39", "1e10", "45", "20", "30", "-10"}, RunOutcome::Failed},
  };
  // Refers to its case instead of copying it; the array of cases outlives the runs.
  struct Run {
    const Case& c;
    bool keepRows;
  };
  const Run runs[] = {{cases[0], true},  {cases[1], true},  {cases[2], true}, {cases[3], true},
                      {cases[0], false}, {cases[2], false}, {cases[3], false}};
  for (const auto& [c, keepRows] : runs) {
    SCOPED_TRACE(std::string(c.name) + (keepRows ? ", rows kept" : ", rows not kept"));
    options.keepRows = keepRows;
    // Asked for explicitly because a session that keeps no rows would otherwise pass no teaching
    // points to the view, and the counts below would differ.
    options.teachingPoints = true;
    testing::RecordingView expected;
    expected.boxes = c.boxes;
    expected.wantsTeaching = true;
    EngineState expectedState;
    // The sequential sweep lets a fault of the model escape. It is swallowed here because the
    // rows, points and messages recorded up to the fault are the reference for the session's
    // failed run.
    try {
      Button1ClickSequential(expectedState, expected);
    } catch (const Exception&) {
    }
    RecordingSessionView recorded;
    Session session(recorded, options);
    // The detailed columns follow the run's own, so the grid has kRunColumns + kDetailedColumns
    // columns even when its rows are not kept.
    session.setDetailedColumns(true);
    for (int box = 1; box <= 7; ++box) session.setInputText(box, c.boxes[static_cast<std::size_t>(box - 1)]);
    ASSERT_EQ(session.run(), c.outcome);

    // This count includes the header row, hence rows - 1 teaching points and published rows, and
    // the loop over published rows starting at 1.
    const int rows = expected.rowCount;
    ASSERT_EQ(session.grid().rowCount(), rows);
    EXPECT_EQ(session.grid().colCount(), kRunColumns + kDetailedColumns);
    ASSERT_EQ(expected.teaching.size(), static_cast<std::size_t>(rows - 1));
    ASSERT_EQ(recorded.publishedRows.size(), static_cast<std::size_t>(rows - 1));
    for (int row = 1; row < rows; ++row) ASSERT_EQ(recorded.publishedRows[static_cast<std::size_t>(row - 1)], row);
    // Without kept rows only the header, row 0, can be compared.
    for (int row = 0; row < (keepRows ? rows : 1); ++row) {
      for (int col = 0; col < kRunColumns; ++col) {
        ASSERT_EQ(session.grid().cell(col, row), expected.cell(col, row)) << "row " << row << ", column " << col;
      }
      // The header has no teaching point, so row 0 is skipped; row r belongs to teaching[r - 1].
      // The expected text is formatted here from the reference's numbers.
      for (int col = 0; row > 0 && col < kDetailedColumns; ++col) {
        const TeachingPoint& point = expected.teaching[static_cast<std::size_t>(row - 1)].point;
        ASSERT_EQ(session.grid().cell(kRunColumns + col, row), gridNumberText(detailedValue(col, point), detailedFormat(col)))
            << "row " << row << ", detailed column " << col;
      }
    }
    for (int chart = 0; chart < 3; ++chart) {
      ASSERT_EQ(recorded.series[chart].size(), expected.series[chart].size()) << "chart " << chart;
      for (std::size_t i = 0; i < expected.series[chart].size(); ++i) {
        // Compared bit by bit: with == a 0 would match a -0, and a NaN would not match itself.
        ASSERT_TRUE(testing::sameBits(recorded.series[chart][i].first, expected.series[chart][i].x) &&
                    testing::sameBits(recorded.series[chart][i].second, expected.series[chart][i].y))
            << "chart " << chart << ", point " << i;
      }
    }
    std::vector<std::string> expectedTexts, shownTexts;
    // The reference records caption and text in one string joined by ": ", while the session's
    // view keeps them apart, so the caption is cut off before comparing.
    for (const std::string& m : expected.messages) expectedTexts.push_back(m.substr(m.find(": ") + 2));
    for (const MessageBoxRequest& m : recorded.messages) shownTexts.push_back(m.text);
    // The session turns the fault into a box of its own, where the sequential sweep threw, so the
    // reference has no counterpart for this last message.
    if (c.outcome == RunOutcome::Failed) shownTexts.pop_back();  // the error box of the fault
    EXPECT_EQ(shownTexts, expectedTexts);
    EXPECT_EQ(recorded.teaching.size(), expected.teaching.size());
    EXPECT_EQ(session.verdict(), expected.verdict);
    EXPECT_EQ(recorded.verdict, expected.verdict);
    // After a fault only the row count is required to match, not the whole engine state.
    if (c.outcome == RunOutcome::Completed) {
      EXPECT_TRUE(testing::sameEngineState(session.state(), expectedState));
    }
    EXPECT_EQ(session.state().rowCount, expectedState.rowCount);
  }
}

// Either option alone is enough to bring the 100 points; with both off the view gets none.
TEST_F(SessionTest, TeachingPointsReachTheViewBeforeTheirRowsWhenKeptOrAskedFor) {
  struct Case {
    bool keepRows, teachingPoints;
    std::size_t expected;
  };
  for (const Case c : {Case{true, false, 100}, Case{false, false, 0}, Case{false, true, 100}}) {
    SCOPED_TRACE(std::to_string(c.keepRows) + std::to_string(c.teachingPoints));
    RecordingSessionView recorded;
    options.keepRows = c.keepRows;
    options.teachingPoints = c.teachingPoints;
    Session session(recorded, options);
    ASSERT_EQ(session.run(), RunOutcome::Completed);
    ASSERT_EQ(recorded.teaching.size(), c.expected);
    if (c.expected == 0) continue;
    // The entry for point i names the row it came ahead of: the first point precedes row 1, the
    // last row 100.
    for (std::size_t row = 0; row < 100; ++row) EXPECT_EQ(recorded.teachingBeforeRow[row], row + 1);
    EXPECT_EQ(recorded.teaching.front().regime, Regime::FreezeOut);  // 10 K
  }
}

TEST_F(SessionTest, ASweepBeyondHalfTheMemoryIsRefusedBeforeAnythingIsCleared) {
  options.refuseSweepsBeyondMemory = true;
  // Half of 64 MB is 33,554,432 bytes, which at 312 bytes a row holds 107,546 rows. 990,001 rows
  // would need about 309 million bytes; 99,001 need 30,888,312 and fit. Supplying the figure as a
  // function makes the result independent of the machine.
  options.availableMemory = [] { return std::uint64_t{64} << 20; };  // 64 MB: room for 107,546 rows
  Session session(view, options);
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  session.setInputText(7, "0.001");  // 990,001 temperatures
  EXPECT_EQ(session.run(), RunOutcome::Refused);
  ASSERT_EQ(view.messages.size(), 2u);  // the consent question, then the refusal
  EXPECT_NE(view.messages[1].text.find("990001 点"), std::string::npos);
  // The refusal has to come before the grid and charts are emptied, otherwise the user would lose
  // the old results and get no new ones.
  EXPECT_EQ(session.grid().rowCount(), 101);  // the last run's results stay
  EXPECT_EQ(session.grid().cell(1, 30), "9.9685429E+15");
  EXPECT_EQ(view.points[0], 100u);

  session.setInputText(7, "0.01");  // 99,001 fit
  EXPECT_EQ(session.run(), RunOutcome::Completed);
  EXPECT_EQ(session.state().rowCount, 99001);
}

TEST_F(SessionTest, TheTeachingViewsThatAreOnCountInTheMemoryCheck) {
  options.refuseSweepsBeyondMemory = true;
  options.availableMemory = [] { return std::uint64_t{64} << 20; };  // 99,001 rows fit without views
  Session session(view, options);
  session.setInputText(7, "0.01");
  ChartViews views;
  // At 600 bytes a row 99,001 rows need 59,400,600 bytes, more than the 33,554,432 allowed, so the
  // views alone tip the same sweep into refusal.
  views.levels = views.intrinsic = views.ionisation = true;  // 600 bytes a row: 55,924 rows
  session.setChartViews(views);
  EXPECT_EQ(session.run(), RunOutcome::Refused);
  EXPECT_NE(view.messages.back().text.find("99001 点"), std::string::npos);
  // Switching the views off is enough for the same session to accept the sweep, so the check uses
  // the views as they are at each run.
  session.setChartViews(ChartViews{});
  EXPECT_EQ(session.run(), RunOutcome::Completed);
  EXPECT_EQ(session.state().rowCount, 99001);
}

// Writes are recorded as box=text in order. Choosing a mode writes each box once and zeroes the
// absent impurity. The default values write all four starting texts first and then zero the absent
// impurity, so with donors only boxes 3 and 4 are written twice and end at 0.
TEST_F(SessionTest, DopingModePresetsAndDefaultValues) {
  struct Case {
    DopingMode mode;
    std::vector<std::string> preset, defaults;
  };
  const Case cases[] = {
      {DonorsOnly, {"1=1e16", "2=39", "3=0", "4=0"}, {"1=1e16", "2=39", "3=1e10", "4=45", "3=0", "4=0"}},
      {AcceptorsOnly, {"1=0", "2=0", "3=1e10", "4=45"}, {"1=1e16", "2=39", "3=1e10", "4=45", "1=0", "2=0"}},
      {DonorsAndAcceptors, {"3=1e10", "4=45", "1=1e16", "2=39"}, {"1=1e16", "2=39", "3=1e10", "4=45"}},
  };
  for (const auto& c : cases) {
    RecordingSessionView v;
    Session session(v, options);
    session.selectDopingMode(c.mode);
    EXPECT_EQ(v.boxWrites, c.preset);
    // Drops the writes of the mode change so that the next comparison sees only those of
    // defaultValues().
    v.boxWrites.clear();
    session.defaultValues();
    EXPECT_EQ(v.boxWrites, c.defaults);
    EXPECT_EQ(session.dopingMode(), c.mode);
  }
}

// Clearing blanks cells without shrinking the grid, which keeps its 101 rows, and leaves the
// temperature boxes alone.
TEST_F(SessionTest, ClearEmptiesTheImpurityBoxesTheChartsAndTheGridsFirstRows) {
  Session session(view, options);
  session.run();
  session.clear();
  EXPECT_EQ(view.boxWrites, (std::vector<std::string>{"1=", "2=", "3=", "4="}));
  EXPECT_EQ(view.points[0], 0u);
  // Rows 0 to 4 blanked, and columns 0 to 4 within the grid's rows: every cell of the run.
  for (int i = 0; i <= 4; ++i) EXPECT_TRUE(session.grid().cell(i, 0).empty() && session.grid().cell(i, 100).empty());
  EXPECT_EQ(session.grid().rowCount(), 101);
  EXPECT_EQ(session.state().rowCount, 5);                  // the loop counter, as always
  EXPECT_EQ(session.inputText(5), "10");
}

TEST_F(SessionTest, OpenLoadsAndRunsSaveWritesTheRunsNumbers) {
  // The seven numbers stand in the order of the boxes. From 100 to 300 K in steps of 5 there are
  // 200 / 5 + 1 = 41 rows.
  std::ofstream(path("a.n_p")) << "1.5e16 39 0 0 100 300 5";
  Session session(view, options);
  EXPECT_EQ(session.open(path("a.n_p")), RunOutcome::Completed);
  // The box shows the number as the program formats it, not the file's own spelling 1.5e16.
  EXPECT_EQ(session.inputText(1), "1.5E+16");
  EXPECT_EQ(session.state().rowCount, 41);
  ASSERT_TRUE(session.save(path("b.n_p")));
  EXPECT_TRUE(view.messages.empty());

  // A file that cannot be loaded: its warning, and nothing changes.
  const std::int64_t rows = session.state().rowCount;
  EXPECT_EQ(session.open(path("missing.n_p")), RunOutcome::Failed);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].caption, "警告");
  EXPECT_NE(view.messages[0].text.find("missing.n_p"), std::string::npos);
  // A failed open must leave the boxes and the last run as they were, so both are checked after
  // the warning.
  EXPECT_EQ(session.state().rowCount, rows);
  EXPECT_EQ(session.inputText(1), "1.5E+16");

  EXPECT_FALSE(session.save(path("no-folder/c.n_p")));
  EXPECT_EQ(view.shown().back(), "警告|ファイルが開けませんでした。 ファイル「" + path("no-folder/c.n_p") +
                                     "」に保存できませんでした（フォルダがありません）。");
}

TEST_F(SessionTest, SaveThatFailsNamesTheFileAndWhyAfterTheSystemsSentence) {
  // Read-only by its permission bits: also as root, whose writes the system would allow.
  std::ofstream(path("read-only.n_p")) << "old";
  std::filesystem::permissions(path("read-only.n_p"), std::filesystem::perms::owner_read);
  // A directory with a file's name, to reach the case where the path exists but cannot be written
  // as a file.
  std::filesystem::create_directory(path("folder.n_p"));
  struct Case {
    std::string file, reason;
  };
  const Case cases[] = {
      {path("no-folder/c.n_p"), "フォルダがありません"},
      {path("read-only.n_p"), "読み取り専用のファイルです"},
      {path("folder.n_p"), "フォルダです"},
      // Bytes that are not UTF-8 stay as they are here; each front end shows them its own way.
      {path("no-folder/x\xff\xfe.n_p"), "フォルダがありません"},
  };
  Session session(view, options);
  session.run();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The cases share one view, so the earlier warning is removed before counting.
    view.messages.clear();
    EXPECT_FALSE(session.save(c.file));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].kind, MessageBoxKind::Warning);
    // The system's sentence byte for byte, then the writing's own after a space, on one line.
    EXPECT_EQ(view.shown()[0],
              "警告|ファイルが開けませんでした。 ファイル「" + c.file + "」に保存できませんでした（" + c.reason + "）。");
  }
  // The refused save must not have truncated or replaced the file; its old content is read back.
  std::ifstream kept(path("read-only.n_p"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
}

TEST_F(SessionTest, ExitAsksFirst) {
  Session session(view, options);
  // Answers are used in order, one for each call: the first refuses the exit, the second allows
  // it, so an earlier refusal is not remembered.
  view.answers = {false, true};
  EXPECT_FALSE(session.confirmExit());
  EXPECT_TRUE(session.confirmExit());
  EXPECT_EQ(view.shown()[0], "終了|終了してよろしいですか");
}

}  // namespace
}  // namespace npc
