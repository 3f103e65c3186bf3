// PRINT in each mode, the register range and loop prints with their headings,
// separators and messages, the ^P echo, ENTER in ^P, and the regs trigger of !.
#include <gtest/gtest.h>

#include <limits>

#include "print_fixture.h"
#include "support/fn_recorder.h"

namespace varnex {
namespace {

// Drives the print commands through panel controls and key presses, then compares the collector's
// memo lines, the stack depth, the print mode and the error label with what is expected. The
// fixture gives each register a distinct value and name, so a printed line shows which register it
// came from. A print reads its limits from the range edits or from the top two stack entries,
// checks them, and only then adds a heading and register lines. The memo and the stack carry over
// from one step to the next within a test, so steps that need a fresh start erase or clear first.
const std::string kBlank8 = "        ";
const std::string kSep = "  -------------------";

class PrintCommandsTest : public PrintTest {
 protected:
  PrintCommandsTest() {
    // Register n holds n + 0.5 under the name "r" plus n: register 5 prints as 5.5 with the legend
    // r5.
    for (int n = 0; n < kRegisterCount; ++n)
      SetReg(n, n + 0.5L, fmtG, 17, 4, "r" + std::to_string(n));
  }
  // The separators in the memo, by the register number they stand before.
  std::vector<std::string> Separators() {
    std::vector<std::string> s;
    for (const std::string& l : Memo())
      if (l.find("---") != std::string::npos) s.push_back(l);
    return s;
  }
  // Fills both limits before choosing the range mode; PRINT is still left to the caller.
  void Regs(const std::string& from, const std::string& until) {
    Edit("PRINTfromregEdit", from);
    Edit("PRINTuntilregEdit", until);
    Set("PRINTregisterRange", true);
  }
};

// Neither edit has been filled in, and text without a number counts as 0, so the range is 0 to 0.
// The print also writes the numbers it used back into the edits.
TEST_F(PrintCommandsTest, RegsRangeWithPlaceholdersPrintsRegisterZero) {
  Set("PRINTregisterRange", true);
  EXPECT_FALSE(collector().visible);
  Press("PRINT");
  ASSERT_EQ(Memo().size(), 2u);
  EXPECT_EQ(Memo()[0], "Registers   0  -   0 ");
  EXPECT_EQ(Memo()[1], RegLine(0));
  EXPECT_EQ(printer().PRINTfromregEdit, "  0 ");
  EXPECT_EQ(printer().PRINTuntilregEdit, "  0 ");
  EXPECT_TRUE(collector().visible);
  EXPECT_TRUE(printer().PWIN3checkbox);
  EXPECT_TRUE(printer().mode == PrintMode::Regs);
}

TEST_F(PrintCommandsTest, RegsRangeHeadingSeparatorsAndEmptyLineBefore) {
  Regs("0", "10");
  Press("PRINT");
  EXPECT_EQ(Memo()[0], "Registers   0  -  10 ");
  // One heading plus the eleven registers 0 to 10, with no empty line first because the memo was
  // empty.
  EXPECT_EQ(Memo().size(), 12u);
  EXPECT_TRUE(Separators().empty());

  collector().PButtonClick();
  Regs("0", "30");
  Press("PRINT");
  EXPECT_EQ(Separators(), (std::vector<std::string>{" 10 " + kSep, " 20 " + kSep, " 30 " + kSep}));
  // Index 0 is the heading and 1 to 10 are registers 0 to 9, so the separator lands at 11, just
  // before register 10.
  EXPECT_EQ(Memo()[11], " 10 " + kSep);
  EXPECT_EQ(Memo()[12], RegLine(10));

  collector().PButtonClick();
  Regs("0", "28");
  Press("PRINT");
  // 0 to 28 has no separators although 0 to 30 has them, so crossing a multiple of ten is not
  // enough in a range print. The loop print does separate the same 0 to 28.
  EXPECT_TRUE(Separators().empty());
  Regs("5", "5");
  Press("PRINT");  // a listing after text: an empty line first
  const std::size_t n = Memo().size();
  EXPECT_EQ(Memo()[n - 3], "");
  EXPECT_EQ(Memo()[n - 2], "Registers   5  -   5 ");
  EXPECT_EQ(Memo()[n - 1], Line39("5.5", "r5"));
}

TEST_F(PrintCommandsTest, BadRegsRangesPrintNothing) {
  const std::pair<const char*, const char*> ranges[] = {
      {"-1", "3"}, {"3", "300"}, {"7", "6"}, {"abc", "-2"}, {"0", "4294967297"}};
  PushReal(1);
  for (auto [from, until] : ranges) {
    Regs(from, until);
    Press("PRINT");
    EXPECT_EQ(calc.ERlabel, "Print Registers out of range") << from << " " << until;
    EXPECT_TRUE(Memo().empty());
    EXPECT_FALSE(collector().visible);
  }
  // A refused range print leaves the stack as it was.
  EXPECT_EQ(Depth(), 1);
  // 647 is the tail of 2147483647, the largest signed 32-bit value, so the oversized limit was
  // held there and not wrapped.
  EXPECT_EQ(printer().PRINTuntilregEdit, "647 ");  // IntText4 keeps the last 3 digits
}

TEST_F(PrintCommandsTest, LoopPrintsTosToNosMinusOneAndDropsBoth) {
  PushReal(7);
  PushReal(4);      // NOS: until + 1
  // A limit may be slightly off a whole number: 2.05 counts as 2, while the next test has 2.2
  // refused. With 4 below it, the loop covers 2 to 4 - 1 = 3.
  PushReal(2.05L);  // TOS: from
  Set("PRNloopradiobutton", true);
  Press("PRINT");
  EXPECT_EQ(Memo(), (std::vector<std::string>{"printing registers   2  -   3  in DO LOOP mode",
                                              RegLine(2), RegLine(3)}));
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 7);
  // The loop mode serves for one print and then falls back to off.
  EXPECT_TRUE(printer().mode == PrintMode::Off);
  EXPECT_TRUE(printer().PWIN3checkbox);

  PushReal(29);
  PushReal(0);
  Press("^Ploop");  // ignores the mode
  EXPECT_EQ(Separators(), (std::vector<std::string>{" 10 " + kSep, " 20 " + kSep}));
  // The first loop print left three lines (heading, registers 2 and 3), so index 3 is the empty
  // line put before the second listing.
  EXPECT_EQ(Memo()[3], "");
  EXPECT_EQ(Memo()[4], "printing registers   0  -  28  in DO LOOP mode");
}

TEST_F(PrintCommandsTest, LoopLimitMessagesLeaveTheStack) {
  const Ext nan = std::numeric_limits<Ext>::quiet_NaN();
  struct RealCase {
    Ext nos, tos;
    std::string message;
  } reals[] = {
      {5, 5, "Start   5 is higher than end   4 for register loop"},
      {4, 2.2L, "Print loop limits out of range   2    4 "},
      {301, 0, "Print loop limits out of range   0  301 "},
      {4, -1, "Print loop limits out of range  -1    4 "},
      {nan, 1, "Print loop limits out of range   1  647 "},
  };
  for (const RealCase& k : reals) {
    // Refused limits stay on the stack, so they have to be cleared before the next case.
    calc.stack.StackClear();
    PushReal(k.nos);
    PushReal(k.tos);
    Set("PRNloopradiobutton", true);
    Press("PRINT");
    EXPECT_EQ(calc.ERlabel, k.message);
    EXPECT_TRUE(Memo().empty());
    EXPECT_EQ(Depth(), 2);
    // The mode returns to off even when the limits are refused.
    EXPECT_TRUE(printer().mode == PrintMode::Off);
  }
  calc.stack.StackClear();
  // The real parts 5 and 2 would make a valid loop; the imaginary part of NOS alone gets it
  // refused.
  Push(Complex(5, 1));
  Push(Complex(2, 0));
  Press("^Ploop");
  EXPECT_EQ(calc.ERlabel, "Print loop limits out of range   2    5 ");
  EXPECT_EQ(Depth(), 2);
}

TEST_F(PrintCommandsTest, CtrlPEchoPrintsTheResultWithItsCaption) {
  PushReal(3);
  PushReal(4);
  Press("+");
  EXPECT_TRUE(Memo().empty());  // off: no automatic prints
  Press("^P");
  EXPECT_TRUE(printer().mode == PrintMode::CtrlP);
  PushReal(5);
  Press("+");
  // The 7 left from 3 + 4 is added to 5, and the caption of the key becomes the legend.
  EXPECT_EQ(Memo(), std::vector<std::string>{Line39("12", "+")});
  EXPECT_EQ(calc.EntryText, "+");
  EXPECT_EQ(Depth(), 1);
  Press("DUP");  // no echo
  EXPECT_EQ(Memo().size(), 1u);

  Set("DROPAFTERcheckbox", true);
  Press("*");
  EXPECT_EQ(Memo().back(), Line39("144", "*"));
  // Printing has to come before the drop, or the line would lack the result 12 * 12 = 144.
  EXPECT_EQ(Depth(), 0);  // printed, then dropped
  EXPECT_EQ(calc.EchoText, "");

  Press("oP");
  Set("DROPAFTERcheckbox", false);
  PushReal(2);
  Press("1/x");
  // The count stays at 2, the lines for 12 and 144: 1/x added nothing.
  EXPECT_EQ(Memo().size(), 2u);
  calc.SetEntryText("half");
  Press("PRINT");  // off stops only the automatic prints
  EXPECT_EQ(Memo().back(), Line39("0.5", "half"));
}

TEST_F(PrintCommandsTest, EnterInCtrlPPrintsTheEntryText) {
  Press("^P");
  Enter(" 12 ");
  // The legend is the entry text as typed, with its blanks, while the number is printed without
  // them.
  EXPECT_EQ(Memo(), std::vector<std::string>{Line39("12", " 12 ")});
  EXPECT_EQ(calc.EntryText, "");
  calc.SetEntryText("3 j4");
  Click("ENTRYpolbutton");  // the echo and the entry both print, with "E-pol"
  ASSERT_EQ(Memo().size(), 3u);
  // The number ends in column 39 and the degree sign follows it. Line39 would count the sign's two
  // UTF-8 bytes as part of the width and shift the line.
  EXPECT_EQ(Memo()[1], Blanks(35) + "3 j4\xC2\xB0 E-pol");
  EXPECT_EQ(Memo()[2], Memo()[1]);
}

TEST_F(PrintCommandsTest, StoreToTheUntilRegisterPrintsTheRange) {
  Regs("18", "20");
  printer().PRINTuntilregEditExit();
  struct Case {
    const char* command;
    Ext address;
    bool prints;
  } cases[] = {{"!", 20, true}, {"!", 19, false}, {"+!", 20, false}};
  for (const Case& k : cases) {
    collector().PButtonClick();
    PushReal(42);
    PushReal(k.address);
    Press(k.command);
    EXPECT_EQ(!Memo().empty(), k.prints) << k.command << " " << static_cast<double>(k.address);
  }
  collector().PButtonClick();
  // With printing off, the same store to register 20 no longer triggers.
  Set("PRINToffRadiobutton", true);
  PushReal(42);
  PushReal(20);
  Press("!");
  EXPECT_TRUE(Memo().empty());
}

TEST_F(PrintCommandsTest, RecordingChecksComeFirstAndCoverThePrint) {
  std::vector<std::string> recorded;
  bool compile = true;
  // The hook notes the caption and returns whether the command may go on, so while compile is true
  // the commands are recorded but not carried out.
  FnRecorder hook(calc, [&](Sender s) {
    recorded.push_back(s ? CaptionOf(*s, false) : "?");
    return !compile;
  });
  PushReal(4);
  PushReal(2);
  for (const char* c : {"PRINT", "^P", "oP", "^Ploop"}) Press(c);
  EXPECT_EQ(recorded, (std::vector<std::string>{"PRINT", "^P", "oP", "^Ploop"}));
  EXPECT_TRUE(Memo().empty());
  // Both operands are still there, so ^Ploop was stopped before it took its limits.
  EXPECT_EQ(Depth(), 2);
  EXPECT_TRUE(printer().mode == PrintMode::Off);
  EXPECT_TRUE(collector().visible);  // ^Ploop shows the window before its check

  // In vito: ! to the until register records once and nothing for its print.
  compile = false;
  recorded.clear();
  Regs("0", "2");
  printer().PRINTuntilregEditExit();
  PushReal(2);
  Press("!");
  EXPECT_EQ(recorded, std::vector<std::string>{"!"});
  // The heading and registers 0 to 2, which shows that the print did run although it recorded
  // nothing of its own.
  EXPECT_EQ(Memo().size(), 4u);
}

TEST_F(PrintCommandsTest, RangeEditsOnEnterAndLeave) {
  Control* from = calc.controls.Find("PRINTfromregEdit");
  from->type(" 5x");
  EXPECT_EQ(printer().PrintFrom, 0);  // typing alone reads nothing
  printer().PRINTfromregEditEnter();
  // Entering the field reduces the text to its bare number for editing; leaving it pads the number
  // to three columns plus a blank and stores it in PrintFrom.
  EXPECT_EQ(printer().PRINTfromregEdit, "5");
  EXPECT_EQ(printer().fromCursor, 1);
  printer().PRINTfromregEditExit();
  EXPECT_EQ(printer().PRINTfromregEdit, "  5 ");
  EXPECT_EQ(printer().PrintFrom, 5);
  printer().PRINTuntilregEditEnter();
  EXPECT_EQ(printer().PRINTuntilregEdit, "0");  // "until" counts as 0
  EXPECT_EQ(printer().untilCursor, 0);
  Edit("PRINTuntilregEdit", "-12");
  EXPECT_EQ(printer().PRINTuntilregEdit, "-12 ");
  EXPECT_EQ(printer().PrintUntil, -12);
}

TEST_F(PrintCommandsTest, UpDownsBoundOnlyTheValuesReachedByClicking) {
  Control* up1 = calc.controls.Find("UpDown1");
  up1->step(+1);
  EXPECT_EQ(printer().PRINTfromregEdit, "1");
  Edit("PRINTfromregEdit", "299");
  // A click at 299 stays there, but the 500 typed next is kept, so the range check at print time
  // is still needed.
  up1->step(+1);
  EXPECT_EQ(printer().PRINTfromregEdit, "299");
  Edit("PRINTfromregEdit", "500");  // typed: used unchanged
  EXPECT_EQ(printer().PrintFrom, 500);
  calc.controls.Find("UpDown3")->step(+1);
  EXPECT_EQ(printer().EditDezimals, "17");
  calc.controls.Find("UpDown4")->step(-1);
  EXPECT_EQ(printer().FditDecimals, "2");
  Edit("FditDecimals", "1a2");
  EXPECT_EQ(printer().FditDecimals, "12");  // digits only
}

TEST_F(PrintCommandsTest, CollectorCheckBoxShowsAndHides) {
  Set("PWIN3checkbox", true);
  EXPECT_TRUE(calc.controls.Find("Form3")->visible());
  Set("PWIN3checkbox", false);
  EXPECT_FALSE(calc.controls.Find("Form3")->visible());
  // The print mode was never set and the stack is empty, yet PRINT still shows the window and
  // ticks the box to match.
  Press("PRINT");
  EXPECT_TRUE(calc.controls.Find("Form3")->visible());
  EXPECT_TRUE(calc.controls.Find("PWIN3checkbox")->checked());
}

}  // namespace
}  // namespace varnex
