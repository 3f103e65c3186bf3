// One command as a button click costs it: the frame, the operation, the
// refresh and the 32 view lines a shell reads afterwards.
#include <benchmark/benchmark.h>

#include "app/app.h"

namespace varnex {
namespace {

// A stack with a few reals and complex values below the operands, so that
// the view composes more than zeros.
void Fill(Calculator& c) {
  for (int i = 0; i < 12; ++i) {
    Cell v = CellInit();
    v.Re = 1.0L / (i + 3);
    v.Im = i;
    v.ImValid = i % 3 == 0;
    v.Kind = v.ImValid ? kindKart : kindOdim;
    c.stack.StackPush();
    c.stack.SetCell(0, v);
  }
}

void PushReal(Calculator& c, Ext value) {
  Cell v = CellInit();
  v.Re = value;
  c.stack.StackPush();
  c.stack.SetCell(0, v);
}

void BM_PlusTwoReals(benchmark::State& state) {
  NullHost host;
  App app(host);
  Calculator& c = app.calc;
  Fill(c);
  PushReal(c, 3);
  PushReal(c, 4);
  const Command* plus = c.FindCommand("+");
  const CellStack before = c.stack.DataStack;
  const int32_t depth = c.stack.StackDepth;
  for (auto _ : state) {
    c.Run(*plus);
    benchmark::DoNotOptimize(c.StackViewLines().data());
    // Copying 32 cells back is far cheaper than pausing the clock would be.
    for (int k = 0; k < varnex::kStackSize; ++k) c.stack.SetCell(k, before[k]);
    c.stack.SetDepth(depth);
  }
}
BENCHMARK(BM_PlusTwoReals);

// sin replaces TOS by a value in -1..1, so repeating it needs no restore.
void BM_Sine(benchmark::State& state) {
  NullHost host;
  App app(host);
  Calculator& c = app.calc;
  Fill(c);
  PushReal(c, 30);
  const Command* sine = c.FindCommand("sin");
  for (auto _ : state) {
    c.Run(*sine);
    benchmark::DoNotOptimize(c.StackViewLines().data());
  }
}
BENCHMARK(BM_Sine);

void PushComplex(Calculator& c, Ext re, Ext im) {
  Cell v = CellInit();
  v.Re = re;
  v.Im = im;
  v.ImValid = true;
  v.Kind = kindKart;
  c.stack.PushValue(v);
}

// A complex command on rectangular operands: each part computed in the
// 226-bit format and rounded once. The operands make a numerator cancel.
void BM_ComplexCommand(benchmark::State& state, const char* caption) {
  NullHost host;
  App app(host);
  Calculator& c = app.calc;
  Fill(c);
  PushComplex(c, 1.5L, -2.5L);
  PushComplex(c, 2, 4);
  PushComplex(c, -1E-70L, 5);
  const Command* command = c.FindCommand(caption);
  const CellStack before = c.stack.DataStack;
  const int32_t depth = c.stack.StackDepth;
  const CellStack idata = c.stack.IStack;
  const int32_t idepth = c.stack.IStackDepth;
  for (auto _ : state) {
    c.Run(*command);
    benchmark::DoNotOptimize(c.StackViewLines().data());
    c.stack.SetWhole(before, depth, idata, idepth);
  }
}
BENCHMARK_CAPTURE(BM_ComplexCommand, times, "*");
BENCHMARK_CAPTURE(BM_ComplexCommand, divide, "/");
BENCHMARK_CAPTURE(BM_ComplexCommand, inverseParallel, "/?");
BENCHMARK_CAPTURE(BM_ComplexCommand, scale, "*/");
BENCHMARK_CAPTURE(BM_ComplexCommand, power, "y^x");
BENCHMARK_CAPTURE(BM_ComplexCommand, polar, "pol");

}  // namespace
}  // namespace varnex
