// Start-up and close of the whole calculator: what survives a restart, what
// NoBackup keeps, and what a failed write leaves behind.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include "app/app.h"
#include "persist_fixture.h"
#include "regentry/regentry.h"
#include "session_fixture.h"
#include "support/fake_host.h"

namespace varnex {
namespace {

TEST(StartClose, FirstStartWithoutAFile) {
  TempDir dir;
  Session s(FilesIn(dir.path()));
  const Calculator& c = s.app.calc;
  EXPECT_EQ(c.STKDEPlabel(), "  0 ");
  for (const std::string& line : c.StackViewLines()) EXPECT_EQ(line, std::string(27, ' ') + "0");
  EXPECT_EQ(c.regs.RegProps[0].Name, "Register 0");
  EXPECT_EQ(c.regs.RegProps[3].Name, "edit here");
  EXPECT_EQ(c.EntryHistory, std::vector<std::string>{"ENTRY LINE"});
  EXPECT_TRUE(s.Ctl("Probe").lines().empty());
  EXPECT_EQ(s.Ctl("varnexsavlabel").text(), "Varnex.USAV");
  EXPECT_EQ(s.Ctl("DONTbackupCheckBox").text(), "NoBackup");
  EXPECT_FALSE(s.Ctl("DONTbackupCheckBox").checked());
}

// The script written at close comes back at the next start (the state's
// script file name stays what it was); no file there: the fresh script.
TEST(StartClose, TheScriptWrittenAtCloseComesBack) {
  TempDir dir;
  const std::vector<std::string> lines = {"d a!^    >START", "d a!^    .noop", "d a!^     5",
                                          "d a!^    .DUP", "d a!^    >END"};
  std::vector<std::string> fresh;
  {
    Session s(FilesIn(dir.path()));
    fresh = s.app.script.ScriptLines;
    s.app.script.SetLines(lines);
    s.app.script.ScriptFileName = "/home/user/coil.VSAV";
    s.app.FormClose();
  }
  Session t(FilesIn(dir.path()));
  EXPECT_EQ(t.app.script.ScriptLines, lines);
  EXPECT_EQ(t.app.script.ScriptFileName, "/home/user/coil.VSAV");
  TempDir empty;
  Session u(FilesIn(empty.path()));
  EXPECT_EQ(u.app.script.ScriptLines, fresh);
}

TEST(StartClose, StateSurvivesARestart) {
  TempDir dir;
  {
    Session s(FilesIn(dir.path()));
    s.Enter("5");
    s.Enter("3+j4");
    s.app.calc.stack.IPush(CellInit());
    {
      Cell v = s.app.calc.regs.RegCells[7];
      v.Re = 2.5L;
      s.app.calc.regs.SetCell(7, v);
    }
    {
      Cell v = s.app.calc.regs.RegCells[7];
      v.ReValid = true;
      s.app.calc.regs.SetCell(7, v);
    }
    s.app.calc.regs.SetName(7, "gain");
    s.app.FormClose();
    EXPECT_TRUE(s.host.messages.empty());
  }
  EXPECT_EQ(FilesOf(dir.path()), (std::vector<std::string>{"Varnex.USAV", "Varnex.USAV.lock"}));
  Session t(FilesIn(dir.path()));
  const Calculator& c = t.app.calc;
  EXPECT_EQ(c.STKDEPlabel(), "  2 ");
  EXPECT_EQ(c.stack.DataStack[0].Im, 4);
  EXPECT_EQ(c.stack.DataStack[1].Re, 5);
  EXPECT_EQ(c.stack.IStackDepth, 1);
  EXPECT_EQ(c.ISTACKlabel(), "  1 ");
  EXPECT_EQ(c.regs.RegCells[7].Re, 2.5L);
  EXPECT_EQ(c.regs.RegProps[7].Name, "gain");
  EXPECT_EQ(c.EntryHistory, (std::vector<std::string>{"3+j4", "5"}));
  // The fresh script is named, so its heading and "SF" line are there.
  EXPECT_EQ(t.Ctl("Probe").lines().size(), 1u + 32 + 1 + 32 + 2 + 2 + 1 + 300 + 1 + 300 + 3 + 1);
  EXPECT_EQ(t.Ctl("Probe").lines()[1],
            "ST 3.00000000000000000000E+0000+j4.00000000000000000000E+0000");
}

TEST(StartClose, WithoutFilesNothingIsReadOrWritten) {
  TempDir dir;
  WriteBytes(dir / "Varnex.USAV", "ST 9\r\n");
  Session s(std::nullopt);
  EXPECT_EQ(s.app.calc.stack.StackDepth, 0);
  s.Enter("1");
  s.app.FormClose();
  EXPECT_EQ(ReadBytes(dir / "Varnex.USAV"), "ST 9\r\n");
}

TEST(StartClose, NoBackupLeavesTheFilesAsTheyWere) {
  TempDir dir;
  WriteBytes(dir / "Varnex.USAV", "ST 9\r\n");
  Session s(FilesIn(dir.path()));
  EXPECT_EQ(s.app.calc.stack.DataStack[0].Re, 9);
  bool scriptSaved = false;
  s.app.persist.script.lineCount = [] { return std::size_t{5}; };
  s.app.persist.script.saveAtClose = [&](const std::string&, std::string&) {
    return scriptSaved = true;
  };
  s.Enter("1");
  s.Ctl("DONTbackupCheckBox").setChecked(true);
  s.app.FormClose();
  EXPECT_EQ(ReadBytes(dir / "Varnex.USAV"), "ST 9\r\n");
  EXPECT_FALSE(scriptSaved);
  s.app.lock.reset();  // the session has ended
  // NoBackup is never stored: the next start has it off.
  Session t(FilesIn(dir.path()));
  EXPECT_FALSE(t.Ctl("DONTbackupCheckBox").checked());
}

TEST(StartClose, ScriptNameAndScriptFileAtClose) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  std::string name = "*.varnex";
  std::size_t lines = 0;
  std::string savedTo;
  {
    Session s(files);
    s.app.persist.script = {&name, [&] { return lines; },
                            [&](const std::string& path, std::string&) {
                              savedTo = path;
                              return true;
                            },
                            nullptr, nullptr};
    name = "/w/loop.VSAV";
    lines = 3;
    s.app.FormClose();
    EXPECT_EQ(savedTo, files.script);
  }
  name = "*.varnex";
  Session t(std::nullopt);
  t.app.persist.script.fileName = &name;
  t.app.FormCreate(files);
  EXPECT_EQ(name, "/w/loop.VSAV");
  // An empty script keeps no name.
  lines = 0;
  t.app.persist.script.lineCount = [&] { return lines; };
  t.app.FormClose();
  EXPECT_EQ(ReadBytes(files.state).find("SF "), std::string::npos);
}

TEST(StartClose, RegisterEntryHistoriesAreReadAtStartAndWrittenAtClose) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  {
    // No file: one value entered in line 1 gives its section alone.
    Session s(files);
    RegEntryWindow& w = s.app.regEntry;
    for (const auto& h : w.Histories) EXPECT_TRUE(h.empty());
    w.ONeditChange(1, "5");
    w.ENTRYcomboboxChange(1, "12.5");
    w.StoreEntryLine(1);
    s.app.FormClose();
    EXPECT_EQ(s.app.calc.regs.RegCells[5].Re, 12.5L);
  }
  const std::string one = ReadBytes(files.history);
  EXPECT_EQ(one.rfind("----Convenient 1 entry line history:\r\nT1 ", 0), 0u) << one;
  EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 3) << one;
  EXPECT_TRUE(one.ends_with("\r\n----end\r\n")) << one;
  {
    Session s(files);
    EXPECT_EQ(s.app.regEntry.Histories[1].size(), 1u);
    // A close with the histories emptied leaves the file as it is.
    s.app.regEntry.Histories[1].clear();
    s.app.FormClose();
  }
  EXPECT_EQ(ReadBytes(files.history), one);
}

TEST(StartClose, AFolderThatCannotTakeTheFileGivesAMessage) {
  TempDir dir;
  WriteBytes(dir / "plain", "x");
  Session s(FilesIn(dir / "plain"));  // a folder path whose parent is a regular file
  s.app.persist.script.lineCount = [] { return std::size_t{5}; };
  s.app.persist.script.saveAtClose = [](const std::string& path, std::string& error) {
    error = "cannot write " + path;
    return false;
  };
  s.app.FormClose();
  ASSERT_EQ(s.host.messages.size(), 2u);
  EXPECT_EQ(s.host.messages[0].rfind("state not saved: cannot write " + dir / "plain/Varnex.USAV"),
            0u)
      << s.host.messages[0];
  EXPECT_EQ(s.host.messages[1], "script not saved: cannot write " + dir / "plain/Varnex.VSAV");
  EXPECT_EQ(ReadBytes(dir / "plain"), "x");
}

// A disk that fills up in the middle of the write: the old file stays whole
// and no partial file is left beside it.
TEST(StartClose, AWriteThatFailsHalfwayKeepsTheOldFile) {
  TempDir dir;
  const std::string old = CrLf({"ST 9", "EH 9"});
  WriteBytes(dir / "Varnex.USAV", old);
  Session s(FilesIn(dir.path()));
  s.Enter("12345");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;  // the state file is about 25 kB
  void (*prev)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  s.app.FormClose();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, prev);
  ASSERT_EQ(s.host.messages.size(), 1u);
  EXPECT_EQ(s.host.messages[0].rfind("state not saved: cannot write", 0), 0u);
  EXPECT_EQ(ReadBytes(dir / "Varnex.USAV"), old);
  EXPECT_EQ(FilesOf(dir.path()), (std::vector<std::string>{"Varnex.USAV", "Varnex.USAV.lock"}));
}

}  // namespace
}  // namespace varnex
