// What a user feels in the window (offscreen unless QT_QPA_PLATFORM says
// otherwise): a command button's click with the redraw and paint that follow
// it, beside a bare Qt window's button click, and
// the summing loop run with "fast" through the event loop beside the same
// loop run headless as varnex-cli --run does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QTest>

#include "qt_bench_main.h"
#include "ui/mainwindow.h"

namespace {

using namespace varnex;

// Each click is followed by its paint: the event loop runs until the
// repaint it asked for is on screen (offscreen: in the backing store).
void Paint() { QCoreApplication::processEvents(); }

// A click as the mouse makes it: press (the button repaints down), release
// (up again, and the click's own work), each painted.
void Click(QPushButton* b) {
  QTest::mousePress(b, Qt::LeftButton);
  Paint();
  QTest::mouseRelease(b, Qt::LeftButton);
  Paint();
}

// The anchor: a bare Qt 6 window of 30 buttons, one clicked and repainted.
void BM_BareWindowClick(benchmark::State& state) {
  QWidget w;
  auto* grid = new QGridLayout(&w);
  QPushButton* first = nullptr;
  for (int i = 0; i < 30; ++i) {
    auto* b = new QPushButton(QString::number(i), &w);
    grid->addWidget(b, i / 6, i % 6);
    if (!first) first = b;
  }
  int clicks = 0;
  QObject::connect(first, &QPushButton::clicked, &w, [&] { ++clicks; });
  w.show();
  Paint();
  for (auto _ : state) Click(first);
  benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_BareWindowClick)->Unit(benchmark::kMicrosecond);

// "DUP" clicked on a stack of 20 values, then "DROP": each click redraws the
// stack view and the labels, and is painted, before the next. Argument 0:
// the calculator alone; 1: every region shown.
void BM_ClickWithRedraw(benchmark::State& state) {
  MainWindow w{NumLocale{}};
  if (state.range(0)) w.SetShownRegions(MainWindow::RegionKeys());
  w.show();
  for (int i = 1; i <= 20; ++i) {
    Cell c = CellInit();
    c.Re = i;
    w.calc().stack.StackPush();
    w.calc().stack.SetCell(0, c);
  }
  w.calc().StackRefresh();
  w.Redraw();
  Paint();
  auto* dup = w.findChild<QPushButton*>("DUPbutton");
  auto* drop = w.findChild<QPushButton*>("DROPbutton");
  if (!dup || !drop) {
    state.SkipWithError("no DUP or DROP button");
    return;
  }
  for (auto _ : state) {
    Click(dup);
    Click(drop);
  }
  state.counters["per_click"] =
      benchmark::Counter(2 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClickWithRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
