// A session survives a crash through its recovery files; a second instance on
// the same folder saves nothing; leftovers of killed saves are cleared.
#include "persist/session_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "persist_fixture.h"
#include "session_fixture.h"

namespace varnex {
namespace {

const std::vector<std::string> kScript = {"SL d a!^    >START", "SL d a!^    f3",
                                          "SL d a!^    .DUP", "SL d a!^    >END"};

// A session that changes things, writes its recovery files and dies without
// closing, over a saved state holding 9.
void CrashedSession(const DataFiles& files) {
  {
    Session saved(files);
    saved.Enter("9");
    saved.app.FormClose();
  }
  Session s(files);
  s.Enter("1/3");
  s.Enter("3+j4");
  {
    Cell v = s.app.calc.regs.RegCells[12];
    v.Re = 2.5L;
    s.app.calc.regs.SetCell(12, v);
  }
  s.app.script.SetLines(kScript);
  s.app.script.SerialCounter = 41;
  s.app.WriteRecovery();
}

TEST(SessionGuard, ACrashedSessionComesBackWholeWhenChosen) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  CrashedSession(files);
  Session back(files, {Answer::Yes});
  ASSERT_EQ(back.host.questions.size(), 1u);
  const Calculator& c = back.app.calc;
  EXPECT_EQ(c.stack.StackDepth, 3);
  EXPECT_EQ(c.stack.DataStack[0].Im, 4);
  EXPECT_EQ(c.stack.DataStack[1].Re, 1.0L / 3);  // bit for bit
  EXPECT_EQ(c.stack.DataStack[2].Re, 9);
  EXPECT_EQ(c.regs.RegCells[12].Re, 2.5L);
  EXPECT_EQ(back.app.script.ScriptLines, kScript);
  EXPECT_EQ(back.app.script.SerialCounter, 41);
  // A clean close saves the session and clears the recovery files.
  back.app.FormClose();
  EXPECT_TRUE(RecoveryFilesFound(files).empty());
  back.app.lock.reset();
  Session next(files);
  EXPECT_TRUE(next.host.questions.empty());
  EXPECT_EQ(next.app.calc.stack.StackDepth, 3);
}

TEST(SessionGuard, RefusedRecoveryIsKeptAside) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  CrashedSession(files);
  Session back(files, {Answer::No});
  EXPECT_EQ(back.app.calc.stack.StackDepth, 1);
  EXPECT_EQ(back.app.calc.stack.DataStack[0].Re, 9);
  EXPECT_TRUE(RecoveryFilesFound(files).empty());
  const std::vector<std::string> names = FilesOf(dir.path());
  EXPECT_NE(std::find(names.begin(), names.end(), "Varnex.USAV.recover.discarded"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Varnex.VSAV.recover.discarded"), names.end());
}

TEST(SessionGuard, ASecondInstanceSavesNothingUntilTheFirstHasEnded) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  WriteBytes(files.state, "ST 9\r\n");
  std::optional<Session> first(std::in_place, files);
  Session second(files);
  ASSERT_EQ(second.host.messages.size(), 1u);
  EXPECT_NE(second.host.messages[0].find("Another Varnex uses the folder"), std::string::npos);
  EXPECT_EQ(second.app.calc.stack.DataStack[0].Re, 9);  // it reads the state as usual
  Control& noBackup = second.Ctl("DONTbackupCheckBox");
  EXPECT_TRUE(noBackup.checked());
  EXPECT_FALSE(noBackup.enabled());
  noBackup.setChecked(false);  // the box cannot be cleared meanwhile
  EXPECT_TRUE(noBackup.checked());
  second.Enter("5");
  second.app.WriteRecovery();
  second.app.FormClose();
  EXPECT_EQ(ReadBytes(files.state), "ST 9\r\n");
  EXPECT_TRUE(RecoveryFilesFound(files).empty());

  // Once the first has ended, the second saves again.
  first.reset();
  second.app.RetryLock();
  EXPECT_FALSE(noBackup.checked());
  EXPECT_TRUE(noBackup.enabled());
  second.app.FormClose();
  EXPECT_NE(ReadBytes(files.state), "ST 9\r\n");
}

// B waits for the folder while A works; A dies. B takes the folder and asks
// about A's session before it writes any recovery file of its own.
TEST(SessionGuard, ATakeOverAsksAboutTheSessionThatDied) {
  for (const Answer answer : {Answer::Yes, Answer::No}) {
    TempDir dir;
    const DataFiles files = FilesIn(dir.path());
    std::optional<Session> a(std::in_place, files);
    Session b(files, {answer});
    b.Enter("7");
    a->Enter("1/3");
    a->app.regEntry.Histories[0] = {" 5 *0+12.5"};
    a->app.WriteRecovery();
    a.reset();              // killed
    b.app.WriteRecovery();  // not the folder's owner yet: writes nothing
    EXPECT_EQ(ReadBytes(dir / "Varnex.USAV.recover").find("ST 7.0"), std::string::npos);
    EXPECT_FALSE(b.app.RetryLock());
    ASSERT_EQ(b.host.questions.size(), 1u);
    EXPECT_EQ(
        b.host.questions[0].rfind("The Varnex that used this folder ended without closing", 0), 0u);
    const Calculator& c = b.app.calc;
    if (answer == Answer::Yes) {
      EXPECT_EQ(c.stack.DataStack[0].Re, 1.0L / 3);
      EXPECT_EQ(c.stack.StackDepth, 1);
      EXPECT_EQ(b.app.regEntry.Histories[0], std::vector<std::string>{"5 *0+12.5"});
      // The restore is one step: undo brings B's own work back.
      b.app.timeline.Undo(1);
      EXPECT_EQ(c.stack.DataStack[0].Re, 7);
    } else {
      EXPECT_EQ(c.stack.DataStack[0].Re, 7);
      EXPECT_TRUE(std::filesystem::exists(dir / "Varnex.USAV.recover.discarded"));
      EXPECT_TRUE(std::filesystem::exists(dir / "Varnex.TSAV.recover.discarded"));
    }
    // Now B's session is the folder's.
    b.app.WriteRecovery();
    EXPECT_TRUE(std::filesystem::exists(dir / "Varnex.USAV.recover"));
    b.app.FormClose();
    EXPECT_TRUE(RecoveryFilesFound(files).empty());
  }
}

// A recovery file cut short or full of garbage is never offered.
TEST(SessionGuard, ADamagedRecoveryFileIsSetAsideWithAMessage) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  CrashedSession(files);
  const std::string whole = ReadBytes(dir / "Varnex.USAV.recover");
  ASSERT_GT(whole.size(), 2000u);
  for (const std::string& bad : {whole.substr(0, 2000), std::string("\x7F\x01garbage\n", 11)}) {
    WriteBytes(dir / "Varnex.USAV.recover", bad);
    Session back(files, {Answer::Yes});
    ASSERT_FALSE(back.host.messages.empty());
    EXPECT_EQ(back.host.messages[0], "The recovery file " + dir / "Varnex.USAV.recover" +
                                         " is incomplete: it is not offered, and kept as " +
                                         dir / "Varnex.USAV.recover.damaged" + ".");
    EXPECT_EQ(ReadBytes(dir / "Varnex.USAV.recover.damaged"), bad);
    // The state comes from the saved file; the good script recovery is offered alone.
    EXPECT_EQ(back.app.calc.stack.DataStack[0].Re, 9);
    EXPECT_EQ(back.app.script.ScriptLines, kScript);
    back.app.FormClose();
    back.app.lock.reset();
    WriteBytes(dir / "Varnex.VSAV.recover", ReadBytes(files.script) + "----end\r\n");
  }
}

// The shell saves over the state, but the window's unsaved session is
// still offered: what the recovery holds decides, not the files' times.
TEST(SessionGuard, TheShellNeverMakesARecoveryLookStale) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  CrashedSession(files);
  {
    FakeHost host;
    App shell(host);
    shell.FormCreate(files, App::Recovery::Report);
    EXPECT_EQ(shell.recoveryFound,
              (std::vector<std::string>{dir / "Varnex.USAV.recover", dir / "Varnex.VSAV.recover"}));
    shell.calc.SetEntryText("8");
    shell.calc.EntryConfirm(false);
    shell.FormClose();
    EXPECT_TRUE(host.questions.empty());
  }
  EXPECT_EQ(RecoveryFilesFound(files).size(), 2u);
  Session back(files, {Answer::Yes});
  ASSERT_EQ(back.host.questions.size(), 1u);
  EXPECT_EQ(back.app.calc.stack.DataStack[1].Re, 1.0L / 3);
}

// A recovery file that holds only what the saved files hold asks nothing.
TEST(SessionGuard, ARecoveryOfNothingNewIsDroppedUnasked) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  {
    Session s(files);
    s.Enter("4");
    s.app.regEntry.Histories[2] = {"1 *0+3"};
    s.app.FormClose();
    s.app.regEntry.Histories[2] = {"1 *0+3"};
    s.app.WriteRecovery();  // as a session killed right after its save would leave it
  }
  ASSERT_EQ(RecoveryFilesFound(files).size(), 2u);
  Session next(files);
  EXPECT_TRUE(next.host.questions.empty());
  EXPECT_TRUE(RecoveryFilesFound(files).empty());
  EXPECT_EQ(next.app.calc.stack.DataStack[0].Re, 4);
}

// A disk that refuses the recovery files: said once, and once when it works again.
TEST(SessionGuard, AFailedRecoveryWriteSaysSoOnce) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  Session s(files);
  std::filesystem::create_directory(dir / "Varnex.USAV.recover");
  s.app.WriteRecovery();
  EXPECT_EQ(s.app.calc.ERlabel, "recovery files not written: cannot replace " +
                                    dir / "Varnex.USAV.recover" + ": not a regular file");
  s.app.calc.SetError("");
  s.app.WriteRecovery();
  EXPECT_EQ(s.app.calc.ERlabel, "");
  std::filesystem::remove(dir / "Varnex.USAV.recover");
  s.app.WriteRecovery();
  EXPECT_EQ(s.app.calc.ERlabel, "recovery files written again");
  s.app.calc.SetError("");
  s.app.WriteRecovery();
  EXPECT_EQ(s.app.calc.ERlabel, "");
}

// Only temporaries of the program's own form go; a user's copies stay.
TEST(SessionGuard, TheLockHolderClearsLeftoversOfKilledSavesOnly) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  for (const char* name :
       {".Varnex.USAV.tmp-a1B2c3", ".Varnex.VSAV.tmp-zzzzzz", ".Varnex.TSAV.tmp-000000",
        ".Varnex.USAV.recover.tmp-Qw3rty", ".Varnex.USAV.conflict-20260101-120000.tmp-abcdef",
        "Varnex.USAV.backup", "Varnex.VSAV.backup", "Varnex.USAV.123456", "Varnex.USAV.bak",
        "Varnex.USAV.old", "Varnex.TSAV.2026v1", "Varnex.VSAV.before", ".notes.txt.tmp-abcdef",
        ".Varnex.USAV.tmp-abc", ".Varnex.USAVx.tmp-abcdef"})
    WriteBytes(dir / name, "x");
  Session s(files);
  EXPECT_EQ(
      FilesOf(dir.path()),
      (std::vector<std::string>{".Varnex.USAV.tmp-abc", ".Varnex.USAVx.tmp-abcdef",
                                ".notes.txt.tmp-abcdef", "Varnex.TSAV.2026v1", "Varnex.USAV.123456",
                                "Varnex.USAV.backup", "Varnex.USAV.bak", "Varnex.USAV.lock",
                                "Varnex.USAV.old", "Varnex.VSAV.backup", "Varnex.VSAV.before"}));
}

}  // namespace
}  // namespace varnex
