// Loading a table of 10^6 lines: the time against a reader that only reads
// the file into one buffer and finds its lines, and the peak memory of a
// varnex-cli that loads it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "tables/table_lists.h"

namespace {

using namespace varnex;

constexpr int kLines = 1'000'000;

// A sampled curve as a user keeps one: "point 123456 = 1234.56", each line
// ended by CR LF (crlf) or LF.
struct TableFile {
  explicit TableFile(bool crlf) {
    std::string t = (std::filesystem::temp_directory_path() / "varnex_table_XXXXXX").string();
    dir = mkdtemp(t.data());
    path = dir + (crlf ? "/crlf.RLIS" : "/lf.RLIS");
    std::string text;
    text.reserve(kLines * 28);
    for (int k = 0; k < kLines; ++k) {
      text += "point " + std::to_string(k) + " = " + std::to_string(k / 100) + "." +
              std::to_string(k % 100) + (crlf ? "\r\n" : "\n");
    }
    std::ofstream(path, std::ios::binary) << text;
  }
  ~TableFile() { std::filesystem::remove_all(dir); }
  std::string dir, path;
};

const TableFile& File(bool crlf) {
  static const TableFile lf(false), cr(true);
  return crlf ? cr : lf;
}

// The reference: one buffer, one memchr scan, the line starts kept.
std::size_t ReferenceRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  ::fstat(fd, &st);
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t have = 0;
  while (have < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n <= 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  std::vector<uint32_t> starts;
  const char* p = bytes.data();
  const char* end = p + have;
  while (p < end) {
    starts.push_back(static_cast<uint32_t>(p - bytes.data()));
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    p = lf ? static_cast<const char*>(lf) + 1 : end;
  }
  benchmark::DoNotOptimize(bytes.data());
  return starts.size();
}

std::size_t Load(App& app, const std::string& path) {
  app.tables.LoadFile(app.tables.A, path);
  return app.tables.A.lines.size();
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Peak resident memory (MB) of a varnex-cli after it ran actions, the last
// of which prints one line: read from its own VmHWM while it waits for more
// (what a parent's rusage says would count the pages it forked from).
double CliPeakMB(const std::string& actions) {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    ::execl(VARNEX_CLI_PATH, "varnex-cli", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  [[maybe_unused]] const ssize_t w = ::write(in[1], actions.data(), actions.size());
  char ch = 0;
  while (::read(out[0], &ch, 1) == 1 && ch != '\n') {
  }
  std::ifstream status("/proc/" + std::to_string(child) + "/status");
  double mb = -1;
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) mb = std::stol(line.substr(6)) / 1024.0;  // in kB
  ::close(in[1]);
  ::close(out[0]);
  int st = 0;
  ::waitpid(child, &st, 0);
  return mb;
}

void BM_TableLoad(benchmark::State& state) {
  const std::string& path = File(state.range(0) != 0).path;
  NullHost host;
  App app(host);
  for (auto _ : state) benchmark::DoNotOptimize(Load(app, path));
  state.SetLabel(state.range(0) ? "CR LF" : "LF");
}
BENCHMARK(BM_TableLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReferenceRead(benchmark::State& state) {
  const std::string& path = File(state.range(0) != 0).path;
  for (auto _ : state) benchmark::DoNotOptimize(ReferenceRead(path));
  state.SetLabel(state.range(0) ? "CR LF" : "LF");
}
BENCHMARK(BM_ReferenceRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both in turn in every iteration, so the ratio compares the same moments of
// a machine whose speed moves; then the shell's peak memory with the table.
void BM_TableLoadAgainstReference(benchmark::State& state) {
  const bool crlf = state.range(0) != 0;
  const std::string& path = File(crlf).path;
  NullHost host;
  App app(host);
  double load = 0, reference = 0;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Load(app, path));
    const auto b = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReferenceRead(path));
    const auto c = std::chrono::steady_clock::now();
    load += Seconds(b - a);
    reference += Seconds(c - b);
  }
  state.counters["ratio"] = load / reference;
  state.counters["cli_idle_MB"] = CliPeakMB(":show TABELLE1label\n");
  state.counters["cli_table_MB"] =
      CliPeakMB(":file " + path + "\n:click TABELLE1button\n:show TABELLE1label\n");
  state.SetLabel(crlf ? "CR LF" : "LF");
}
BENCHMARK(BM_TableLoadAgainstReference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
