// The main function of the benchmarks of the window's views: a Qt application on the offscreen
// platform unless another is given (QT_QPA_PLATFORM=xcb under Xvfb measures what a user meets),
// with the program's font substitutions, as the window has them.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "ui/fonts.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  npc::installFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
