// A writer killed at any moment of a write leaves the old state file or the
// new one, whole, never a mixture or a torn file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "app/app.h"
#include "persist/state_file.h"
#include "persist_fixture.h"
#include "support/fake_host.h"

namespace varnex {
namespace {

// The state file text with n on TOS; the calculator keeps that state.
std::string StateText(App& app, int n) {
  {
    Cell v = app.calc.stack.DataStack[0];
    v.Re = n;
    app.calc.stack.SetCell(0, v);
  }
  std::string text;
  for (const std::string& l : StateFileLines(app.calc, nullptr)) text += l + "\r\n";
  return text;
}

// Files beside the state file: the temporary of a write under way, or of one
// that was killed.
int OtherFiles(const std::string& dir, bool remove) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename() != "Varnex.USAV") {
      ++n;
      if (remove) std::filesystem::remove(e.path());
    }
  return n;
}

// The writer is stopped again and again until it is caught inside a write (its
// temporary file exists), and killed there; every round is such a kill, on any
// machine, however fast or busy.
TEST(KillTest, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  FakeHost host;
  App app(host);
  // Only the state file is under test; the script's own save stays out of it.
  app.persist.script = {};
  for (int k = 0; k < 300; ++k) app.calc.regs.SetName(k, "register " + std::to_string(k));
  const std::string old = StateText(app, 0), fresh = StateText(app, 1);

  std::mt19937 random(20261215);
  constexpr int kRounds = 200;
  constexpr int kStopsPerRound = 1'000'000;  // a bound only: a write is caught within a few
  for (int round = 0; round < kRounds; ++round) {
    WriteBytes(files.state, old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) app.persist.FormCloseQuery(files);  // app holds the new state
    }
    bool caught = false;
    for (int stop = 0; stop < kStopsPerRound && !caught; ++stop) {
      // A varying stretch of the writer's own work between two stops.
      const unsigned spins = std::uniform_int_distribution<unsigned>(0, 1u << 21)(random);
      for (unsigned i = 0; i < spins; ++i) asm volatile("" ::: "memory");
      kill(child, SIGSTOP);
      int status = 0;
      waitpid(child, &status, WUNTRACED);
      caught = OtherFiles(dir.path(), false) > 0;
      if (!caught) kill(child, SIGCONT);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(caught) << "round " << round << ": the writer was never stopped inside a write";
    EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round;
    const std::string now = ReadBytes(files.state);
    ASSERT_TRUE(now == old || now == fresh) << "round " << round << ": " << now.size() << " bytes";
    OtherFiles(dir.path(), true);  // the killed write's temporary
  }
}

}  // namespace
}  // namespace varnex
