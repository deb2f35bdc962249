// The window's Run command to the end with the views filled: the 99,001- and 990,001-temperature
// sweeps through TForm1 (parallel sweep, publishing into the charts and the grid), then one
// repaint of the electron chart and of the grid scrolled to its end; the peak resident memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include <sys/resource.h>

#include "ui/Unit1.h"

namespace {

double peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_WindowRunToTheEnd(benchmark::State& st) {
  const QString step = st.range(0) == 99001 ? "0.01" : "0.001";
  npc::ScriptedMessageBoxes boxes;
  boxes.setDefaultAnswer(true);
  TForm1 form(boxes);
  form.progressDelayMs = 1 << 30;  // measure the sweep, not a dialog
  form.show();
  form.Edit7->setText(step);
  for (auto _ : st) {
    form.Button1Click(nullptr);
    QApplication::processEvents();
  }
  st.counters["points"] = static_cast<double>(form.Chart1->series().size());
  st.counters["peak_rss_MB"] = peakResidentMegabytes();

  // One repaint of a chart holding every point, and of the grid scrolled to its last rows.
  QImage image(form.Chart1->size(), QImage::Format_ARGB32_Premultiplied);
  QElapsedTimer clock;
  clock.start();
  form.Chart1->render(&image);
  st.counters["chart_repaint_ms"] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  form.PageControl1->setCurrentWidget(form.TabSheet4);
  form.StringGrid1->verticalScrollBar()->setValue(form.StringGrid1->verticalScrollBar()->maximum());
  QImage gridImage(form.StringGrid1->size(), QImage::Format_ARGB32_Premultiplied);
  clock.restart();
  form.StringGrid1->render(&gridImage);
  st.counters["grid_repaint_ms"] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
}
BENCHMARK(BM_WindowRunToTheEnd)->Arg(99001)->Arg(990001)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
