// Start-up and close of the whole calculator: what survives a restart, what
// NoBackup keeps, and what a failed write leaves behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>

#include "app/app.h"
#include "persist_fixture.h"
#include "regentry/regentry.h"
#include "session_fixture.h"
#include "support/fake_host.h"

namespace varnex {
namespace {

// Each test runs the whole calculator on a temporary folder: a Session starts on it, is changed
// through its entry line or fields, and closes through FormClose; then the files' bytes, or a
// second Session on the same folder, show what was kept. The TempDir is declared before the
// sessions, so the folder outlives them. A session holds the folder's lock while it lives, so a
// test ends the first session, or resets its lock, before starting another that has to save.
TEST(StartClose, FirstStartWithoutAFile) {
  TempDir dir;
  Session s(FilesIn(dir.path()));
  const Calculator& c = s.app.calc;
  EXPECT_EQ(c.STKDEPlabel(), "  0 ");
  // An empty stack shows every view line as a right-aligned zero, 28 characters wide.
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
  s.app.persist.script.savesAtClose = [] { return true; };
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
    s.app.persist.script = {&name,
                            [&] { return lines; },
                            [&] { return lines > 0; },
                            [&](const std::string& path, std::string&) {
                              savedTo = path;
                              return true;
                            },
                            nullptr,
                            nullptr};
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
  // Three lines: the heading, the one entry and the end mark.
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

// A folder in the state file's place is never read nor replaced; every file
// that cannot be written gets its message.
TEST(StartClose, AFileThatCannotBeWrittenGivesAMessage) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Varnex.USAV");
  Session s(FilesIn(dir.path()));
  ASSERT_EQ(s.host.messages.size(), 1u);
  EXPECT_EQ(s.host.messages[0], "state file " + dir / "Varnex.USAV" + " not read: not a file");
  s.app.persist.script.lineCount = [] { return std::size_t{5}; };
  s.app.persist.script.savesAtClose = [] { return true; };
  s.app.persist.script.saveAtClose = [](const std::string& path, std::string& error) {
    error = "cannot write " + path;
    return false;
  };
  s.app.FormClose();
  ASSERT_EQ(s.host.messages.size(), 3u);
  EXPECT_EQ(s.host.messages[1],
            "state not saved: cannot replace " + dir / "Varnex.USAV" + ": not a regular file");
  EXPECT_EQ(s.host.messages[2], "script not saved: cannot write " + dir / "Varnex.VSAV");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Varnex.USAV"));
}

// Pipes in the places of the state, script and history files, and a file of
// /proc that never ends: each is refused with a message, nothing blocks, and
// none of them is replaced at close.
TEST(StartClose, HostileFilesAreRefusedAndNeverReplaced) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  for (const std::string* p : {&files.state, &files.script, &files.history})
    ASSERT_EQ(::mkfifo(p->c_str(), 0600), 0);
  Session s(files);
  EXPECT_EQ(s.host.messages,
            (std::vector<std::string>{
                "state file " + files.state + " not read: not a file",
                "script file " + files.script + " not read: not a file",
                "register entry history " + files.history + " not read: not a file"}));
  s.Enter("5");
  s.app.regEntry.Histories[0] = {"1 *0+2"};
  s.app.script.InsertLine(1, "d a!^     4");
  s.host.messages.clear();
  s.app.FormClose();
  ASSERT_EQ(s.host.messages.size(), 3u);
  EXPECT_EQ(s.host.messages[0],
            "state not saved: cannot replace " + files.state + ": not a regular file");
  for (const std::string* p : {&files.state, &files.script, &files.history})
    EXPECT_EQ(std::filesystem::status(*p).type(), std::filesystem::file_type::fifo) << *p;
  if (!std::filesystem::exists("/proc/self/pagemap")) return;
  TempDir proc;
  std::filesystem::create_symlink("/proc/self/pagemap", proc / "Varnex.USAV");
  Session t(FilesIn(proc.path()));
  EXPECT_EQ(t.host.messages, std::vector<std::string>{"state file " + proc / "Varnex.USAV" +
                                                      " not read: larger than 1 MB"});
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
  // Only the soft limit is lowered, so the process may raise it again afterwards.
  small.rlim_cur = 4096;  // the state file is about 25 kB
  // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
  void (*prev)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  s.app.FormClose();
  // The limit holds for the whole process, so it is restored before the checks, where a failed
  // ASSERT would leave the test.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, prev);
  ASSERT_EQ(s.host.messages.size(), 1u);
  EXPECT_EQ(s.host.messages[0].rfind("state not saved: cannot write", 0), 0u);
  EXPECT_EQ(ReadBytes(dir / "Varnex.USAV"), old);
  EXPECT_EQ(FilesOf(dir.path()), (std::vector<std::string>{"Varnex.USAV", "Varnex.USAV.lock"}));
}

}  // namespace
}  // namespace varnex
