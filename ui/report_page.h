#pragma once
// The one-page report of a run: the program and the date, the inputs the run read, the verdict,
// the n, p and EF charts as the window shows them (drawn as vectors; the resistivity chart beside
// EF while the transport view is on), and the key numbers at the
// temperature nearest 300 K. The window prints it and saves it as a PDF; the batch mode writes
// the same page with --report.
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QRectF>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "session/regime_ranges.h"

class QPainter;
class QPrinter;

namespace npc {

class ChartWidget;
class GridCells;
class Session;

// The texts of the row nearest 300 K: T, n, p, EF (the grid's cells) and ni (its detailed
// column), in the grid's number form.
using ReportKeyRow = std::array<std::string, 5>;

// Everything the page says, but the charts.
struct ReportContents {
  bool hasResults = false;          // false: nothing has run yet, the page says so
  std::string model;                // material (with its parameters when not built-in), statistics
  std::string dopingMode;           // the doping mode's caption
  SweepParameters sweep;            // the numbers the run read
  std::string verdict;
  std::optional<ReportKeyRow> keyRow;
  std::vector<std::string> regimeBorders;  // "凍結 → 外因: ≈ 81 K", when the regimes view is on
  std::int64_t notNeutralRows = 0;
  QDateTime date;
};

// The report of the session's last run. keyRow: the row nearest 300 K (keyRowNearest300K for a
// session that keeps its rows); regimes: the run's regime ranges (used when the regimes view is on).
ReportContents reportContents(const Session& session, std::optional<ReportKeyRow> keyRow,
                              const std::vector<RegimeRange>& regimes);
// The data row of the grid whose T lies nearest 300 K (the first of two as near); none without rows.
std::optional<ReportKeyRow> keyRowNearest300K(const GridCells& grid);

// The page's size in points (A4).
inline constexpr double kReportPageWidth = 595.0;
inline constexpr double kReportPageHeight = 842.0;

// Paints the page onto the painter's device, scaled to fill it (A4 proportions kept, the page at
// the top left). charts: the n, p and EF charts, drawn as the window shows them, and a fourth
// beside EF (the resistivity chart while the transport view is on; null: none).
void paintReportPage(QPainter& painter, const ReportContents& contents,
                     const std::array<const ChartWidget*, 4>& charts);
// The page as a one-page A4 PDF file's bytes.
QByteArray reportPdfBytes(const ReportContents& contents, const std::array<const ChartWidget*, 4>& charts);
// Prints the page on the printer as the print dialog set it up. False when printing cannot start.
bool printReport(QPrinter& printer, const ReportContents& contents, const std::array<const ChartWidget*, 4>& charts);

}  // namespace npc
