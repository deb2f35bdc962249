// The window's long sweep as a user meets it: a real application and main window, 0.001 typed
// into the step box, a click on 実行 answered OK, the progress dialog with 中止 showing after its
// usual delay, and the clock stopped once the event loop has nothing left to do (the last
// repaint included). 990,001 temperatures (10 K to 1000 K); 9,900,001 on request (the
// per-point cost as the charts fill). Also the exact evaluations per temperature of the same
// sweep, from the parallel sweep's solver counters.
//
// Counters: wall_to_idle_ms (the benchmark's own time), gui_thread_cpu_ms (the window's thread),
// process_cpu_ms (the window's thread and the workers), ns_per_point.
//
// The platform is offscreen unless QT_QPA_PLATFORM says otherwise, so that the same program
// measures under a real X server by hand:
//   QT_QPA_PLATFORM=xcb DISPLAY=:99 build/bench/bench_ui_window_user_run
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <sys/resource.h>
#include <time.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "engine/parallel_sweep.h"
#include "engine/run_command.h"
#include "null_run_view.h"
#include "ui/Unit1.h"

namespace {

double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Every thread of the process, the workers that have ended included.
double processCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs the event loop until it has nothing ready to do.
void runUntilIdle() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  QCoreApplication::sendPostedEvents();
  while (dispatcher->processEvents(QEventLoop::AllEvents)) QCoreApplication::sendPostedEvents();
}

void BM_WindowRunAsTheUserDoes(benchmark::State& st) {
  const QString step = st.range(0) == 9900001 ? "0.0001" : "0.001";
  double gui = 0, process = 0;
  std::size_t points = 0;
  for (auto _ : st) {
    st.PauseTiming();
    npc::ScriptedMessageBoxes boxes;
    boxes.setDefaultAnswer(true);  // OK to the question about the small step
    auto form = std::make_unique<TForm1>(boxes);
    form->show();
    form->Edit7->setText(step);
    runUntilIdle();
    const double gui0 = threadCpuMs(), process0 = processCpuMs();
    st.ResumeTiming();

    form->Button1->click();
    runUntilIdle();

    st.PauseTiming();
    gui += threadCpuMs() - gui0;
    process += processCpuMs() - process0;
    points = form->Chart1->series().size();
    if (points != static_cast<std::size_t>(st.range(0))) st.SkipWithError("the sweep did not publish every point");
    form.reset();
    runUntilIdle();
    st.ResumeTiming();
  }
  const double runs = static_cast<double>(st.iterations());
  st.counters["gui_thread_cpu_ms"] = gui / runs;
  st.counters["process_cpu_ms"] = process / runs;
  st.counters["points"] = static_cast<double>(points);
  st.counters["ns_per_point"] =
      benchmark::Counter(static_cast<double>(points) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_WindowRunAsTheUserDoes)
    ->Arg(990001)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Ten times as many temperatures: run by name (--benchmark_filter=WindowRunAsTheUserDoes/9900001).
BENCHMARK(BM_WindowRunAsTheUserDoes)->Arg(9900001)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ExactEvaluationsOfTheWindowSweep(benchmark::State& st) {
  npc::SolverCounters counters;
  for (auto _ : st) {
    npc::NullRunView view;
    view.boxes[6] = "0.001";
    npc::EngineState state;
    if (npc::prepareRun(state, view) != npc::RunOutcome::Completed) st.SkipWithError("the run did not start");
    npc::ParallelSweep sweep(state, view);
    sweep.publishReady(std::chrono::milliseconds(0));
    counters = sweep.counters();
  }
  const double temperatures = static_cast<double>(counters.temperatures);
  st.counters["temperatures"] = temperatures;
  st.counters["exact_evals_per_T"] = static_cast<double>(counters.exactEvaluations) / temperatures;
}
BENCHMARK(BM_ExactEvaluationsOfTheWindowSweep)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
