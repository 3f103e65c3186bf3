// The undo timeline: the journal's size and the time of making a step (what
// the journal costs an action), of undoing and redoing one step, and of
// undoing 1000 steps at once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/app.h"

namespace {

using varnex::App;
using varnex::Cell;

constexpr int kSteps = 1000;

// One user action that stores a register and pushes a value.
void StoreAndPush(App& app, int i) {
  varnex::ActionScope step(app.timeline, "R := x");
  Cell v = varnex::CellInit();
  v.Re = 1.5L + i;
  app.calc.regs.SetCell(i % varnex::kRegisterCount, v);
  app.calc.stack.PushValue(v);
}

// 1000 such steps from a fresh start: the time is that of all of them; the
// journal's bytes are reported.
void BM_Journal1000StoreAndPushSteps(benchmark::State& state) {
  varnex::NullHost host;
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto app = std::make_unique<App>(host);
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) StoreAndPush(*app, i);
    bytes = app->timeline.JournalBytes();
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
  state.counters["journal_bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_step"] = static_cast<double>(bytes) / kSteps;
}
BENCHMARK(BM_Journal1000StoreAndPushSteps)->Unit(benchmark::kMillisecond);

// An action that changes one cell ("-x" on TOS), with its step, against the
// same command run without a timeline (no bracket, no log): the difference is
// what the journal costs the action. Both read the stack view's first line
// after it, as every shell's redraw does (the tape takes its TOS text from
// there). The bytes are those of each step kept.
void OneCellActions(benchmark::State& state, bool journal) {
  varnex::NullHost host;
  App app(host);
  Cell v = varnex::CellInit();
  v.Re = 2.5L;
  app.calc.stack.PushValue(v);
  varnex::Control* neg = app.calc.controls.Find("MINUSXbutton");
  const varnex::Command* row = app.calc.commands.ByComponent("MINUSXbutton");
  for (int i = 0; i < kSteps; ++i) neg->click();
  const std::size_t before = app.timeline.JournalBytes();
  for (auto _ : state) {
    if (journal) {
      neg->click();
    } else {
      app.calc.Execute(*row, row);
    }
    benchmark::DoNotOptimize(app.calc.StackViewLine(0).size());
  }
  if (journal) {
    state.counters["bytes_per_step"] = static_cast<double>(app.timeline.JournalBytes()) / kSteps;
    state.counters["steps_bytes_change"] =
        static_cast<double>(app.timeline.JournalBytes()) - static_cast<double>(before);
  }
}
void BM_OneCellActionWithJournal(benchmark::State& state) { OneCellActions(state, true); }
void BM_OneCellActionWithoutJournal(benchmark::State& state) { OneCellActions(state, false); }
BENCHMARK(BM_OneCellActionWithJournal);
BENCHMARK(BM_OneCellActionWithoutJournal);

// The journal of 1000 one-cell steps ("-x" clicked): its bytes.
void BM_Journal1000OneCellSteps(benchmark::State& state) {
  varnex::NullHost host;
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto app = std::make_unique<App>(host);
    Cell v = varnex::CellInit();
    v.Re = 1.0L / 3;
    app->calc.stack.PushValue(v);
    varnex::Control* neg = app->calc.controls.Find("MINUSXbutton");
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) neg->click();
    bytes = app->timeline.JournalBytes();
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
  state.counters["journal_bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_step"] = static_cast<double>(bytes) / kSteps;
}
BENCHMARK(BM_Journal1000OneCellSteps)->Unit(benchmark::kMillisecond);

// One step once the timeline is full: the changes logged, the step recorded
// and the oldest one dropped.
void BM_OneStep(benchmark::State& state) {
  varnex::NullHost host;
  App app(host);
  for (int i = 0; i < kSteps; ++i) StoreAndPush(app, i);
  int i = 0;
  for (auto _ : state) StoreAndPush(app, i++);
}
BENCHMARK(BM_OneStep);

// A click on a command button with its step, against the same click with
// nothing changed (the bracket only).
void BM_DupClickWithStep(benchmark::State& state) {
  varnex::NullHost host;
  App app(host);
  varnex::Control* dup = app.calc.controls.Find("DUPbutton");
  varnex::Control* drop = app.calc.controls.Find("DROPbutton");
  for (auto _ : state) {
    dup->click();
    drop->click();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_DupClickWithStep);

void BM_UndoRedoOneStep(benchmark::State& state) {
  varnex::NullHost host;
  App app(host);
  for (int i = 0; i < kSteps; ++i) StoreAndPush(app, i);
  for (auto _ : state) {
    app.timeline.Undo(1);
    app.timeline.Redo(1);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UndoRedoOneStep);

// Undo of all 1000 steps in one go, the stack and register view marked for
// their redraw; only the undo is timed.
void BM_Undo1000StepsAtOnce(benchmark::State& state) {
  varnex::NullHost host;
  App app(host);
  for (int i = 0; i < kSteps; ++i) StoreAndPush(app, i);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int undone = app.timeline.Undo(kSteps);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (undone != kSteps) state.SkipWithError("not every step was undone");
    app.timeline.Redo(kSteps);
  }
}
BENCHMARK(BM_Undo1000StepsAtOnce)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
