// Two instances on one folder, in every order: the one that did not read the
// newer files never saves over them; it writes its own beside them and says so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "persist/session_guard.h"
#include "persist_fixture.h"
#include "session_fixture.h"

namespace varnex {
namespace {

bool Has(const std::vector<std::string>& names, const std::string& prefix) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
}

std::string ConflictOf(const std::string& dir, const std::string& name) {
  for (const std::string& n : FilesOf(dir))
    if (n.rfind(name + ".conflict-", 0) == 0) return dir + "/" + n;
  return {};
}

// What A saved: 111 in R20, a register name, a stack top.
void Work(Session& s) {
  Cell v = s.app.calc.regs.RegCells[20];
  v.Re = 111;
  s.app.calc.regs.SetCell(20, v);
  s.app.calc.regs.SetName(20, "flow");
  s.Enter("42");
}

TEST(TwoInstances, TheSecondSavesBesideWhatTheFirstSavedMeanwhile) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  std::optional<Session> a(std::in_place, files);
  Session b(files);
  ASSERT_TRUE(b.app.persist.saveBlocked);
  b.Enter("7");
  Work(*a);
  a->app.FormClose();
  const std::string saved = ReadBytes(files.state);
  a.reset();
  // B takes the folder over (no recovery files: A ended cleanly)...
  EXPECT_FALSE(b.app.RetryLock());
  EXPECT_TRUE(b.host.questions.empty());
  EXPECT_FALSE(b.Ctl("DONTbackupCheckBox").checked());
  // ... and its close keeps A's work.
  b.host.messages.clear();
  b.app.FormClose();
  EXPECT_EQ(ReadBytes(files.state), saved);
  const std::string beside = ConflictOf(dir.path(), "Varnex.USAV");
  ASSERT_FALSE(beside.empty());
  ASSERT_EQ(b.host.messages.size(), 1u);
  EXPECT_EQ(b.host.messages[0], "state saved as " + beside + ": " + files.state +
                                    " is not what this session read (another Varnex may have "
                                    "saved there)");
  b.app.lock.reset();
  Session next(files);
  EXPECT_EQ(next.app.calc.regs.RegCells[20].Re, 111);
  EXPECT_EQ(next.app.calc.regs.RegProps[20].Name, "flow");
  EXPECT_EQ(next.app.calc.stack.DataStack[0].Re, 42);
  // What B had is in its conflict file, whole.
  EXPECT_NE(ReadBytes(beside).find("\r\nST 7.0"), std::string::npos);
}

TEST(TwoInstances, TheSecondSavesAsUsualWhenTheFirstSavedNothing) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  WriteBytes(files.state, CrLf({"ST 9"}));
  std::optional<Session> a(std::in_place, files);
  Session b(files);
  b.Enter("5");
  a->app.persist.DONTbackupCheckBox = true;
  a->app.FormClose();
  a.reset();
  // Not retried before the close: the close tries once more itself.
  b.app.FormClose();
  EXPECT_EQ(b.host.messages.size(), 1u);  // only the start's
  EXPECT_NE(ReadBytes(files.state).find("ST 5.0"), std::string::npos);
  EXPECT_FALSE(Has(FilesOf(dir.path()), "Varnex.USAV.conflict-"));
}

TEST(TwoInstances, TheSecondSavesNothingWhileTheFirstRuns) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  Session a(files);
  Session b(files);
  b.Enter("5");
  EXPECT_TRUE(b.app.RetryLock());  // still to be retried
  b.app.FormClose();
  EXPECT_EQ(b.host.messages.back(),
            "Nothing was saved: another Varnex still uses the folder " + dir.path() + ".");
  EXPECT_EQ(FilesOf(dir.path()), std::vector<std::string>{"Varnex.USAV.lock"});
}

// The first has read nothing when the second saves: a folder without files
// at the first's start is no licence to save over what came since.
TEST(TwoInstances, AFileThatAppearedIsNotSavedOver) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  Session a(files);
  a.Enter("1");
  WriteBytes(files.state, CrLf({"ST 2", "----end"}));
  WriteBytes(files.script, CrLf({"SL d a!^    >START", "SL d a!^     3", "SL d a!^    >END",
                                 "COMPINDEX=      0"}));
  a.app.script.InsertLine(1, "d a!^     4");
  a.app.FormClose();
  EXPECT_EQ(ReadBytes(files.state), CrLf({"ST 2", "----end"}));
  EXPECT_FALSE(ConflictOf(dir.path(), "Varnex.USAV").empty());
  EXPECT_FALSE(ConflictOf(dir.path(), "Varnex.VSAV").empty());
  ASSERT_EQ(a.host.messages.size(), 2u);
  EXPECT_EQ(a.host.messages[1].rfind("script saved as " + ConflictOf(dir.path(), "Varnex.VSAV"), 0),
            0u);
}

TEST(TwoInstances, ConflictNamesNeverTakeAnExistingFile) {
  TempDir dir;
  const std::string first = ConflictPath(dir / "Varnex.USAV");
  EXPECT_EQ(first.rfind(dir / "Varnex.USAV.conflict-", 0), 0u);
  EXPECT_EQ(first.size(), (dir / "Varnex.USAV.conflict-YYYYMMDD-HHMMSS").size());
  WriteBytes(first, "x");
  std::string second = ConflictPath(dir / "Varnex.USAV");
  // The clock may have moved on to the next second meanwhile.
  if (second.size() != first.size()) {
    EXPECT_EQ(second, first + "-2");
    WriteBytes(second, "x");
    EXPECT_EQ(ConflictPath(dir / "Varnex.USAV"), first + "-3");
  }
}

// A lock file that cannot be opened for writing is nobody's lock.
TEST(TwoInstances, ALockThatCannotBeTakenIsNotOwned) {
  TempDir dir;
  const DataFiles files = FilesIn(dir.path());
  std::filesystem::create_directory(dir / "Varnex.USAV.lock");
  WriteBytes(files.state, CrLf({"ST 9"}));
  Session s(files);
  ASSERT_EQ(s.host.messages.size(), 1u);
  EXPECT_EQ(s.host.messages[0], "The folder " + dir.path() + " cannot be locked (" +
                                    dir / "Varnex.USAV.lock" +
                                    ": Is a directory): this Varnex saves nothing when it closes.");
  EXPECT_EQ(s.app.calc.stack.DataStack[0].Re, 9);
  EXPECT_TRUE(s.Ctl("DONTbackupCheckBox").checked());
  s.Enter("5");
  EXPECT_TRUE(s.app.RetryLock());
  s.app.FormClose();
  EXPECT_EQ(ReadBytes(files.state), CrLf({"ST 9"}));
  // A link in its place, to a pipe here, is refused the same way, unopened.
  TempDir other;
  ASSERT_EQ(::mkfifo((other / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(other / "fifo", other / "Varnex.USAV.lock");
  Session t(FilesIn(other.path()));
  EXPECT_TRUE(t.app.persist.saveBlocked);
  EXPECT_EQ(std::filesystem::status(other / "fifo").type(), std::filesystem::file_type::fifo);
}

}  // namespace
}  // namespace varnex
