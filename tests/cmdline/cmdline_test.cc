// Both programs' command lines, run as a remote shell would run them: no
// display, no toolkit platform, a home of their own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/version.h"

// Run walks this null-terminated list to build the child's environment from the test's own.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Result {
  // A program ended by a signal, or one that could not be started, leaves -1 here.
  int status = -1;  // the exit status; -1 when the program did not exit by itself
  // out stays empty when Run was given an output path of its own, because only the default file is
  // read back.
  std::string out, err;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets its own folder, but the runs within one test share it: in, out and err are
// overwritten by each run, while anything the program saves stays for the next one.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string t = (fs::temp_directory_path() / "varnex_cmdline_XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs the string's own writable
    // buffer.
    ASSERT_NE(mkdtemp(t.data()), nullptr);
    dir = t;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs exe with args in dir, stdin from the text; stdout to `out` (a file
  // in dir unless given), stderr to a file. A program still running after a
  // minute is killed and reported as not exiting.
  Result Run(const std::string& exe, const std::vector<std::string>& args,
             const std::string& input = "", const std::string& out = "") {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the child opens it.
    std::ofstream(dir / "in") << input;
    std::vector<std::string> env;
    // HOME and the XDG_ variables are dropped here and set again below, so the child never sees
    // two entries of the same name.
    for (char** e = environ; *e; ++e) {
      const std::string v(*e);
      const std::string name = v.substr(0, v.find('='));
      if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
          !name.starts_with("XDG_") && name != "HOME")
        env.push_back(v);
    }
    // The home folder is only named, not made, so a test can tell from its existence whether a
    // program wrote there.
    for (const char* var : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
      env.push_back(std::string(var) + "=" + (dir / "home").string());
    // argv and envp hold bare pointers into exe, args and env. env must be complete before envp is
    // filled, since a later push_back could move its strings.
    std::vector<char*> argv{const_cast<char*>(exe.c_str())}, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string outPath = out.empty() ? (dir / "out").string() : out;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child carries these out in the order they were added: the three streams first, then the
    // change of folder. The program thus starts in dir, where relative names such as one.act or
    // state are looked up.
    posix_spawn_file_actions_addopen(&fa, 0, (dir / "in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    pid_t pid = -1;
    // posix_spawn returns the error number itself instead of setting errno, so anything but 0
    // means that there is no child to wait for.
    const int spawned = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    Result r;
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << exe;
      return r;
    }
    // A pidfd becomes readable when its process ends, which lets poll wait with a time limit.
    // Without one this step is passed over and waitpid alone waits.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      // Any result but 1 means that the end was not seen. The pid still belongs to the child,
      // because a dead child keeps it until the waitpid below.
      if (poll(&p, 1, 60000) != 1) kill(pid, SIGKILL);
      close(pidfd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // After SIGKILL or a crash WIFEXITED is false, so status keeps its -1 and matches no expected
    // exit status.
    if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
    if (out.empty()) r.out = Slurp(dir / "out");
    r.err = Slurp(dir / "err");
    return r;
  }

  fs::path dir;
};

// name is what the program calls itself in its usage, version and error lines; exe is the path
// that is started.
struct Program {
  const char* name;
  std::string exe;
};

std::vector<Program> Programs() {
  std::vector<Program> p{{"varnex-cli", VARNEX_CLI_PATH}};
#ifdef VARNEX_WINDOW_PATH
  // Without VARNEX_WINDOW_PATH the tests that loop over this list still run, for the terminal
  // program alone.
  p.push_back({"varnex", VARNEX_WINDOW_PATH});
#endif
  return p;
}

// --help and --version on standard output, a wrong command line on standard
// error: its line, then the same usage that --help prints.
TEST_F(CommandLine, BothProgramsAnswerHelpVersionAndWrongOptionsWithoutADisplay) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string firstLine;  // of standard error; empty: the answer is on standard output
  };
  // The last row shows that a wrong option wins over a later --help, and its folder d is the one
  // that must not exist afterwards.
  const std::vector<Case> cases = {
      {{"--help"}, 0, ""},
      {{"-h"}, 0, ""},
      {{"--version"}, 0, ""},
      {{"--frobnicate"}, 2, "unknown option --frobnicate"},
      {{"-x"}, 2, "unknown option -x"},
      {{"--help=yes"}, 2, "--help takes no value"},
      {{"--files"}, 2, "--files needs a folder"},
      {{"--files", "d", "--bogus", "--help"}, 2, "unknown option --bogus"},
  };
  for (const Program& p : Programs()) {
    const Result help = Run(p.exe, {"--help"});
    // This guards the comparisons below: if the usage came out empty, the help rows would match an
    // equally empty answer.
    ASSERT_TRUE(help.out.starts_with(std::string("Usage: ") + p.name + " ")) << help.out;
    for (const Case& c : cases) {
      std::string shown = p.name;
      for (const std::string& a : c.args) shown += " " + a;
      SCOPED_TRACE(shown);
      const Result r = Run(p.exe, c.args);
      EXPECT_EQ(r.status, c.status);
      if (c.firstLine.empty()) {
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.args[0] == "--version"
                             ? std::string(p.name) + " " + varnex::kVersion + "\n"
                             : help.out);
      } else {
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string(p.name) + ": " + c.firstLine + "\n" + help.out);
      }
    }
    // A refused command line leaves nothing behind: no folder made.
    EXPECT_FALSE(fs::exists(dir / "d"));
    // The --help and --version runs in the loop used the same home, so this covers them too.
    EXPECT_FALSE(fs::exists(dir / "home"));
  }
}

TEST_F(CommandLine, AnAnswerThatCannotBeWrittenEndsWithStatusOne) {
  for (const Program& p : Programs()) {
    for (const char* option : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(p.name) + " " + option);
      // Opening /dev/full succeeds and each write to it fails with ENOSPC, so the program can only
      // notice the failure by checking its writes.
      const Result r = Run(p.exe, {option}, "", "/dev/full");
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "cannot write standard output: No space left on device\n");
    }
  }
}

#ifdef VARNEX_WINDOW_PATH
// The toolkit's options are the toolkit's; the window takes no other operand.
TEST_F(CommandLine, TheWindowKnowsTheToolkitOptionsAndRefusesOperands) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string firstLine;
  };
  // The first two rows put toolkit options ahead of --version, with a separate value, a joined one
  // and none; the version line shows that parsing got past them. After "--" even --version is an
  // operand, and so refused.
  const std::vector<Case> cases = {
      {{"-platform", "offscreen", "-style=fusion", "-reverse", "--version"}, 0, ""},
      {{"--files", "d", "-stylesheet", "a.qss", "--version"}, 0, ""},
      {{"-platform"}, 2, "-platform needs a platform"},
      {{"notes.txt"}, 2, "unexpected argument notes.txt"},
      {{"--", "--version"}, 2, "unexpected argument --version"},
  };
  const std::string exe = VARNEX_WINDOW_PATH;
  const std::string usage = Run(exe, {"--help"}).out;
  for (const Case& c : cases) {
    std::string shown = "varnex";
    for (const std::string& a : c.args) shown += " " + a;
    SCOPED_TRACE(shown);
    const Result r = Run(exe, c.args);
    EXPECT_EQ(r.status, c.status);
    if (c.firstLine.empty())
      EXPECT_EQ(r.out, std::string("varnex ") + varnex::kVersion + "\n");
    else
      EXPECT_EQ(r.err, "varnex: " + c.firstLine + "\n" + usage);
  }
}
#endif

// What only the terminal shell has: the run's options, "--" before a file
// named like an option, "-" for standard input among the files.
TEST_F(CommandLine, TheShellKeepsItsFormsAndTakesFilesAfterDoubleDash) {
  const std::string cli = VARNEX_CLI_PATH;
  const std::string usage = Run(cli, {"--help"}).out;
  struct Refusal {
    std::vector<std::string> args;
    std::string firstLine;
  };
  // Neither s.VSAV nor a.act is ever made, yet the messages are about the command line, so it is
  // judged before any file is opened.
  for (const Refusal& c : std::vector<Refusal>{
           {{"--max-steps", "5"}, "--max-steps needs --run"},
           {{"--run", "s.VSAV", "--max-steps", "5x"}, "bad step count: 5x"},
           {{"--run", "s.VSAV", "--echo"}, "--run takes no action files, --echo or --files"},
           {{"--run", "s.VSAV", "a.act"}, "--run takes no action files, --echo or --files"},
           {{"-sum.act"}, "unknown option -sum.act"},
       }) {
    SCOPED_TRACE(c.firstLine);
    const Result r = Run(cli, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "varnex-cli: " + c.firstLine + "\n" + usage);
  }

  std::ofstream(dir / "-sum.act") << "2\n3\n+\n:show StackView 0 0\n";
  std::ofstream(dir / "one.act") << "1\n";
  std::ofstream(dir / "add.act") << "+\n:show StackView 0 0\n";
  const Result direct = Run(cli, {}, "2\n3\n+\n:show StackView 0 0\n");
  ASSERT_EQ(direct.status, 0);
  // Two empty outputs would also be equal, so the comparison with the dashed run needs this check
  // first.
  ASSERT_NE(direct.out, "");
  const Result dashed = Run(cli, {"--", "-sum.act"});
  EXPECT_EQ(dashed.status, 0);
  EXPECT_EQ(dashed.out, direct.out);
  // The 1 comes from a file, the 4 from standard input and the + from another file. The result
  // must match one input holding all three, so the calculator's state carries over from one source
  // to the next.
  const Result between = Run(cli, {"one.act", "-", "add.act"}, "4\n");
  EXPECT_EQ(between.status, 0);
  EXPECT_EQ(between.out, Run(cli, {}, "1\n4\n+\n:show StackView 0 0\n").out);

  // Options after the files, and values joined with "=", as before.
  const Result echoed = Run(cli, {"one.act", "--echo"});
  EXPECT_EQ(echoed.out.substr(0, 4), "> 1\n");
  // This run must come first: it leaves 42 in the folder state, and the next run, which enters no
  // number, has to show it.
  EXPECT_EQ(Run(cli, {"--files=state"}, "42\n").status, 0);
  EXPECT_EQ(Run(cli, {"--files", "state"}, ":show StackView 0 0\n").out,
            Run(cli, {}, "42\n:show StackView 0 0\n").out);
  std::ofstream(dir / "count.VSAV") << ">START\r\n>END\r\n";
  // The same file ends with status 0 when no limit is given, so the 3 comes from the limit of 0
  // steps. The next line swaps the options and joins their values.
  EXPECT_EQ(Run(cli, {"--run", "count.VSAV", "--max-steps", "0"}).status, 3);
  EXPECT_EQ(Run(cli, {"--max-steps=0", "--run=count.VSAV"}).status, 3);
  EXPECT_EQ(Run(cli, {"--run=count.VSAV"}).status, 0);
}

}  // namespace
