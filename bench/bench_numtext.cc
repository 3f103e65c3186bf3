// FloatText per call in each display format, over a spread of magnitudes.
#include <benchmark/benchmark.h>

#include <array>

#include "core/numtext.h"

namespace {

using varnex::Ext;

const std::array<Ext, 8> kValues = {1234.5L,        1.0L / 3, -2.5E-10L, 9.99999999999999999L,
                                    6.02214076E23L, -0.0001L, 42.0L,     -987654.321L};

void BM_FloatText(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const varnex::NumLocale loc;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(varnex::FloatText(kValues[i], format, 14, 4, loc));
    i = (i + 1) % kValues.size();
  }
}
BENCHMARK(BM_FloatText)
    ->ArgName("format")
    ->Arg(varnex::fmtG)
    ->Arg(varnex::fmtE)
    ->Arg(varnex::fmtF)
    ->Arg(varnex::fmtNumber)
    ->Arg(varnex::fmtCurrency);

// The far ends of the range in G: thousands of exact digits behind the 14 shown.
void BM_FloatTextExtremeG(benchmark::State& state) {
  const varnex::NumLocale loc;
  const Ext v = state.range(0) > 0 ? 1.18E4932L : 3.65E-4951L;
  for (auto _ : state) benchmark::DoNotOptimize(varnex::FloatText(v, varnex::fmtG, 14, 4, loc));
}
BENCHMARK(BM_FloatTextExtremeG)->ArgName("huge")->Arg(0)->Arg(1);

// The worst case of the fixed formats: thousands of integer digits, cut to 255.
void BM_FloatTextHugeFixed(benchmark::State& state) {
  const varnex::NumLocale loc;
  for (auto _ : state)
    benchmark::DoNotOptimize(varnex::FloatText(1E4000L, varnex::fmtNumber, 14, 2, loc));
}
BENCHMARK(BM_FloatTextHugeFixed);

}  // namespace
