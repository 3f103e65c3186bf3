// The collector's text model: counters, erase, the file-name edit, and the write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "print/print_file.h"
#include "print_fixture.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;

class CollectorTest : public PrintTest {
 protected:
  CollectorTest()
      : dir(fs::temp_directory_path() /
            ("varnex_print_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(dir);
  }
  ~CollectorTest() override { fs::remove_all(dir); }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::size_t FilesInDir() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
  }
  fs::path dir;
};

TEST_F(CollectorTest, StartsEmptyAndHiddenWithTheDefaultName) {
  EXPECT_TRUE(Memo().empty());
  EXPECT_FALSE(collector().visible);
  EXPECT_EQ(calc.controls.Find("PRINTFILEnameEdit")->text(), "Varnexprint.txt");
  EXPECT_EQ(calc.controls.Find("TOTALlINESlabel")->text(), "lines");
  EXPECT_EQ(calc.controls.Find("THISPAGELINESliabe")->text(), "cursor");
  EXPECT_EQ(calc.controls.Find("Form3")->text(), "Printer text prepare");
}

TEST_F(CollectorTest, CountersFollowAppendsClicksAndErase) {
  for (int i = 0; i < 12; ++i) collector().AppendPrintLine("line " + std::to_string(i));
  EXPECT_EQ(collector().TOTALlINESlabel, "lines     12");
  calc.controls.Find("Memo1")->select(17);
  EXPECT_EQ(collector().THISPAGELINESliabe, "Pos=     17");
  Click("SpeedButton1");
  EXPECT_TRUE(Memo().empty());
  EXPECT_EQ(collector().TOTALlINESlabel, "lines      0");
  EXPECT_EQ(collector().THISPAGELINESliabe, "Pos=      0");
}

TEST_F(CollectorTest, UserEditsReplaceTheLines) {
  collector().AppendPrintLine("a");
  collector().AppendPrintLine("with\nbreak");  // a legend never splits a line
  EXPECT_EQ(Memo(), (std::vector<std::string>{"a", "with break"}));
  calc.controls.Find("Memo1")->type("a\r\nremark\n\nb");
  EXPECT_EQ(Memo(), (std::vector<std::string>{"a", "remark", "", "b"}));
  EXPECT_EQ(collector().Text(), "a\nremark\n\nb");
  calc.controls.Find("Memo1")->type("");
  EXPECT_TRUE(Memo().empty());
}

TEST_F(CollectorTest, TypingIntoTheFileNameIsUndone) {
  calc.controls.Find("PRINTFILEnameEdit")->type("other.txt");
  EXPECT_EQ(calc.controls.Find("PRINTFILEnameEdit")->text(), "Varnexprint.txt");
}

TEST_F(CollectorTest, WriteOnAnEmptyCollectorDoesNothing) {
  host.files.push_back((dir / "x.txt").string());
  Click("WRITETOFILEButton");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.files.size(), 1u);  // no dialog
  collector().FormClose();
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(CollectorTest, WritesTheLinesWithCrLfAndReplacesTheFileWhole) {
  collector().AppendPrintLine("first");
  collector().AppendPrintLine("");
  collector().AppendPrintLine("caf\xC3\xA9");
  const fs::path target = dir / "report.lst";
  std::ofstream(target) << "an older and much longer text";
  host.files.push_back(target.string());
  EXPECT_EQ(collector().ProposedName(), "Varnexprint.txt");
  Click("WRITETOFILEButton");
  EXPECT_EQ(host.messages, std::vector<std::string>{
                               "Take care with the filename: Varnex overwrites an existing file"});
  EXPECT_EQ(Read(target), "first\r\n\r\ncaf\xC3\xA9\r\n");
  EXPECT_EQ(FilesInDir(), 1u);  // no temporary file left behind
  EXPECT_EQ(collector().fileName, target.string());
  EXPECT_EQ(collector().ProposedName(), (dir / "report.txt").string());
  EXPECT_EQ(Memo().size(), 3u);

  // Cancelling the dialog writes nothing and keeps the name.
  Click("WRITETOFILEButton");
  EXPECT_EQ(collector().fileName, target.string());
}

TEST_F(CollectorTest, AFailedWriteSaysWhyAndKeepsTheMemo) {
  std::ofstream(dir / "plain") << "a file, not a folder";
  const std::string paths[] = {(dir / "missing" / "p.txt").string(),
                               (dir / "plain" / "p.txt").string(), dir.string()};
  collector().AppendPrintLine("keep me");
  for (const std::string& p : paths) {
    host.messages.clear();
    host.files.push_back(p);
    Click("WRITETOFILEButton");
    ASSERT_EQ(host.messages.size(), 2u) << p;
    EXPECT_EQ(host.messages[1].rfind("cannot ", 0), 0u) << host.messages[1];
    EXPECT_NE(host.messages[1].find(p + ": "), std::string::npos) << host.messages[1];
    EXPECT_EQ(Memo(), std::vector<std::string>{"keep me"});
    EXPECT_EQ(collector().fileName, p);  // the name is already the new one
  }
  EXPECT_EQ(FilesInDir(), 1u);  // only "plain": no temporary file left behind
}

TEST_F(CollectorTest, CloseWritesWhenThereAreLinesThenHides) {
  Set("PWIN3checkbox", true);
  collector().AppendPrintLine("x");
  host.files.push_back((dir / "closing.txt").string());
  collector().FormClose();
  EXPECT_EQ(Read(dir / "closing.txt"), "x\r\n");
  EXPECT_FALSE(collector().visible);
  EXPECT_TRUE(printer().PWIN3checkbox);  // the main window's box stays
}

TEST(PrintFile, ChangeFileExt) {
  EXPECT_EQ(ChangeFileExt("report.lst", ".txt"), "report.txt");
  EXPECT_EQ(ChangeFileExt("a.b/name", ".txt"), "a.b/name.txt");
  EXPECT_EQ(ChangeFileExt("/x/y.tar.gz", ".txt"), "/x/y.tar.txt");
}

}  // namespace
}  // namespace varnex
