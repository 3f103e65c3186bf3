// Evaluating what users type into the entry line.
#include <benchmark/benchmark.h>

#include "core/units.h"
#include "eval/entryparse.h"
#include "eval/evaluator.h"

namespace varnex {
namespace {

// A function, not a global: DegToRad itself is set up during start-up.
EvalContext Degrees() { return EvalContext{DegToRad, 0, nullptr}; }

// One typical entry of each kind per iteration.
void BM_EntryMix(benchmark::State& state) {
  const char* const plain[] = {"12.5", "2*PI", "SQRT(2)*10 PAR 15",
                               "32\xC2\xB0"
                               "17'56\""};
  const EvalContext ctx = Degrees();
  for (auto _ : state) {
    for (const char* text : plain) {
      const EvalResult r = EvalExpression(text, ctx);
      benchmark::DoNotOptimize(r.value);
    }
    Cell c = CellInit();
    ParseEntry("3+j4", c, ctx);
    benchmark::DoNotOptimize(c.Im);
  }
  state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_EntryMix);

void BM_Expression(benchmark::State& state, const char* text) {
  const EvalContext ctx = Degrees();
  for (auto _ : state) {
    const EvalResult r = EvalExpression(text, ctx);
    benchmark::DoNotOptimize(r.value);
  }
}
BENCHMARK_CAPTURE(BM_Expression, number, "12.5");
BENCHMARK_CAPTURE(BM_Expression, functions, "SQRT(2)*10 PAR 15");
BENCHMARK_CAPTURE(BM_Expression, precedence, "2+3*4");
BENCHMARK_CAPTURE(BM_Expression, parentheses, "(1.5+2.25)/7-0.125");
// Literals beyond the quick path: a long normal one, and subnormals, which
// should cost no more.
BENCHMARK_CAPTURE(BM_Expression, long_normal, "1.18973149535723176502E4932");
BENCHMARK_CAPTURE(BM_Expression, subnormal, "1E-4950");
BENCHMARK_CAPTURE(BM_Expression, subnormal_long, "3.64519953188247460253E-4951");
BENCHMARK_CAPTURE(BM_Expression, long_sum,
                  "1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20+21+22+23+24+25");

}  // namespace
}  // namespace varnex
