// Measured data files: the forms labs and spreadsheets write, and the refusals that load nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "params/measured_data.h"
#include "tests/params/temporary_folder.h"

namespace npc {
namespace {

// A refusal is recorded as a failure with the reader's own message and yields an empty vector, so
// the test goes on. Callers therefore have to assert the size before they index the points.
std::vector<MeasuredPoint> pointsOf(const std::string& text, MeasuredQuantity quantity = MeasuredQuantity::Electrons,
                                    MeasuredAxis axis = MeasuredAxis::Temperature) {
  const MeasuredReadResult read = readMeasuredText(text, "sample.txt", quantity, axis);
  EXPECT_TRUE(read.data) << read.message;
  return read.data ? read.data->points : std::vector<MeasuredPoint>{};
}

TEST(MeasuredData, ReadsWhatLabsAndSpreadsheetsWrite) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Every text spells the same two points, 300 with 1.5e15 and 400 with 2e15, so one set of checks
  // serves all rows, and a new row has to keep to them. A comma separates cells in the comma rows
  // but is a decimal sign where semicolons or tabs separate: "300;1,5E+15" gives 1.5e15.
  const Case cases[] = {
      {"comma", "300,1.5e15\n400,2e15\n"},
      {"comma and spaces, CR LF", "300, 1.5e15\r\n400 , 2E+15\r\n"},
      {"tab", "300\t1.5e15\n400\t2e15\n"},
      {"spaces", "  300   1.5e15\n400 2e15"},
      {"semicolon, decimal comma", "300;1,5E+15\n400;2,0E+15\n"},
      {"semicolon, decimal point", "300;1.5e15\n400;2e15\n"},
      {"tab, decimal comma", "300\t1,5e15\n400\t2e15\n"},
      {"header, comments, blank lines", "# sample 7, cooled\nT [K],n [cm^-3]\n\n300,1.5e15\n# warm\n400,2e15\n"},
      {"byte-order mark, quoted cells, empty columns", "\xEF\xBB\xBF\"T\";\"n\";;\n\"300\";\"1,5e15\";;\n400;2e15;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<MeasuredPoint> points = pointsOf(c.text);
    // Has to be an assertion, since the lines below index both points.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].T, 300);
    EXPECT_EQ(points[0].value, 1.5e15);
    EXPECT_EQ(points[1].T, 400);
    EXPECT_EQ(points[1].value, 2e15);
  }
}

TEST(MeasuredData, ReadsInverseTemperaturesAndHallCoefficientsOfEitherSign) {
  // Each abscissa x is 1000/T, so T comes back as 1000 / x: 2.5 gives 400 K and 4 gives 250 K. The
  // points stay in the file's order, here with falling temperature. The heading starts with digits
  // and must still pass as a header.
  const std::vector<MeasuredPoint> points =
      pointsOf("1000/T,RH\n2.5,-310.5\n4,1.2e3\n", MeasuredQuantity::HallCoefficient, MeasuredAxis::InverseTemperature);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].T, 400);
  EXPECT_EQ(points[0].value, -310.5);
  EXPECT_EQ(points[1].T, 250);
  EXPECT_EQ(points[1].value, 1200);
}

TEST(MeasuredData, TheFirstBadLineIsNamedAndNothingIsLoaded) {
  struct Case {
    std::string text;
    MeasuredQuantity quantity;
    MeasuredAxis axis;
    std::string named;  // what the message must hold: the line's number and text
    std::string why;
  };
  const auto n = MeasuredQuantity::Electrons;
  const auto T = MeasuredAxis::Temperature;
  const Case cases[] = {
      {"300,1e15\n310,abc\n", n, T, "2 行目「310,abc」", "2 つの数値"},
      {"T,n\nT,n\n300,1e15\n", n, T, "2 行目「T,n」", "2 つの数値"},       // a second header
      {"300,1e15\n310,1e15,7\n", n, T, "2 行目「310,1e15,7」", "2 つの数値"},  // a third number
      {"300,1e15\n310\n", n, T, "2 行目「310」", "2 つの数値"},
      {"300,1e15\n310,nan\n", n, T, "2 行目「310,nan」", "2 つの数値"},
      {"300,1e15\n310,inf\n", n, T, "2 行目「310,inf」", "2 つの数値"},
      {"300,1e15\n310,1e999\n", n, T, "2 行目「310,1e999」", "2 つの数値"},
      {"300,1,5e15\n", n, T, "1 行目「300,1,5e15」", "2 つの数値"},  // a decimal comma where commas separate
      {"300;1,5,1\n", n, T, "1 行目「300;1,5,1」", "2 つの数値"},
      {"0,1e15\n", n, T, "1 行目「0,1e15」", "1000 K 以下"},
      {"300,1e15\n1000.5,1e15\n", n, T, "2 行目「1000.5,1e15」", "1000 K 以下"},
      {"-5,1e15\n", n, T, "1 行目「-5,1e15」", "1000 K 以下"},
      {"0,1e15\n", n, MeasuredAxis::InverseTemperature, "1 行目「0,1e15」", "1000 K 以下"},
      {"0.5,1e15\n", n, MeasuredAxis::InverseTemperature, "1 行目「0.5,1e15」", "1000 K 以下"},  // 2000 K
      {"300,0\n", n, T, "1 行目「300,0」", "0 より大きく"},
      {"300,-2\n", MeasuredQuantity::Resistivity, T, "1 行目「300,-2」", "0 より大きく"},
      {"300,0\n", MeasuredQuantity::HallCoefficient, T, "1 行目「300,0」", "0 であってはなりません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MeasuredReadResult read = readMeasuredText(c.text, "sample.txt", c.quantity, c.axis);
    // Good lines before the bad one, such as "300,1e15" in the first case, must not be handed out
    // either.
    EXPECT_FALSE(read.data);
    EXPECT_NE(read.message.find("「sample.txt」"), std::string::npos) << read.message;
    EXPECT_NE(read.message.find(c.named), std::string::npos) << read.message;
    EXPECT_NE(read.message.find(c.why), std::string::npos) << read.message;
    EXPECT_NE(read.message.find("読み込まれませんでした"), std::string::npos) << read.message;
  }
}

TEST(MeasuredData, AFileOfNoNumbersOrTooLongALineSaysSo) {
  // A lone header is not reported as a bad line: like an empty or comment-only text, it gets the
  // message that no line holds numbers.
  for (const std::string text : {"", "# only a comment\n\n", "T,n\n"}) {
    const MeasuredReadResult read = readMeasuredText(text, "sample.txt", MeasuredQuantity::Electrons, MeasuredAxis::Temperature);
    EXPECT_FALSE(read.data);
    EXPECT_NE(read.message.find("数値の行がありません"), std::string::npos) << read.message;
  }
  // A long line is quoted short, whole characters only.
  const std::string line = "300," + std::string(200, 'x') + "あ";
  // The line takes 4 + 200 + 3 = 207 bytes in UTF-8. The ellipsis before the closing bracket shows
  // that the quotation was cut, and the bound below is on the bytes of the whole message.
  const MeasuredReadResult read = readMeasuredText(line, "s", MeasuredQuantity::Electrons, MeasuredAxis::Temperature);
  EXPECT_NE(read.message.find("…」"), std::string::npos) << read.message;
  EXPECT_LT(read.message.size(), 400u);
}

// A suite name of its own is needed because GoogleTest does not let TEST and TEST_F share one.
class MeasuredDataFile : public testing::TemporaryFolder {};

TEST_F(MeasuredDataFile, IsReadFromARegularFileAndNamedByItsName) {
  const std::string path = pathOf("hall-ge.csv");
  putContent(path, "T;RH\n77;-1,5E+04\n");
  const MeasuredReadResult read = readMeasuredFile(path, MeasuredQuantity::HallCoefficient, MeasuredAxis::Temperature);
  ASSERT_TRUE(read.data) << read.message;
  // The data carry the last part of the path only, without the folder.
  EXPECT_EQ(read.data->name, "hall-ge.csv");
  EXPECT_EQ(read.data->quantity, MeasuredQuantity::HallCoefficient);
  ASSERT_EQ(read.data->points.size(), 1u);
  EXPECT_EQ(read.data->points[0].value, -15000);
}

TEST_F(MeasuredDataFile, RefusesWhatIsNoDataFile) {
  const std::string fifo = pathOf("fifo");
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
  // instead of being refused.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = pathOf("large.txt");
  // One byte over the limit. The content would otherwise count as a comment, so the expected
  // reason shows that the size decides.
  putContent(large, std::string(kMeasuredFileBytes + 1, '#'));
  struct Case {
    std::string path;
    std::string why;
  };
  const Case cases[] = {
      {pathOf("missing.txt"), "開けませんでした"},
      {fifo, "開けませんでした"},
      {pathOf(""), "開けませんでした"},  // the folder
      {large, "大きすぎます"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const MeasuredReadResult read = readMeasuredFile(c.path, MeasuredQuantity::Electrons, MeasuredAxis::Temperature);
    EXPECT_FALSE(read.data);
    EXPECT_NE(read.message.find(c.why), std::string::npos) << read.message;
  }
}

TEST(MeasuredData, KeysOfTheCommandLine) {
  // Both lookups return an optional that is empty for an unknown key, as for the capital "N" and
  // for "k" as an axis.
  EXPECT_EQ(measuredQuantityOfKey("rho"), MeasuredQuantity::Resistivity);
  EXPECT_EQ(measuredQuantityOfKey("nh"), MeasuredQuantity::HallDensity);
  EXPECT_EQ(measuredQuantityOfKey("N"), std::nullopt);
  EXPECT_EQ(measuredAxisOfKey("1000/t"), MeasuredAxis::InverseTemperature);
  EXPECT_EQ(measuredAxisOfKey("k"), std::nullopt);
}

}  // namespace
}  // namespace npc

namespace npc {
namespace {

TEST(MeasuredData, TheRepositorysExampleIsRead) {
  const MeasuredReadResult read = readMeasuredFile(std::string(NPCALC_EXAMPLES_DIR) + "/si-n-type-n.csv",
                                                   MeasuredQuantity::Electrons, MeasuredAxis::Temperature);
  ASSERT_TRUE(read.data) << read.message;
  // Both ends count: (400 - 30) / 10 + 1 = 38. Changing the example's rows means changing this
  // number and the two temperatures below.
  ASSERT_EQ(read.data->points.size(), 38u);  // 30 to 400 K every 10 K
  EXPECT_EQ(read.data->points.front().T, 30);
  EXPECT_EQ(read.data->points.back().T, 400);
}

}  // namespace
}  // namespace npc
