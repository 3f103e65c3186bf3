// The interpreter's hot loop: IdleTimer1 ticks without pacing, as headless runs do.
#include <benchmark/benchmark.h>

#include "app/app.h"

namespace varnex {
namespace {

const std::string kPrefix = "d a!^    ";

// Unpaced, as varnex-cli --run runs a script.
void RunToStop(App& app) {
  app.script.SRUNbuttonClick();
  app.script.RunTicks(INT64_MAX);
}

// One tick at a time, as the window's timer (and a test) fires them.
void TickToStop(App& app) {
  app.script.SRUNbuttonClick();
  while (app.calc.scriptStatus == ScriptStatus::Run) app.script.IdleTimer1Timer();
}

void LoadSum(App& app) {
  app.script.SetLines({});
  for (const char* body :
       {">START", "f0", "f1000001", "f1", "-DO (001)", ".I", ".+", "-LOOP (001)", ">END"})
    app.script.AppendLine(kPrefix + body);
}

// Sums 1..10^6 in a DO loop: ".I", ".+" and "-LOOP" per iteration. Argument
// 0: back to back, as varnex-cli --run and "fast" run; 1: one tick at a time,
// as the window's timer (and a test) fires them, each checking for edits.
void BM_DoLoopSum(benchmark::State& state) {
  NullHost host;
  App app(host);
  LoadSum(app);
  for (auto _ : state) {
    app.calc.stack.StackClear();
    if (state.range(0) == 0) {
      RunToStop(app);
    } else {
      TickToStop(app);
    }
    if (app.calc.stack.DataStack[0].Re != 500000500000.0L) state.SkipWithError("wrong sum");
  }
  // Seconds per loop iteration (shown with an SI prefix: "n" is nanoseconds).
  state.counters["per_iteration"] =
      benchmark::Counter(1e6 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DoLoopSum)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// About 1,000 lines: a WHILE loop in the main program calls ten words, each
// with a jump over part of its body and a run of stack commands.
void BM_WordsAndJumps(benchmark::State& state) {
  NullHost host;
  App app(host);
  std::vector<std::string> lines;
  lines.push_back(kPrefix + ">START");
  lines.push_back(kPrefix + "f20");
  lines.push_back(kPrefix + "-WHILE (001)");
  for (int w = 0; w < 10; ++w)
    lines.push_back(kPrefix + "*W" + std::to_string(w) + " (0" + std::to_string(10 + w) + ")");
  lines.push_back(kPrefix + ".1-");
  lines.push_back(kPrefix + "-ENDWHILE (001)");
  lines.push_back(kPrefix + ">END");
  for (int w = 0; w < 10; ++w) {
    const std::string n = std::to_string(w);
    lines.push_back(std::string(10, ' '));
    lines.push_back("         :W" + n);
    lines.push_back(kPrefix + "JMP SKIP" + n);
    for (int i = 0; i < 20; ++i) lines.push_back(kPrefix + ".noop");
    lines.push_back(kPrefix + ">SKIP" + n);
    for (int i = 0; i < 37; ++i) {
      lines.push_back(kPrefix + ".DUP");
      lines.push_back(kPrefix + ".DROP");
    }
    lines.push_back("         ;W" + n);
  }
  app.script.SetLines(lines);
  int64_t steps = 0;
  for (auto _ : state) {
    app.calc.stack.StackClear();
    const int32_t before = app.script.StepCount;
    RunToStop(app);
    steps += app.script.StepCount - before;
  }
  state.counters["lines"] = static_cast<double>(lines.size());
  state.counters["per_step"] = benchmark::Counter(
      static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WordsAndJumps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnex
