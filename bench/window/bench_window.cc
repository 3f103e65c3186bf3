// What a user feels in the window (offscreen unless QT_QPA_PLATFORM says
// otherwise): a command button's click with the redraw that follows it, and
// the summing loop run with "fast" through the event loop beside the same
// loop run headless as varnex-cli --run does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include "qt_bench_main.h"
#include "ui/mainwindow.h"

namespace {

using namespace varnex;

// "DUP" clicked on a stack of 20 values, then "DROP": each click redraws the
// stack view and the labels before the next.
void BM_ClickWithRedraw(benchmark::State& state) {
  MainWindow w{NumLocale{}};
  w.show();
  for (int i = 1; i <= 20; ++i) {
    Cell c = CellInit();
    c.Re = i;
    w.calc().stack.StackPush();
    w.calc().stack.SetCell(0, c);
  }
  w.calc().StackRefresh();
  w.Redraw();
  auto* dup = w.findChild<QPushButton*>("DUPbutton");
  auto* drop = w.findChild<QPushButton*>("DROPbutton");
  if (!dup || !drop) {
    state.SkipWithError("no DUP or DROP button");
    return;
  }
  for (auto _ : state) {
    dup->click();
    drop->click();
  }
  state.counters["per_click"] =
      benchmark::Counter(2 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClickWithRedraw)->Unit(benchmark::kMicrosecond);

void LoadSum(ScriptEngine& s, int n) {
  s.SetLines({});
  for (const std::string& body :
       {std::string(">START"), std::string("f0"), "f" + std::to_string(n + 1), std::string("f1"),
        std::string("-DO (001)"), std::string(".I"), std::string(".+"), std::string("-LOOP (001)"),
        std::string(">END")})
    s.AppendLine("d a!^    " + body);
}

constexpr int kLoop = 1000000;

// The loop run in the window with "fast", from the click on "run" to the
// stop at ">END", slices and redraws included.
void BM_FastRunInWindow(benchmark::State& state) {
  MainWindow w{NumLocale{}};
  w.SetShownRegions(MainWindow::RegionKeys());  // the script panel with the rest
  w.show();
  ScriptEngine& s = w.app().script;
  LoadSum(s, kLoop);
  w.Redraw();
  auto* fast = w.findChild<QCheckBox*>("FASTcheckbox");
  auto* run = w.findChild<QPushButton*>("SRUNbutton");
  if (!fast || !run) {
    state.SkipWithError("no script panel");
    return;
  }
  fast->click();
  for (auto _ : state) {
    w.calc().stack.StackClear();
    run->click();
    while (w.calc().scriptStatus == ScriptStatus::Run)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (w.calc().stack.DataStack[0].Re != 500000500000.0L) state.SkipWithError("wrong sum");
  }
  state.counters["per_iteration"] =
      benchmark::Counter(kLoop * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FastRunInWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same loop headless, as varnex-cli --run steps it.
void BM_HeadlessRun(benchmark::State& state) {
  NullHost host;
  App app(host);
  LoadSum(app.script, kLoop);
  for (auto _ : state) {
    app.calc.stack.StackClear();
    app.script.SRUNbuttonClick();
    app.script.RunTicks(INT64_MAX);
    if (app.calc.stack.DataStack[0].Re != 500000500000.0L) state.SkipWithError("wrong sum");
  }
  state.counters["per_iteration"] =
      benchmark::Counter(kLoop * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessRun)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
