// A writer killed at any moment leaves the old state file or the new one,
// whole, never a mixture or a torn file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "app/app.h"
#include "persist/state_file.h"
#include "persist_fixture.h"
#include "support/fake_host.h"

namespace varnex {
namespace {

// The state file text with n on TOS; the calculator keeps that state.
std::string StateText(App& app, int n) {
  app.calc.stack.DataStack[0].Re = n;
  std::string text;
  for (const std::string& l : StateFileLines(app.calc, nullptr)) text += l + "\r\n";
  return text;
}

TEST(KillTest, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  FakeHost host;
  App app(host);
  // Only the state file is under test; the script's own save stays out of it.
  app.persist.script = {};
  for (int k = 0; k < 300; ++k) app.calc.regs.RegProps[k].Name = "register " + std::to_string(k);
  const std::string old = StateText(app, 0), fresh = StateText(app, 1);

  // The kill time follows the writer's pace: later after a kill that found the
  // old file, earlier after one that found the new, so kills keep falling in
  // and around writes however busy the machine is.
  std::mt19937 random(20261215);
  double pace = 500;  // microseconds
  int kills = 0, sawNew = 0;
  for (int round = 0; round < 200; ++round) {
    WriteBytes(files.state, old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) app.persist.FormCloseQuery(files);  // app holds the new state
    }
    usleep(static_cast<useconds_t>(std::uniform_real_distribution<double>(0, 2 * pace)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    kills += WIFSIGNALED(status) ? 1 : 0;
    const std::string now = ReadBytes(files.state);
    ASSERT_TRUE(now == old || now == fresh) << "round " << round << ": " << now.size() << " bytes";
    sawNew += now == fresh ? 1 : 0;
    pace = now == fresh ? pace * 0.8 : pace * 1.25 + 50;
  }
  EXPECT_EQ(kills, 200);
  // Temporary files of killed writers show that kills fell inside writes.
  int interrupted = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    interrupted += e.path().filename() != "Varnex.USAV" ? 1 : 0;
  std::printf("%d kills, %d inside a write, %d found the new file\n", kills, interrupted, sawNew);
  EXPECT_GT(interrupted, 0);
  EXPECT_GT(sawNew, 0);
  EXPECT_LT(sawNew, 200);
}

}  // namespace
}  // namespace varnex
