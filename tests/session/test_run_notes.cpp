// What a run says besides its rows: the rows that are not neutral, a stopped sweep and inputs no
// sample can have, as notes that stand until the next run or Clear.
#include <gtest/gtest.h>

#include <cmath>

#include "recording_session_view.h"
#include "session/not_neutral_rows.h"
#include "session/session.h"

namespace npc {
namespace {

using testing::RecordingSessionView;

// Runs whole sweeps against a recording view and checks the notes they leave. Material, statistics
// and box texts are set before the run, and afterwards the notes are looked up both in the view,
// which was told them, and in the session, which holds its own list. One stopped sweep is followed
// through a refused run and a clear to show how long notes stand. The bookkeeping of rows that are
// not neutral is tested apart, fed by hand without a session.
SessionOptions twoThreads() {
  SessionOptions o;
  o.threads = 2;
  return o;
}

// The boxes hold donor density, donor depth, acceptor density, acceptor depth, then start, end and
// step of the temperature. The notes are the complete expected list, so an empty one demands
// silence.
struct NotesCase {
  const char* name;
  MaterialKind material;
  Statistics statistics;
  std::array<const char*, 7> boxes;
  std::vector<std::string> notes;
};

TEST(RunNotes, EachRunSaysWhatItsNumbersAreNot) {
  using enum MaterialKind;
  constexpr Statistics MB = Statistics::MaxwellBoltzmann, FD = Statistics::FermiDirac;
  // Depths are typed in meV and compared with a gap in eV: 1200 meV is 1.2 eV, beyond silicon's
  // 1.12 eV. A density equal to the atom density passes: 4.4e22 in germanium gives no note, 4.5e22
  // does.
  const NotesCase cases[] = {
      {"the starting values say nothing", Silicon, MB, {"1e16", "39", "1e10", "45", "10", "1000", "10"}, {}},
      {"silicon with 1e21 donors is held at Ec from 110 K up",
       Silicon,
       MB,
       {"1e21", "39", "0", "45", "100", "300", "10"},
       {"warning: 中性条件を満たせない温度 20 点（110〜300 K）: EF は区間の端に留まり、n, p は中性の値ではありません。"
        "FD統計ならバンド内に準位が求まります。"}},
      {"gallium arsenide with 1e19 donors at one temperature",
       GalliumArsenide,
       MB,
       {"1e19", "5.8", "0", "31", "100", "100", "10"},
       {"warning: 中性条件を満たせない温度 1 点（100 K）: EF は区間の端に留まり、n, p は中性の値ではありません。"
        "FD統計ならバンド内に準位が求まります。"}},
      {"Fermi-Dirac statistics find that level in the band",
       GalliumArsenide,
       FD,
       {"1e19", "5.8", "0", "31", "10", "1000", "10"},
       {}},
      {"densities and depths no sample has, in the order of the boxes",
       Silicon,
       MB,
       {"-1e16", "1200", "1e25", "2000", "300", "300", "10"},
       {"note: ND が負です（-1E16 cm^-3）。そのような試料はありません。",
        "note: ΔED（1200 meV）が Eg0（1.12 eV）より深く、ドナー準位が価電子帯の中にあります。",
        "note: NA（1E25 cm^-3）がシリコンの原子密度 5E22 cm^-3 を超えています。そのような試料はありません。",
        "note: ΔEA（2000 meV）が Eg0（1.12 eV）より深く、アクセプタ準位が伝導帯の中にあります。"}},
      {"the atom densities of germanium, at the edge and beyond",
       Germanium,
       MB,
       {"4.4e22", "10", "4.5e22", "10", "300", "300", "10"},
       {"note: NA（4.5E22 cm^-3）がゲルマニウムの原子密度 4.4E22 cm^-3 を超えています。そのような試料はありません。"}},
      {"a level of an impurity that is not there has no depth to note",
       Silicon,
       MB,
       {"1e16", "39", "0", "45000", "300", "300", "10"},
       {}},
  };
  // Each case has its own view and session, so no note or setting carries over.
  for (const NotesCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSessionView view;
    Session session(view, twoThreads());
    session.selectMaterial(c.material);
    session.selectStatistics(c.statistics);
    for (int box = 1; box <= 7; ++box) session.setInputText(box, c.boxes[static_cast<std::size_t>(box - 1)]);
    session.run();
    EXPECT_EQ(view.notes, c.notes);
    ASSERT_EQ(session.runNotes().size(), c.notes.size());
  }
}

TEST(RunNotes, AUserDefinedMaterialHasNoAtomDensityToCompareWith) {
  RecordingSessionView view;
  Session session(view, twoThreads());
  // The definition must be accepted, or the run would use a built-in material and prove nothing.
  ASSERT_TRUE(session.defineMaterial({"1.12", "0.000473", "636", "0.33", "6", "0.55"}, /*keepUnchanged=*/false));
  session.setInputText(1, "1e25");
  session.setInputText(5, "300");
  session.setInputText(6, "300");
  session.run();
  // Other notes may come; only the words for the atom density are ruled out.
  for (const std::string& note : view.notes) EXPECT_EQ(note.find("原子密度"), std::string::npos) << note;
}

TEST(RunNotes, AStoppedSweepSaysUpToWhichTemperatureUntilTheNextRunOrClear) {
  RecordingSessionView view;
  Session session(view, twoThreads());
  session.setInputText(7, "0.01");
  view.continuesBeforeStop = 1;
  view.answers = {true};  // the question about a step below 1 K
  ASSERT_EQ(session.run(), RunOutcome::Stopped);
  ASSERT_EQ(view.notes.size(), 1u);
  // Row 0 is the header, so the last result sits at rowCount() - 1, and column 0 holds its
  // temperature as the note must quote it.
  const std::string last(session.grid().cell(0, session.grid().rowCount() - 1).view());
  EXPECT_EQ(view.notes[0], "warning: 計算は " + last + " K で中止されました。それより高い温度の結果はありません。");

  // A run refused before it clears anything leaves the notes of the results still shown.
  session.setInputText(1, "abc");
  EXPECT_EQ(session.run(), RunOutcome::InputRejected);
  EXPECT_EQ(view.notes.size(), 1u);
  session.clear();
  EXPECT_TRUE(view.notes.empty());
  EXPECT_TRUE(session.runNotes().empty());

}

TEST(NotNeutralRows, RunsOfRowsAndTheirRangesReachHalfwayToTheNeutralNeighbours) {
  NotNeutralRows rows;
  // x = 1000/T of rows 1..6; rows 2-3 and 6 are not neutral.
  const double x[] = {100, 50, 25, 20, 10, 5};
  const bool marked[] = {false, true, true, false, false, true};
  const char* texts[] = {"10", "20", "40", "50", "100", "200"};
  // Rows are added in ascending order, neutral ones too, since their x values bound the ranges.
  for (int row = 1; row <= 6; ++row) rows.add(row, x[row - 1], marked[row - 1], texts[row - 1]);
  EXPECT_EQ(rows.count(), 3);
  EXPECT_EQ(rows.runCount(), 2u);
  EXPECT_EQ(rows.firstTemperature(), "20");
  EXPECT_EQ(rows.lastTemperature(), "200");
  // Rows 0 and 7 lie just outside those added and must answer false.
  for (int row = 0; row <= 7; ++row) EXPECT_EQ(rows.contains(row), row == 2 || row == 3 || row == 6) << row;
  // Rows 2-3 reach from (25 + 20) / 2 = 22.5 to (100 + 50) / 2 = 75. Row 6 starts at (10 + 5) / 2
  // = 7.5 and, with no neighbour after it, ends at its own x of 5. Each range is written low to
  // high although x falls with the row.
  EXPECT_EQ(rows.ranges(), (std::vector<NotNeutralRange>{{22.5, 75}, {5, 7.5}}));
  rows.clear();
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(rows.contains(2));
  EXPECT_TRUE(rows.ranges().empty());
}

}  // namespace
}  // namespace npc
