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

// The state the writer alternates between: TOS holds n.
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
  for (int k = 0; k < 300; ++k) app.calc.regs.RegProps[k].Name = "register " + std::to_string(k);
  const std::string texts[2] = {StateText(app, 0), StateText(app, 1)};
  WriteBytes(files.state, texts[0]);

  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> delay(0, 4000);
  int kills = 0, sawNew = 0;
  for (int round = 0; round < 200; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int n = 1;; n ^= 1) {
        app.calc.stack.DataStack[0].Re = n;
        app.persist.FormCloseQuery(files);
      }
    }
    usleep(static_cast<useconds_t>(delay(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    kills += WIFSIGNALED(status) ? 1 : 0;
    const std::string now = ReadBytes(files.state);
    ASSERT_TRUE(now == texts[0] || now == texts[1])
        << "round " << round << ": " << now.size() << " bytes";
    sawNew += now == texts[1] ? 1 : 0;
  }
  EXPECT_EQ(kills, 200);
  // Temporary files of killed writers show that kills fell inside writes.
  int interrupted = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    interrupted += e.path().filename() != "Varnex.USAV" ? 1 : 0;
  std::printf("%d kills, %d inside a write, %d saw the new file\n", kills, interrupted, sawNew);
  EXPECT_GT(interrupted, 0);
  // The writer got through often enough for the test to mean something.
  EXPECT_GT(sawNew, 0);
}

}  // namespace
}  // namespace varnex
