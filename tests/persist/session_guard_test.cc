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

TEST(SessionGuard, TheLockHolderClearsLeftoversOfKilledSaves) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  for (const char* name : {"Varnex.USAV.a1B2c3", "Varnex.VSAV.zzzzzz", "Varnex.TSAV.000000",
                           "Varnex.USAV.recover.Qw3rty", "notes.txt.abcdef", "Varnex.USAV.12345"})
    WriteBytes(dir / name, "x");
  Session s(files);
  EXPECT_EQ(FilesOf(dir.path()), (std::vector<std::string>{"Varnex.USAV.12345", "Varnex.USAV.lock",
                                                           "notes.txt.abcdef"}));
}

}  // namespace
}  // namespace varnex
