// Where the data files live.
#include "persist/data_files.h"

#include <gtest/gtest.h>

#include "persist_fixture.h"
#include "session_fixture.h"

namespace varnex {
namespace {

TEST(DataFiles, NamedAfterTheProgramOrFixedInAFolder) {
  struct Case {
    const char* exe;
    // Only an extension of the last path component is replaced: the dot in /a.b belongs to a
    // folder and the leading dot of .hidden starts a name, so both stay and .USAV is appended.
    const char* state;
  } cases[] = {{"/opt/calc/Varnex.exe", "/opt/calc/Varnex.USAV"},
               {"/usr/local/bin/varnex", "/usr/local/bin/varnex.USAV"},
               {"/a.b/varnex", "/a.b/varnex.USAV"},
               {"/x/.hidden", "/x/.hidden.USAV"}};
  for (const Case& c : cases) EXPECT_EQ(FilesBeside(c.exe).state, c.state) << c.exe;
  const DataFiles f = FilesBeside("/opt/calc/Varnex.exe");
  EXPECT_EQ(f.history, "/opt/calc/Varnex.TSAV");
  EXPECT_EQ(f.script, "/opt/calc/Varnex.VSAV");
  // Given a folder instead of a program, the stem is fixed as Varnex, and the trailing slash must
  // not be doubled.
  const DataFiles in = FilesIn("/tmp/d/");
  EXPECT_EQ(in.state, "/tmp/d/Varnex.USAV");
  EXPECT_EQ(in.history, "/tmp/d/Varnex.TSAV");
  EXPECT_EQ(in.script, "/tmp/d/Varnex.VSAV");
}

TEST(DataFiles, UserFolderFollowsTheBaseDirectoryConvention) {
  EXPECT_EQ(UserDataFolder("/data", "/home/u"), "/data/varnex");
  // A null, empty or relative first argument counts as unset, so the path is built from the home
  // folder.
  EXPECT_EQ(UserDataFolder(nullptr, "/home/u"), "/home/u/.local/share/varnex");
  EXPECT_EQ(UserDataFolder("", "/home/u"), "/home/u/.local/share/varnex");
  EXPECT_EQ(UserDataFolder("relative", "/home/u"), "/home/u/.local/share/varnex");
}

// A rebuild in the program's folder never reaches the data: they live in the
// user's folder, unless a portable copy says otherwise.
TEST(DataFiles, TheUserFolderUnlessAPortableCopySaysOtherwise) {
  TempDir dir;
  const DataFiles f = DefaultFiles(dir / "varnex", (dir / "xdg").c_str(), "/nowhere");
  EXPECT_EQ(f.state, dir / "xdg/varnex/Varnex.USAV");
  EXPECT_EQ(f.oldBase, dir / "varnex");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/varnex"));
  WriteBytes(dir / "varnex.portable", "");
  const DataFiles p = DefaultFiles(dir / "varnex", (dir / "xdg").c_str(), "/nowhere");
  EXPECT_EQ(p.state, dir / "varnex.USAV");
  EXPECT_TRUE(p.oldBase.empty());
  EXPECT_FALSE(OwnExecutablePath().empty());
}

// Files an earlier version kept beside the program are offered for moving
// once, at the first start that finds the data folder without files.
TEST(DataFiles, OldFilesBesideTheProgramAreOfferedForMovingOnce) {
  for (const Answer answer : {Answer::Yes, Answer::No}) {
    TempDir dir;
    const std::string xdg = dir / "xdg";
    WriteBytes(dir / "varnex.USAV", CrLf({"ST 77", "----end"}));
    WriteBytes(dir / "varnex.TSAV", CrLf({"T1 5 *0+2", "----end"}));
    const DataFiles files = DefaultFiles(dir / "varnex", xdg.c_str(), "/nowhere");
    {
      Session s(files, {answer});
      ASSERT_EQ(s.host.questions.size(), 1u);
      EXPECT_NE(s.host.questions[0].find(dir / "varnex.USAV, " + dir / "varnex.TSAV"),
                std::string::npos)
          << s.host.questions[0];
      EXPECT_EQ(s.app.calc.stack.DataStack[0].Re, answer == Answer::Yes ? 77 : 0);
      EXPECT_EQ(std::filesystem::exists(dir / "varnex.USAV"), answer == Answer::No);
      EXPECT_EQ(std::filesystem::exists(files.history), answer == Answer::Yes);
      s.app.persist.DONTbackupCheckBox = true;
      s.app.FormClose();
    }
    // Asked once: not again, whatever the answer was.
    Session again(files);
    EXPECT_TRUE(again.host.questions.empty());
  }
}

// The shell keeps its rule: no state without --files, and never the question.
TEST(DataFiles, TheShellNeverAsksAboutOldFiles) {
  TempDir dir;
  WriteBytes(dir / "varnex.USAV", CrLf({"ST 77", "----end"}));
  DataFiles files = DefaultFiles(dir / "varnex", (dir / "xdg").c_str(), "/nowhere");
  FakeHost host;
  App shell(host);
  shell.FormCreate(files, App::Recovery::Report);
  EXPECT_TRUE(host.questions.empty());
  EXPECT_TRUE(std::filesystem::exists(dir / "varnex.USAV"));
}

}  // namespace
}  // namespace varnex
