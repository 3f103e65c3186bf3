// varnex-cli: the calculator driven by action lines from files or standard input.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/batch_run.h"
#include "cli/driver.h"
#include "cli/fdout.h"

namespace {

// Exit statuses: 1 when standard output cannot be written, 2 when an action
// file cannot be read.
int Finish(varnex::RunEnd end, const varnex::FdOutBuf& outBuf, const char* input) {
  if (end == varnex::RunEnd::OutputFailed || outBuf.error()) {
    std::cerr << "cannot write standard output: " << std::strerror(outBuf.error()) << '\n';
    return 1;
  }
  if (end == varnex::RunEnd::InputFailed) {
    std::cerr << "cannot read " << input << '\n';
    return 2;
  }
  return 0;
}

// varnex-cli --run FILE.VSAV [--max-steps N]
int RunScriptFile(int argc, char** argv, std::ostream& out, const varnex::FdOutBuf& outBuf) {
  int64_t maxSteps = varnex::CliDriver::kRunTicks;
  const bool withLimit = argc == 5 && std::strcmp(argv[3], "--max-steps") == 0;
  if (withLimit) {
    const char* text = argv[4];
    const char* last = text + std::strlen(text);
    int64_t n = -1;
    const auto [end, ec] = std::from_chars(text, last, n);
    if (ec != std::errc() || end != last || n < 0) {
      std::cerr << "bad step count: " << argv[4] << '\n';
      return 2;
    }
    maxSteps = n;
  }
  if (argc != 3 && !withLimit) {
    std::cerr << "usage: varnex-cli --run FILE.VSAV [--max-steps N]\n";
    return 2;
  }
  const int status =
      varnex::BatchRun(argv[2], maxSteps, std::cin, out, std::cerr, varnex::LocaleFromC());
  out.flush();
  if (outBuf.error()) return Finish(varnex::RunEnd::OutputFailed, outBuf, "");
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe shows as a failed write (EPIPE), reported like any other.
  std::signal(SIGPIPE, SIG_IGN);
  // --files DIR: start from DIR's state and save it at the end, as the window
  // does; without it a run reads and writes no state at all.
  std::optional<varnex::DataFiles> files;
  std::vector<const char*> inputs;
  bool echo = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--echo") == 0) {
      echo = true;
      continue;
    }
    if (std::strcmp(argv[i], "--files") == 0) {
      if (i + 1 >= argc) {
        std::cerr << "--files needs a folder\n";
        return 2;
      }
      files = varnex::UseFolder(argv[++i]);
    } else {
      inputs.push_back(argv[i]);
    }
  }
  varnex::FdOutBuf outBuf(STDOUT_FILENO);
  std::ostream out(&outBuf);
  // Messages on standard error come after the output that led to them; the
  // tie ends before out does.
  struct Tie {
    explicit Tie(std::ostream& o) { std::cerr.tie(&o); }
    ~Tie() { std::cerr.tie(nullptr); }
  } tie(out);
  if (argc >= 2 && std::strcmp(argv[1], "--run") == 0)
    return RunScriptFile(argc, argv, out, outBuf);
  varnex::CliDriver driver(out, std::cerr, varnex::LocaleFromC());
  driver.echo = echo;
  // The shell never writes recovery files and asks nothing: it only says
  // where a window's unfinished session lies, when the folder becomes its own.
  std::size_t reported = 0;
  const auto report = [&] {
    const std::vector<std::string>& found = driver.app().recoveryFound;
    for (; reported < found.size(); ++reported)
      std::cerr << "recovery file found: " << found[reported] << '\n';
  };
  driver.app().FormCreate(files, varnex::App::Recovery::Report);
  report();
  varnex::RunEnd end = varnex::RunEnd::Done;
  const char* failed = "";
  if (inputs.empty()) {
    end = driver.Run(STDIN_FILENO, isatty(STDIN_FILENO) != 0);
    failed = "standard input";
  }
  for (const char* input : inputs) {
    if (end != varnex::RunEnd::Done) break;
    failed = input;
    const int fd = ::open(input, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
      if (fd >= 0) ::close(fd);
      end = varnex::RunEnd::InputFailed;
      break;
    }
    end = driver.Run(fd, false);
    ::close(fd);
  }
  // The end of input closes the calculator as the window's close does. So
  // does an input that fails (a terminal closed under it): what was done
  // until then is saved, and the failure still reported.
  driver.app().FormClose();
  report();
  out.flush();
  return Finish(end, outBuf, failed);
}
