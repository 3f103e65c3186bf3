// varnex-cli --files DIR: two runs in a row share their state as two sessions
// of the window do; a run without it touches no file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "persist_fixture.h"
#include "session_fixture.h"

namespace varnex {
namespace {

// Runs the shell on actions, or with standard input read from input.
std::string RunCli(const std::string& args, const std::string& actions, const TempDir& dir,
                   std::string input = "") {
  WriteBytes(dir / "actions.txt", actions);
  if (input.empty()) input = dir / "actions.txt";
  const std::string cmd =
      "LC_ALL=C " + std::string(VARNEX_CLI_PATH) + " " + args + " < '" + input + "' 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

const std::string kFirst =
    "5\n3+j4\n:tick IdleTimer2\n:select RegsView 12\n:edit REGEDedit gain\n2.5\n12\n!\n";
const std::string kShow =
    ":tick IdleTimer2\n:show STKDEPlabel\n:show StackView 0 1\n:show RegsView 12 12\n"
    ":select RegsView 12\n"
    ":show REGEDedit\n:show ENTRYComboBox\n";

TEST(CliFiles, StateSurvivesTwoRunsInARow) {
  TempDir dir;
  const TempDir data;
  EXPECT_EQ(RunCli("--files '" + data.path() + "'", kFirst, dir), "");
  EXPECT_TRUE(std::filesystem::exists(data / "Varnex.USAV"));
  const std::string pad(24, ' ');
  EXPECT_EQ(RunCli("--files '" + data.path() + "'", kShow, dir),
            "  2 \n" + pad + "3 j4\n" + pad + "   5\n 12" + std::string(25, ' ') + "2.5\n" +
                "gain\n\n12\n2.5\n3+j4\n5\n");
}

TEST(CliFiles, ValuesComeBackBitForBitAfterARestart) {
  TempDir dir;
  const TempDir data;
  const std::string files = "--files '" + data.path() + "'";
  RunCli(files, "1.18973149535723176502E4932\n1/3\n1E-4950\n-1E-4950\n", dir);
  // The largest value keeps its slot; each value less its own text is exactly 0.
  const std::string zero = std::string(27, ' ') + "0\n";
  EXPECT_EQ(RunCli(files,
                   ":show STKDEPlabel\n:show StackView 3 3\n"
                   "-1E-4950\n-\n:show StackView 0 0\nDROP\n"
                   "1E-4950\n-\n:show StackView 0 0\nDROP\n"
                   "1/3\n-\n:show StackView 0 0\n",
                   dir),
            "  4 \n" + std::string(8, ' ') + "1.1897314953572E4932\n" + zero + zero + zero);
}

TEST(CliFiles, AnInputThatFailsStillSavesWhatWasDone) {
  TempDir dir;
  const TempDir data;
  const std::string files = "--files '" + data.path() + "'";
  // A terminal closed under the shell fails its reads; a folder does too.
  EXPECT_EQ(RunCli(files, "", dir, dir.path()), "cannot read standard input\n");
  EXPECT_TRUE(std::filesystem::exists(data / "Varnex.USAV"));
  WriteBytes(dir / "first.txt", "41\n1+\n");
  EXPECT_EQ(RunCli(files + " '" + (dir / "first.txt") + "' '" + (dir / "gone.txt") + "'", "", dir),
            "cannot read " + (dir / "gone.txt") + "\n");
  EXPECT_EQ(RunCli(files, ":show StackView 0 0\n", dir), std::string(26, ' ') + "42\n");
}

TEST(CliFiles, RecoveryFilesAreReportedNeverWrittenOrTaken) {
  TempDir dir;
  const TempDir data;
  const std::string files = "--files '" + data.path() + "'";
  RunCli(files, "9\n", dir);
  WriteBytes(data / "Varnex.USAV.recover", "ST 5\r\n");
  EXPECT_EQ(RunCli(files, ":show StackView 0 0\n", dir),
            "recovery file found: " + (data / "Varnex.USAV.recover") + "\n" + std::string(27, ' ') +
                "9\n");
  EXPECT_EQ(ReadBytes(data / "Varnex.USAV.recover"), "ST 5\r\n");
  EXPECT_FALSE(std::filesystem::exists(data / "Varnex.VSAV.recover"));
}

TEST(CliFiles, NoBackupAndRunsWithoutFiles) {
  TempDir dir;
  const TempDir data;
  RunCli("--files '" + data.path() + "'", "7\n", dir);
  const std::string before = ReadBytes(data / "Varnex.USAV");
  RunCli("--files '" + data.path() + "'", "8\n:set DONTbackupCheckBox on\n", dir);
  EXPECT_EQ(ReadBytes(data / "Varnex.USAV"), before);
  // Without --files nothing is read and nothing is written, here or elsewhere.
  EXPECT_EQ(RunCli("", ":show STKDEPlabel\n9\n", dir), "  0 \n");
  EXPECT_EQ(ReadBytes(data / "Varnex.USAV"), before);
  // A folder that does not exist yet is made.
  RunCli("--files '" + (data / "new/sub") + "'", "6\n", dir);
  EXPECT_TRUE(std::filesystem::exists(data / "new/sub/Varnex.USAV"));
}

TEST(CliFiles, AStateThatCannotBeWrittenIsReported) {
  TempDir dir;
  const TempDir data;
  std::filesystem::create_directory(data / "Varnex.USAV");
  const std::string out = RunCli("--files '" + data.path() + "'", "1\n", dir);
  EXPECT_EQ(out, "message: state file " + (data / "Varnex.USAV") +
                     " not read: not a file\nmessage: state not saved: cannot replace " +
                     (data / "Varnex.USAV") + ": not a regular file\n");
}

// A varnex-cli --files run that the test talks to while it runs.
class CliProcess {
 public:
  explicit CliProcess(const std::string& dir) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(out[1], STDERR_FILENO);
      for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
      ::execl(VARNEX_CLI_PATH, "varnex-cli", "--files", dir.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  void Send(const std::string& actions) {
    [[maybe_unused]] const ssize_t n = ::write(in_, actions.data(), actions.size());
  }
  // The next line of its output (waits for it; empty at its end).
  std::string Line() {
    std::string line;
    char ch;
    while (::read(out_, &ch, 1) == 1 && ch != '\n') line += ch;
    return line;
  }
  // Ends its input and returns the rest of its output.
  std::string End() {
    ::close(in_);
    std::string rest;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out_, buf, sizeof buf)) > 0) rest.append(buf, static_cast<std::size_t>(n));
    ::close(out_);
    ::waitpid(pid_, nullptr, 0);
    return rest;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
};

// A shell started while a window holds the folder saves at its end once the
// window has ended, and only then; over newer work it saves beside.
TEST(CliFiles, TheShellSavesOnceTheHolderHasEnded) {
  const TempDir data;
  const DataFiles files = FilesIn(data.path());
  for (const bool holderSaves : {false, true}) {
    std::optional<Session> window(std::in_place, files);
    CliProcess cli(data.path());
    EXPECT_EQ(cli.Line(), "message: Another Varnex uses the folder " + data.path() +
                              ": this one saves nothing when it closes, until that one has ended.");
    cli.Send("5\n:show StackView 0 0\n");
    EXPECT_EQ(cli.Line(), std::string(27, ' ') + "5");
    if (holderSaves) {
      window->Enter("8");
      window->app.FormClose();
    }
    window.reset();
    const std::string rest = cli.End();
    if (!holderSaves) {
      EXPECT_EQ(rest, "");
      EXPECT_NE(ReadBytes(files.state).find("ST 5.0"), std::string::npos);
    } else {
      EXPECT_EQ(rest.rfind("message: state saved as " + (data / "Varnex.USAV.conflict-"), 0), 0u)
          << rest;
      EXPECT_NE(ReadBytes(files.state).find("ST 8.0"), std::string::npos);
    }
  }
  // While the holder still runs, nothing is saved, and the end says so.
  Session window(files);
  CliProcess cli(data.path());
  cli.Line();
  cli.Send("6\n");
  EXPECT_EQ(cli.End(), "message: Nothing was saved: another Varnex still uses the folder " +
                           data.path() + ".\n");
  EXPECT_EQ(ReadBytes(files.state).find("ST 6.0"), std::string::npos);
}

}  // namespace
}  // namespace varnex
