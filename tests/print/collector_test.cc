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

// Each test works in a folder of its own under the system's temporary path. The process id and the
// test's name are both in the folder's name, so two tests, or two runs at the same time, do not
// see each other's files and FilesInDir counts only what its own test left there.
class CollectorTest : public PrintTest {
 protected:
  // current_test_info() is set here because gtest constructs the fixture while its test is already
  // the current one; outside a running test it would be null.
  CollectorTest()
      : dir(fs::temp_directory_path() /
            ("varnex_print_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(dir);
  }
  ~CollectorTest() override { fs::remove_all(dir); }
  // Binary mode keeps the CR LF pairs as they are on disk, so the comparisons see exact bytes.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Counts the direct entries of the folder, without descending. The braces stand for a default
  // directory_iterator, which is the end iterator.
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
  // Both counters put their number right-aligned in seven columns behind the caption: 12 becomes
  // five blanks and "12", and 0 becomes six blanks and "0".
  for (int i = 0; i < 12; ++i) collector().AppendPrintLine("line " + std::to_string(i));
  EXPECT_EQ(collector().TOTALlINESlabel, "lines     12");
  calc.controls.Find("Memo1")->select(17);
  EXPECT_EQ(collector().THISPAGELINESliabe, "Pos=     17");
  // The erase button has to reset the cursor position as well as the line count, or "Pos=" would
  // point into text that is gone.
  Click("SpeedButton1");
  EXPECT_TRUE(Memo().empty());
  EXPECT_EQ(collector().TOTALlINESlabel, "lines      0");
  EXPECT_EQ(collector().THISPAGELINESliabe, "Pos=      0");
}

TEST_F(CollectorTest, UserEditsReplaceTheLines) {
  collector().AppendPrintLine("a");
  collector().AppendPrintLine("with\nbreak");  // a legend never splits a line
  EXPECT_EQ(Memo(), (std::vector<std::string>{"a", "with break"}));
  // CR LF and a bare LF both end a line, and the two line feeds in a row keep an empty line
  // between "remark" and "b".
  calc.controls.Find("Memo1")->type("a\r\nremark\n\nb");
  EXPECT_EQ(Memo(), (std::vector<std::string>{"a", "remark", "", "b"}));
  EXPECT_EQ(collector().Text(), "a\nremark\n\nb");
  // Empty text means no lines at all, not one empty line; the write and the close depend on that
  // difference.
  calc.controls.Find("Memo1")->type("");
  EXPECT_TRUE(Memo().empty());
}

TEST_F(CollectorTest, TypingIntoTheFileNameIsUndone) {
  calc.controls.Find("PRINTFILEnameEdit")->type("other.txt");
  EXPECT_EQ(calc.controls.Find("PRINTFILEnameEdit")->text(), "Varnexprint.txt");
}

TEST_F(CollectorTest, WriteOnAnEmptyCollectorDoesNothing) {
  // The queued path is bait: a save dialog would take it from host.files, so a size that stays 1
  // shows that none was opened.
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
  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // the write. It is longer than the new content, so a write that did not replace the file whole
  // would leave a tail behind.
  std::ofstream(target) << "an older and much longer text";
  host.files.push_back(target.string());
  EXPECT_EQ(collector().ProposedName(), "Varnexprint.txt");
  Click("WRITETOFILEButton");
  EXPECT_EQ(host.messages, std::vector<std::string>{
                               "Take care with the filename: Varnex overwrites an existing file"});
  // The last line gets its CR LF too, the empty line is a bare CR LF, and the two UTF-8 bytes of
  // the accented letter pass unchanged.
  EXPECT_EQ(Read(target), "first\r\n\r\ncaf\xC3\xA9\r\n");
  EXPECT_EQ(FilesInDir(), 1u);  // no temporary file left behind
  EXPECT_EQ(collector().fileName, target.string());
  // The proposal is derived from the chosen name with its extension replaced, report.lst giving
  // report.txt, while fileName itself keeps what the user picked.
  EXPECT_EQ(collector().ProposedName(), (dir / "report.txt").string());
  EXPECT_EQ(Memo().size(), 3u);

  // Cancelling the dialog writes nothing and keeps the name.
  Click("WRITETOFILEButton");
  // The one queued path was used up by the first write, so the fake host has nothing to return and
  // the second dialog counts as cancelled.
  EXPECT_EQ(collector().fileName, target.string());
}

TEST_F(CollectorTest, AFailedWriteSaysWhyAndKeepsTheMemo) {
  std::ofstream(dir / "plain") << "a file, not a folder";
  // Three ways for a write to fail: the parent folder does not exist, the parent is a regular
  // file, and the target is itself a folder.
  const std::string paths[] = {(dir / "missing" / "p.txt").string(),
                               (dir / "plain" / "p.txt").string(), dir.string()};
  collector().AppendPrintLine("keep me");
  for (const std::string& p : paths) {
    // Cleared in each round so that index 0 is the overwrite caution and index 1 is the reason for
    // this path.
    host.messages.clear();
    host.files.push_back(p);
    Click("WRITETOFILEButton");
    // ASSERT rather than EXPECT, because the next lines index messages[1].
    ASSERT_EQ(host.messages.size(), 2u) << p;
    // rfind with position 0 matches only at the start of the string, so this is a prefix test.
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
  // Closing with lines in the memo goes through the same save dialog as the button, so a path must
  // be queued first.
  host.files.push_back((dir / "closing.txt").string());
  collector().FormClose();
  EXPECT_EQ(Read(dir / "closing.txt"), "x\r\n");
  EXPECT_FALSE(collector().visible);
  EXPECT_TRUE(printer().PWIN3checkbox);  // the main window's box stays
}

// Only text that was never saved is asked about: after a write, an edit or a
// print makes it unsaved again; a cancelled save leaves it unsaved, and the
// end of the program is refused then.
TEST_F(CollectorTest, TheEndAsksOnlyForUnsavedTextAndACancelKeepsIt) {
  EXPECT_TRUE(collector().QueryEnd());  // nothing to save
  collector().AppendPrintLine("x");
  EXPECT_TRUE(collector().Unsaved());
  EXPECT_FALSE(collector().QueryEnd());  // the dialog cancelled: no file chosen
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(Memo(), std::vector<std::string>{"x"});
  host.files.push_back((dir / "saved.txt").string());
  EXPECT_TRUE(collector().QueryEnd());
  EXPECT_FALSE(collector().Unsaved());
  host.messages.clear();
  EXPECT_TRUE(collector().QueryEnd());  // saved: no question
  collector().SetText("x", 0);
  EXPECT_FALSE(collector().Unsaved());  // the same text
  collector().SetText("x\nremark", 0);
  EXPECT_TRUE(collector().Unsaved());
  Click("SpeedButton1");  // erased: nothing left to lose
  EXPECT_FALSE(collector().Unsaved());
  EXPECT_TRUE(collector().QueryEnd());
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(CollectorTest, PdfProposesThePrintNameAndNeverLeavesAHalfFile) {
  std::vector<std::string> rendered;
  std::string title;
  bool draws = true;
  // Stands in for the PDF drawing and records what it was given. It fills pdf even when it reports
  // failure, so an untouched target file later proves that the return value decides, not the
  // buffer.
  const PdfRenderer render = [&](const std::vector<std::string>& lines, const std::string& t,
                                 std::string& pdf, std::string& error) {
    rendered = lines;
    title = t;
    if (!draws) error = "the PDF could not be drawn";
    pdf = "%PDF pages";
    return draws;
  };
  collector().PDFbuttonClick(render);  // an empty memo: no dialog
  EXPECT_TRUE(host.patterns.empty());
  collector().AppendPrintLine("1.5 \xCF\x80");
  // Only a name is set and no such file is created, which is why the folder holds a single entry
  // at the end.
  collector().fileName = (dir / "log.lst").string();
  const fs::path target = dir / "out.pdf";
  host.files.push_back(target.string());
  collector().PDFbuttonClick(render);
  EXPECT_EQ(host.patterns.back(), "*.pdf");  // the fake host's SaveFile
  EXPECT_EQ(rendered, std::vector<std::string>{"1.5 \xCF\x80"});
  // The renderer gets the last part of the path as title, not the whole path.
  EXPECT_EQ(title, "out.pdf");
  EXPECT_EQ(Read(target), "%PDF pages");
  EXPECT_EQ(collector().fileName, (dir / "log.lst").string());  // the print file's name stays
  // Drawing fails, or the folder is not there: a message, the old file and
  // the memo as they were, no stray file.
  draws = false;
  host.files.push_back(target.string());
  collector().PDFbuttonClick(render);
  draws = true;
  // Drawing works again here, so this failure can only come from writing into a folder that does
  // not exist.
  host.files.push_back((dir / "missing" / "x.pdf").string());
  collector().PDFbuttonClick(render);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0], "the PDF could not be drawn");
  EXPECT_EQ(host.messages[1].rfind("cannot write " + (dir / "missing" / "x.pdf").string(), 0), 0u)
      << host.messages[1];
  // Neither failure touched the PDF that the first, successful call had written.
  EXPECT_EQ(Read(target), "%PDF pages");
  EXPECT_EQ(Memo(), std::vector<std::string>{"1.5 \xCF\x80"});
  EXPECT_EQ(FilesInDir(), 1u);
}

// Only the part behind the last dot of the last path component is replaced. In "a.b/name" the dot
// belongs to the folder, so the extension is appended, and "y.tar.gz" loses just ".gz".
TEST(PrintFile, ChangeFileExt) {
  EXPECT_EQ(ChangeFileExt("report.lst", ".txt"), "report.txt");
  EXPECT_EQ(ChangeFileExt("a.b/name", ".txt"), "a.b/name.txt");
  EXPECT_EQ(ChangeFileExt("/x/y.tar.gz", ".txt"), "/x/y.tar.txt");
}

}  // namespace
}  // namespace varnex
