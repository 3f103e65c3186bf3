// Script files: the text written, reading back with serial recovery and the
// word history, line ends, cuts, and files that cannot be read or written.
#include "script/script_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/file_read.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The prefix is nine characters wide: the flags d, a, ! and ^ with one blank after the d, then
// four blanks. The command text therefore starts at index 9. Lines that carry no modes, such as "
// :SQUARE", use nine blanks in the same columns.
const std::string kP = "d a!^    ";  // a degree-mode prefix with the store box checked

// Gives each test a folder of its own. The process id and the test name are both part of the
// folder's name, so tests running side by side in different processes do not meet in one folder.
class ScriptFileTest : public ::testing::Test {
 protected:
  // The folder is removed before it is made, because one left behind by an aborted run would upset
  // the entry counts taken with FilesInDir.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("varnex_vsav_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // Binary mode keeps CR and LF exactly as given. The stream is a temporary that closes at the end
  // of the statement, so the bytes are on disk before the next call reads them.
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // A missing file yields an empty string just as an empty file does, so a test that cares about
  // the difference must also ask fs::exists.
  std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Counts the direct entries only: a subfolder is one entry whatever it holds. The empty braces
  // become the end iterator.
  std::size_t FilesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
  }

  fs::path dir;
};

// The three lines of a script in which nothing has been recorded yet. Closing must not write a
// file for them.
const Lines kFresh = {kP + ">START", kP + ".noop", kP + ">END"};
// Holds six lines including >END. The write test drops the last one to get its case of exactly
// five.
const Lines kFive = {kP + ">START", kP + " 5",          kP + "-DO (001)",
                     kP + ".I",     kP + "-LOOP (001)", kP + ">END"};

// Only the last extension of the last path component is replaced: "loop.x.y" keeps its ".x", and
// the dot in the folder "/a.d" is left alone. A lower-case ".vsav" becomes upper case, and a name
// without an extension gains one.
TEST(VsavPathTest, ExtensionForced) {
  const struct {
    const char* chosen;
    const char* path;
  } cases[] = {
      {"/a/b/loop.txt", "/a/b/loop.VSAV"},
      {"/a/b/loop", "/a/b/loop.VSAV"},
      {"/a/b/loop.vsav", "/a/b/loop.VSAV"},
      {"/a.d/loop", "/a.d/loop.VSAV"},
      {"loop.x.y", "loop.x.VSAV"},
      {"*.varnex", "*.VSAV"},
      {"/usr/bin/varnex", "/usr/bin/varnex.VSAV"},
  };
  for (const auto& c : cases) EXPECT_EQ(VsavPath(c.chosen), c.path) << c.chosen;
}

// The order is fixed: SL lines, then COMPINDEX, then WB lines. The number after COMPINDEX= is
// right-aligned in seven columns, so 1 is written behind six blanks. CR and LF inside a text each
// become one blank, which is why "a\r\nb" comes out with two.
TEST_F(ScriptFileTest, FileTextIsTheFormatWithCrLf) {
  const std::string text = ScriptFileText({kP + ">START", "         :SQUARE"}, 1, {"SQUARE", "B"});
  EXPECT_EQ(text,
            "SL d a!^    >START\r\nSL          :SQUARE\r\nCOMPINDEX=      1\r\n"
            "WB SQUARE\r\nWB B\r\n");
  // A line end inside a text would split it into two file lines.
  EXPECT_EQ(ScriptFileText({"a\r\nb"}, 0, {"X\nY"}), "SL a  b\r\nCOMPINDEX=      0\r\nWB X Y\r\n");
}

// The two writers have different thresholds. The button needs at least five lines, while closing
// also writes a shorter script as soon as it holds something beyond >START, .noop and >END. Three
// lines with ".+" are thus kept at close but not by the button.
TEST_F(ScriptFileTest, WriteOnlyAboveFourLinesCloseKeepsEveryRecordedLine) {
  const Lines four = {kP + ">START", kP + ".noop", kP + ".DUP", kP + ">END"};
  const Lines recordedThree = {kP + ">START", kP + ".+", kP + ">END"};
  const struct {
    const char* name;
    Lines lines;
    bool byButton, atClose;
  } cases[] = {
      {"empty", {}, false, false},
      {"fresh", kFresh, false, false},
      {"skeleton only", {kP + ">START", kP + ">END"}, false, false},
      {"three with a recorded line", recordedThree, false, true},
      {"four", four, false, true},
      {"five", Lines(kFive.begin(), kFive.end() - 1), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string button = Path("button.VSAV"), close = Path("close.VSAV");
    const ScriptWrite b = WriteScriptFile(button, c.lines, 3, {"W"});
    const ScriptWrite a = WriteScriptFileAtClose(close, c.lines, 3, {"W"});
    EXPECT_EQ(b.written, c.byButton);
    EXPECT_EQ(a.written, c.atClose);
    // Declining to write is not a failure, so the error stays empty in the skipped cases too.
    EXPECT_EQ(b.error, "");
    EXPECT_EQ(a.error, "");
    EXPECT_EQ(fs::exists(button), c.byButton);
    EXPECT_EQ(fs::exists(close), c.atClose);
    if (c.atClose) {
      EXPECT_EQ(Get("close.VSAV"), ScriptFileText(c.lines, 3, {"W"}));
    }
    // Both files go before the next case, otherwise its exists checks would see the result of this
    // one.
    fs::remove(button);
    fs::remove(close);
  }
}

// The lines include a UTF-8 character, a separator made only of blanks and lines with a blank
// prefix, so trimming or re-encoding on either side would show as a difference.
TEST_F(ScriptFileTest, RoundTrip) {
  const Lines lines = {kP + ">START",        kP + " 5",   kP + "*SQUARE (007)", kP + ".sinh",
                       "p j_d    .\xCF\x80", kP + ">END", "          ",         "         :SQUARE",
                       kP + ".DUP",          kP + ".*",   "         ;SQUARE"};
  const Lines history = {"SQUARE", "AGAIN"};
  const std::string path = Path("round.VSAV");
  ASSERT_TRUE(WriteScriptFile(path, lines, 12, history).written);
  const ScriptRead r = ReadScriptFile(path);
  ASSERT_EQ(r.status, ScriptRead::Loaded);
  EXPECT_EQ(r.lines, lines);
  EXPECT_EQ(r.wordHistory, history);
  // COMPINDEX gives 12 and the highest serial in the lines is 7; the larger one wins.
  EXPECT_EQ(r.serialCounter, 12);
  // Eleven SL lines, one COMPINDEX line and two WB lines make 14.
  EXPECT_EQ(r.fileLines, 14);
  ASSERT_TRUE(r.serialAfterLastLine.has_value());
  EXPECT_EQ(*r.serialAfterLastLine, 7);  // the COMPINDEX line comes after the last line
  EXPECT_EQ(FilesInDir(), 1u);           // no temporary left beside it
}

// The counter read back is the larger of COMPINDEX and the highest serial found on call and
// structure lines. Were it lower than a serial in use, later recording could hand out that number
// again, and a link would then go to the wrong structure. Numbers in brackets on value or label
// lines do not take part. Values too large for 32 bits stop at INT32_MAX: 4294967297 is 2^32 + 1
// and would wrap to 1 if it were merely truncated.
TEST_F(ScriptFileTest, SerialRecovery) {
  const struct {
    const char* name;
    std::string text;
    int32_t serial;
  } cases[] = {
      {"COMPINDEX above the lines",
       "SL " + kP + "-IF (009)\r\nSL " + kP + "-ENDIF (009)\r\nCOMPINDEX=     12\r\n", 12},
      {"no COMPINDEX: highest call", "SL " + kP + "*A (003)\nSL " + kP + "*B (007)\n", 7},
      {"lines above COMPINDEX", "SL " + kP + "-DO (041)\nCOMPINDEX=      2\n", 41},
      {"HALT carries no serial", "SL " + kP + "-HALT\nSL " + kP + ".DUP\n", 0},
      {"serials of other kinds do not count", "SL " + kP + " (123)\nSL " + kP + ">X (456)\n", 0},
      {"a negative COMPINDEX", "SL " + kP + "*A (004)\nCOMPINDEX=     -9\n", 4},
      {"COMPINDEX past 999", "SL " + kP + "*A (004)\nCOMPINDEX=   1000\n", 1000},
      {"COMPINDEX at the integer limit", "COMPINDEX=2147483647\nSL " + kP + ".DUP\n", INT32_MAX},
      {"COMPINDEX beyond it", "COMPINDEX=4294967297\nSL " + kP + ".DUP\n", INT32_MAX},
      {"COMPINDEX with more digits than an integer holds",
       "COMPINDEX=" + std::string(40, '9') + "\nSL " + kP + ".DUP\n", INT32_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put("s.VSAV", c.text);
    const ScriptRead r = ReadScriptFile(Path("s.VSAV"));
    ASSERT_EQ(r.status, ScriptRead::Loaded);
    EXPECT_EQ(r.serialCounter, c.serial);
  }
}

// CR, LF and CR LF each end one line, even when mixed in one file, and the last line needs no end.
// An SL line below COMPINDEX is still loaded.
TEST_F(ScriptFileTest, LineEndsKeysAndShortFiles) {
  Put("mixed.VSAV", "SL a\rSL b\nSL c\r\njunk\r\n\r\nWB N\rCOMPINDEX=      1\nSL d");
  ScriptRead r = ReadScriptFile(Path("mixed.VSAV"));
  ASSERT_EQ(r.status, ScriptRead::Loaded);
  EXPECT_EQ(r.lines, (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(r.wordHistory, Lines{"N"});
  // The eight are a, b, c, junk, the empty line, WB, COMPINDEX and d.
  EXPECT_EQ(r.fileLines, 8);  // skipped and empty lines count

  Put("sl_only.VSAV", "SL a\r\nSL b\r\n");
  r = ReadScriptFile(Path("sl_only.VSAV"));
  ASSERT_EQ(r.status, ScriptRead::Loaded);
  EXPECT_TRUE(r.wordHistory.empty());  // the caller empties the history

  Put("nothing_known.VSAV", "x\r\ny\r\n");
  r = ReadScriptFile(Path("nothing_known.VSAV"));
  ASSERT_EQ(r.status, ScriptRead::Loaded);  // an empty script, as the reader finds it
  EXPECT_TRUE(r.lines.empty());
  // There was no SL line, so there is no serial to report for the last one.
  EXPECT_FALSE(r.serialAfterLastLine.has_value());

  // Fewer than two lines means the file is ignored, which is neither a load nor an error. A
  // closing line end does not begin another line: "SL a\r\n" counts as one, whereas the two SL
  // lines above were enough to load.
  for (const char* text : {"", "SL a\r\n", "SL a", "\r\n"}) {
    Put("short.VSAV", text);
    r = ReadScriptFile(Path("short.VSAV"));
    EXPECT_EQ(r.status, ScriptRead::Ignored) << '"' << text << '"';
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.lines.empty());
  }
}

// The limit of 255 bytes applies to the text after the "SL " key. Cutting the first line at 255
// would leave half of the two-byte character, so all of it is dropped and 254 bytes remain; the
// plain 300-byte line keeps the full 255.
TEST_F(ScriptFileTest, LongLinesAreCutOnWholeCharactersAndHistoryAtMost36) {
  // 254 bytes, then a two-byte character across the 255-byte boundary.
  const std::string body = std::string(254, 'x') + "\xC2\xB5" + std::string(40, 'y');
  std::string text = "SL " + body + "\r\nSL " + std::string(300, 'z') + "\r\n";
  for (int i = 0; i < 40; ++i) text += "WB N" + std::to_string(i) + "\r\n";
  text += "WB " + body + "\r\n";
  Put("long.VSAV", text);
  const ScriptRead r = ReadScriptFile(Path("long.VSAV"));
  ASSERT_EQ(r.status, ScriptRead::Loaded);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0], std::string(254, 'x'));
  EXPECT_EQ(r.lines[1], std::string(255, 'z'));
  // The file offers 41 names and the first 36 stay, N0 to N35. The dropped ones still count as
  // lines: 2 + 40 + 1 = 43.
  ASSERT_EQ(r.wordHistory.size(), 36u);
  EXPECT_EQ(r.wordHistory.front(), "N0");
  EXPECT_EQ(r.wordHistory.back(), "N35");
  EXPECT_EQ(r.fileLines, 43);
}

TEST_F(ScriptFileTest, UnreadableFileSaysWhy) {
  const std::string missing = Path("missing.VSAV");
  ScriptRead r = ReadScriptFile(missing);
  EXPECT_EQ(r.status, ScriptRead::Failed);
  EXPECT_EQ(r.error, "cannot read " + missing + ": No such file or directory");
  EXPECT_TRUE(r.lines.empty());

  fs::create_directory(Path("folder.VSAV"));
  r = ReadScriptFile(Path("folder.VSAV"));
  EXPECT_EQ(r.status, ScriptRead::Failed);
  EXPECT_EQ(r.error, "cannot read " + Path("folder.VSAV") + ": not a file");

  // A script is held whole, so its size is bounded.
  { std::ofstream(Path("huge.VSAV")); }
  // Truncating upwards sets the size without writing 64 MB of data. One byte over the limit is
  // enough to be refused.
  ASSERT_EQ(::truncate(Path("huge.VSAV").c_str(), kFileBytesMax + 1), 0);
  r = ReadScriptFile(Path("huge.VSAV"));
  EXPECT_EQ(r.status, ScriptRead::Failed);
  EXPECT_EQ(r.error, "cannot read " + Path("huge.VSAV") + ": larger than 64 MB");

  // So is the count of its lines; a pipe is refused without blocking, and a
  // file of /proc that never ends stops at the size limit.
  Put("many.VSAV", std::string(kScriptFileLinesMax + 1, '\n'));
  // Opening a pipe for reading waits for a writer and there is none here, so a reader that opened
  // it in the ordinary way would hang the test.
  ASSERT_EQ(::mkfifo(Path("pipe.VSAV").c_str(), 0600), 0);
  // Files under /proc report a size of 0, so a check of the size alone would let this one pass;
  // the limit must also hold for the bytes actually read.
  fs::create_symlink("/proc/self/pagemap", Path("proc.VSAV"));
  const struct {
    const char* file;
    const char* why;
  } cases[] = {{"many.VSAV", "more than 1000000 lines"},
               {"pipe.VSAV", "not a file"},
               {"proc.VSAV", "larger than 64 MB"}};
  for (const auto& c : cases) {
    // The link can be made even where its target does not exist, so a system without this file is
    // skipped here.
    if (c.file == std::string("proc.VSAV") && !fs::exists("/proc/self/pagemap")) continue;
    r = ReadScriptFile(Path(c.file));
    EXPECT_EQ(r.status, ScriptRead::Failed) << c.file;
    EXPECT_EQ(r.error, "cannot read " + Path(c.file) + ": " + c.why) << c.file;
  }
}

TEST_F(ScriptFileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const Lines lines(kFive.begin(), kFive.end());
  // The parent is a regular file, or missing: nothing can be created there.
  Put("plain", "x");
  for (const std::string& path : {Path("plain") + "/s.VSAV", Path("nowhere") + "/s.VSAV"}) {
    const ScriptWrite w = WriteScriptFile(path, lines, 1, {});
    EXPECT_FALSE(w.written);
    // Searching backwards from position 0 tests for a prefix. The reason after it differs: one
    // parent is not a folder, the other does not exist.
    EXPECT_EQ(w.error.rfind("cannot write " + path + ": ", 0), 0u) << w.error;
  }
  EXPECT_EQ(WriteScriptFileAtClose(Path("nowhere") + "/s.VSAV", lines, 1, {}).error,
            "cannot write " + Path("nowhere") + "/s.VSAV: No such file or directory");

  // An old file whose name leaves no room for the temporary's suffix: the
  // write fails before anything is touched.
  const std::string name = std::string(250, 'n') + ".VSAV";
  // 250 + 5 = 255 bytes, the usual longest file name: the file itself can exist, but a longer name
  // beside it cannot.
  Put(name, "old contents");
  const ScriptWrite w = WriteScriptFile(Path(name), lines, 1, {});
  EXPECT_FALSE(w.written);
  EXPECT_NE(w.error, "");
  EXPECT_EQ(Get(name), "old contents");

  // A folder in the file's place cannot be replaced; no temporary remains.
  fs::create_directory(Path("taken.VSAV"));
  Put("taken.VSAV/inside", "x");
  // Here the temporary can be created and the failure comes only when it should take the final
  // name, hence "cannot replace" instead of "cannot write".
  const ScriptWrite t = WriteScriptFile(Path("taken.VSAV"), lines, 1, {});
  EXPECT_FALSE(t.written);
  EXPECT_EQ(t.error.rfind("cannot replace " + Path("taken.VSAV") + ": ", 0), 0u) << t.error;
  EXPECT_EQ(FilesInDir(), 3u);  // plain, the long-named file, the folder
}

TEST_F(ScriptFileTest, WriteReplacesAnOldFileWhole) {
  // The old file is longer than the new text, so writing over it in place without shortening it
  // would leave a tail of o's.
  Put("s.VSAV", std::string(5000, 'o'));
  ASSERT_TRUE(WriteScriptFile(Path("s.VSAV"), kFive, 1, {"W"}).written);
  EXPECT_EQ(Get("s.VSAV"), ScriptFileText(kFive, 1, {"W"}));
}

}  // namespace
}  // namespace varnex
