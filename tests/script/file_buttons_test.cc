/*
 * Saves a script through the write button, reads it back through the read button and runs it, to
 * show that the file carries the lines, the serial counter and the word history. The fake host's
 * queue of file names answers the dialogs, so each click needs its path pushed first.
 */
#include <filesystem>

#include "script/script_fixture.h"

namespace varnex {
namespace {

class FileButtons : public ScriptTest {};

TEST_F(FileButtons, WrittenScriptReadsBackAndRunsTheSame) {
  const auto dir = std::filesystem::temp_directory_path() / "varnex_script_buttons";
  std::filesystem::create_directories(dir);
  Load({">START", "f3", "*SQUARE (007)", ">END", "", ":SQUARE", ".DUP", ".*", ";SQUARE"});
  script.SerialCounter = 7;
  script.WordHistory = {"SQUARE"};
  host.files.push_back((dir / "square.txt").string());
  Click("SWRITEFbutton");
  // The chosen extension is replaced by .VSAV on writing, and on reading too: "square.any" finds
  // the same file.
  EXPECT_EQ(script.ScriptFileName, (dir / "square.VSAV").string());
  EXPECT_TRUE(std::filesystem::exists(dir / "square.VSAV"));

  const std::vector<std::string> written = script.ScriptLines;
  Load({">START", ">END"});
  // Counter and history are wiped so that the values checked after reading can only come from the
  // file.
  script.SerialCounter = 0;
  script.WordHistory.clear();
  host.files.push_back((dir / "square.any").string());
  Click("SREADFbutton");
  // The dialog starts in the folder of the script file.
  EXPECT_EQ(host.patterns.back(), dir.string() + "/*.VSAV");
  EXPECT_EQ(script.ScriptLines, written);
  EXPECT_EQ(script.SerialCounter, 7);
  EXPECT_EQ(script.WordHistory, std::vector<std::string>{"SQUARE"});
  EXPECT_EQ(script.ScriptCursor, 1);
  Click("SRUNbutton");
  while (calc.scriptStatus == ScriptStatus::Run) script.IdleTimer1Timer();
  // The word squares the 3 pushed by "f3".
  EXPECT_EQ(Re(0), 9);

  // A file that cannot be read leaves the script as it was and says why.
  host.files.push_back((dir / "missing.VSAV").string());
  Click("SREADFbutton");
  EXPECT_EQ(script.ScriptLines, written);
  EXPECT_NE(calc.ERlabel.find("missing.VSAV"), std::string::npos) << calc.ERlabel;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace varnex
