#include <algorithm>

#include "persist/persist_fixture.h"
#include "script/script_fixture.h"

namespace varnex {
namespace {

using Lines = std::vector<std::string>;

class Recording : public ScriptTest {};

TEST_F(Recording, CompileRecordsOnlyInVitoRecordsAndActs) {
  // Gives DUP and + something to work on, so the unchanged depth of 1 and value of 3 prove that
  // Compile did not run them.
  PushReal(3);
  Status(ScriptStatus::Compile);
  Press("DUP");
  Press("+");
  EXPECT_EQ(Bodies(), (Lines{">START", ".noop", ".DUP", ".+", ">END"}));
  EXPECT_EQ(script.ScriptLines[2], P(".DUP"));
  // The cursor starts at 2, on ">END", and each recorded line pushes it down by one, so two
  // presses leave it at 4, still on ">END".
  EXPECT_EQ(script.ScriptCursor, 4);
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 3);

  Status(ScriptStatus::InVito);
  Press("DUP");
  Press("+");
  EXPECT_EQ(Bodies(), (Lines{">START", ".noop", ".DUP", ".+", ".DUP", ".+", ">END"}));
  EXPECT_EQ(Re(0), 6);

  // The caption as shown, with the modes of the moment in the prefix.
  calc.SetAngleMode(AngleMode::Hyper);
  calc.SetJCheckbox(true);
  Status(ScriptStatus::Compile);
  Press("sinh");
  EXPECT_EQ(script.ScriptLines[6], "h j!^    .sinh");
}

TEST_F(Recording, NumbersFixedValuesAndComments) {
  Status(ScriptStatus::Compile);
  Enter("12");
  EXPECT_EQ(script.ScriptLines[2], P(" 12"));
  EXPECT_EQ(calc.EntryText, "");
  EXPECT_EQ(Depth(), 0);
  Enter("nonsense+");  // recorded as typed, no message in compile
  EXPECT_EQ(script.ScriptLines[3], P(" nonsense+"));
  EXPECT_EQ(calc.ERlabel, "        ");

  Click("SFIXEDVALUEbutton");
  EXPECT_EQ(script.PendingAction, "f");
  Enter("2*3");
  EXPECT_EQ(script.ScriptLines[4], P("f2*3"));
  EXPECT_EQ(script.PendingAction, "");
  EXPECT_EQ(script.LABELACTIONlabel, "f");

  // "(" on a comment line with an empty entry line offers its text.
  script.InsertLine(5, P("(first value)"));
  script.ScriptCursor = 5;
  Click("SCOMMENTbutton");
  EXPECT_TRUE(script.CommentPending);
  EXPECT_EQ(calc.EntryText, "(first value");
  Enter("(first value");
  EXPECT_EQ(script.ScriptLines[5], P("((first value)"));
  EXPECT_EQ(script.ScriptLines[6], P("(first value)"));
  EXPECT_FALSE(script.CommentPending);

  // In vito the number is recorded and entered.
  Status(ScriptStatus::InVito);
  Enter("7");
  EXPECT_EQ(script.ScriptLines[6], P(" 7"));
  EXPECT_EQ(Re(0), 7);
}

// A text understood only in part would replay as a value other than the one
// typed: it is refused before it is recorded, in either recording status.
TEST_F(Recording, APartlyUnderstoodNumberIsNotRecorded) {
  for (ScriptStatus status : {ScriptStatus::Compile, ScriptStatus::InVito}) {
    Status(status);
    const Lines before = Bodies();
    Enter("0.5+j*0.866");
    EXPECT_EQ(Bodies(), before);
    EXPECT_EQ(calc.ERlabel, "Entry?");
    EXPECT_EQ(calc.EntryText, "0.5+j*0.866");
    EXPECT_EQ(Depth(), 0);
  }
}

TEST_F(Recording, CommentAndFixedOutsideRecordingAreSwallowed) {
  Status(ScriptStatus::Compile);
  Click("SCOMMENTbutton");
  Status(ScriptStatus::Stop);
  // The pending comment outlives the change to Stop and takes this Enter: 5 is neither recorded
  // nor pushed, and the entry line keeps its text.
  Enter("5");
  EXPECT_TRUE(script.CommentPending);
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(calc.EntryText, "5");
  // Enter inside the entry line clears the comment in every status.
  calc.controls.Find("ENTRYComboBox")->edit("5");
  EXPECT_FALSE(script.CommentPending);
  EXPECT_EQ(script.ScriptLines.size(), 3u);
  Enter("5");
  EXPECT_EQ(Re(0), 5);
}

TEST_F(Recording, StructuresCarryOneSerialAndLeaveTheCursorInside) {
  // The serial is counted up before use, so 4 gives "005" to the three lines of the IF. The cursor
  // ends on "-ELSE", so what follows is recorded inside the IF branch.
  script.SerialCounter = 4;
  Status(ScriptStatus::Compile);
  Click("SIFbutton");
  EXPECT_EQ(Bodies(),
            (Lines{">START", ".noop", "-IF (005)", "-ELSE (005)", "-ENDIF (005)", ">END"}));
  EXPECT_EQ(script.ScriptCursor, 3);
  EXPECT_EQ(script.CompIXlabel, "005");

  Click("LOOPbutton");
  // A pressed digit is recorded like other buttons, as ".1"; a number entered in the entry line
  // would be recorded as " 1".
  Press("1");
  EXPECT_EQ(Bodies(), (Lines{">START", ".noop", "-IF (005)", "-DO (006)", ".1", "-LOOP (006)",
                             "-ELSE (005)", "-ENDIF (005)", ">END"}));
  Click("SWHILEbutton");
  Click("SREPEATbutton");
  // HALT has no partner to be matched with, so it takes no serial. It lands at index 7 and the
  // cursor rests on "-UNTIL (008)" at index 8, inside the innermost structure.
  Click("SHALTbutton");
  EXPECT_EQ(Bodies(), (Lines{">START", ".noop", "-IF (005)", "-DO (006)", ".1", "-WHILE (007)",
                             "-REPEAT (008)", "-HALT", "-UNTIL (008)", "-ENDWHILE (007)",
                             "-LOOP (006)", "-ELSE (005)", "-ENDIF (005)", ">END"}));
  EXPECT_EQ(script.ScriptLines[7], P("-HALT"));
  EXPECT_EQ(script.ScriptCursor, 8);
}

// The counter goes on past 999 and past seven digits: each structure gets a
// number of its own, and the file gives back the counter it was written with.
TEST_F(Recording, SerialsGoOnPastTheirThreeDigitsAndTheFileKeepsTheCounter) {
  const std::string path = ::testing::TempDir() + "/serials.VSAV";
  for (int32_t counter : {999, 12'345'678}) {
    Load({">START", ">END"});
    script.SerialCounter = counter;
    WriteBytes(path, script.FileText());
    script.SerialCounter = 0;
    ASSERT_TRUE(script.ReadFile(path));
    EXPECT_EQ(script.SerialCounter, counter);
    Status(ScriptStatus::Compile);
    Click("SIFbutton");
    Click("SWHILEbutton");
    Status(ScriptStatus::Stop);
    EXPECT_EQ(script.SerialCounter, counter + 2);
    const std::string first = SerialDigits(counter + 1), second = SerialDigits(counter + 2);
    EXPECT_NE(first, second);
    EXPECT_NE(
        std::find(script.ScriptLines.begin(), script.ScriptLines.end(), P("-IF (" + first + ")")),
        script.ScriptLines.end());
    EXPECT_NE(std::find(script.ScriptLines.begin(), script.ScriptLines.end(),
                        P("-WHILE (" + second + ")")),
              script.ScriptLines.end());
  }
  EXPECT_NE(script.FileText().find("COMPINDEX=12345680\r\n"), std::string::npos);
}

TEST_F(Recording, ScriptPanelButtonsDoNothingOutsideRecording) {
  Click("SIFbutton");
  Click("SHALTbutton");
  Click("SDELLINEbutton");
  Click("LABELbutton");
  EXPECT_EQ(script.ScriptLines.size(), 3u);
  EXPECT_EQ(script.PendingAction, "");
  // A refused button must not use up a serial either.
  EXPECT_EQ(script.SerialCounter, 0);
}

TEST_F(Recording, DelLineEdges) {
  Status(ScriptStatus::Compile);
  Load({">START", ".DUP", ">END", "", ":W", ";W"}, 5);
  Click("SDELLINEbutton");  // the last line stays
  EXPECT_EQ(script.ScriptLines.size(), 6u);
  script.ScriptCursor = 0;  // line 0 deletes line 1
  Click("SDELLINEbutton");
  EXPECT_EQ(Bodies(), (Lines{">START", ">END", " ", ":W", ";W"}));
  EXPECT_EQ(script.ScriptCursor, 1);
  Click("SDELLINEbutton");  // ">END" with words behind it
  EXPECT_EQ(Bodies(), (Lines{">START", " ", ":W", ";W"}));

  // Too few lines: nothing; an empty script is not touched by DelLine.
  script.SetLines({});
  Click("SDELLINEbutton");
  EXPECT_TRUE(script.ScriptLines.empty());
}

TEST_F(Recording, EmptyOrOneLineScriptGetsItsSkeleton) {
  for (Lines start : {Lines{}, Lines{P(".DUP")}}) {
    script.SetLines(start);
    script.ScriptCursor = -1;
    Status(ScriptStatus::Compile);
    Press("DROP");
    EXPECT_EQ(Bodies(), (Lines{">START", ".DROP", ">END"}));
    EXPECT_EQ(script.ScriptCursor, 2);
  }
  // Nothing is ever inserted in front of line 0.
  script.ScriptCursor = 0;
  Press("SWAP");
  EXPECT_EQ(Bodies(), (Lines{">START", ".SWAP", ".DROP", ">END"}));
}

TEST_F(Recording, StartAndEndButtons) {
  script.SetLines({});
  Status(ScriptStatus::Run);
  Click("SSTARTbutton");
  EXPECT_EQ(script.ScriptLines, (Lines{"         >START", "         >END"}));
  EXPECT_EQ(script.ScriptCursor, 1);
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);

  Load({">START", ".DUP", ">END", "", ":W", ";W"}, 5);
  Status(ScriptStatus::Compile);
  Click("SENDbutton");
  EXPECT_EQ(script.ScriptCursor, 2);
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Compile);
}

TEST_F(Recording, ClickOnAWordStartWhileRecordingSelectsTheLineAfterIt) {
  Load({">START", ".DUP", ">END", "", ":SQUARE", ".DUP", ";SQUARE"});
  Control* list = calc.controls.Find("SCRIPTlistbox");
  Status(ScriptStatus::Compile);
  // Lines are recorded in front of the cursor line, so a cursor on ":SQUARE" would put them
  // outside the word. Index 4 therefore becomes 5, and ">START" at 0 becomes 1; in Stop the
  // clicked line itself is selected.
  list->select(4);
  EXPECT_EQ(script.ScriptCursor, 5);
  list->select(0);
  EXPECT_EQ(script.ScriptCursor, 1);
  Status(ScriptStatus::Stop);
  list->select(4);
  EXPECT_EQ(script.ScriptCursor, 4);
  EXPECT_EQ(list->selected(), 4);
}

TEST_F(Recording, LinesAreCutTo255Characters) {
  Status(ScriptStatus::Compile);
  // 244 + 5 characters behind the prefix and the blank: the cut falls among the "π"s.
  std::string text(244, '1');
  for (int i = 0; i < 5; ++i) text += "\xCF\x80";
  Enter(text);
  const std::string& line = script.ScriptLines[2];
  // The limit counts characters, not bytes: 9 for the prefix, 1 blank and 244 digits make 254,
  // which leaves room for one "π" of the five. The line is thus 256 bytes long and must end in a
  // whole two-byte character.
  EXPECT_EQ(Utf8Length(line), 255u);
  EXPECT_EQ(line.substr(line.size() - 2), "\xCF\x80");
}

TEST_F(Recording, ConstantDefinitionFinishedInTheEntryLine) {
  Status(ScriptStatus::Compile);
  Click("SCONTSbutton");
  Word("COPPER");
  // The name alone does not finish the definition: the action and the name both wait for the value
  // from the entry line.
  EXPECT_EQ(script.PendingAction, "k");
  EXPECT_EQ(script.WordText, "COPPER");
  Enter("25");
  // The definition goes behind ">END" after a separator, not to the cursor, and the value 25 is
  // not pushed.
  EXPECT_EQ(Bodies(), (Lines{">START", ".noop", ">END", std::string(1, ' '), "#COPPER=25"}));
  EXPECT_EQ(script.ScriptLines[3], std::string(10, ' '));
  EXPECT_EQ(script.PendingAction, "");
  EXPECT_EQ(script.WordHistory, (Lines{"COPPER"}));
  EXPECT_EQ(calc.EntryHistory.front(), "25");
  EXPECT_EQ(Depth(), 0);

  Click("SCONSTbutton");
  Word("COPPER");
  Click("SCONSTbutton");
  Word("ZINC");  // undefined: dropped without a word
  // The first use is recorded as "c" and the name at index 2, in front of ">END". The use of ZINC
  // adds no line, so the count is the five lines from before plus this one.
  EXPECT_EQ(script.ScriptLines[2], P("cCOPPER"));
  EXPECT_EQ(script.ScriptLines.size(), 6u);
  EXPECT_EQ(script.PendingAction, "");
  EXPECT_NE(calc.ERlabel, "Entry?");
}

}  // namespace
}  // namespace varnex

namespace varnex {
namespace {

// A caption typed into the entry line records as its button does, not as a
// number line.
TEST_F(Recording, TypedCaptionRecordsAsItsButton) {
  Status(ScriptStatus::Compile);
  Enter("3");
  Enter("DUP");
  Enter("+");
  EXPECT_EQ(Bodies(), (Lines{">START", ".noop", " 3", ".DUP", ".+", ">END"}));
  EXPECT_EQ(Depth(), 0);
  // The cursor is still behind the three compiled lines, so the new ones follow them. Only these
  // are carried out: 5, DUP and * give 25.
  Status(ScriptStatus::InVito);
  Enter("5");
  Enter("DUP");
  Enter("*");
  EXPECT_EQ(Re(0), 25);
  EXPECT_NE(calc.ERlabel, "Entry?");
  EXPECT_EQ(Bodies(), (Lines{">START", ".noop", " 3", ".DUP", ".+", " 5", ".DUP", ".*", ">END"}));
}

}  // namespace
}  // namespace varnex
