// The transport choices and a user-defined material's transport parameters: their bounds, the
// material dialog's road through the session, and their lines in the parameter file (written only
// when not the default, read back, refused values warned about as the other settings are).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "recording_session_view.h"
#include "session/session.h"

namespace npc {
namespace {

using testing::RecordingSessionView;

// Silicon's parameters with one changed.
TransportNumbers siliconWith(int parameter, double value) {
  // Starting from silicon's own values keeps the other parameters acceptable, so a refusal can be
  // blamed on the one that was changed.
  TransportNumbers numbers = transportNumbers(kSilicon.transport);
  numbers[static_cast<std::size_t>(parameter)] = value;
  return numbers;
}

// Bounds are inclusive: the end values pass, and the nearest doubles beyond them are refused with
// a message naming the parameter.
TEST(TransportChoices, ParametersHavePhysicalBounds) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // Stepping to the adjacent double pins a bound exactly. Below a low of 0 this is the smallest
  // negative subnormal, so a check with any tolerance would fail here.
  const auto below = [](double x) { return std::nextafter(x, -kInfinity); };
  const auto above = [](double x) { return std::nextafter(x, kInfinity); };
  struct Edge {
    int parameter;
    double low, high;
  };
  // The index is the position in the flat list: 0 and 1 are the electrons' mobility and exponent,
  // 2 and 3 the holes', 4 and 5 the two masses, 6 the permittivity.
  const Edge edges[] = {{0, 1, 1e6}, {1, 0, 5}, {2, 1, 1e6}, {3, 0, 5}, {4, 0.001, 100}, {5, 0.001, 100}, {6, 1, 1000}};
  const TransportTexts labels = transportParameterLabels();
  for (const Edge& e : edges) {
    SCOPED_TRACE(labels[static_cast<std::size_t>(e.parameter)]);
    for (const double inside : {e.low, e.high}) EXPECT_TRUE(checkedTransport(siliconWith(e.parameter, inside)).parameters);
    // NaN compares false with both ends, so a check written as "below low or above high" would let
    // it through; it has to be refused as well.
    for (const double outside : {below(e.low), above(e.high), std::numeric_limits<double>::quiet_NaN()}) {
      // -1 is no parameter's index, so a check that leaves this unset also fails for parameter 0.
      int broken = -1;
      const TransportCheck check = checkedTransport(siliconWith(e.parameter, outside), &broken);
      EXPECT_FALSE(check.parameters) << outside;
      EXPECT_EQ(broken, e.parameter);
      // rfind with position 0 can match only at the start, which makes this a "begins with" test.
      EXPECT_EQ(check.message.rfind(labels[static_cast<std::size_t>(e.parameter)] + " は ", 0), 0u) << check.message;
    }
  }
  // The order of the numbers is the dialog's: each lands in its own field.
  const TransportCheck check = checkedTransport({1500, 2.5, 450, 2.1, 0.26, 0.38, 11.9});
  ASSERT_TRUE(check.parameters);
  // The flat order is not the struct's: 0.26 stands at index 4 but is the electrons' third field,
  // and 0.38 at index 5 the holes'.
  EXPECT_EQ(*check.parameters, (TransportParameters{{1500, 2.5, 0.26}, {450, 2.1, 0.38}, 11.9}));
}

// The steps share one session and one set of transport texts, so their order matters: the refusals
// must leave germanium chosen for the later change to start from.
TEST(TransportChoices, TheDialogsTransportTextsMakeTheMaterialTheUsers) {
  RecordingSessionView view;
  Session session(view);
  session.selectMaterial(MaterialKind::Germanium);
  // The dialog opens on germanium's band texts and silicon's transport: unchanged, germanium stays.
  const MaterialTexts germanium = materialTexts(kGermanium);
  TransportTexts transport = transportTexts(startingTransport(session.choices()));
  EXPECT_EQ(transport, transportTexts(kSilicon.transport));
  ASSERT_TRUE(session.defineMaterial(germanium, transport));
  EXPECT_EQ(session.choices().kind, MaterialKind::Germanium);

  // A refused text: its message, nothing changes.
  transport[6] = "0.5";
  EXPECT_FALSE(session.defineMaterial(germanium, transport));
  // One message in all also shows that the accepted, unchanged texts above were taken silently.
  ASSERT_EQ(view.shown().size(), 1u);
  EXPECT_EQ(view.shown()[0], "ユーザー定義の材料|εr は 1 から 1000 までにしてください。");
  transport[6] = "x";
  EXPECT_FALSE(session.defineMaterial(germanium, transport));
  EXPECT_EQ(view.shown().back(), "ユーザー定義の材料|εr：'x' は数値ではありません。");
  EXPECT_EQ(session.choices().kind, MaterialKind::Germanium);

  // One changed transport text: germanium's band with these mobilities, the user's material, and
  // the dialog opens on them next time.
  transport[6] = "16";
  ASSERT_TRUE(session.defineMaterial(germanium, transport));
  EXPECT_EQ(session.choices().kind, MaterialKind::UserDefined);
  EXPECT_EQ(session.choices().material.Eg0, kGermanium.Eg0);
  // Only the permittivity text was edited, so 16 arrives here while the electrons' parameters
  // still equal silicon's.
  EXPECT_EQ(session.choices().material.transport.relativePermittivity, 16);
  EXPECT_EQ(session.choices().material.transport.electrons, kSilicon.transport.electrons);
  EXPECT_EQ(transportTexts(startingTransport(session.choices()))[6], "16");
  // The band texts alone (the command line's options) keep the user's transport parameters.
  MaterialTexts band = germanium;
  band[0] = "0.75";
  // The 16 from the step before must survive: falling back to silicon's transport here would lose
  // what the user entered.
  ASSERT_TRUE(session.defineMaterial(band, false));
  EXPECT_EQ(session.choices().material.transport.relativePermittivity, 16);
}

// The process id in the folder's name keeps test processes running at the same time apart; the
// folder is removed after each test.
struct TransportFileTest : ::testing::Test {
  std::string folder = ::testing::TempDir() + "npcalc-transport-choices-" + std::to_string(getpid());
  // The seven inputs as save writes them, with a space before each CRLF. Setting lines follow
  // directly after, so expected files are built by appending to this.
  const std::string numbers = "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n300 \r\n310 \r\n10 \r\n";
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string path(const std::string& name) const { return folder + "/" + name; }
  // Binary mode keeps the CRLFs visible to the comparison. A file that cannot be opened reads as
  // an empty string, so the comparison fails instead of throwing.
  static std::string bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(TransportFileTest, ChoicesTravelInTheFileOnlyWhenNotTheDefault) {
  struct Case {
    const char* name;
    MaterialKind kind;
    MobilityModel mobility;
    HallFactor hallFactor;
    std::string settings;
  };
  // A user-defined material writes all its parameters. The long alpha is what it takes to read
  // back the identical double.
  const Case cases[] = {
      {"defaults", MaterialKind::Silicon, MobilityModel::Textbook, HallFactor::One, ""},
      {"empirical", MaterialKind::Silicon, MobilityModel::Empirical, HallFactor::One, "mobility=empirical\r\n"},
      {"hall factor", MaterialKind::Silicon, MobilityModel::Textbook, HallFactor::LatticeScattering, "hall-factor=1.18\r\n"},
      {"germanium, both", MaterialKind::Germanium, MobilityModel::Empirical, HallFactor::LatticeScattering,
       "material=ge\r\nstatistics=mb\r\nmobility=empirical\r\nhall-factor=1.18\r\n"},
      {"user's own transport", MaterialKind::UserDefined, MobilityModel::Textbook, HallFactor::One,
       "material=user\r\neg0=1.12\r\nalpha=0.00047300000000000006\r\nbeta=636\r\nme=0.33\r\nvalleys=6\r\nmh=0.55\r\n"
       "mun300=1500\r\nthetan=2.5\r\nmup300=450\r\nthetap=2.125\r\nmcn=0.26\r\nmcp=0.38\r\nepsr=11.9\r\n"
       "statistics=mb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSessionView view;
    Session session(view);
    // From 300 to 310 in steps of 10 there are two temperatures, which keeps the runs short.
    session.setInputText(5, "300");
    session.setInputText(6, "310");
    if (c.kind == MaterialKind::UserDefined) {
      ASSERT_TRUE(session.defineMaterial(materialTexts(kSilicon), {"1500", "2.5", "450", "2.125", "0.26", "0.38", "11.9"}));
    } else {
      session.selectMaterial(c.kind);
    }
    // Set after the material, so the file holds 39 and 45 whatever choosing a material does to
    // these inputs.
    session.setInputText(2, "39");
    session.setInputText(4, "45");
    session.selectMobilityModel(c.mobility);
    session.selectHallFactor(c.hallFactor);
    ASSERT_EQ(session.run(), RunOutcome::Completed);
    EXPECT_EQ(session.state().choices.mobility, c.mobility);  // what the run computed with
    EXPECT_EQ(session.state().choices.hallFactor, c.hallFactor);
    ASSERT_TRUE(session.save(path(c.name)));
    // Comparing the whole file also catches a line written for a setting that is at its default.
    EXPECT_EQ(bytes(path(c.name)), numbers + c.settings);

    RecordingSessionView other;
    Session reopened(other);
    EXPECT_EQ(reopened.open(path(c.name)), RunOutcome::Completed);
    EXPECT_TRUE(other.messages.empty());
    // Compares the whole set of choices, so a setting that this table does not vary must survive
    // the trip too.
    EXPECT_EQ(reopened.choices(), session.runChoices());
    ASSERT_TRUE(reopened.save(path(std::string(c.name) + "-again")));
    // Saving what was read must give the same bytes, so numbers cannot drift over repeated opening
    // and saving.
    EXPECT_EQ(bytes(path(std::string(c.name) + "-again")), bytes(path(c.name)));
  }
}

TEST_F(TransportFileTest, RefusedValuesAreWarnedAboutAndFallBack) {
  const std::string silicon = "シリコン、マクスウェル・ボルツマン統計";
  struct Case {
    const char* name;
    std::string settings;
    std::string refused;  // the warning's lines and what the run computes with
    std::string savedAfter;
  };
  // A refused line does not take its valid neighbour with it: hall-factor=1.18 survives
  // mobility=fast. 1.1781 is refused although close to 1.18, so values are not rounded to the
  // nearest choice.
  const Case cases[] = {
      {"unknown model", "mobility=fast\nhall-factor=1.18\n",
       "「mobility=fast」：移動度モデル 'fast' はありません（textbook, empirical のどちらかです）。" + silicon,
       "hall-factor=1.18\r\n"},
      {"unknown factor", "mobility=empirical\nhall-factor=1.1781\n",
       "「hall-factor=1.1781」：ホール因子 '1.1781' はありません（1, 1.18 のどちらかです）。" + silicon,
       "mobility=empirical\r\n"},
      // A refused transport parameter refuses the user's material whole, as a band parameter does.
      {"a mobility out of bounds", "material=user\nmun300=0\nthetap=x\n",
       "「mun300=0」：μL300,n [cm²/Vs] は 1 から 1000000 までにしてください。"
       "「thetap=x」：θp：'x' は数値ではありません。ユーザー定義の材料は使いません。" + silicon,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // open reads it. Opening it again truncates the previous case's text.
    std::ofstream(path("in.n_p"), std::ios::binary) << "1e16\n39\n1e10\n45\n300\n310\n10\n" + c.settings;
    RecordingSessionView view;
    Session session(view);
    // Refused settings do not stop the run; it completes with the fallbacks.
    EXPECT_EQ(session.open(path("in.n_p")), RunOutcome::Completed);
    // Comparing with a one-element list demands a single box, even when two lines were refused as
    // in the last case.
    EXPECT_EQ(view.shown(), std::vector<std::string>{"警告|ファイル「" + path("in.n_p") + "」の次の行は受け付けられませんでした。" +
                                                      c.refused + "で計算します。保存すると、計算に使った設定が書かれます。"});
    ASSERT_TRUE(session.save(path("out.n_p")));
    // Input written as 1e16 with a bare LF comes back as "1e+16 " with CRLF, and the refused
    // settings are gone.
    EXPECT_EQ(bytes(path("out.n_p")), numbers + c.savedAfter);
  }
  // An older file's user-defined material, without the transport lines: silicon's, without a word.
  std::ofstream(path("old.n_p"), std::ios::binary) << "1e16\n39\n1e10\n45\n300\n310\n10\nmaterial=user\neg0=1.2\n";
  RecordingSessionView view;
  Session session(view);
  EXPECT_EQ(session.open(path("old.n_p")), RunOutcome::Completed);
  // Absent lines are no error, unlike refused ones: the material stays the user's and the gaps are
  // filled silently.
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(session.choices().kind, MaterialKind::UserDefined);
  EXPECT_EQ(session.choices().material.transport, kSilicon.transport);
}

}  // namespace
}  // namespace npc
