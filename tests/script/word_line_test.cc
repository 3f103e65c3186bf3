/*
 * Names labels, calls, jumps and new words through the word line while compiling, and checks the
 * message, the recorded line and what stays pending. A script button first sets the pending
 * action, then Enter in the word line checks the name and either records the line or leaves the
 * action waiting for a better name. Messages count lines from 1, while the cursor and the expected
 * positions count from 0.
 */
#include <algorithm>

#include "script/script_fixture.h"

namespace varnex {
namespace {

using Lines = std::vector<std::string>;

class WordLine : public ScriptTest {
 protected:
  // Also called for each row of the message table, so it resets the status, the serial counter,
  // the pending action and the history along with the script.
  void SetUp() override {
    Status(ScriptStatus::Compile);
    script.SerialCounter = 0;
    script.PendingAction.clear();
    script.WordHistory.clear();
    Load({">START",   // 0
          ">LOOP1",   // 1
          ".DUP",     // 2
          ">END",     // 3
          "",         // 4
          ":SQUARE",  // 5
          ">INNER",   // 6
          ".DUP",     // 7
          ";SQUARE",  // 8
          "",         // 9
          ":CUBE",    // 10
          ".DUP",     // 11
          ";CUBE"},   // 12
         3);
  }
  // Presses the script button, names the target and returns the error line.
  std::string Name(const char* button, const std::string& name) {
    Click(button);
    Word(name);
    return calc.ERlabel;
  }
};

// Some messages refuse and some only warn. A label already used in another word is refused, as is
// a word calling itself or a jump into another word; a call to a later word or a jump backwards is
// recorded despite its message. The column stays tells the two apart.
TEST_F(WordLine, CheckMessagesForLabelsCallsAndJumps) {
  struct Case {
    const char* button;
    const char* name;
    int cursor;
    const char* message;
    const char* inserted;  // line recorded in front of the cursor line, or nullptr
    bool stays;            // PendingAction still set
  } cases[] = {
      {"LABELbutton", "START", 3, "label \">START\" exists, line    1", nullptr, true},
      {"LABELbutton", "LOOP1", 3, "label \"LOOP1\" exists, line      2 in >START", nullptr, true},
      {"LABELbutton", "INNER", 3, "label \"INNER\" exists, line      7 in :SQUARE", nullptr, true},
      {"LABELbutton", "NEW", 3, "", ">NEW", false},
      {"SCALLbutton", "SQUARE", 7, "call \"SQUARE\" is recursive in word :SQUARE line       6",
       nullptr, true},
      {"SCALLbutton", "CUBE", 7, "be careful to call later word \":CUBE\" from :SQUARE",
       "*CUBE (001)", false},
      {"SCALLbutton", "SQUARE", 3, "", "*SQUARE (001)", false},
      {"SCALLbutton", "NOPE", 3, "\"NOPE\" not found in :CUBE", nullptr, true},
      {"SJMPbutton", "INNER", 3, "label \"INNER\" is in word :SQUARE line      7", nullptr, true},
      {"SJMPbutton", "LOOP1", 3, "caution, label \"LOOP1\" is before JMP, DEAD LOOP!", "JMP LOOP1",
       false},
      {"SJMPbutton", "END", 2, "", "JMP END", false},
  };
  for (const Case& c : cases) {
    // A refused row leaves its action pending, and a recorded call uses up a serial. Without a
    // fresh start the next row would not see "(001)".
    SetUp();
    script.ScriptCursor = c.cursor;
    const Lines before = script.ScriptLines;
    EXPECT_EQ(Name(c.button, c.name), c.message) << c.button << " " << c.name;
    EXPECT_EQ(!script.PendingAction.empty(), c.stays) << c.button << " " << c.name;
    if (c.inserted) {
      EXPECT_EQ(script.ScriptLines[c.cursor], P(c.inserted)) << c.name;
      EXPECT_EQ(script.WordHistory.front(), c.name);
      EXPECT_EQ(script.WordText, "");
    } else {
      EXPECT_EQ(script.ScriptLines, before) << c.name;
      EXPECT_EQ(calc.scriptStatus, ScriptStatus::Compile) << c.name;
    }
  }
}

TEST_F(WordLine, JumpToAMissingLabelStopsTheStatus) {
  EXPECT_EQ(Name("SJMPbutton", "GONE"), "\"GONE\" not found in :CUBE");
  // Unlike a call to a missing word, which leaves Compile on, a jump to a missing label ends
  // recording, although the jump stays pending.
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
  EXPECT_EQ(script.PendingAction, "J");
}

TEST_F(WordLine, InvalidNamesAreIgnoredSilently) {
  for (const char* bad : {"1X", "X-1", "", "A B"}) {
    calc.SetError("before");
    EXPECT_EQ(Name("LABELbutton", bad), "before") << bad;
    EXPECT_EQ(script.PendingAction, ">");
  }
  // The box admits 15 characters and upper-cases letters.
  Word("abcdefghijklmnopq");
  // The label action is still pending after the bad names, so this name completes it. Of its 17
  // letters the last two are cut.
  EXPECT_EQ(script.ScriptLines[3], P(">ABCDEFGHIJKLMNO"));
}

TEST_F(WordLine, NewWordIsAppendedAndAnExistingOneEntered) {
  Name("SSUBbutton", "HALF");
  // The 13 lines gain a separator, a head and an end line, the last two with blanks for a prefix.
  // The cursor stays where it was.
  EXPECT_EQ(script.ScriptLines.size(), 16u);
  EXPECT_EQ(script.ScriptLines[13], std::string(10, ' '));
  EXPECT_EQ(script.ScriptLines[14], "         :HALF");
  EXPECT_EQ(script.ScriptLines[15], "         ;HALF");
  EXPECT_EQ(script.ScriptCursor, 3);
  Name("SSUBbutton", "HALF");
  EXPECT_EQ(script.ScriptLines.size(), 16u);
  // The second time nothing is added; the cursor goes to ";HALF", so lines recorded next land
  // inside the word.
  EXPECT_EQ(script.ScriptCursor, 15);
}

TEST_F(WordLine, KeysAndTheStaleCaption) {
  Control* box = calc.controls.Find("WORDcombobox");
  // A box still holding its own name counts as empty: the first key replaces the text and does not
  // add to it.
  script.WordText = "WORDCOMBOBOX";
  box->key('x');
  EXPECT_EQ(script.WordText, "X");
  box->key('1');
  box->key('\b');
  EXPECT_EQ(script.WordText, "X");
  Click("LABELbutton");
  box->key('\r');
  EXPECT_EQ(script.ScriptLines[3], P(">X"));
}

TEST_F(WordLine, HistoryKeepsEachNameOnceAndAtMost36) {
  for (int i = 0; i < 37; ++i) script.WORDComboBoxPut("N" + std::to_string(i));
  ASSERT_EQ(script.WordHistory.size(), 36u);
  // 37 names were put, newest first, so the oldest, N0, has dropped out.
  EXPECT_EQ(script.WordHistory.front(), "N36");
  EXPECT_EQ(script.WordHistory.back(), "N1");
  script.WORDComboBoxPut("n5");
  EXPECT_EQ(script.WordHistory.size(), 36u);
  EXPECT_EQ(script.WordHistory.front(), "n5");
  // Names are compared without regard to case: "n5" takes the place of "N5" and moves to the
  // front, so the size stays at 36 and no other name is lost.
  EXPECT_EQ(std::count(script.WordHistory.begin(), script.WordHistory.end(), "N5"), 0);
}

}  // namespace
}  // namespace varnex
