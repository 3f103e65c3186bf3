// SOLVE and the integral over a script word: the cost of one evaluation of a
// five-line word inside them (the word runs through the one interpreter).
#include <benchmark/benchmark.h>

#include "app/app.h"

namespace varnex {
namespace {

const std::string kPrefix = "d a!^    ";

// f(x) = 2 - x^2 in five command lines.
void LoadWord(App& app) {
  app.script.SetLines({kPrefix + ">START", kPrefix + ".noop", kPrefix + ">END",
                       std::string(10, ' '), "         :F", kPrefix + ".DUP", kPrefix + ".*",
                       kPrefix + "f2", kPrefix + ".-", kPrefix + ".-x", "         ;F"});
  app.script.SetWordText("F");
}

Cell Real(Ext v) {
  Cell c = CellInit();
  c.Re = v;
  return c;
}

// The whole command from its button; per_evaluation divides by the
// evaluations Label2 reports.
void Run(benchmark::State& state, const char* caption, Ext a, Ext b) {
  NullHost host;
  App app(host);
  LoadWord(app);
  const Command* cmd = app.calc.FindCommand(caption);
  int64_t evaluations = 0;
  for (auto _ : state) {
    app.calc.stack.StackClear();
    app.calc.stack.PushValue(Real(a));
    app.calc.stack.PushValue(Real(b));
    app.calc.Run(*cmd);
    const std::string note = app.calc.Label2();
    const std::size_t after = note.find("after ");
    if (after == std::string::npos) {
      state.SkipWithError(app.calc.ERlabel.c_str());
      break;
    }
    evaluations += std::stoll(note.substr(after + 6));
  }
  state.counters["evaluations"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kAvgIterations);
  state.counters["per_evaluation"] = benchmark::Counter(
      static_cast<double>(evaluations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SolveFiveLineWord(benchmark::State& state) { Run(state, "SOLVE", 1, 2); }
BENCHMARK(BM_SolveFiveLineWord)->Unit(benchmark::kMicrosecond);

void BM_IntegralFiveLineWord(benchmark::State& state) { Run(state, "\xE2\x88\xAB", 0, 1); }
BENCHMARK(BM_IntegralFiveLineWord)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnex
