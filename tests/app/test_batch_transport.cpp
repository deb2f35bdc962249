// The batch mode's transport options: --transport's six columns after the five (and after the four
// of --extra-columns), --mobility and --hall-factor reaching the run and the saved file, and
// --show transport handing the pictures the transport curves.
#include <cmath>
#include <regex>
#include <sstream>

#include "batch_test_support.h"
#include "session/session.h"

namespace npc {
namespace {

using testing::batch;
using testing::BatchFiles;
using testing::lines;

const std::vector<std::string> kTemperatures = {"--tstart", "290", "--tend", "310"};
const std::string kRunHeader = "温度Ｔ[K],n(T)[cm^-3],p(T)[cm^-3],フェルミ準位EF[eV],禁制帯幅Eg[eV]";
const std::string kDetailedHeader = ",真性準位Ei[eV],真性キャリア密度ni[cm^-3],ND+/ND,NA-/NA";
const std::string kTransportHeader = ",μn[cm^2/Vs],μp[cm^2/Vs],σ[S/cm],ρ[Ω·cm],RH[cm^3/C],μH[cm^2/Vs]";

std::vector<std::string> args(std::vector<std::string> options) {
  std::vector<std::string> all = {"--csv"};
  all.insert(all.end(), kTemperatures.begin(), kTemperatures.end());
  all.insert(all.end(), options.begin(), options.end());
  return all;
}

std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> result;
  std::istringstream in(row);
  for (std::string cell; std::getline(in, cell, ',');) result.push_back(cell);
  return result;
}

// The transport points a session computes for the same boxes, as their cells.
std::vector<std::array<std::string, kTransportColumns>> transportCells(HallFactor factor = HallFactor::One) {
  struct Recorder : SessionView {
    std::vector<std::array<std::string, kTransportColumns>> rows;
    bool showMessage(const MessageBoxRequest&) override { return true; }
    void transportPointAdded(double, const TransportPoint& point) override {
      std::array<std::string, kTransportColumns>& row = rows.emplace_back();
      for (int column = 0; column < kTransportColumns; ++column) row[column] = transportCellText(column, point);
    }
  } recorder;
  SessionOptions options;
  options.keepRows = false;
  options.transportPoints = true;
  Session session(recorder, options);
  session.setInputText(5, "290");
  session.setInputText(6, "310");
  session.selectHallFactor(factor);
  EXPECT_EQ(session.run(), RunOutcome::Completed);
  return recorder.rows;
}

TEST(BatchTransport, SixColumnsAfterTheFiveOrAfterTheDetailedFour) {
  const auto expected = transportCells();
  ASSERT_EQ(expected.size(), 3u);
  const std::string plain = batch(args({})).out;
  const std::regex exponentForm("-?[0-9](\\.[0-9]+)?E[+-][0-9]+");
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string header;
  };
  const Case cases[] = {
      {"transport", {"--transport"}, kRunHeader + kTransportHeader},
      {"both, either order", {"--transport", "--extra-columns"}, kRunHeader + kDetailedHeader + kTransportHeader},
      {"extra columns first", {"--extra-columns", "--transport"}, kRunHeader + kDetailedHeader + kTransportHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = batch(args(c.options));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "verdict: n形半導体\n");
    const auto rows = lines(r.out);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], c.header);
    for (std::size_t row = 1; row < rows.size(); ++row) {
      const auto found = cells(rows[row]);
      ASSERT_EQ(found.size(), cells(c.header).size());
      // The run's five as without the option, the six as the session computed them.
      EXPECT_EQ(std::vector<std::string>(found.begin(), found.begin() + kRunColumns),
                cells(lines(plain)[row]));
      for (int column = 0; column < kTransportColumns; ++column) {
        const std::string& cell = found[found.size() - kTransportColumns + column];
        EXPECT_EQ(cell, expected[row - 1][column]) << row << " " << column;
        EXPECT_TRUE(std::regex_match(cell, exponentForm)) << cell;
      }
    }
  }
}

TEST_F(BatchFiles, MobilityAndHallFactorReachTheRunAndTheFile) {
  const auto r = batch(args({"--transport", "--mobility", "empirical", "--hall-factor", "1.18", "--save", path("t.n_p")}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read(path("t.n_p")),
            "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n290 \r\n310 \r\n10 \r\nmobility=empirical\r\nhall-factor=1.18\r\n");
  // The Hall factor multiplies the Hall coefficient: 3 pi/8 of what r_H = 1 gives.
  const auto withOne = transportCells(HallFactor::One);
  const auto rows = lines(r.out);
  ASSERT_EQ(rows.size(), 4u);
  const double ratio = std::stod(cells(rows[2])[kRunColumns + 4]) / std::stod(withOne[1][4]);
  EXPECT_NEAR(ratio, 3 * M_PI / 8, 1e-6);
  EXPECT_EQ(transportCells(HallFactor::LatticeScattering)[1][4], cells(rows[2])[kRunColumns + 4]);

  // The file's choices come first; the options replace them.
  const auto reopened = batch({"--csv", path("t.n_p"), "--mobility", "textbook", "--save", path("again.n_p")});
  EXPECT_EQ(reopened.status, 0);
  EXPECT_EQ(read(path("again.n_p")), "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n290 \r\n310 \r\n10 \r\nhall-factor=1.18\r\n");
}

TEST(BatchTransport, RefusedValuesAreUsageErrors) {
  struct Case {
    std::vector<std::string> options;
    std::string line;
  };
  const Case cases[] = {
      {{"--mobility", "fast"}, "npcalc: --mobility takes textbook or empirical"},
      {{"--mobility"}, "npcalc: --mobility takes textbook or empirical"},
      {{"--hall-factor", "1.1781"}, "npcalc: --hall-factor takes 1 or 1.18"},
      {{"--hall-factor", "3pi/8"}, "npcalc: --hall-factor takes 1 or 1.18"},
      {{"--png-dir", "/tmp", "--show", "transport,hall"},
       "npcalc: --show takes a comma-separated list of levels, ni, ionisation, regimes, transport"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto r = batch(args(c.options));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(lines(r.err).at(0), c.line);
  }
}

// A drawer that keeps what it was asked to draw.
struct RecordingDrawer {
  ChartPictureData data;
  ChartPictureDrawer drawer() {
    return [this](const ChartPictureData& d) {
      data = d;
      return ChartPictures{{"N", "P", "EF", ""}, ""};
    };
  }
};

TEST_F(BatchFiles, ShowTransportHandsThePicturesTheTransportCurves) {
  const std::string plain = batch(args({})).out;
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    RecordingDrawer fake;
    std::ostringstream out, err;
    std::vector<std::string> options = {"--png-dir", folder};
    if (shown) options.insert(options.end(), {"--show", "transport"});
    EXPECT_EQ(runBatchMode(args(options), out, err, "npcalc", fake.drawer()), 0);
    // The CSV never changes with a view.
    EXPECT_EQ(out.str(), plain);
    EXPECT_EQ(fake.data.views.transport, shown);
    for (std::size_t c = 0; c < kTransportCurveCount; ++c) {
      EXPECT_EQ(fake.data.transport.curve(static_cast<TransportCurve>(c)).size(), shown ? 6u : 0u);
    }
  }
  // Each curve's points are the columns' values, at the charts' x.
  RecordingDrawer fake;
  std::ostringstream out, err;
  ASSERT_EQ(runBatchMode(args({"--transport", "--png-dir", folder, "--show", "transport"}), out, err, "npcalc", fake.drawer()), 0);
  const auto rows = lines(out.str());
  ASSERT_EQ(rows.size(), 4u);
  const std::pair<TransportCurve, int> columns[] = {{CurveElectronMobility, 0}, {CurveHoleMobility, 1},
                                                    {CurveConductivity, 2},     {CurveResistivity, 3},
                                                    {CurveHallCoefficient, 4}};
  for (const auto& [curve, column] : columns) {
    for (std::size_t row = 1; row < rows.size(); ++row) {
      EXPECT_EQ(fake.data.transport.curve(curve)[2 * (row - 1)], fake.data.points[0][2 * (row - 1)]);
      EXPECT_EQ(gridNumberText(fake.data.transport.curve(curve)[2 * (row - 1) + 1], FloatFormat::ffExponent),
                cells(rows[row])[kRunColumns + column]);
    }
  }
}

}  // namespace
}  // namespace npc

namespace npc::testing {
namespace {

// The transport columns formed on the workers as text are the per-point path's, byte for byte
// (--show transport takes every point as it comes), over sweeps around the batches' lengths.
TEST_F(BatchFiles, TransportColumnsAsTextAreThoseOfThePerPointPath) {
  for (const char* tend : {"10", "170", "650", "1000"}) {
    SCOPED_TRACE(tend);
    const std::vector<std::string> common = {"--csv", "--tstep", "1", "--tend", tend, "--transport", "--extra-columns",
                                             "--mobility", "empirical", "--hall-factor", "1.18"};
    const BatchResult text = batch(common);
    std::vector<std::string> perPoint = common;
    perPoint.insert(perPoint.end(), {"--png-dir", folder, "--show", "transport"});
    std::ostringstream out, err;
    ASSERT_EQ(runBatchMode(perPoint, out, err, "npcalc", ChartPictureDrawer([](const ChartPictureData&) {
                return ChartPictures{{"N", "P", "EF", "", "M", "R", "H"}, ""};
              })), 0) << err.str();
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, out.str());
  }
}

}  // namespace
}  // namespace npc::testing

namespace npc::testing {
namespace {

// No carrier left in the doubles' range (a 600 meV donor at 1 K): rho, R_H and the Hall mobility
// do not exist, and their cells stay blank rather than show a 0.
TEST(BatchTransport, QuantitiesThatDoNotExistAreBlank) {
  const BatchResult r = batch({"--csv", "--nd", "1e15", "--ded", "600", "--na", "0", "--tstart", "1", "--tend", "1",
                               "--transport", "--yes"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string row = lines(r.out).at(1);
  EXPECT_EQ(row.substr(row.size() - 3), ",,,") << row;
}

}  // namespace
}  // namespace npc::testing
