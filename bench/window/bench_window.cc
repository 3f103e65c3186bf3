// What a user feels in the window (offscreen unless QT_QPA_PLATFORM says
// otherwise): a command button's click with the redraw and paint that follow
// it, beside a bare Qt window's button click, and
// the summing loop run with "fast" through the event loop beside the same
// loop run headless as varnex-cli --run does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>
#include <vector>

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

// What a click paints, counted over a few clicks outside the timed loop:
// paint events and the pixels they cover, per click.
class PaintCount : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      ++events;
      for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
        pixels += r.width() * r.height();
    }
    return false;
  }
  double events = 0, pixels = 0;
};

// One click per iteration, on `a` and `b` in turn (the calculator's DUP and
// DROP keep its stack as it was; the focus moves from one key to the other),
// and then what a click paints.
void ClickInTurn(benchmark::State& state, QPushButton* a, QPushButton* b) {
  bool second = false;
  for (auto _ : state) {
    Click(second ? b : a);
    second = !second;
  }
  PaintCount count;
  qApp->installEventFilter(&count);
  constexpr int kCounted = 20;
  for (int i = 0; i < kCounted; ++i) Click(i % 2 ? b : a);
  qApp->removeEventFilter(&count);
  state.counters["paints"] = count.events / kCounted;
  state.counters["pixels"] = count.pixels / kCounted;
}

// The anchor: a bare Qt 6 window of 30 buttons. Argument 1: one button
// clicked again and again; 2: two neighbours in turn, as DUP and DROP are
// clicked below (the focus moves between them, and each paints that).
void BM_BareWindowClick(benchmark::State& state) {
  QWidget w;
  auto* grid = new QGridLayout(&w);
  std::vector<QPushButton*> buttons;
  for (int i = 0; i < 30; ++i) {
    buttons.push_back(new QPushButton(QString::number(i), &w));
    grid->addWidget(buttons.back(), i / 6, i % 6);
  }
  int clicks = 0;
  for (QPushButton* b : buttons) QObject::connect(b, &QPushButton::clicked, &w, [&] { ++clicks; });
  w.show();
  Paint();
  ClickInTurn(state, buttons[0], buttons[state.range(0) == 2 ? 1 : 0]);
  benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_BareWindowClick)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// "DUP" and "DROP" clicked in turn on a stack of 20 values: each click
// redraws what it changed and is painted before the next. Argument 0: the
// calculator alone; 1: every region shown, the paper tape holding the steps
// of a long session (as many as it keeps).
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
  if (state.range(0)) {
    for (std::size_t i = 0; i < Timeline::kMaxSteps; ++i) (i % 2 ? drop : dup)->click();
    Paint();
  }
  ClickInTurn(state, dup, drop);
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
