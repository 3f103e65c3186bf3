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

#include "app/cmdline.h"
#include "cli/batch_run.h"
#include "cli/driver.h"
#include "cli/fdout.h"

namespace {

constexpr const char* kProgram = "varnex-cli";

constexpr std::string_view kUsage =
    "Usage: varnex-cli [--echo] [--files DIR] [FILE...]\n"
    "       varnex-cli --run FILE.VSAV [--max-steps N]\n"
    "Drives the Varnex calculator with action lines read from the FILEs in turn,\n"
    "or from standard input when none is given (\"-\" names it among them).\n"
    "\n"
    "  --echo           write each action line behind \"> \" above its output\n"
    "  --files DIR      start from the state in DIR and save it at the end\n"
    "  --run FILE.VSAV  run a script file, its number prompts read from standard input\n"
    "  --max-steps N    stop the run after N steps (exit status 3)\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
    "  --               end of options: the next arguments are FILEs\n"
    "\n"
    "Exit status: 0; 1 when standard output cannot be written; 2 when a FILE cannot\n"
    "be read or the command line is wrong; 3 when a run reaches its step limit.\n"
    "See varnex-cli(1) for the action lines.\n";

constexpr varnex::KnownOption kOptions[] = {
    {"--echo", ""},
    {"--files", "a folder"},
    {"--run", "a script file"},
    {"--max-steps", "a number"},
    {"--help", ""},
    {"-h", ""},
    {"--version", ""},
};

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
int RunScriptFile(const char* file, int64_t maxSteps, std::ostream& out,
                  const varnex::FdOutBuf& outBuf) {
  const int status =
      varnex::BatchRun(file, maxSteps, std::cin, out, std::cerr, varnex::LocaleFromC());
  out.flush();
  if (outBuf.error()) return Finish(varnex::RunEnd::OutputFailed, outBuf, "");
  return status;
}

bool ParseStepCount(const char* text, int64_t& n) {
  const char* last = text + std::strlen(text);
  const auto [end, ec] = std::from_chars(text, last, n);
  return ec == std::errc() && end == last && n >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe shows as a failed write (EPIPE), reported like any other.
  std::signal(SIGPIPE, SIG_IGN);
  const varnex::CommandLine line = varnex::ScanCommandLine(argc, argv, kOptions);
  if (const int status = varnex::AnswerCommandLine(line, kProgram, kUsage); status >= 0)
    return status;
  // --files DIR: start from DIR's state and save it at the end, as the window
  // does; without it a run reads and writes no state at all.
  const char* folder = nullptr;
  const char* script = nullptr;
  const char* stepLimit = nullptr;
  std::vector<const char*> inputs;
  bool echo = false;
  for (const varnex::Argument& a : line.args) {
    if (a.option.empty()) inputs.push_back(a.value);
    if (a.option == "--echo") echo = true;
    if (a.option == "--files") folder = a.value;
    if (a.option == "--run") script = a.value;
    if (a.option == "--max-steps") stepLimit = a.value;
  }
  int64_t maxSteps = varnex::CliDriver::kRunTicks;
  if (stepLimit && !script)
    return varnex::RefuseCommandLine(kProgram, "--max-steps needs --run", kUsage);
  if (stepLimit && !ParseStepCount(stepLimit, maxSteps))
    return varnex::RefuseCommandLine(kProgram, std::string("bad step count: ") + stepLimit, kUsage);
  if (script && (echo || folder || !inputs.empty()))
    return varnex::RefuseCommandLine(kProgram, "--run takes no action files, --echo or --files",
                                     kUsage);

  varnex::FdOutBuf outBuf(STDOUT_FILENO);
  std::ostream out(&outBuf);
  // Messages on standard error come after the output that led to them; the
  // tie ends before out does.
  struct Tie {
    explicit Tie(std::ostream& o) { std::cerr.tie(&o); }
    ~Tie() { std::cerr.tie(nullptr); }
  } tie(out);
  if (script) return RunScriptFile(script, maxSteps, out, outBuf);
  std::optional<varnex::DataFiles> files;
  if (folder) files = varnex::UseFolder(folder);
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
  if (inputs.empty()) inputs.push_back("-");
  varnex::RunEnd end = varnex::RunEnd::Done;
  const char* failed = "";
  for (const char* input : inputs) {
    if (end != varnex::RunEnd::Done) break;
    if (std::strcmp(input, "-") == 0) {
      failed = "standard input";
      end = driver.Run(STDIN_FILENO, isatty(STDIN_FILENO) != 0);
      continue;
    }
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
