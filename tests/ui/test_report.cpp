// The one-page report: saved as PDF from the File menu, printed through Qt's printer, read back
// with poppler's tools (pdfinfo, pdftotext, pdftoppm) as a reader would see it.
#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include "tests/command_output.h"
#include "session/model_choices.h"
#include "tests/ui/main_window_fixture.h"

namespace npc {
namespace {

using testing::commandOutput;

struct ReportTest : testing::MainWindowTest {
  QTemporaryDir dir;
  std::string path(const char* name) const { return dir.filePath(name).toStdString(); }

  // Saves the report through the menu item, its dialog answered with the file name.
  std::string saveReport(const char* name) {
    form->reportSaveDialog.scriptedAnswer = [this, name] { return std::optional<QString>(dir.filePath(name)); };
    form->SaveReport1->trigger();
    return path(name);
  }
  static std::string pages(const std::string& pdf) {
    const std::string info = commandOutput("pdfinfo '" + pdf + "' 2>&1");
    const std::size_t at = info.find("Pages:");
    if (at == std::string::npos) return info;
    const std::size_t count = info.find_first_not_of(' ', at + 6);
    return "Pages: " + info.substr(count, info.find('\n', count) - count);
  }
  // The page's text, its spaces run together so that a layout's gaps do not matter.
  static std::string text(const std::string& pdf) {
    std::string t = commandOutput("pdftotext -raw '" + pdf + "' - 2>&1");
    std::string squeezed;
    for (char c : t) {
      if ((c == ' ' || c == '\n') && !squeezed.empty() && squeezed.back() == ' ') continue;
      squeezed += c == '\n' ? ' ' : c;
    }
    return squeezed;
  }
};

TEST_F(ReportTest, TheDefaultRunsReportHoldsItsInputsVerdictKeyNumbersAndChartsOnOnePage) {
  form->Button1->click();
  const std::string pdf = saveReport("report.pdf");
  EXPECT_EQ(pages(pdf), "Pages: 1") << pdf;
  const std::string page = text(pdf);
  for (const char* expected : {"npcalc 1.0", "シリコン、マクスウェル・ボルツマン", "ドナー,アクセプタ", "ND = 1.0E+16 cm^-3",
                               "ΔED = 39 meV", "NA = 1.0E+10 cm^-3", "ΔEA = 45 meV", "10 K から 1000 K まで 10 K おき",
                               "判定: n形半導体", "T = 300 K での値", "n = 9.9685429E+15", "p = 2.6468622E+4",
                               "EF = 0.86866049", "ni = 1.6243571E+10", "電子濃度の温度依存性", "正孔濃度の温度依存性",
                               "フェルミ準位"}) {
    EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
  }
  // Nothing of what the default views leave out.
  EXPECT_EQ(page.find("領域の境界"), std::string::npos);
  EXPECT_EQ(page.find("電荷中性"), std::string::npos);
}

TEST_F(ReportTest, TheRowNearest300KIsTheFirstOfTwoAsNearAndItsTemperatureIsPrinted) {
  setBoxes({"1e16", "39", "1e10", "45", "295", "320", "10"});  // 295 and 305 lie as near
  form->Button1->click();
  const std::string page = text(saveReport("near.pdf"));
  EXPECT_NE(page.find("T = 295 K での値"), std::string::npos) << page;
  EXPECT_NE(page.find("295 K から 320 K まで 10 K おき"), std::string::npos) << page;
}

TEST_F(ReportTest, RegimeBordersAndAChosenModelAppearWhenThere) {
  form->ViewRegimes->trigger();
  form->MaterialGermanium->trigger();
  form->StatisticsFermiDirac->trigger();
  form->Button1->click();
  const std::string page = text(saveReport("regimes.pdf"));
  EXPECT_NE(page.find("領域の境界"), std::string::npos) << page;
  EXPECT_NE(page.find("凍結 → 外因: ≈"), std::string::npos) << page;
  EXPECT_NE(page.find("外因 → 真性: ≈"), std::string::npos) << page;
  EXPECT_NE(page.find(modelDescriptionWithParameters(form->session().runChoices())), std::string::npos) << page;
}

TEST_F(ReportTest, BeforeAnyRunThePageSaysThereAreNoResults) {
  const std::string page = text(saveReport("empty.pdf"));
  EXPECT_NE(page.find("まだ結果がありません"), std::string::npos) << page;
  EXPECT_EQ(page.find("判定"), std::string::npos) << page;
}

TEST_F(ReportTest, ACancelledDialogWritesNothing) {
  form->Button1->click();
  form->reportSaveDialog.scriptedAnswer = [] { return std::optional<QString>(); };
  form->SaveReport1->trigger();
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(boxes.shown().empty());
}

// The share of the rectangle's pixels that are not white.
double inkIn(const QImage& image, const QRect& area) {
  int ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ink += image.pixel(x, y) != qRgb(255, 255, 255);
  }
  return double(ink) / (area.width() * area.height());
}

TEST_F(ReportTest, ThePageRendersWithItsChartsDrawnWhereTheyBelong) {
  const auto render = [this](const std::string& pdf, const char* stem) {
    commandOutput("pdftoppm -r 50 -png -singlefile '" + pdf + "' '" + path(stem) + "'");
    return QImage(QString::fromStdString(path(stem) + ".png"));
  };
  const QImage empty = render(saveReport("before.pdf"), "before");
  form->Button1->click();
  const QImage page = render(saveReport("after.pdf"), "after");
  ASSERT_FALSE(page.isNull());
  ASSERT_EQ(page.size(), empty.size());
  // At 50 dpi the A4 page is about 413 x 585 pixels: the n and p charts side by side below the
  // texts, the EF chart under n; the place right of it stays empty.
  EXPECT_NEAR(page.width(), 413, 2);
  const int w = page.width(), h = page.height();
  const QRect n(w * 8 / 100, h * 30 / 100, w * 35 / 100, h * 20 / 100);
  const QRect p(w * 55 / 100, h * 30 / 100, w * 35 / 100, h * 20 / 100);
  const QRect ef(w * 8 / 100, h * 60 / 100, w * 35 / 100, h * 20 / 100);
  const QRect nothing(w * 55 / 100, h * 60 / 100, w * 35 / 100, h * 20 / 100);
  for (const QRect& chart : {n, p, ef}) {
    EXPECT_GT(inkIn(page, chart), 0.5);  // the charts' coloured backgrounds
    EXPECT_EQ(inkIn(empty, chart), 0.0);
  }
  EXPECT_EQ(inkIn(page, nothing), 0.0);
}

// While 輸送 is on, the resistivity chart takes the place right of EF.
TEST_F(ReportTest, TheTransportViewPutsTheResistivityChartBesideEF) {
  const auto render = [this](const std::string& pdf, const char* stem) {
    commandOutput("pdftoppm -r 50 -png -singlefile '" + pdf + "' '" + path(stem) + "'");
    return QImage(QString::fromStdString(path(stem) + ".png"));
  };
  form->ViewTransport->trigger();
  form->Button1->click();
  const QImage page = render(saveReport("transport.pdf"), "transport");
  ASSERT_FALSE(page.isNull());
  const int w = page.width(), h = page.height();
  EXPECT_GT(inkIn(page, QRect(w * 55 / 100, h * 60 / 100, w * 35 / 100, h * 20 / 100)), 0.5);
  EXPECT_EQ(form->reportCharts()[3], form->Chart6);
}

TEST_F(ReportTest, PrintingThroughQtsPrinterGivesTheSamePage) {
  form->Button1->click();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setOutputFileName(dir.filePath("printed.pdf"));
  ASSERT_TRUE(form->printCurrentReport(printer));
  const std::string pdf = path("printed.pdf");
  EXPECT_EQ(pages(pdf), "Pages: 1");
  const std::string page = text(pdf);
  for (const char* expected : {"判定: n形半導体", "T = 300 K での値", "n = 9.9685429E+15", "フェルミ準位"}) {
    EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
  }
}

}  // namespace
}  // namespace npc
