// The material and statistics as the user chooses them: presets, the user-defined material's
// checks, what results are labelled with, and the parameter file's settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "recording_session_view.h"
#include "session/session.h"

namespace npc {
namespace {

using testing::RecordingSessionView;

TEST(ModelChoices, MaterialsPresetTheirTypicalDopants) {
  struct Case {
    MaterialKind kind;
    std::vector<std::string> defaults, donorsOnly;
  };
  const Case cases[] = {
      {MaterialKind::Silicon, {"1=1e16", "2=39", "3=1e10", "4=45"}, {"1=1e16", "2=39", "3=0", "4=0"}},
      {MaterialKind::Germanium, {"1=1e16", "2=9.6", "3=1e10", "4=10.4"}, {"1=1e16", "2=9.6", "3=0", "4=0"}},
      {MaterialKind::GalliumArsenide, {"1=1e16", "2=5.8", "3=1e10", "4=31"}, {"1=1e16", "2=5.8", "3=0", "4=0"}},
  };
  for (const auto& c : cases) {
    RecordingSessionView view;
    Session session(view);
    session.selectMaterial(c.kind);
    session.defaultValues();
    EXPECT_EQ(view.boxWrites, c.defaults);
    view.boxWrites.clear();
    session.selectDopingMode(DonorsOnly);
    EXPECT_EQ(view.boxWrites, c.donorsOnly);
  }
}

TEST(ModelChoices, UserDefinedMaterialIsCheckedAndNothingChangesOnARefusal) {
  const MaterialTexts silicon = materialTexts(kSilicon);
  EXPECT_EQ(silicon, (MaterialTexts{"1.12", "0.000473", "636", "0.33", "6", "0.55"}));
  struct Case {
    int field;
    std::string text;
    std::string message;  // a part of it
  };
  const Case cases[] = {
      {0, "abc", "Eg0 [eV]：'abc' は数値ではありません。"},
      {1, "", "α [eV/K]：'' は数値ではありません。"},
      {0, "1e400", "は数値ではありません"},
      {0, "0", "Eg0 は 0 より大きくしてください。"},
      {0, "-1", "Eg0 は 0 より大きくしてください。"},
      {0, "10.5", "Eg0 は 10 eV 以下にしてください。"},
      {1, "-1e-4", "α は 0 以上にしてください。"},
      {2, "0", "β は 0 より大きくしてください。"},
      {1, "0.01", "1000 K で"},  // the gap closes before 1000 K
      {3, "0", "電子の質量は 0 より大きくしてください。"},
      {4, "2.5", "谷の数は 1 から 12 までの整数にしてください。"},
      {4, "13", "谷の数は 1 から 12 までの整数にしてください。"},
      {4, "0", "谷の数は 1 から 12 までの整数にしてください。"},
      {5, "-0.5", "正孔の質量は 0 より大きくしてください。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RecordingSessionView view;
    Session session(view);
    MaterialTexts texts = silicon;
    texts[static_cast<std::size_t>(c.field)] = c.text;
    EXPECT_FALSE(session.defineMaterial(texts));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].text.find(c.message), std::string::npos) << view.messages[0].text;
    EXPECT_EQ(session.choices(), ModelChoices{});
  }

  // Unchanged texts keep the built-in material and its exact constants (silicon's alpha is the
  // product 4.73 x 0.0001, not the 0.000473 its text shows); one changed text makes it the
  // user's, from the texts.
  RecordingSessionView view;
  Session session(view);
  session.selectMaterial(MaterialKind::Germanium);
  ASSERT_TRUE(session.defineMaterial(materialTexts(kGermanium)));
  EXPECT_EQ(session.choices().kind, MaterialKind::Germanium);
  session.selectMaterial(MaterialKind::Silicon);
  ASSERT_TRUE(session.defineMaterial(silicon));
  EXPECT_EQ(session.choices().kind, MaterialKind::Silicon);
  EXPECT_EQ(session.choices().material.alpha, 4.73 * 0.0001);
  MaterialTexts literature = silicon;
  literature[0] = "1.17";
  ASSERT_TRUE(session.defineMaterial(literature));
  EXPECT_EQ(session.choices().kind, MaterialKind::UserDefined);
  EXPECT_EQ(session.choices().material, materialFromParameters(1.17, 0.000473, 636, 0.33, 6, 0.55));
}

struct ChoicesFileTest : ::testing::Test {
  std::string folder = ::testing::TempDir() + "npcalc-choices-" + std::to_string(getpid());
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string path(const std::string& name) const { return folder + "/" + name; }
  static std::string bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ChoicesFileTest, EveryChoiceSurvivesSaveAndOpen) {
  const std::string numbers = "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n300 \r\n300 \r\n10 \r\n";
  MaterialTexts odd = materialTexts(kSilicon);
  odd = {"1.17", "0.000473", "636.25", "0.123456789", "1", "0.55"};
  struct Case {
    const char* name;
    MaterialKind kind;
    Statistics statistics;
    std::string settings;  // the lines after the seven numbers
    std::string label;
  };
  const Case cases[] = {
      {"si-mb", MaterialKind::Silicon, Statistics::MaxwellBoltzmann, "", ""},
      {"ge-mb", MaterialKind::Germanium, Statistics::MaxwellBoltzmann, "material=ge\r\nstatistics=mb\r\n",
       "ゲルマニウム、マクスウェル・ボルツマン統計"},
      {"gaas-mb", MaterialKind::GalliumArsenide, Statistics::MaxwellBoltzmann,
       "material=gaas\r\nstatistics=mb\r\n", "ガリウムヒ素、マクスウェル・ボルツマン統計"},
      {"si-fd", MaterialKind::Silicon, Statistics::FermiDirac, "material=si\r\nstatistics=fd\r\n",
       "シリコン、フェルミ・ディラック統計"},
      {"user-fd", MaterialKind::UserDefined, Statistics::FermiDirac,
       "material=user\r\neg0=1.17\r\nalpha=0.000473\r\nbeta=636.25\r\nme=0.123456789\r\nvalleys=1\r\nmh=0.55\r\n"
       "statistics=fd\r\n",
       "ユーザー定義、フェルミ・ディラック統計"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSessionView view;
    Session session(view);
    session.setInputText(5, "300");
    session.setInputText(6, "300");
    if (c.kind == MaterialKind::UserDefined) {
      ASSERT_TRUE(session.defineMaterial(odd));
    } else {
      session.selectMaterial(c.kind);
    }
    session.selectStatistics(c.statistics);
    session.run();
    EXPECT_EQ(view.labels, std::vector<std::string>{c.label});
    ASSERT_TRUE(session.save(path(c.name)));
    EXPECT_EQ(bytes(path(c.name)), numbers + c.settings);

    // Open in a new session restores the choices, for the next run and for Save.
    RecordingSessionView other;
    Session reopened(other);
    EXPECT_EQ(reopened.open(path(c.name)), RunOutcome::Completed);
    EXPECT_EQ(reopened.choices(), session.runChoices());
    EXPECT_EQ(reopened.runChoices(), session.runChoices());
    EXPECT_EQ(other.labels, std::vector<std::string>{c.label});
    ASSERT_TRUE(reopened.save(path(std::string(c.name) + "-again")));
    EXPECT_EQ(bytes(path(std::string(c.name) + "-again")), bytes(path(c.name)));
  }
}

TEST_F(ChoicesFileTest, SettingsThatAreNotUnderstoodAreIgnored) {
  std::ofstream(path("odd.n_p")) << "1e16 39 1e10 45 300 300 10\nmaterial=diamond\nstatistics=fd\ncolour=blue\n";
  RecordingSessionView view;
  Session session(view);
  ASSERT_TRUE(session.load(path("odd.n_p")));
  EXPECT_EQ(session.choices().kind, MaterialKind::Silicon);
  EXPECT_EQ(session.choices().statistics, Statistics::FermiDirac);
  // A user-defined material whose numbers the dialog would refuse stays silicon.
  std::ofstream(path("bad.n_p")) << "1e16 39 1e10 45 300 300 10\nmaterial=user\neg0=-1\n";
  ASSERT_TRUE(session.load(path("bad.n_p")));
  EXPECT_EQ(session.choices(), ModelChoices{});
}

}  // namespace
}  // namespace npc
