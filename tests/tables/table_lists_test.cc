/*
 * Checks how tables A and B are loaded from files and read by a pointer on the stack, and the
 * path, label and line splitting helpers behind the loading. A typical test writes a file into its
 * own temporary directory, queues the path as the answer of the fake file dialog, and clicks the
 * load button. It then pushes a pointer, presses @A or @B, and compares the stack, the error line,
 * the selected line and the recorded echoes. The path must be queued before the click, because an
 * empty queue answers as a cancelled dialog.
 */
#include "tables/table_lists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/file_read.h"
#include "support/calc_fixture.h"
#include "support/fn_recorder.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// What the error line holds after a lookup that succeeds; compared exactly, blanks included.
const std::string kBlank8 = "        ";

// Three materials, then the odd lines the reader must cope with.
const char* const kMaterials = "water = 1\r\niron = 7.87\r\nlead = 11.3\r\n";
const char* const kMixed =
    "water = 1\r\n"
    "iron = 7.87\r\n"
    "lead = 11.3\r\n"
    "x =\r\n"
    "3+j4\r\n"
    "Ohm = 12 ; reference\r\n"
    "2*PI\r\n"
    "one = 1\r\n";

class TablesTest : public CalcTest {
 protected:
  // The process id and the test name in the directory name keep tests that run at the same time
  // out of each other's files.
  TablesTest()
      : dir(fs::temp_directory_path() /
            ("varnex_tables_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(dir);
    // Copies the echo text at each call, so a test can count lookups that echoed and show that
    // refused ones did not.
    calc.hooks.printEcho = [this] { echoes.push_back(calc.EchoText); };
  }
  ~TablesTest() override { fs::remove_all(dir); }

  // Binary mode keeps CR and LF exactly as given. The temporary stream closes at the end of its
  // statement, so the bytes are in the file before the path is returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  // Loads through the table's load button and the file dialog.
  void LoadA(const std::string& bytes) {
    host.files.push_back(Write("a.RLIS", bytes));
    Click("TABELLE1button");
  }
  void LoadB(const std::string& bytes) {
    host.files.push_back(Write("b.RLIS", bytes));
    Click("TABELLE2button");
  }
  TableLists& tables() { return app.tables; }

  fs::path dir;
  std::vector<std::string> echoes;
};

TEST_F(TablesTest, StartsEmptyWithItsLabels) {
  EXPECT_EQ(calc.controls.Find("TABELLE1label")->text(), "A-textfilename.RLIS");
  EXPECT_EQ(calc.controls.Find("TABELLE2label")->text(), "B-textfilename.RLIS");
  EXPECT_TRUE(calc.controls.Find("TABELLE1ListBox")->lines().empty());
  EXPECT_EQ(calc.controls.Find("TABELLE2edit")->text(), "");
  const Command* at = calc.FindCommand("@A");
  ASSERT_NE(at, nullptr);
  EXPECT_STREQ(at->component, "TABELLEATAbutton");
  EXPECT_EQ(at->group, 1);
  EXPECT_EQ(calc.FindCommand("tblA"), nullptr);  // load buttons are not found by caption
  // Empty tables refuse every pointer.
  PushReal(0);
  // A refused pointer stays on the stack, so the single 0 pushed above serves both presses.
  Press("@A");
  EXPECT_EQ(calc.ERlabel, "@A pointer       0 is out of range");
  Press("@B");
  EXPECT_EQ(calc.ERlabel, "@B pointer       0 is out of range");
}

TEST_F(TablesTest, AtAReadsTheRoundedLine) {
  LoadA(kMaterials);
  ASSERT_EQ(tables().A.lines.size(), 3u);
  struct Case {
    Ext pointer;
    Ext value;
    int line;
  } cases[] = {{1, 7.87L, 1},    {0, 1, 0},     {1.5L, 11.3L, 2}, {0.5L, 1, 0},
               {2.5L, 11.3L, 2}, {-0.5L, 1, 0}, {2.4L, 11.3L, 2}};
  for (const Case& k : cases) {
    // A cell below the pointer shows that the value replaces the pointer alone: 99 must still be
    // there and the depth must stay 2.
    PushReal(99);
    PushReal(k.pointer);
    Press("@A");
    EXPECT_EQ(Re(0), k.value) << static_cast<double>(k.pointer);
    EXPECT_EQ(Re(1), 99);
    EXPECT_EQ(Depth(), 2);
    EXPECT_EQ(tables().A.selected, k.line) << static_cast<double>(k.pointer);
    EXPECT_EQ(calc.ERlabel, kBlank8);
    calc.stack.StackClear();
  }
  EXPECT_EQ(echoes.size(), std::size(cases));
  EXPECT_EQ(echoes[0], "@A");
}

TEST_F(TablesTest, PointerRefusalsChangeNothing) {
  LoadA(kMaterials);
  LoadB(kMaterials);
  const Ext nan = std::numeric_limits<Ext>::quiet_NaN();
  struct Case {
    const char* name;
    Cell pointer;
    const char* caption;
    const char* message;
  } cases[] = {
      {"3 @A", Complex(3, 0, kindOdim), "@A", "@A pointer       3 is out of range"},
      {"-0.6 @A", Complex(-0.6L, 0, kindOdim), "@A", "@A pointer      -1 is out of range"},
      {"1e20 @A", Complex(1e20L, 0, kindOdim), "@A", "@A pointer 7483647 is out of range"},
      {"nan @A", Complex(nan, 0, kindOdim), "@A", "@A pointer 7483647 is out of range"},
      {"1+j1 @A", Complex(1, 1), "@A", "@A pointer is complex"},
      {"2.5 @B", Complex(2.5L, 0, kindOdim), "@B", "@B pointer       3 is out of range"},
      {"-1 @B", Complex(-1, 0, kindOdim), "@B", "@B pointer      -1 is out of range"},
      {"-1.5 @B", Complex(-1.5L, 0, kindOdim), "@B", "@B pointer      -1 is out of range"},
      {"2.002 @B", Complex(2.002L, 0, kindOdim), "@B", "@B pointer       3 is out of range"},
      {"1e20 @B", Complex(1e20L, 0, kindOdim), "@B", "@B pointer 7483647 is out of range"},
      {"-1e20 @B", Complex(-1e20L, 0, kindOdim), "@B", "@B pointer 7483647 is out of range"},
      {"nan @B", Complex(nan, 0, kindOdim), "@B", "@B pointer 7483647 is out of range"},
      {"0-j1 @B", Complex(0, -1), "@B", "@B pointer is complex"},
      {"0+jnan @B", Complex(0, nan), "@B", "@B pointer is complex"},
  };
  // Different selections in the two tables, neither of them -1, so that a refusal that moved or
  // cleared either one would show.
  tables().A.selected = 1;
  tables().B.selected = 2;
  for (Case& k : cases) {
    // NaN compares unequal to 0, so 0+jnan counts as complex, while a NaN real part with Im 0
    // stays real and meets the range check instead.
    k.pointer.ImValid = !(k.pointer.Im == 0);
    PushReal(5);
    calc.StackBackup();  // a known backup to compare with
    Push(k.pointer);
    Press(k.caption);
    EXPECT_EQ(calc.ERlabel, k.message) << k.name;
    EXPECT_EQ(Depth(), 2) << k.name;
    EXPECT_EQ(Re(1), 5) << k.name;
    // The backup was taken with only the 5 on the stack. A backup made by the refused command
    // would hold the pointer too and have depth 2.
    EXPECT_EQ(calc.stack.BackupDepth(), 1) << k.name;
    EXPECT_EQ(tables().A.selected, 1) << k.name;
    EXPECT_EQ(tables().B.selected, 2) << k.name;
    calc.stack.StackClear();
  }
  EXPECT_TRUE(echoes.empty());
}

TEST_F(TablesTest, AtAValueTexts) {
  LoadA(kMixed);
  struct Case {
    int line;
    Ext re, im;
    bool imValid;
  } cases[] = {
      {3, 3, 0, false},  // "x =": the pointer stays
      {4, 3, 4, true},   // rectangular, with the kind CellInit gives
      {5, 12, 0, false},
      {6, 2 * kPi, 0, false},
  };
  for (const Case& k : cases) {
    PushReal(k.line);
    Press("@A");
    EXPECT_EQ(Re(0), k.re) << k.line;
    EXPECT_EQ(Slot(0).ImValid, k.imValid) << k.line;
    if (k.imValid) {
      EXPECT_EQ(Slot(0).Im, k.im) << k.line;
    }
    // @A leaves kindOdim even on the rectangular 3+j4; a value interpolated by @B from a complex
    // line gets kindKart instead.
    EXPECT_EQ(Slot(0).Kind, kindOdim) << k.line;
    EXPECT_EQ(Depth(), 1);
    calc.stack.StackClear();
  }
  EXPECT_EQ(echoes.size(), 4u);  // the empty value still echoes
}

// A value understood only in part reads as one that does not evaluate: @A
// gives 0 (with no imaginary part), never the part that was understood.
TEST_F(TablesTest, APartlyUnderstoodValueIsNoValue) {
  LoadA("half = 0.5+j*0.866\r\ntwo = 1+j2+3+j4\r\n");
  for (int line : {0, 1}) {
    PushReal(line);
    Press("@A");
    EXPECT_EQ(Re(0), 0) << line;
    EXPECT_FALSE(Slot(0).ImValid) << line;
    calc.stack.StackClear();
  }
}

// A fraction as small as 0.0005 reads the line itself, while 0.002 already interpolates. An empty
// value counts as 0 between lines, so 2.5 gives 11.3 * 0.5 = 5.65, but read directly it leaves the
// pointer, so 3 gives 3. At 4.5, 3+j4 and 12 give 7.5+j2. The lower of the two lines becomes the
// selected one.
TEST_F(TablesTest, AtBReadsOrInterpolates) {
  LoadB(kMixed);
  // Derived by subtraction, not written as 0.002, because the results are compared for exact
  // equality and the literal may differ in its last bits.
  const Ext f1 = 1.002L - 1;
  struct Case {
    const char* name;
    Ext pointer;
    Ext re, im;
    bool imValid;
    int32_t kind;
    int line;
  } cases[] = {
      {"1.5", 1.5L, 7.87L * 0.5L + 11.3L * 0.5L, 0, false, kindOdim, 1},
      {"1.0005", 1.0005L, 7.87L, 0, false, kindOdim, 1},
      {"1.002", 1.002L, 7.87L * (1 - f1) + 11.3L * f1, 0, false, kindOdim, 1},
      {"-0.5", -0.5L, 1, 0, false, kindOdim, 0},
      {"2", 2, 11.3L, 0, false, kindOdim, 2},
      {"2.5 toward x =", 2.5L, 11.3L * 0.5L, 0, false, kindOdim, 2},
      {"3 x =", 3, 3, 0, false, kindOdim, 3},
      {"4.5 3+j4 and 12", 4.5L, 7.5L, 2, true, kindKart, 4},
      {"4 3+j4", 4, 3, 4, true, kindOdim, 4},
  };
  for (const Case& k : cases) {
    PushReal(k.pointer);
    Press("@B");
    EXPECT_EQ(calc.ERlabel, kBlank8) << k.name;
    EXPECT_EQ(Re(0), k.re) << k.name;
    EXPECT_EQ(Slot(0).ImValid, k.imValid) << k.name;
    if (k.imValid) {
      EXPECT_EQ(Slot(0).Im, k.im) << k.name;
    }
    EXPECT_EQ(Slot(0).Kind, k.kind) << k.name;
    EXPECT_EQ(tables().B.selected, k.line) << k.name;
    EXPECT_EQ(Depth(), 1) << k.name;
    calc.stack.StackClear();
  }
  EXPECT_EQ(echoes, std::vector<std::string>(std::size(cases), "@B"));
}

// The real line takes part with an imaginary part of 0: (3 + 1) / 2 = 2 and (4 + 0) / 2 = 2.
TEST_F(TablesTest, ComplexLineHalfwayToARealOne) {
  LoadB("3+j4\r\none = 1\r\n");
  PushReal(0.5L);
  Press("@B");
  EXPECT_EQ(Re(0), 2);
  EXPECT_EQ(Slot(0).Im, 2);
  EXPECT_EQ(Slot(0).Kind, kindKart);
}

// The two commands differ in what a restore returns to: @B saves the stack with its pointer still
// on it, whereas after @A the latest backup is the one from entering the pointer.
TEST_F(TablesTest, RestoreAfterAtAAndAtB) {
  LoadA(kMaterials);
  LoadB(kMaterials);
  Enter("5");
  Enter("1");
  Press("@A");
  EXPECT_EQ(Re(0), 7.87L);
  calc.StackRestore();  // @A took no backup: back before the entry of 1
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 5);

  Enter("1.5");
  Press("@B");
  calc.StackRestore();  // the pointer comes back
  EXPECT_EQ(Depth(), 2);
  EXPECT_EQ(Re(0), 1.5L);
}

// A single click fills the table's display with the line number, counted from 0, and the whole
// line. A double click puts the text after "=" into the entry line unevaluated, so the ";
// reference" remark comes along.
TEST_F(TablesTest, ClickShowsTheNumberedLineAndDoubleClickTakesTheValue) {
  LoadA(kMixed);
  Control* list = calc.controls.Find("TABELLE1ListBox");
  Control* edit = calc.controls.Find("TABELLE1edit");
  list->select(1);
  EXPECT_EQ(edit->text(), "  1 iron = 7.87");
  EXPECT_EQ(list->selected(), 1);
  list->select(5);
  EXPECT_EQ(edit->text(), "  5 Ohm = 12 ; reference");
  list->select(8);  // past the end: nothing selected, the display stays
  EXPECT_EQ(list->selected(), -1);
  EXPECT_EQ(edit->text(), "  5 Ohm = 12 ; reference");

  list->dblclick(1);
  EXPECT_EQ(calc.EntryText, "7.87");
  EXPECT_EQ(list->selected(), 1);
  list->dblclick(5);
  EXPECT_EQ(calc.EntryText, "12 ; reference");
  list->dblclick(6);  // 2*PI has no "=": nothing
  EXPECT_EQ(calc.EntryText, "12 ; reference");
  list->dblclick(3);  // "x =": an empty value text
  EXPECT_EQ(calc.EntryText, "");

  FnRecorder compile(calc, [](Sender) { return false; });
  list->dblclick(0);  // compile: only recorded
  EXPECT_EQ(calc.EntryText, "");
}

TEST_F(TablesTest, ALongMalformedLineReachesTheEntryLineCut) {
  // "x = " takes 4 bytes, so the line is exactly as long as a table allows and still loads. Each
  // \x80 is a UTF-8 continuation byte without a lead byte, so a cut that looks for a character
  // start finds none among them.
  LoadA("x = " + std::string(kTableLineBytesMax - 4, '\x80') + "\n1\n");
  ASSERT_EQ(tables().A.lines.size(), 2u);
  calc.controls.Find("TABELLE1ListBox")->dblclick(0);
  EXPECT_EQ(calc.EntryText, std::string(kEntryMaxChars, '\x80'));
  calc.EntryConfirm(false);
  EXPECT_EQ(calc.ERlabel, "Entry?");
  for (const std::string& item : calc.EntryHistory) EXPECT_LE(item.size(), kEntryMaxChars);
}

// Only a dot after the last slash starts an extension, so "dir.v2/data" keeps its directory. A
// leading dot counts as one too: ".hidden" becomes ".RLIS".
TEST(TablePaths, ExtensionIsForcedOnTheFileNameOnly) {
  struct Case {
    const char* chosen;
    const char* path;
  } cases[] = {
      {"data.txt", "data.RLIS"},         {"data", "data.RLIS"},
      {"data.RLIS", "data.RLIS"},        {"dir.v2/data", "dir.v2/data.RLIS"},
      {"/a.b/c.d.txt", "/a.b/c.d.RLIS"}, {"/home/x/.hidden", "/home/x/.RLIS"},
      {"dir/data.", "dir/data.RLIS"},
  };
  for (const Case& c : cases) EXPECT_EQ(RlisPath(c.chosen), c.path) << c.chosen;
  const std::string longPath = "/" + std::string(300, 'p') + ".txt";
  // The limit of 255 bytes applies after the extension is forced, so a path this long loses it.
  EXPECT_EQ(RlisPath(longPath), longPath.substr(0, 255));
  // The cut falls before a character that would not fit whole ("ä" is 2 bytes).
  const std::string umlauts = "/" + std::string(253, 'p') + "\xC3\xA4x.txt";
  // The slash and 253 letters fill 254 bytes; the two-byte character would end at byte 256, so the
  // result stops one byte short of the limit.
  EXPECT_EQ(RlisPath(umlauts), "/" + std::string(253, 'p'));
}

// Up to 18 bytes a path is shown whole; from 19 on the label is ".." and the last 19 bytes, so a
// path of 19 becomes a label of 21. In the last case those 19 bytes begin with the second half of
// a character, which is dropped, leaving 18.
TEST(TablePaths, LabelShowsShortPathsWholeAndTheTailOfLongOnes) {
  struct Case {
    std::string path, label;
  } cases[] = {
      {"/tmp/abc/data.RLIS", "/tmp/abc/data.RLIS"},                 // 18
      {"/tmp/abcd/data.RLIS", "../tmp/abcd/data.RLIS"},             // 19
      {"/home/users/tables/metals.RLIS", "../tables/metals.RLIS"},  // 30
      {"/srv/tables/metal-data.RLIS", "..les/metal-data.RLIS"},     // 27
      // The cut would fall inside a two-byte character: it starts after it.
      {"/x/\xC3\xA9"
       "bcdefghijklmn.RLIS",
       "..bcdefghijklmn.RLIS"},
  };
  for (const Case& c : cases) EXPECT_EQ(TableLabel(c.path), c.label) << c.path;
}

// CR LF counts as one end, and an end at the very end of the bytes starts no further line. In
// "mixed", the lone CR after CR LF and the second LF in a row each give an empty line. The s
// suffix keeps the zero byte inside the last literal.
TEST(TableFiles, LinesEndWithCrLfLfOrCr) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"crlf", "a = 1\r\nb = 2\r\n", {"a = 1", "b = 2"}},
      {"lf", "a\nb\n", {"a", "b"}},
      {"cr only", "a\rb\rc", {"a", "b", "c"}},
      {"mixed", "a\r\n\rb\n\nc", {"a", "", "b", "", "c"}},
      {"no end", "a", {"a"}},
      {"empty", "", {}},
      {"blank line", "\r\n", {""}},
      {"bytes kept", "\xC3\xA9 =\t7\0x\r"s, {"\xC3\xA9 =\t7\0x"s}},
  };
  for (const Case& c : cases) {
    TableLines lines;
    std::string why;
    ASSERT_TRUE(TableLines::Split(c.bytes, lines, why)) << c.name;
    EXPECT_EQ(lines.Copy(), c.lines) << c.name;
  }
}

TEST_F(TablesTest, LoadingReadsTheForcedNameAndSetsTheLabel) {
  // A decoy: the dialog returns this path, but the forced extension leads to data.RLIS. The two
  // files differ in both text and line count.
  const std::string txt = Write("data.txt", "wrong = 0\r\nwrong = 0\r\n");
  const std::string rlis = Write("data.RLIS", "a = 1\rb = 2\rc = 3");
  host.files.push_back(txt);
  Click("TABELLE2button");
  EXPECT_EQ(tables().B.lines.Copy(), (std::vector<std::string>{"a = 1", "b = 2", "c = 3"}));
  EXPECT_EQ(tables().B.label, ".." + rlis.substr(rlis.size() - 19));
  EXPECT_TRUE(host.messages.empty());

  // One line: the list fills, the label stays.
  host.files.push_back(Write("one.RLIS", "solo = 4\r\n"));
  Click("TABELLE2button");
  EXPECT_EQ(tables().B.lines.size(), 1u);
  EXPECT_EQ(tables().B.label, ".." + rlis.substr(rlis.size() - 19));

  // A cancelled dialog changes nothing.
  Click("TABELLE2button");
  // The file queue is empty by now, so the dialog answers as cancelled and the one-line table
  // stays.
  EXPECT_EQ(tables().B.lines.size(), 1u);
}

// A file that cannot be opened clears the lines and the selection but keeps the label. This
// differs from a file that is refused for what it is, which leaves the old table in place.
TEST_F(TablesTest, UnreadableFileLeavesAnEmptyList) {
  LoadA(kMaterials);
  tables().A.selected = 2;
  const std::string label = tables().A.label;
  host.files.push_back((dir / "missing.txt").string());
  Click("TABELLE1button");
  ASSERT_EQ(host.messages.size(), 1u);
  // The message names the path with the forced extension, not the one chosen in the dialog.
  EXPECT_EQ(host.messages[0], "cannot read " + (dir / "missing.RLIS").string());
  EXPECT_TRUE(tables().A.lines.empty());
  EXPECT_EQ(tables().A.selected, -1);
  EXPECT_EQ(tables().A.label, label);
  PushReal(0);
  Press("@A");
  EXPECT_EQ(calc.ERlabel, "@A pointer       0 is out of range");
}

TEST_F(TablesTest, WhatIsNoTableFileLeavesTheTableAsItWas) {
  LoadA(kMaterials);
  const std::vector<std::string> lines = tables().A.lines.Copy();
  fs::create_directories(dir / "folder.RLIS");
  // Opening a pipe for reading normally waits for a writer, and none comes here, so a loader that
  // simply opened it would hang the test.
  ASSERT_EQ(::mkfifo((dir / "pipe.RLIS").c_str(), 0600), 0);
  // Beyond the size limit, without writing it: a sparse file.
  { std::ofstream((dir / "huge.RLIS").string()); }
  // One byte over the limit; the stream above is closed by its own block before the file is
  // resized.
  ASSERT_EQ(::truncate((dir / "huge.RLIS").c_str(), kFileBytesMax + 1), 0);
  { std::ofstream((dir / "many.RLIS").string()) << std::string(kTableLinesMax + 1, '\n'); }
  {
    std::ofstream((dir / "long.RLIS").string())
        << "a = 1\r\nb = " << std::string(kTableLineBytesMax - 3, '2') << "\r\n";
  }
  // A file of /proc says it is empty and never ends.
  fs::create_symlink("/proc/self/pagemap", dir / "proc.RLIS");
  const struct {
    const char* file;
    std::string why;
  } cases[] = {{"folder.RLIS", "not a file"},
               {"pipe.RLIS", "not a file"},
               {"huge.RLIS", "larger than 64 MB"},
               {"many.RLIS", "more than 1000000 lines"},
               {"long.RLIS", "line 2 is longer than 4096 bytes"},
               {"proc.RLIS", "larger than 64 MB"}};
  for (const auto& k : cases) {
    if (k.file == std::string("proc.RLIS") && !fs::exists("/proc/self/pagemap")) continue;
    // Cleared for each file so that exactly one message per refusal can be required.
    host.messages.clear();
    host.files.push_back((dir / k.file).string());
    Click("TABELLE1button");
    ASSERT_EQ(host.messages.size(), 1u) << k.file;
    EXPECT_EQ(host.messages[0], "cannot read " + (dir / k.file).string() + ": " + k.why);
    // Table A is loaded once before the loop, so each refusal in turn must leave those same three
    // lines.
    EXPECT_EQ(tables().A.lines.Copy(), lines) << k.file;
  }
  // Exactly at the line limit a table loads.
  { std::ofstream((dir / "many.RLIS").string()) << std::string(kTableLinesMax, '\n'); }
  // The file was rewritten with one line end fewer than in the refused case; each gives an empty
  // line, and empty lines count towards the limit.
  host.files.push_back((dir / "many.RLIS").string());
  Click("TABELLE1button");
  EXPECT_EQ(tables().A.lines.size(), kTableLinesMax);
}

}  // namespace
}  // namespace varnex
