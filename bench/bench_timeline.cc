// The undo timeline: the journal's size and the time of making a step, of
// undoing and redoing one step, and of undoing 1000 steps at once.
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
  app.calc.stack.StackPush();
  app.calc.stack.SetCell(0, v);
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

// One step once the timeline is full: the comparison with the shadow copy,
// the step recorded and the oldest one dropped.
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
