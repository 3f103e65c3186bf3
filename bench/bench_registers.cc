// The register view refill with its 300 lines composed, and @B reading a table
// with interpolation, each per command as the user feels it.
#include <benchmark/benchmark.h>

#include "app/app.h"

namespace {

using varnex::Cell;
using varnex::Ext;

void BM_RegViewRefresh(benchmark::State& state) {
  varnex::NullHost host;
  varnex::App app(host);
  varnex::Calculator& c = app.calc;
  // A spread of reals, complex values and polar vectors.
  for (int n = 0; n < varnex::kRegisterCount; ++n) {
    Cell r = varnex::CellInit();
    r.Re = (n % 7 == 0) ? 1.0L / (n + 3) : n * 1234.5678L - 50000;
    if (n % 3 == 0) {
      r.Im = -n / 7.0L;
      r.ImValid = true;
      r.Kind = (n % 2) ? varnex::kindDeg : varnex::kindKart;
    }
    c.regs.SetCell(n, r);
  }
  for (auto _ : state) {
    c.RegViewRefresh();
    benchmark::DoNotOptimize(c.RegsViewLines().data());
  }
}
BENCHMARK(BM_RegViewRefresh);

void BM_AtBInterpolating(benchmark::State& state) {
  varnex::NullHost host;
  varnex::App app(host);
  varnex::Calculator& c = app.calc;
  app.tables.B.lines = {"water = 1", "iron = 7.87 ; g/cm3", "lead = 11.3", "3+j4"};
  const varnex::Command* atB = c.FindCommand("@B");
  Cell pointer = varnex::CellInit();
  pointer.Re = 1.5L;
  for (auto _ : state) {
    c.stack.SetCell(0, pointer);
    c.Run(*atB);
    benchmark::DoNotOptimize(c.stack.DataStack[0].Re);
  }
  if (c.stack.DataStack[0].Re != 7.87L * 0.5L + 11.3L * 0.5L) state.SkipWithError("wrong value");
}
BENCHMARK(BM_AtBInterpolating);

}  // namespace
