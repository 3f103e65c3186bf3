// The terminal shell's whole line path: read a line, dispatch it (caption or
// entry), evaluate, and for the printing mix show the top line of the stack.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <string>

#include "cli/driver.h"
#include "cli/fdout.h"
#include "cli/linereader.h"

namespace {

// The mix as an endless input: one block of it, handed out again and again.
varnex::LineReader::Source Endless(std::string block) {
  return [block = std::move(block), pos = std::size_t{0}](char* buf, std::size_t n) mutable {
    std::size_t done = 0;
    while (done < n) {
      const std::size_t k = std::min(n - done, block.size() - pos);
      std::memcpy(buf + done, block.data() + pos, k);
      done += k;
      pos = (pos + k) % block.size();
    }
    return static_cast<long>(done);
  };
}

void LinePath(benchmark::State& state, const char* block) {
  const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  varnex::FdOutBuf buf(devnull);
  std::ostream out(&buf), err(&buf);
  varnex::CliDriver driver(out, err);
  varnex::LineReader in(Endless(block), [&out] { out.flush(); });
  std::string line;
  for (auto _ : state) {
    in.Next(line);
    driver.Action(line);
  }
  out.flush();
  ::close(devnull);
  state.SetItemsProcessed(state.iterations());
}

// Counted per action line: the printing mix has two per expression.
void BM_CliLinePrinting(benchmark::State& state) {
  LinePath(state,
           "2+3*4\n:show StackView 0 0\nSQRT(2)*PI\n:show StackView 0 0\nSIN(30)\n"
           ":show StackView 0 0\n(1.5+2.25)/7-0.125\n:show StackView 0 0\n");
}
BENCHMARK(BM_CliLinePrinting);

void BM_CliLineQuiet(benchmark::State& state) {
  LinePath(state, "2+3*4\nSQRT(2)*PI\nSIN(30)\n(1.5+2.25)/7-0.125\n");
}
BENCHMARK(BM_CliLineQuiet);

// A caption line: the index answers, the command runs with its refresh.
void BM_CliLineCaption(benchmark::State& state) { LinePath(state, "DUP\nDROP\n"); }
BENCHMARK(BM_CliLineCaption);

}  // namespace
