// One move of an exploration slider in the window: the box text written, the sweep run again
// through the window's Run command, and the visible chart repainted; for the 100 temperatures of
// the starting texts, for 10,000 and for 100,000 (the longest sweep that follows a dragged slider).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QLineEdit>
#include <QSlider>

#include <string>

#include "session/exploration.h"
#include "session/session.h"
#include "ui/Unit1.h"
#include "ui/explore_window.h"

namespace {

void BM_ExploreSliderMove(benchmark::State& st) {
  npc::ScriptedMessageBoxes boxes;
  boxes.setDefaultAnswer(true);  // the question for a step below 1 K, once per exploration
  TForm1 form(boxes);
  form.progressDelayMs = 1 << 30;
  form.show();
  if (st.range(0) > 100) {
    const QString step = st.range(0) == 10000 ? "0.1" : "0.01";
    form.Edit5->setText(step);
    form.Edit6->setText("1000");
    form.Edit7->setText(step);
  }
  form.ExploreItem->trigger();
  auto* window = form.findChild<npc::ExploreWindow*>("ExploreWindow");
  QSlider* slider = window->slider(1);
  slider->setSliderDown(true);  // dragged
  QImage image(form.Chart1->size(), QImage::Format_ARGB32_Premultiplied);
  int position = 61;
  for (auto _ : st) {
    position = position == 61 ? 62 : 61;
    slider->setValue(position);
    form.Chart1->render(&image);
  }
  slider->setSliderDown(false);
  st.counters["temperatures"] = static_cast<double>(form.Chart1->series().size());
}
// Process CPU time: the worker threads solve the temperatures, the calling thread publishes and
// repaints. Wall time depends on the cores free at the moment.
BENCHMARK(BM_ExploreSliderMove)->Arg(100)->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The same sweep through a session of its own, without a window: what the solving and the
// publishing cost, the difference to the above being the window's share. On a shared machine
// the real time follows the cores other programs leave free; the process time is steadier.
void BM_ExploreSweepAlone(benchmark::State& st) {
  struct Silent : npc::SessionView {
    bool showMessage(const npc::MessageBoxRequest&) override { return true; }
  } view;
  npc::Session session(view);  // keeping its rows, as the window's
  if (st.range(0) > 100) {
    const std::string step = st.range(0) == 10000 ? "0.1" : "0.01";
    session.setInputText(5, step);
    session.setInputText(6, "1000");
    session.setInputText(7, step);
  }
  session.beginExploration();
  int position = 61;
  for (auto _ : st) {
    position = position == 61 ? 62 : 61;
    session.exploreBoxText(1, npc::exploredPositionText(npc::ExploredQuantity::Density, position));
    session.run();
  }
  st.counters["temperatures"] = static_cast<double>(session.state().rowCount);
}
BENCHMARK(BM_ExploreSweepAlone)->Arg(100)->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
