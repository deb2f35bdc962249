// The material and statistics as the user chooses them: presets, the user-defined material's
// checks, what results are labelled with, and the parameter file's settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>

#include <array>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <limits>

#include "numbers/exact_number_text.h"
#include "recording_session_view.h"
#include "session/session.h"

namespace npc {
namespace {

// A user-defined material of these band parameters, its mobilities silicon's (as one starts).
Material userMaterial(double Eg0, double alpha, double beta, double electronMass, double valleys, double holeMass) {
  Material material = materialFromParameters(Eg0, alpha, beta, electronMass, valleys, holeMass);
  material.transport = kSilicon.transport;
  return material;
}

// The file's lines of silicon's transport parameters, as a user-defined material that keeps them
// writes them after its six band parameters.
std::string siliconTransportLines() {
  std::string lines;
  const TransportNumbers numbers = transportNumbers(kSilicon.transport);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    lines += transportParameterKeys()[i] + "=" + exactStreamOutputDouble(numbers[i]) + "\r\n";
  }
  return lines;
}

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
    view.boxWrites.clear();  // the boxes following the material: MaterialFollowsIntoUntouchedBoxes
    session.defaultValues();
    EXPECT_EQ(view.boxWrites, c.defaults);
    view.boxWrites.clear();
    session.selectDopingMode(DonorsOnly);
    EXPECT_EQ(view.boxWrites, c.donorsOnly);
  }
}

// A material chosen shows at once in the impurity boxes: each box still at the previous
// material's preset for the mode takes the new one's, as デフォルト値 would write it; a box typed
// into (or given by a command-line option before the choice) keeps its text.
TEST(ModelChoices, MaterialFollowsIntoUntouchedBoxes) {
  const MaterialTexts wider = {"1.2", "0.000473", "636", "0.33", "6", "0.55"};  // a user-defined gap
  struct Case {
    const char* name;
    DopingMode mode;
    std::function<void(Session&)> steps;
    std::array<std::string, 4> boxes;
    std::vector<std::string> writes;  // what the steps wrote to the boxes
  };
  const Case cases[] = {
      {"untouched boxes take germanium's levels", DonorsAndAcceptors,
       [](Session& s) { s.selectMaterial(MaterialKind::Germanium); },
       {"1e16", "9.6", "1e10", "10.4"}, {"2=9.6", "4=10.4"}},
      {"a typed box keeps its text", DonorsAndAcceptors,
       [](Session& s) {
         s.setInputText(2, "44");
         s.setInputText(3, "2e10");
         s.selectMaterial(MaterialKind::GalliumArsenide);
       },
       {"1e16", "44", "2e10", "31"}, {"4=31"}},
      {"an emptied box stays empty", DonorsAndAcceptors,
       [](Session& s) {
         s.clear();
         s.selectMaterial(MaterialKind::Germanium);
       },
       {"", "", "", ""}, {"1=", "2=", "3=", "4="}},
      {"donors only: the acceptors' 0 stays 0", DonorsOnly,
       [](Session& s) { s.selectMaterial(MaterialKind::GalliumArsenide); },
       {"1e16", "5.8", "0", "0"}, {"2=5.8"}},
      {"acceptors only: the donors' 0 stays 0", AcceptorsOnly,
       [](Session& s) { s.selectMaterial(MaterialKind::Germanium); },
       {"0", "0", "1e10", "10.4"}, {"4=10.4"}},
      {"from germanium to gallium arsenide, a box typed meanwhile kept", DonorsAndAcceptors,
       [](Session& s) {
         s.selectMaterial(MaterialKind::Germanium);
         s.setInputText(4, "12");
         s.selectMaterial(MaterialKind::GalliumArsenide);
       },
       {"1e16", "5.8", "1e10", "12"}, {"2=9.6", "4=10.4", "2=5.8"}},
      {"back to silicon", DonorsAndAcceptors,
       [](Session& s) {
         s.selectMaterial(MaterialKind::Germanium);
         s.selectMaterial(MaterialKind::Silicon);
       },
       {"1e16", "39", "1e10", "45"}, {"2=9.6", "4=10.4", "2=39", "4=45"}},
      {"the same material again writes nothing", DonorsAndAcceptors,
       [](Session& s) { s.selectMaterial(MaterialKind::Silicon); },
       {"1e16", "39", "1e10", "45"}, {}},
      {"a user-defined material keeps silicon's presets", DonorsAndAcceptors,
       [&wider](Session& s) { ASSERT_TRUE(s.defineMaterial(wider)); },
       {"1e16", "39", "1e10", "45"}, {}},
      {"a user-defined material after germanium takes silicon's", DonorsOnly,
       [&wider](Session& s) {
         s.selectMaterial(MaterialKind::Germanium);
         ASSERT_TRUE(s.defineMaterial(wider));
       },
       {"1e16", "39", "0", "0"}, {"2=9.6", "2=39"}},
      {"germanium's own parameters keep germanium, and its boxes", DonorsAndAcceptors,
       [](Session& s) {
         s.selectMaterial(MaterialKind::Germanium);
         ASSERT_TRUE(s.defineMaterial(materialTexts(kGermanium)));
       },
       {"1e16", "9.6", "1e10", "10.4"}, {"2=9.6", "4=10.4"}},
      {"a box typed back to the preset's text is the user's", DonorsAndAcceptors,
       [](Session& s) {
         s.setInputText(2, "40");
         s.setInputText(2, "39");
         s.selectMaterial(MaterialKind::Germanium);
       },
       {"1e16", "39", "1e10", "10.4"}, {"4=10.4"}},
      {"a file's numbers are the user's, even at the preset's texts", DonorsAndAcceptors,
       [](Session& s) {
         const std::string file = ::testing::TempDir() + "npcalc-presets-" + std::to_string(getpid()) + ".n_p";
         std::ofstream(file, std::ios::binary) << "1e16\n39\n1e10\n45\n300\n300\n10\n";
         ASSERT_TRUE(s.load(file));
         std::remove(file.c_str());
         s.selectMaterial(MaterialKind::Germanium);
       },
       {"1.0E+16", "39", "1.0E+10", "45"}, {"1=1.0E+16", "2=39", "3=1.0E+10", "4=45", "5=300", "6=300", "7=10"}},
      {"a refused user-defined material changes no box", DonorsAndAcceptors,
       [](Session& s) {
         s.selectMaterial(MaterialKind::Germanium);
         EXPECT_FALSE(s.defineMaterial({"1.2", "0.000473", "636", "0.33", "2.5", "0.55"}));
       },
       {"1e16", "9.6", "1e10", "10.4"}, {"2=9.6", "4=10.4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSessionView view;
    Session session(view);
    session.selectDopingMode(c.mode);
    view.boxWrites.clear();
    c.steps(session);
    EXPECT_EQ(view.boxWrites, c.writes);
    for (int box = 1; box <= 4; ++box) EXPECT_EQ(session.inputText(box), c.boxes[static_cast<std::size_t>(box - 1)]) << box;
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
      {1, "-1e-4", "α は 0 から 0.01 eV/K までにしてください。"},
      {2, "0", "β は 1 から 100000 K までにしてください。"},
      {1, "0.01", "1000 K で"},  // the gap closes before 1000 K
      {3, "0", "電子の質量は 0.001 から 100 m0 までにしてください。"},
      {4, "2.5", "谷の数は 1 から 12 までの整数にしてください。"},
      {4, "13", "谷の数は 1 から 12 までの整数にしてください。"},
      {4, "0", "谷の数は 1 から 12 までの整数にしてください。"},
      {5, "-0.5", "正孔の質量は 0.001 から 100 m0 までにしてください。"},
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
  EXPECT_EQ(session.choices().material, userMaterial(1.17, 0.000473, 636, 0.33, 6, 0.55));
}

// Each bound of the six parameters, just inside and just outside each edge (the next double),
// and NaN. The others are silicon's; the rows about Eg0's lower edge take α = 0, so that the gap
// stays open.
TEST(ModelChoices, MaterialParametersHavePhysicalBounds) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const auto below = [](double x) { return std::nextafter(x, -kInfinity); };
  const auto above = [](double x) { return std::nextafter(x, kInfinity); };
  using Parameters = std::array<double, kMaterialParameterCount>;
  const Parameters silicon = {1.12, 4.73e-4, 636, 0.33, 6, 0.55};
  const auto with = [&](std::initializer_list<std::pair<int, double>> changes) {
    Parameters p = silicon;
    for (const auto& [i, value] : changes) p[static_cast<std::size_t>(i)] = value;
    return p;
  };
  const std::string eg0Low = "Eg0 は 0 より大きくしてください。", eg0High = "Eg0 は 10 eV 以下にしてください。";
  const std::string alpha = "α は 0 から 0.01 eV/K までにしてください。", beta = "β は 1 から 100000 K までにしてください。";
  const std::string me = "電子の質量は 0.001 から 100 m0 までにしてください。";
  const std::string valleys = "谷の数は 1 から 12 までの整数にしてください。";
  const std::string mh = "正孔の質量は 0.001 から 100 m0 までにしてください。";
  struct Case {
    const char* name;
    Parameters parameters;
    std::string refusal;  // empty: accepted
  };
  const Case cases[] = {
      {"Eg0 just above 0", with({{0, 5e-324}, {1, 0}}), ""},
      {"Eg0 0", with({{0, 0.0}, {1, 0}}), eg0Low},
      {"Eg0 10", with({{0, 10}}), ""},
      {"Eg0 just above 10", with({{0, above(10)}}), eg0High},
      {"Eg0 NaN", with({{0, kNaN}}), eg0Low},
      {"alpha 0", with({{1, 0}}), ""},
      {"alpha just below 0", with({{1, -5e-324}}), alpha},
      {"alpha 0.01", with({{0, 10}, {1, 0.01}}), ""},
      {"alpha just above 0.01", with({{0, 10}, {1, above(0.01)}}), alpha},
      {"alpha NaN", with({{1, kNaN}}), alpha},
      {"beta 1", with({{2, 1}}), ""},
      {"beta just below 1", with({{2, below(1)}}), beta},
      {"beta 1e5", with({{2, 1e5}}), ""},
      {"beta just above 1e5", with({{2, above(1e5)}}), beta},
      {"beta NaN", with({{2, kNaN}}), beta},
      {"electron mass 0.001", with({{3, 0.001}}), ""},
      {"electron mass just below 0.001", with({{3, below(0.001)}}), me},
      {"electron mass 100", with({{3, 100}}), ""},
      {"electron mass just above 100", with({{3, above(100)}}), me},
      {"electron mass 1e12", with({{3, 1e12}}), me},
      {"electron mass NaN", with({{3, kNaN}}), me},
      {"valleys 1", with({{4, 1}}), ""},
      {"valleys just below 1", with({{4, below(1)}}), valleys},
      {"valleys 12", with({{4, 12}}), ""},
      {"valleys just above 12", with({{4, above(12)}}), valleys},
      {"valleys NaN", with({{4, kNaN}}), valleys},
      {"hole mass 0.001", with({{5, 0.001}}), ""},
      {"hole mass just below 0.001", with({{5, below(0.001)}}), mh},
      {"hole mass 100", with({{5, 100}}), ""},
      {"hole mass just above 100", with({{5, above(100)}}), mh},
      {"hole mass the largest double", with({{5, std::numeric_limits<double>::max()}}), mh},
      {"hole mass infinite", with({{5, kInfinity}}), mh},
      {"hole mass NaN", with({{5, kNaN}}), mh},
      // Within every bound, the gap still closes before 1000 K.
      {"alpha 0.01 closes silicon's gap", with({{1, 0.01}}), "禁制帯幅 Eg(T) = Eg0 − αT²/(T + β) が 1000 K までに 0 以下になります（1000 K で -4.99247 eV）。"},
      // The first rule broken is the one told.
      {"all wrong", {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}, eg0Low},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MaterialCheck check = checkedMaterial(c.parameters);
    EXPECT_EQ(check.message, c.refusal);
    EXPECT_EQ(check.material.has_value(), c.refusal.empty());
  }
  // The built-in materials keep every bound, as the dialog shows them.
  for (const Material& m : {kSilicon, kGermanium, kGalliumArsenide}) {
    EXPECT_TRUE(materialFromTexts(materialTexts(m), Material{}).material.has_value());
  }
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
       "material=user\r\neg0=1.17\r\nalpha=0.000473\r\nbeta=636.25\r\nme=0.123456789\r\nvalleys=1\r\nmh=0.55\r\n" +
           siliconTransportLines() + "statistics=fd\r\n",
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
    // Typed after the choice, so that every case saves the same numbers.
    session.setInputText(2, "39");
    session.setInputText(4, "45");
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

// A settings line whose value is refused: the file opens and runs with that setting's default,
// one warning names each such line and why, and Save writes what the run used.
TEST_F(ChoicesFileTest, RefusedSettingsWarnAndSaveWritesWhatTheRunUsed) {
  const std::string numbers = "1e16 39 1e10 45 300 310 10\n";
  const std::string saved = "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n300 \r\n310 \r\n10 \r\n";
  const std::string silicon = "シリコン、マクスウェル・ボルツマン統計", siliconFd = "シリコン、フェルミ・ディラック統計";
  const std::string notUsed = "ユーザー定義の材料は使いません。";
  const std::string valleys = "谷の数は 1 から 12 までの整数にしてください。";
  const std::string longNumber = std::string(40, '9') + "x";
  struct Case {
    const char* name;
    std::string content;
    std::string refused;     // the lines and why, then what the run computes with
    ModelChoices choices;    // after Open, for the run and for Save
    DopingMode mode;         // after Open, from DonorsAndAcceptors
    std::string savedAfter;  // the settings lines Save writes after the numbers
  };
  const ModelChoices fd{MaterialKind::Silicon, kSilicon, Statistics::FermiDirac};
  const ModelChoices ge{MaterialKind::Germanium, kGermanium, Statistics::MaxwellBoltzmann};
  const Case cases[] = {
      {"alpha below 0", numbers + "material=user\nalpha=-4.73e-4\nstatistics=fd\n",
       "「alpha=-4.73e-4」：α は 0 から 0.01 eV/K までにしてください。" + notUsed + siliconFd, fd, DonorsAndAcceptors,
       "material=si\r\nstatistics=fd\r\n"},
      {"eg0 0", numbers + "material=user\neg0=0\n", "「eg0=0」：Eg0 は 0 より大きくしてください。" + notUsed + silicon, {},
       DonorsAndAcceptors, ""},
      {"valleys 13", numbers + "material=user\nvalleys=13\n", "「valleys=13」：" + valleys + notUsed + silicon, {},
       DonorsAndAcceptors, ""},
      {"valleys 2.5", numbers + "material=user\nvalleys=2.5\n", "「valleys=2.5」：" + valleys + notUsed + silicon, {},
       DonorsAndAcceptors, ""},
      {"eg0 nan", numbers + "material=user\neg0=nan\n", "「eg0=nan」：Eg0 [eV]：'nan' は数値ではありません。" + notUsed + silicon,
       {}, DonorsAndAcceptors, ""},
      {"eg0 inf", numbers + "material=user\neg0=inf\n", "「eg0=inf」：Eg0 [eV]：'inf' は数値ではありません。" + notUsed + silicon,
       {}, DonorsAndAcceptors, ""},
      {"eg0 beyond a double", numbers + "material=user\neg0=1e400\n",
       "「eg0=1e400」：Eg0 [eV]：'1e400' は数値ではありません。" + notUsed + silicon, {}, DonorsAndAcceptors, ""},
      {"a number and more", numbers + "material=user\nmh=0.5 m0\n",
       "「mh=0.5 m0」：正孔の質量 [m0]：'0.5 m0' は数値ではありません。" + notUsed + silicon, {}, DonorsAndAcceptors, ""},
      {"electron mass 1e12", numbers + "material=user\nme=1e12\n",
       "「me=1e12」：電子の質量は 0.001 から 100 m0 までにしてください。" + notUsed + silicon, {}, DonorsAndAcceptors, ""},
      {"a long value cut short", numbers + "material=user\neg0=" + longNumber + "\n",
       "「eg0=" + longNumber.substr(0, 40) + "…」：Eg0 [eV]：'" + longNumber.substr(0, 40) + "…' は数値ではありません。" +
           notUsed + silicon,
       {}, DonorsAndAcceptors, ""},
      // Every refused line, in the file's order; the gap's rule names the lines of its parameters.
      {"every line", numbers + "material=user\nvalleys=13\neg0=0.2\nalpha=0.001\nme=x\nstatistics=fd\n",
       "「valleys=13」：" + valleys + "「eg0=0.2」：禁制帯幅 Eg(T) = Eg0 − αT²/(T + β) が 1000 K までに 0 以下になります（1000 K で -0.411247 eV）。" +
           "「alpha=0.001」：禁制帯幅 Eg(T) = Eg0 − αT²/(T + β) が 1000 K までに 0 以下になります（1000 K で -0.411247 eV）。" +
           "「me=x」：電子の質量 [m0]：'x' は数値ではありません。" + notUsed + siliconFd,
       fd, DonorsAndAcceptors, "material=si\r\nstatistics=fd\r\n"},
      {"unknown material", numbers + "material=xx\nstatistics=fd\n",
       "「material=xx」：材料 'xx' はありません（si, ge, gaas, user のどれかです）。" + siliconFd, fd, DonorsAndAcceptors,
       "material=si\r\nstatistics=fd\r\n"},
      {"unknown statistics", numbers + "material=ge\nstatistics=zz\n",
       "「statistics=zz」：統計 'zz' はありません（mb, fd のどちらかです）。ゲルマニウム、マクスウェル・ボルツマン統計", ge,
       DonorsAndAcceptors, "material=ge\r\nstatistics=mb\r\n"},
      {"unknown mode", numbers + "mode=sideways\n",
       "「mode=sideways」：ドーピングの種類 'sideways' はありません（donors, acceptors, both のどれかです）。" + silicon, {},
       DonorsAndAcceptors, ""},
      {"a mode and a refused line", numbers + "statistics=zz\nmode=donors\n",
       "「statistics=zz」：統計 'zz' はありません（mb, fd のどちらかです）。" + silicon, {}, DonorsOnly, "mode=donors\r\n"},
      // Not refused: read as they always should have been.
      {"classic Mac line ends", "1e16\r39\r1e10\r45\r300\r310\r10\rmaterial=ge\rstatistics=fd\r", "",
       {MaterialKind::Germanium, kGermanium, Statistics::FermiDirac}, DonorsAndAcceptors,
       "material=ge\r\nstatistics=fd\r\n"},
      {"keys of a newer program and other lines", numbers + "colour=blue\n# a note\nno equals sign\nmaterial=ge\n", "", ge,
       DonorsAndAcceptors, "material=ge\r\nstatistics=mb\r\n"},
      {"a parameter missing is silicon's", numbers + "material=user\neg0=1.17\n", "",
       {MaterialKind::UserDefined, userMaterial(1.17, 4.73 * 0.0001, 636, 0.33, 6, 0.55),
        Statistics::MaxwellBoltzmann},
       DonorsAndAcceptors,
       "material=user\r\neg0=1.17\r\nalpha=0.00047300000000000006\r\nbeta=636\r\nme=0.33\r\nvalleys=6\r\nmh=0.55\r\n" +
           siliconTransportLines() + "statistics=mb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path("in.n_p"), std::ios::binary) << c.content;
    RecordingSessionView view;
    Session session(view);
    EXPECT_EQ(session.open(path("in.n_p")), RunOutcome::Completed);
    if (c.refused.empty()) {
      EXPECT_TRUE(view.messages.empty()) << view.shown()[0];
    } else {
      // Said only when a mode line was refused.
      const std::string modeStays =
          c.content.find("mode=sideways") != std::string::npos ? "ドーピングの種類は今のままです。" : "";
      EXPECT_EQ(view.shown(), std::vector<std::string>{"警告|ファイル「" + path("in.n_p") + "」の次の行は受け付けられませんでした。" +
                                                        c.refused + "で計算します。" + modeStays +
                                                        "保存すると、計算に使った設定が書かれます。"});
      // Told once the file's numbers are in the boxes.
      EXPECT_EQ(view.boxWritesBeforeMessage, std::vector<std::size_t>{7});
    }
    EXPECT_EQ(session.choices(), c.choices);
    EXPECT_EQ(session.state().choices, c.choices);  // what the run computed with
    EXPECT_EQ(session.dopingMode(), c.mode);
    ASSERT_TRUE(session.save(path("out.n_p")));
    EXPECT_EQ(bytes(path("out.n_p")), saved + c.savedAfter);
  }
}

// The doping mode travels in the file: Save in a single-impurity mode writes it, Open sets it
// (its layout, not its presets: the boxes take the file's numbers), whatever mode was chosen.
TEST_F(ChoicesFileTest, DopingModeTravelsInTheFile) {
  struct Case {
    DopingMode saveIn, openIn;
    std::string modeLine;
  };
  const Case cases[] = {
      {DonorsOnly, AcceptorsOnly, "mode=donors\r\n"},
      {AcceptorsOnly, DonorsAndAcceptors, "mode=acceptors\r\n"},
      {DonorsAndAcceptors, DonorsOnly, ""},  // the mode a file without the line opens in stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modeLine);
    RecordingSessionView view;
    Session session(view);
    session.selectDopingMode(c.saveIn);
    session.setInputText(1, "2e16");
    session.setInputText(3, "3e10");
    session.setInputText(5, "300");
    session.setInputText(6, "310");
    session.selectMaterial(MaterialKind::Germanium);
    ASSERT_EQ(session.run(), RunOutcome::Completed);
    ASSERT_TRUE(session.save(path("mode.n_p")));
    // The levels are germanium's: the boxes were at silicon's presets when it was chosen.
    EXPECT_EQ(bytes(path("mode.n_p")),
              "2e+16 \r\n" + std::string(c.saveIn == AcceptorsOnly ? "0" : "9.6") + " \r\n3e+10 \r\n" +
                  (c.saveIn == DonorsOnly ? "0" : "10.4") + " \r\n300 \r\n310 \r\n10 \r\nmaterial=ge\r\nstatistics=mb\r\n" +
                  c.modeLine);

    RecordingSessionView other;
    Session reopened(other);
    reopened.selectDopingMode(c.openIn);
    other.boxWrites.clear();
    other.modeChanges.clear();
    ASSERT_EQ(reopened.open(path("mode.n_p")), RunOutcome::Completed);
    const DopingMode expected = c.modeLine.empty() ? c.openIn : c.saveIn;
    EXPECT_EQ(reopened.dopingMode(), expected);
    // The panel is laid out before the boxes are written, and only the file's texts are written.
    using ModeChange = std::pair<DopingMode, std::size_t>;
    const std::vector<ModeChange> laidOut =
        c.modeLine.empty() ? std::vector<ModeChange>{} : std::vector<ModeChange>{{expected, 0}};
    EXPECT_EQ(other.modeChanges, laidOut);
    EXPECT_EQ(other.boxWrites, (std::vector<std::string>{"1=2.0E+16", std::string("2=") + (c.saveIn == AcceptorsOnly ? "0" : "9.6"),
                                                         "3=3.0E+10", std::string("4=") + (c.saveIn == DonorsOnly ? "0" : "10.4"),
                                                         "5=300", "6=310", "7=10"}));
    EXPECT_TRUE(other.messages.empty());
    // Saved again, the file names the mode the run used (a file without the line, opened in
    // ドナーのみ, gains it).
    ASSERT_TRUE(reopened.save(path("again.n_p")));
    EXPECT_EQ(bytes(path("again.n_p")), bytes(path("mode.n_p")) + (expected == DonorsOnly && c.modeLine.empty() ? "mode=donors\r\n" : ""));
  }

  // Save writes the mode of the last run or load, as it writes its numbers and choices.
  RecordingSessionView view;
  Session session(view);
  session.setInputText(5, "300");
  session.setInputText(6, "310");
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  session.selectDopingMode(AcceptorsOnly);
  ASSERT_TRUE(session.save(path("run.n_p")));
  EXPECT_EQ(bytes(path("run.n_p")).find("mode="), std::string::npos);
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  ASSERT_TRUE(session.save(path("run.n_p")));
  EXPECT_NE(bytes(path("run.n_p")).find("\r\nmode=acceptors\r\n"), std::string::npos);
  // A file may say "both", which is the mode without the line.
  std::ofstream(path("both.n_p")) << "1e16 39 1e10 45 300 310 10\nmode=both\n";
  view.boxWrites.clear();
  ASSERT_EQ(session.open(path("both.n_p")), RunOutcome::Completed);
  EXPECT_EQ(session.dopingMode(), DonorsAndAcceptors);
  EXPECT_EQ(view.boxWrites.size(), 7u);
  ASSERT_TRUE(session.save(path("both-again.n_p")));
  EXPECT_EQ(bytes(path("both-again.n_p")), "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n300 \r\n310 \r\n10 \r\n");
}

}  // namespace
}  // namespace npc
