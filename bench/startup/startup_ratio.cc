// The calculator's start against a bare Qt 6 Widgets window of 30 buttons, in
// one interleaved run: each round starts both probes in turn (the order
// alternates), measuring the wall time from the start of the process to its
// first frame (the probe reports it on a pipe; its exit is not part of a
// start), and the peak resident memory of each.
//   startup_ratio PROBE [ROUNDS]
// The calculator starts from a full state file. The display is the caller's
// (an X server, or QT_QPA_PLATFORM=offscreen).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "full_state_files.h"

namespace {

struct Sample {
  double ms;
  long rssKiB;
};

bool RunOnce(const std::vector<std::string>& args, Sample& out) {
  int frame[2];
  if (pipe(frame) != 0) return false;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(frame[1], STDOUT_FILENO);
    close(frame[0]);
    close(frame[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(frame[1]);
  char byte = 0;
  const bool framed = read(frame[0], &byte, 1) == 1;
  out.ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  close(frame[0]);
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) return false;
  out.rssKiB = use.ru_maxrss;
  return framed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <class T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_ratio PROBE [ROUNDS]\n");
    return 2;
  }
  const std::string probe = argv[1];
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  const std::string dir = varnex::FullStateFolder();
  const std::vector<std::string> bare{probe, "bare"}, calc{probe, "varnex", dir};
  std::vector<double> bareMs, calcMs;
  std::vector<long> bareRss, calcRss;
  Sample s{};
  // One start of each first, unmeasured: the libraries come into the page cache.
  if (!RunOnce(bare, s) || !RunOnce(calc, s)) {
    std::fprintf(stderr, "the probe failed to start\n");
    return 1;
  }
  for (int r = 0; r < rounds; ++r) {
    for (int k = 0; k < 2; ++k) {
      const bool first = (k == 0) == (r % 2 == 0);
      if (!RunOnce(first ? bare : calc, s)) return 1;
      (first ? bareMs : calcMs).push_back(s.ms);
      (first ? bareRss : calcRss).push_back(s.rssKiB);
    }
  }
  // Kept on request, to profile a start by hand: startup_probe varnex DIR.
  if (std::getenv("VARNEX_KEEP_STATE"))
    std::fprintf(stderr, "state kept in %s\n", dir.c_str());
  else
    std::filesystem::remove_all(dir);
  const double bm = Median(bareMs), cm = Median(calcMs);
  const long br = Median(bareRss), cr = Median(calcRss);
  std::printf("rounds %d (median of each)\n", rounds);
  std::printf("bare Qt window, 30 buttons: %8.1f ms  %7ld KiB peak RSS\n", bm, br);
  std::printf("varnex, full state file:    %8.1f ms  %7ld KiB peak RSS\n", cm, cr);
  std::printf("ratio:                      %8.2f x     %7.2f x\n", cm / bm,
              static_cast<double>(cr) / static_cast<double>(br));
  return 0;
}
