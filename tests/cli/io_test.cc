// Reading lines in bounded memory, and the program's exit statuses and
// output blocks as a pipe partner and a full disk see them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/driver.h"
#include "cli/linereader.h"

namespace varnex {
namespace {

// A source that hands out its text a few bytes at a time, then fails or ends.
struct Trickle {
  std::string text;
  std::size_t step;
  int failWith = 0;
  std::size_t pos = 0;
  int reads = 0;
  long operator()(char* buf, std::size_t n) {
    ++reads;
    if (pos == text.size()) {
      errno = failWith;
      return failWith ? -1 : 0;
    }
    const std::size_t k = std::min({n, step, text.size() - pos});
    text.copy(buf, k, pos);
    pos += k;
    return static_cast<long>(k);
  }
};

std::vector<std::string> AllLines(LineReader& r) {
  std::vector<std::string> lines;
  std::string line;
  while (r.Next(line)) lines.push_back(line);
  return lines;
}

TEST(LineReader, SplitsAtEveryLineEndWhereverTheReadsCut) {
  const std::string text = "a\r\nb\rc\n\nd\r\r\ne";
  const std::vector<std::string> want = {"a", "b", "c", "", "d", "", "e"};
  for (std::size_t step : {1, 2, 3, 100}) {
    Trickle src{text, step};
    int waits = 0;
    LineReader r(std::ref(src), [&] { ++waits; });
    EXPECT_EQ(AllLines(r), want) << "step " << step;
    EXPECT_EQ(r.error(), 0);
    // The owner hears of every read before it happens.
    EXPECT_EQ(waits, src.reads) << "step " << step;
  }
}

TEST(LineReader, KeepsTheStartOfAnyLongLineAndReportsAFailedSource) {
  const std::string huge(3 * LineReader::kKeepBytes + 17, 'x');
  Trickle src{huge + "\nshort\n", 1000, EIO};
  LineReader r(std::ref(src));
  std::string line;
  ASSERT_TRUE(r.Next(line));
  EXPECT_EQ(line, std::string(LineReader::kKeepBytes, 'x'));
  ASSERT_TRUE(r.Next(line));
  EXPECT_EQ(line, "short");
  EXPECT_FALSE(r.Next(line));
  EXPECT_EQ(r.error(), EIO);
}

TEST(Cli, LongLinesKeepWhatTheEntryLineHolds) {
  std::ostringstream out, err;
  CliDriver d(out, err);
  // 300 digits: the entry line keeps 254 of them; a long directive still works.
  std::istringstream in(std::string(300, '1') + "\n:show  " + std::string(100000, ' ') +
                        "\n:show StackView 0 0\n");
  EXPECT_EQ(d.Run(in, false), RunEnd::Done);
  EXPECT_EQ(out.str(), std::string(9, ' ') + "1.1111111111111E253\n");
  // Characters of two bytes each: 254 of them are kept, whole.
  std::string twoByte;
  for (int i = 0; i < 300; ++i) twoByte += "\xC3\xA9";
  d.Action(twoByte);
  EXPECT_EQ(d.calc().EntryText, twoByte.substr(0, 2 * 254));
  EXPECT_EQ(d.calc().ERlabel, "Entry?");
  d.Action(std::string(253, '1') + "\xC3\xA9\xC3\xA9");
  EXPECT_EQ(d.calc().EntryText, std::string(253, '1') + "\xC3\xA9");
}

// The real program with its standard streams redirected by the shell.
int Status(const std::string& cmd) {
  const int s = std::system(cmd.c_str());
  return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
}

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CliExit : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("varnex_cli_io_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    actions = dir / "show.act";
    std::ofstream f(actions);
    f << "1\n";
    for (int i = 0; i < 300; ++i) f << ":show StackView\n";  // about 280 kB of output
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Cli() const { return std::string(VARNEX_CLI_PATH) + " "; }

  std::filesystem::path dir, actions;
};

TEST_F(CliExit, UnreadableActionFilesEndWithStatusTwo) {
  const auto err = dir / "err.txt";
  EXPECT_EQ(Status(Cli() + dir.string() + " 2>" + err.string()), 2);
  EXPECT_EQ(Slurp(err), "cannot read " + dir.string() + "\n");
  EXPECT_EQ(Status(Cli() + (dir / "missing").string() + " 2>/dev/null"), 2);
  EXPECT_EQ(Status(Cli() + " <" + dir.string() + " 2>/dev/null"), 2);
}

TEST_F(CliExit, OutputThatCannotBeWrittenEndsWithStatusOneAndOneLine) {
  const auto err = dir / "err.txt";
  EXPECT_EQ(Status(Cli() + actions.string() + " >/dev/full 2>" + err.string()), 1);
  EXPECT_EQ(Slurp(err), "cannot write standard output: No space left on device\n");
  // The reader of the pipe is gone before the output is: a closed pipe.
  const auto status = dir / "status";
  Status("(" + Cli() + actions.string() + " 2>" + err.string() + "; echo $? >" + status.string() +
         ") | true");
  EXPECT_EQ(Slurp(status), "1\n");
  EXPECT_EQ(Slurp(err), "cannot write standard output: Broken pipe\n");
  EXPECT_EQ(Status(Cli() + actions.string() + " >/dev/null"), 0);
}

// A bound for waiting on the other process, never reached unless it hangs.
constexpr int kPatienceMs = 60000;

// Reads from fd until the text holds `lines` line ends (or the bound passes).
std::string ReadLines(int fd, int lines) {
  std::string got;
  while (std::count(got.begin(), got.end(), '\n') < lines) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kPatienceMs) <= 0) break;
    char buf[512];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

// The child's wait status once it has ended; one that has not ended within
// the bound is killed (and so fails the exit checks).
int ExitStatus(pid_t pid) {
  int status = 0;
  for (int waited = 0; waited < kPatienceMs; ++waited) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    poll(nullptr, 0, 1);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return status;
}

TEST(CliPipe, EachAnswerArrivesBeforeTheNextLineIsSent) {
  int toCli[2], fromCli[2];
  ASSERT_EQ(pipe(toCli), 0);
  ASSERT_EQ(pipe(fromCli), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(toCli[0], 0);
    dup2(fromCli[1], 1);
    close(toCli[1]);
    close(fromCli[0]);
    execl(VARNEX_CLI_PATH, VARNEX_CLI_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toCli[0]);
  close(fromCli[1]);
  const std::string ask = "2+3\n:show StackView 0 0\n";
  ASSERT_EQ(write(toCli[1], ask.data(), ask.size()), static_cast<ssize_t>(ask.size()));
  EXPECT_EQ(ReadLines(fromCli[0], 1), std::string(27, ' ') + "5\n");
  const std::string next = "4\n*\n:show STKDEPlabel\n:show StackView 0 0\n";
  ASSERT_EQ(write(toCli[1], next.data(), next.size()), static_cast<ssize_t>(next.size()));
  EXPECT_EQ(ReadLines(fromCli[0], 2), "  1 \n" + std::string(26, ' ') + "20\n");
  close(toCli[1]);
  // The end of input ends the program.
  EXPECT_EQ(ReadLines(fromCli[0], 1), "");
  close(fromCli[0]);
  const int status = ExitStatus(pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace varnex
