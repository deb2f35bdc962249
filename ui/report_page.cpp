/*
 * Builds a one-page report of a run and paints it on a PDF or a printer. reportContents() first
 * gathers texts and numbers from the session into a plain structure, with the key row picked
 * beforehand from the grid. paintReportPage() then lays out that structure and up to four charts
 * without asking the session anything. The PDF and print functions differ in the device they open,
 * so a change of layout reaches both.
 */
#include "ui/report_page.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

#include "numbers/number_text.h"
#include "params/parameter_file.h"
#include "session/detailed_columns.h"
#include "session/doping_mode.h"
#include "session/messages.h"
#include "session/model_choices.h"
#include "session/report_temperature.h"
#include "session/session.h"
#include "ui/chart_widget.h"
#include "ui/fonts.h"

namespace npc {

namespace {

// The page's texts, translated where they are shown.
class ReportPage {
  // Provides tr() with the context "ReportPage" without a QObject; the helper functions below
  // borrow it, so their texts share that context.
  Q_DECLARE_TR_FUNCTIONS(ReportPage)

 public:
  static QString title() { return tr("キャリア統計レポート"); }
  static QString noResults() { return tr("まだ結果がありません。計算を実行してください。"); }
};

QString text(const std::string& s) { return QString::fromStdString(s); }

// The page's measures in points.
constexpr double kMargin = 36;
constexpr double kGap = 12;
constexpr double kLine = 13;       // one line of the body text
// The font sizes are in pixels, but the painter is scaled to the page before any text is drawn, so
// one pixel is one unit of the page here.
constexpr int kBodyPixels = 9;     // the body font's size
constexpr int kTitlePixels = 16;

// Draws lines of text from `top` down, each wrapped within the width; returns the new top.
double drawLines(QPainter& painter, const QStringList& lines, double left, double top, double width) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  for (const QString& line : lines) {
    // The height is just an upper bound for wrapping; `used` receives what the text really took.
    const QRectF room(left, top, width, 10 * kLine);
    QRectF used;
    painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line, &used);
    // A text 10 high still advances by the full 13, while one wrapped to a height of 22 advances
    // by 24, so the next line stays clear of it.
    top += std::max(kLine, used.height() + 2);
  }
  return top;
}

// Draws the chart into the rectangle, its proportions kept, centred.
void drawChartInto(QPainter& painter, const ChartWidget& chart, const QRectF& into) {
  // At least 1, so that a chart without a size does not divide by zero below.
  const double width = std::max(1, chart.width());
  const double height = std::max(1, chart.height());
  const double scale = std::min(into.width() / width, into.height() / height);
  painter.save();
  // The shift comes before the scaling, so it is in page units. A chart of 400 x 200 in a space of
  // 250 x 250 gets the scale 0.625, is drawn 250 x 125 and starts 62.5 below the top.
  painter.translate(into.left() + (into.width() - width * scale) / 2, into.top() + (into.height() - height * scale) / 2);
  painter.scale(scale, scale);
  // Set after the scaling, so the clip is in the chart's own coordinates and keeps its drawing out
  // of the neighbouring places.
  painter.setClipRect(QRectF(0, 0, width, height));
  chart.paintChart(painter);
  painter.restore();
}

QStringList inputLines(const ReportContents& contents) {
  const SweepParameters& s = contents.sweep;
  const auto number = [](double value) { return text(plainNumberText(value)); };
  // The numbers as Open writes them into the boxes: every digit that gives each back, the
  // densities in exponent form (1.0E+10, not 10000000000).
  const auto boxes = boxTextsForLoadedValues(toArray(s));
  const auto box = [&boxes](std::size_t i) { return text(boxes[i]); };
  return {
      ReportPage::tr("材料・統計: %1").arg(text(contents.model)),
      ReportPage::tr("ドーピング: %1").arg(text(contents.dopingMode)),
      QStringLiteral("ND = %1 cm^-3,  ΔED = %2 meV").arg(box(kParameterND), box(kParameterDED)),
      QStringLiteral("NA = %1 cm^-3,  ΔEA = %2 meV").arg(box(kParameterNA), box(kParameterDEA)),
      ReportPage::tr("温度: %1 K から %2 K まで %3 K おき").arg(number(s.Tstart), number(s.Tend), number(s.Tstep)),
  };
}

// Each part appears only when there is something to say, so the list may be empty. The key row's
// order is T, n, p, EF, ni, as keyRowNearest300K() fills it.
QStringList resultLines(const ReportContents& contents) {
  QStringList lines;
  if (contents.keyRow) {
    const ReportKeyRow& row = *contents.keyRow;
    lines << ReportPage::tr("T = %1 K での値:").arg(text(row[0]))
          << QStringLiteral("  n = %1 cm^-3").arg(text(row[1])) << QStringLiteral("  p = %1 cm^-3").arg(text(row[2]))
          << QStringLiteral("  EF = %1 eV").arg(text(row[3])) << QStringLiteral("  ni = %1 cm^-3").arg(text(row[4]));
  }
  if (!contents.regimeBorders.empty()) {
    lines << ReportPage::tr("領域の境界:");
    for (const std::string& border : contents.regimeBorders) lines << QStringLiteral("  ") + text(border);
  }
  if (contents.notNeutralRows > 0) {
    lines << ReportPage::tr("電荷中性が成り立たない行: %1").arg(contents.notNeutralRows);
  }
  return lines;
}

}  // namespace

std::optional<ReportKeyRow> keyRowNearest300K(const GridCells& grid) {
  NearestReportRow nearest;
  int found = 0;
  // Row 0 is not offered. `found` moves on whenever offer() accepts a row, so it ends at the last
  // one accepted.
  for (int row = 1; row < grid.rowCount(); ++row) {
    if (nearest.offer(grid.cell(0, row).view())) found = row;
  }
  if (!nearest.found()) return std::nullopt;
  ReportKeyRow texts;
  // The cells are copied into strings, so the key row stays valid when the grid changes later.
  for (int col = 0; col < 4; ++col) texts[static_cast<std::size_t>(col)] = std::string(grid.cell(col, found).view());
  texts[4] = std::string(grid.cell(kRunColumns + 1, found).view());  // ni, stored for every row
  return texts;
}

ReportContents reportContents(const Session& session, std::optional<ReportKeyRow> keyRow,
                              const std::vector<RegimeRange>& regimes) {
  ReportContents contents;
  contents.date = QDateTime::currentDateTime();
  contents.verdict = session.verdict();
  contents.keyRow = std::move(keyRow);
  // Reads the member, since the parameter has just been moved from. Either a key row or a verdict
  // is enough for the full page; with neither, the page shows a notice instead.
  contents.hasResults = contents.keyRow.has_value() || !contents.verdict.empty();
  const ModelChoices& choices = session.runChoices();
  // The default's name too: a page read on its own says what it was computed with.
  contents.model = choices.isDefault() ? ReportPage::tr("%1、%2")
                                             .arg(text(materialName(choices.kind)), text(statisticsName(choices.statistics)))
                                             .toStdString()
                                       : modelDescriptionWithParameters(choices);
  contents.dopingMode = dopingModeCaption(session.runDopingMode());
  contents.sweep = session.state().sweep;
  if (session.chartViews().regimes) {
    const std::vector<RegimeBorder> borders = regimeBorders(regimes);
    // Border i lies between ranges i and i + 1, so there must be fewer borders than ranges: three
    // ranges have two borders, and the second joins regimes[1] and regimes[2].
    for (std::size_t i = 0; i < borders.size(); ++i) {
      contents.regimeBorders.push_back(regimeShortName(regimes[i].regime) + " → " +
                                       regimeShortName(regimes[i + 1].regime) + ": " + borders[i].text);
    }
  }
  contents.notNeutralRows = session.notNeutralRows();
  return contents;
}

void paintReportPage(QPainter& painter, const ReportContents& contents,
                     const std::array<const ChartWidget*, 4>& charts) {
  painter.save();
  const QPaintDevice* device = painter.device();
  // The smaller of the two ratios makes the whole page fit the device at any resolution;
  // everything below is then in page units.
  const double scale = std::min(device->width() / kReportPageWidth, device->height() / kReportPageHeight);
  painter.scale(scale, scale);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(Qt::black);
  const double width = kReportPageWidth - 2 * kMargin;

  // The head: the program, its version, the title and the date.
  painter.setFont(pixelFont(kGothicFamily, kTitlePixels, true));
  painter.drawText(QRectF(kMargin, kMargin, width, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("npcalc %1 — %2").arg(text(kVersionNumber), ReportPage::title()));
  painter.setFont(pixelFont(kGothicFamily, kBodyPixels));
  // The date shares the title's rectangle, aligned to the other side.
  painter.drawText(QRectF(kMargin, kMargin, width, 24), Qt::AlignRight | Qt::AlignVCenter,
                   contents.date.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
  double top = kMargin + 28;
  painter.drawLine(QPointF(kMargin, top), QPointF(kMargin + width, top));
  top += 8;

  if (!contents.hasResults) {
    drawLines(painter, {ReportPage::noResults()}, kMargin, top, width);
    // This early exit needs its own restore() to balance the save() at the start.
    painter.restore();
    return;
  }

  // The inputs on the left, the key numbers on the right, the verdict below both.
  const double column = (width - kGap) / 2;
  const double inputsEnd = drawLines(painter, inputLines(contents), kMargin, top, column);
  const double resultsEnd = drawLines(painter, resultLines(contents), kMargin + column + kGap, top, column);
  // The longer of the two columns decides where the verdict starts, so it overlaps neither.
  top = std::max(inputsEnd, resultsEnd) + 4;
  painter.setFont(pixelFont(kGothicFamily, kBodyPixels, true));
  top = drawLines(painter, {ReportPage::tr("判定: %1").arg(text(contents.verdict))}, kMargin, top, width) + 6;

  // The charts: n and p side by side, EF below n, in the window's proportions; a fourth beside EF.
  const double chartWidth = column;
  // A width of 231 gives a height of 207, unless two rows and the gap between them would then pass
  // the bottom margin. Multiplying by the width first keeps the arithmetic in doubles; 345 / 385
  // alone would be 0.
  const double chartHeight = std::min(chartWidth * 345 / 385, (kReportPageHeight - kMargin - top - kGap) / 2);
  const std::array<QRectF, 4> places = {QRectF(kMargin, top, chartWidth, chartHeight),
                                        QRectF(kMargin + column + kGap, top, chartWidth, chartHeight),
                                        QRectF(kMargin, top + chartHeight + kGap, chartWidth, chartHeight),
                                        QRectF(kMargin + column + kGap, top + chartHeight + kGap, chartWidth, chartHeight)};
  for (std::size_t c = 0; c < charts.size(); ++c) {
    // A null chart leaves its place empty and the others where they are, because the index in
    // `charts` fixes the place.
    if (charts[c]) drawChartInto(painter, *charts[c], places[c]);
  }
  painter.restore();
}

// An empty result means that painting could not begin or end properly.
QByteArray reportPdfBytes(const ReportContents& contents, const std::array<const ChartWidget*, 4>& charts) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block destroys the painter and then the writer before `bytes` is returned, so
    // nothing still writes to the buffer by then.
    QPdfWriter writer(&buffer);
    // The device has no margins of its own, because the layout already leaves kMargin all round.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("npcalc %1").arg(text(kVersionNumber)));
    writer.setTitle(ReportPage::title());
    QPainter painter;
    if (!painter.begin(&writer)) return {};
    paintReportPage(painter, contents, charts);
    if (!painter.end()) return {};
  }
  return bytes;
}

bool printReport(QPrinter& printer, const ReportContents& contents, const std::array<const ChartWidget*, 4>& charts) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  paintReportPage(painter, contents, charts);
  // end() can fail as well, so true means that painting both began and finished.
  return painter.end();
}

}  // namespace npc
