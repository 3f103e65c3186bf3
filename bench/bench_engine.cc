// What a user feels of the spine: a refresh with the view composed, and an entry.
#include <benchmark/benchmark.h>

#include "app/app.h"

namespace varnex {
namespace {

void BM_StackRefreshWithView(benchmark::State& state) {
  NullHost host;
  App app(host);
  Calculator& c = app.calc;
  for (int i = 0; i < 20; ++i) {
    Cell v = CellInit();
    v.Re = 1.0L / (i + 3);
    v.Im = i;
    v.ImValid = i % 2 == 0;
    c.stack.PushValue(v);
  }
  for (auto _ : state) {
    c.StackRefresh();
    benchmark::DoNotOptimize(c.StackViewLines().data());
  }
}
BENCHMARK(BM_StackRefreshWithView);

void BM_EntryConfirm(benchmark::State& state) {
  NullHost host;
  App app(host);
  Calculator& c = app.calc;
  for (auto _ : state) {
    c.SetEntryText("SQRT(2)*10 PAR 15");
    c.EntryConfirm(false);
    benchmark::DoNotOptimize(c.StackViewLines().data());
    c.stack.StackDrop();
  }
}
BENCHMARK(BM_EntryConfirm);

}  // namespace
}  // namespace varnex
