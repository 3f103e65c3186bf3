// Start-up of the window with a full state file, phase by phase: the window's
// construction (engine, widgets, state read, first refresh), the state read
// alone, a full refresh alone, showing every region, and beside them a bare
// Qt window of 30 buttons. Offscreen unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <filesystem>

#include "full_state_files.h"
#include "qt_bench_main.h"
#include "ui/mainwindow.h"

namespace {

using namespace varnex;

const std::string& Folder() {
  static const std::string dir = FullStateFolder();
  return dir;
}

void BM_BareWindow30Buttons(benchmark::State& state) {
  for (auto _ : state) {
    QWidget w;
    auto* grid = new QGridLayout(&w);
    for (int i = 0; i < 30; ++i)
      grid->addWidget(new QPushButton(QString::number(i), &w), i / 6, i % 6);
    w.ensurePolished();
    benchmark::DoNotOptimize(w.sizeHint());
  }
}
BENCHMARK(BM_BareWindow30Buttons)->Unit(benchmark::kMicrosecond);

void BM_WindowConstruction(benchmark::State& state) {
  for (auto _ : state) {
    MainWindow w(NumLocale{}, FilesIn(Folder()));
    benchmark::DoNotOptimize(w.calc().stack.StackDepth);
  }
}
BENCHMARK(BM_WindowConstruction)->Unit(benchmark::kMicrosecond);

void BM_WindowConstructionNoState(benchmark::State& state) {
  for (auto _ : state) {
    MainWindow w(NumLocale{});
    benchmark::DoNotOptimize(w.calc().stack.StackDepth);
  }
}
BENCHMARK(BM_WindowConstructionNoState)->Unit(benchmark::kMicrosecond);

void BM_StateRead(benchmark::State& state) {
  const std::string path = FilesIn(Folder()).state;
  for (auto _ : state) {
    NullHost host;
    App app(host);
    app.persist.ReadAllFromFile(path);
    benchmark::DoNotOptimize(app.calc.stack.StackDepth);
  }
}
BENCHMARK(BM_StateRead)->Unit(benchmark::kMicrosecond);

// Every region marked stale and drawn again, as the first refresh draws them.
void BM_FirstRefresh(benchmark::State& state) {
  MainWindow w(NumLocale{}, FilesIn(Folder()));
  for (auto _ : state) {
    w.calc().MarkDirty(rAll);
    w.Redraw();
  }
}
BENCHMARK(BM_FirstRefresh)->Unit(benchmark::kMicrosecond);

// What the lazily built regions cost when the user shows them all.
void BM_ShowAllRegions(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* w = new MainWindow(NumLocale{}, FilesIn(Folder()));
    state.ResumeTiming();
    w->SetShownRegions(MainWindow::RegionKeys());
    state.PauseTiming();
    delete w;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowAllRegions)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const int status = RunQtBenchmarks(argc, argv);
  std::filesystem::remove_all(Folder());
  return status;
}
