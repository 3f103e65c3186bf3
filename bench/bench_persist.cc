// The state file as the user meets it: read once at start, written once at
// close (composed, written to disk, flushed and renamed), for a full state of
// 32 stack cells, 300 registers with names and 36 history items.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "full_state.h"
#include "persist/state_file.h"
#include "persist/text_file.h"

namespace {

using namespace varnex;

std::string TempFolder() {
  std::string t = (std::filesystem::temp_directory_path() / "varnex_bench_XXXXXX").string();
  return mkdtemp(t.data()) ? t : std::string(".");
}

void BM_StateFileCompose(benchmark::State& state) {
  NullHost host;
  App app(host);
  Fill(app.calc);
  for (auto _ : state) {
    std::string text = JoinCrLf(StateFileLines(app.calc, nullptr));
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_StateFileCompose)->Unit(benchmark::kMicrosecond);

// With the flush to disk that makes the write safe; that flush dominates.
void BM_StateFileWrite(benchmark::State& state) {
  NullHost host;
  App app(host);
  Fill(app.calc);
  const std::string dir = TempFolder();
  const DataFiles files = FilesIn(dir);
  for (auto _ : state) app.persist.FormCloseQuery(files);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StateFileWrite)->Unit(benchmark::kMicrosecond);

void BM_StateFileRead(benchmark::State& state) {
  NullHost host;
  App app(host);
  Fill(app.calc);
  const std::string dir = TempFolder();
  const DataFiles files = FilesIn(dir);
  app.persist.FormCloseQuery(files);
  NullHost host2;
  App into(host2);
  for (auto _ : state) {
    into.calc.stack.StackClear();
    into.calc.regs.RegReset();
    into.persist.ReadAllFromFile(files.state);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StateFileRead)->Unit(benchmark::kMicrosecond);

// A whole start of the calculator on a folder whose state file is missing
// (0), a pipe (1), a file of /proc that never ends (2), or an 8 GB sparse
// file (3): a hostile file must cost a start next to nothing.
void BM_StartWithStateFile(benchmark::State& state) {
  const std::string dir = TempFolder();
  const DataFiles files = FilesIn(dir);
  const char* labels[] = {"none", "pipe", "/proc/self/pagemap", "8 GB sparse"};
  switch (state.range(0)) {
    case 1:
      ::mkfifo(files.state.c_str(), 0600);
      break;
    case 2:
      std::filesystem::create_symlink("/proc/self/pagemap", files.state);
      break;
    case 3:
      if (FILE* f = std::fopen(files.state.c_str(), "w")) std::fclose(f);
      std::filesystem::resize_file(files.state, std::uintmax_t{8} << 30);
      break;
  }
  for (auto _ : state) {
    NullHost host;
    App app(host);
    app.FormCreate(files);
    benchmark::DoNotOptimize(app.calc.stack.StackDepth);
  }
  state.SetLabel(labels[state.range(0)]);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartWithStateFile)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
