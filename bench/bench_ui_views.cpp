// The result views under a long sweep: publishing 1,000,000 points into the three chart series
// and 1,000,000 rows into the results grid in sweep order, repainting a chart of 1,000,000
// points (also zoomed, with every teaching view and eight held sets, and at full-screen size),
// the pointer readout over it, and the copy and CSV texts of the grid.
// Counters report the bytes the views hold and the process's resident memory.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "session/held_sets.h"
#include "ui/chart_teaching_views.h"
#include "ui/chart_widget.h"
#include "ui/results_grid.h"

namespace {

constexpr int kPoints = 1'000'000;

// Resident set size of the process in bytes.
double residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0;
}

// The sweep's temperatures: T rises from 10 K, so x = 1000/T falls.
double temperature(int i) { return 10.0 + 0.00099 * i; }

// Three charts filled as the Run command fills them, one point per chart per temperature.
void fillCharts(npc::ChartWidget (&charts)[3], int points) {
  for (npc::ChartWidget& chart : charts) chart.clearSeries();
  for (int i = 0; i < points; ++i) {
    const double t = temperature(i);
    const double x = 1000.0 / t;
    charts[0].addPoint(x, 1e16 * (1 - std::exp(-t / 60)));
    charts[1].addPoint(x, t < 60 ? 0.0 : 1e20 * std::exp(-13000 / t));
    charts[2].addPoint(x, 1.1 - 0.0005 * t);
  }
}

void BM_PublishPointsIntoThreeSeries(benchmark::State& state) {
  npc::ChartWidget charts[3];
  for (int c = 0; c < 3; ++c) {
    npc::configureChart(charts[c], c + 1);
    if (state.range(0) != 0) charts[c].show();  // every add marks a shown chart for repainting
  }
  for (auto _ : state) fillCharts(charts, kPoints);
  std::size_t bytes = 0;
  for (const npc::ChartWidget& chart : charts) bytes += chart.series().storageBytes();
  state.counters["series_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["rss_MB"] = residentBytes() / 1e6;
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PublishPointsIntoThreeSeries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A pool of row texts as the run writes them (ffGeneral and ffExponent, precision 8).
struct RowTexts {
  std::vector<std::array<std::string, 5>> rows;
  RowTexts() {
    char buffer[5][32];
    for (int i = 0; i < 997; ++i) {
      std::snprintf(buffer[0], 32, "%.8g", 10 + 0.99 * i);
      std::snprintf(buffer[1], 32, "%.7E", 1e16 * (1 + i * 1e-3));
      std::snprintf(buffer[2], 32, "%.7E", 1e4 * (1 + i * 1e-3));
      std::snprintf(buffer[3], 32, "%.8g", 0.9 - 0.0004 * i);
      std::snprintf(buffer[4], 32, "%.8g", 1.17 - 0.0001 * i);
      rows.push_back({buffer[0], buffer[1], buffer[2], buffer[3], buffer[4]});
    }
  }
};
const char* const kCaptions[5] = {"温度Ｔ[K]", "n(T)[cm^-3]", "p(T)[cm^-3]", "フェルミ準位EF[eV]", "禁制帯幅Eg[eV]"};

// One run into the grid as the Run command writes it: the grid is emptied, then for every
// temperature the caption row, one data row and the shape.
void publishRows(npc::ResultsGridView& view, int rows, bool announceEveryRow) {
  static const RowTexts texts;
  npc::ResultsGridModel& grid = view.grid();
  for (int i = 0; i < 5; ++i) {
    grid.blankRow(i);
    grid.blankColumn(i);
  }
  for (int row = 1; row <= rows; ++row) {
    for (int col = 0; col < 5; ++col) grid.setCell(col, 0, kCaptions[col]);
    const auto& text = texts.rows[row % texts.rows.size()];
    for (int col = 0; col < 5; ++col) grid.setCell(col, row, text[col]);
    view.shapeGrid(row + 1, 5, 50);
    if (announceEveryRow) grid.publishPendingChanges();
  }
  QCoreApplication::processEvents();  // the handler returns: the changes are announced
}

void BM_PublishRowsIntoGrid(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const bool announceEveryRow = state.range(1) != 0;
  npc::ResultsGridView view;
  view.resize(409, 353);
  view.show();
  for (auto _ : state) {
    state.PauseTiming();
    view.grid().setRowCount(1);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    publishRows(view, rows, announceEveryRow);
  }
  state.counters["grid_store_MB"] = static_cast<double>(view.grid().storageBytes()) / 1e6;
  state.counters["rss_MB"] = residentBytes() / 1e6;
  state.SetItemsProcessed(state.iterations() * rows);
}
// Coalesced announcements (as built) for a full million rows, and both ways for fewer rows to
// show what announcing every row would cost.
BENCHMARK(BM_PublishRowsIntoGrid)->Args({kPoints, 0})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PublishRowsIntoGrid)->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kMillisecond);

// Renders the chart as a repaint would, into an image of the chart's size.
void renderChart(npc::ChartWidget& chart, QImage& image) {
  QPainter painter(&image);
  chart.render(&painter);
}

void BM_RepaintChartOfAMillionPoints(benchmark::State& state) {
  const bool dataChangedBeforeEachRepaint = state.range(0) != 0;
  npc::ChartWidget charts[3];
  for (int c = 0; c < 3; ++c) npc::configureChart(charts[c], c + 1);
  fillCharts(charts, kPoints);
  npc::ChartWidget& chart = charts[1];  // the p chart: logarithmic, with points at 0
  QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
  int extra = 0;
  for (auto _ : state) {
    // One more point invalidates the cached reduction, so the whole series is walked again.
    if (dataChangedBeforeEachRepaint) chart.addPoint(1000.0 / (2000.0 + ++extra), 1e5);
    renderChart(chart, image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["rss_MB"] = residentBytes() / 1e6;
}
BENCHMARK(BM_RepaintChartOfAMillionPoints)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A repaint right after the zoom changed: only the points of the zoomed x range are walked (a
// binary search finds them), here a tenth of the million.
void BM_RepaintZoomedChartOfAMillionPoints(benchmark::State& state) {
  npc::ChartWidget charts[3];
  for (int c = 0; c < 3; ++c) npc::configureChart(charts[c], c + 1);
  fillCharts(charts, kPoints);
  npc::ChartWidget& chart = charts[0];
  QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
  // x = 1000/T for T of 10..1000 K: the zoomed range holds the temperatures from 10 K to 109 K.
  const npc::AxisRange ranges[2] = {{9.2, 100}, {9.17, 100}};
  int which = 0;
  for (auto _ : state) {
    chart.setZoom(ranges[which ^= 1], npc::AxisRange{1e10, 1e16});
    renderChart(chart, image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_RepaintZoomedChartOfAMillionPoints)->Unit(benchmark::kMillisecond);

// The teaching quantities of a sweep's temperature, smooth in T, with the three regimes.
npc::TeachingPoint teachingPointAt(double t) {
  npc::TeachingPoint p;
  p.Ec = 1.17 - 4.73e-4 * t * t / (t + 636);
  p.Ei = p.Ec / 2 - 0.0002 * t;
  p.ED = p.Ec - 0.039;
  p.EA = 0.045;
  p.ni = 1e19 * std::pow(t / 300, 1.5) * std::exp(-p.Ec / (2 * 8.617e-5 * t));
  p.donorsIonised = 1 - std::exp(-t / 40);
  p.acceptorsIonised = 1 - std::exp(-t / 30);
  p.regime = t < 100 ? npc::Regime::FreezeOut : t < 600 ? npc::Regime::Extrinsic : npc::Regime::Intrinsic;
  return p;
}

// Publishing a million temperatures' teaching quantities into the charts' overlays, as the
// window does at every run whatever is shown; arg 1: with the regimes shaded (they follow each
// temperature), 2: with every view on.
void BM_PublishTeachingPoints(benchmark::State& state) {
  npc::ChartWidget charts[3], ionisation;
  for (int c = 0; c < 3; ++c) npc::configureChart(charts[c], c + 1);
  ionisation.setSettings(npc::ionisationChartSettings());
  npc::TeachingChartViews views(charts[0], charts[1], charts[2], ionisation);
  npc::ChartViews shown;
  shown.regimes = state.range(0) != 0;
  shown.levels = shown.intrinsic = shown.ionisation = state.range(0) == 2;
  views.showViews(shown);
  std::vector<npc::TeachingPoint> points;
  for (int i = 0; i < kPoints; ++i) points.push_back(teachingPointAt(temperature(i)));
  for (auto _ : state) {
    for (int c = 1; c <= 3; ++c) views.clearWithChart(c);
    for (int i = 0; i < kPoints; ++i) views.addTeachingPoint(1000.0 / temperature(i), points[static_cast<std::size_t>(i)]);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PublishTeachingPoints)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The n, p and EF charts and the ionisation chart of a million-point run with every teaching
// view on and eight held sets, each reduced as the session keeps them.
struct ChartsWithEveryView {
  npc::ChartWidget charts[3], ionisation;
  npc::TeachingChartViews views{charts[0], charts[1], charts[2], ionisation};

  explicit ChartsWithEveryView(npc::ChartXAxis xAxis) {
    for (int c = 0; c < 3; ++c) npc::configureChart(charts[c], c + 1);
    ionisation.setSettings(npc::ionisationChartSettings());
    npc::ChartViews all;
    all.levels = all.intrinsic = all.ionisation = all.regimes = true;
    all.xAxis = xAxis;
    views.showViews(all);
    fillCharts(charts, kPoints);
    for (int i = 0; i < kPoints; ++i) views.addTeachingPoint(1000.0 / temperature(i), teachingPointAt(temperature(i)));
    std::vector<npc::HeldSet> held(npc::kMaxHeldSets);
    for (std::size_t set = 0; set < held.size(); ++set) {
      npc::CurrentCurves curves;
      const double scale = 1.0 + 0.3 * static_cast<double>(set);
      for (int i = 0; i < kPoints; ++i) {
        const double t = temperature(i), x = 1000.0 / t;
        curves.add(npc::HeldElectrons, x, scale * 1e16 * (1 - std::exp(-t / 60)));
        curves.add(npc::HeldHoles, x, t < 60 ? 0.0 : scale * 1e20 * std::exp(-13000 / t));
        curves.add(npc::HeldFermiLevel, x, 1.1 - 0.0005 * t * scale);
        curves.add(npc::HeldDonorsIonised, x, 1 - std::exp(-t / (40 * scale)));
        curves.add(npc::HeldAcceptorsIonised, x, 1 - std::exp(-t / (30 * scale)));
      }
      held[set] = curves.held("set " + std::to_string(set + 1));
    }
    views.showHeldSets(held);
  }
  std::size_t overlayBytes() const {
    std::size_t bytes = ionisation.series().storageBytes();
    for (const npc::ChartWidget* chart : {&charts[0], &charts[1], &charts[2], &ionisation}) {
      for (int i = 0; i < chart->overlayCount(); ++i) bytes += chart->overlaySeries(i).storageBytes();
    }
    return bytes;
  }
};

// A repaint of the n chart (ni, shaded regimes, eight held sets and their legend) and of the EF
// chart (five levels with their end labels, eight held sets) of a million-point run with every
// view on; arg 0: after one more point each time (the whole series walked again), 1: unchanged,
// 2: after one more point, on the temperature axis.
void BM_RepaintChartsWithEveryOverlay(benchmark::State& state) {
  ChartsWithEveryView run(state.range(0) == 2 ? npc::ChartXAxis::Temperature : npc::ChartXAxis::InverseTemperature);
  npc::ChartWidget (&charts)[3] = run.charts;
  QImage image(charts[0].size(), QImage::Format_ARGB32_Premultiplied);
  for (int c : {0, 2}) renderChart(charts[c], image);  // the first picture builds the caches
  int extra = 0;
  for (auto _ : state) {
    if (state.range(0) != 1) {
      ++extra;
      charts[0].addPoint(1000.0 / (2000.0 + extra), 1e17);
      charts[2].addPoint(1000.0 / (2000.0 + extra), 0.5);
    }
    for (int c : {0, 2}) {
      renderChart(charts[c], image);
      benchmark::DoNotOptimize(image.constBits());
    }
  }
  state.counters["overlay_MB"] = static_cast<double>(run.overlayBytes()) / 1e6;
  state.counters["rss_MB"] = residentBytes() / 1e6;
}
BENCHMARK(BM_RepaintChartsWithEveryOverlay)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same n chart at 1920x1080, as a full-screen window on a projector shows it: the picture
// drawn by paintChart into an image of that size, with the room inside the frame and the
// plot's five times as many pixel columns; arg 0: after one more point each time (the whole
// series walked again), 1: unchanged.
void BM_RepaintFullScreenChartWithEveryView(benchmark::State& state) {
  ChartsWithEveryView run(npc::ChartXAxis::InverseTemperature);
  npc::ChartWidget& chart = run.charts[0];
  chart.resize(1920, 1080);
  QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
  const auto paint = [&] {
    QPainter painter(&image);
    chart.paintChart(painter);
  };
  paint();  // the first picture builds the caches
  int extra = 0;
  for (auto _ : state) {
    if (state.range(0) == 0) chart.addPoint(1000.0 / (2000.0 + ++extra), 1e17);
    paint();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["rss_MB"] = residentBytes() / 1e6;
}
BENCHMARK(BM_RepaintFullScreenChartWithEveryView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The pointer readout over a chart of a million points: the nearest point to a position in the
// plot, as every mouse move asks for it (the column index is built by the first call).
void BM_ReadoutNearestPointAmongAMillion(benchmark::State& state) {
  npc::ChartWidget charts[3];
  for (int c = 0; c < 3; ++c) npc::configureChart(charts[c], c + 1);
  fillCharts(charts, kPoints);
  npc::ChartWidget& chart = charts[1];
  const QRect plot = chart.plotRect();
  benchmark::DoNotOptimize(chart.nearestPoint(plot.center()));
  int probe = 0;
  for (auto _ : state) {
    ++probe;
    const QPointF at(plot.left() + (probe * 37) % plot.width(), plot.top() + (probe * 53) % plot.height());
    benchmark::DoNotOptimize(chart.nearestPoint(at));
  }
}
BENCHMARK(BM_ReadoutNearestPointAmongAMillion)->Unit(benchmark::kMicrosecond);

// Ctrl+A then Ctrl+C on a grid of a million rows: the text the clipboard receives, and the CSV
// file of the same grid.
void BM_TextOfAMillionRows(benchmark::State& state) {
  const bool csvFile = state.range(0) != 0;
  npc::ResultsGridView view;
  publishRows(view, kPoints, false);
  view.selectAll();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = csvFile ? view.grid().csvFileText() : view.selectedText();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["text_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["rss_MB"] = residentBytes() / 1e6;
}
BENCHMARK(BM_TextOfAMillionRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
