#include <gtest/gtest.h>

#include "support/calc_fixture.h"

namespace varnex {
namespace {

class EntryLineTest : public CalcTest {};

// The placeholder counts as no entry: confirming it clears the line but leaves stack and history
// as they were.
TEST_F(EntryLineTest, PlaceholderEmptiesTheLineAndPushesNothing) {
  calc.SetEntryText("ENTRY LINE");
  calc.EntryConfirm(false);
  EXPECT_EQ(calc.EntryText, "");
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(calc.EntryHistory, std::vector<std::string>{"ENTRY LINE"});
}

TEST_F(EntryLineTest, BlankTextDoesNothing) {
  calc.SetEntryText(" \t ");
  calc.EntryConfirm(false);
  EXPECT_EQ(calc.EntryText, " \t ");
  EXPECT_EQ(Depth(), 0);
}

// The limit counts UTF-8 characters, not bytes. A pi takes two bytes, so 300 of them are cut to
// 254 * 2 = 508 bytes. In the last case the leading 1 shifts the pis to odd offsets, and 1 + 253
// characters in 507 bytes still fit whole.
TEST_F(EntryLineTest, HoldsAtMost254CharactersOfAnyEncoding) {
  std::string pis;
  for (int i = 0; i < 300; ++i) pis += "\xCF\x80";
  const struct {
    std::string text;
    std::string kept;
  } cases[] = {
      {pis.substr(0, 400), pis.substr(0, 400)},  // 200 pi, 400 bytes: all kept
      {pis, pis.substr(0, 508)},                 // 300 pi: the first 254
      {std::string(300, '7'), std::string(254, '7')},
      {"1" + pis.substr(0, 506), "1" + pis.substr(0, 506)},  // 254 characters
  };
  for (const auto& c : cases) {
    calc.SetEntryText(c.text);
    EXPECT_EQ(calc.EntryText, c.kept) << c.text.size() << " bytes";
  }
}

TEST_F(EntryLineTest, TrimmedTextIsPushedAndRemembered) {
  Enter("  12 ");
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 12);
  EXPECT_EQ(Slot(0).Kind, kindOdim);
  EXPECT_FALSE(Slot(0).ImValid);
  EXPECT_EQ(calc.LastEntry, 12);
  EXPECT_EQ(calc.EntryText, "");
  EXPECT_EQ(calc.EntryHistory, std::vector<std::string>{"12"});  // the placeholder is gone
  // Values are right-aligned to 28 columns: 26 blanks and two digits here, 24 blanks and "3 j4" in
  // the next test. A degree sign comes after column 28.
  EXPECT_EQ(calc.StackViewLines()[0], std::string(26, ' ') + "12");
}

TEST_F(EntryLineTest, BadTextShowsEntryAndKeepsEverything) {
  Enter("5");
  calc.StackBackup();
  Enter("2+*3");
  EXPECT_EQ(calc.ERlabel, "Entry?");
  EXPECT_EQ(calc.EntryText, "2+*3");
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(calc.EntryHistory, std::vector<std::string>{"5"});
  EXPECT_EQ(calc.stack.BackupDepth(), 1);
}

// Beside "Entry?" the reason; the next action that succeeds empties both,
// and another error replaces the reason with its own message.
TEST_F(EntryLineTest, ARefusedEntrySaysWhyUntilTheNextSuccess) {
  Enter("10 PAR -10");
  EXPECT_EQ(calc.ERlabel, "Entry?");
  EXPECT_EQ(calc.controls.Find("ERhintlabel")->text(), "PAR of two values whose sum is 0");
  calc.SetEntryText("");
  Set("JCheckbox", true);
  Click("DERFbutton");  // refused in j mode, with its own message
  Set("JCheckbox", false);
  EXPECT_EQ(calc.ERlabel, "sorry, ERF not in complex mode");
  EXPECT_EQ(calc.ERhintlabel, "");
  Enter("LN(0)");
  EXPECT_EQ(calc.ERhintlabel, "logarithm of 0 or of a negative number");
  calc.SetEntryText("2");
  Click("ENTRYbutton");
  EXPECT_EQ(calc.ERhintlabel, "");
  EXPECT_EQ(calc.ERlabel.find_first_not_of(' '), std::string::npos);
}

TEST_F(EntryLineTest, ComplexAndPolarKinds) {
  Enter("3+j4");
  EXPECT_EQ(Slot(0).Kind, kindKart);
  EXPECT_TRUE(Slot(0).ImValid);
  EXPECT_EQ(Slot(0).Im, 4);
  EXPECT_EQ(calc.StackViewLines()[0], std::string(24, ' ') + "3 j4");

  calc.SetEntryText("10 j 30");
  Click("ENTRYpolbutton");
  EXPECT_EQ(Slot(0).Kind, kindDeg);
  EXPECT_EQ(Slot(0).Re, 10);
  EXPECT_EQ(Slot(0).Im, 30);
  EXPECT_EQ(calc.StackViewLines()[0], std::string(22, ' ') + "10 j30\xC2\xB0");

  // The polar button takes the kind from the angle mode: the same form of input gives kindDeg
  // above, kindPi here and kindOdim in Hyper mode.
  Set("PIradiobutton", true);
  calc.SetEntryText("10 j 0.5");
  Click("ENTRYpolbutton");
  EXPECT_EQ(Slot(0).Kind, kindPi);

  Set("HyperRadiobutton", true);
  calc.SetEntryText("10 j 0.5");
  Click("ENTRYpolbutton");
  EXPECT_EQ(Slot(0).Kind, kindOdim);
  EXPECT_TRUE(host.messages.empty());
}

// -2 at 30 degrees points the other way: 2 at 210 = -150 degrees.
TEST_F(EntryLineTest, NegativeVectorTurnsByHalfATurnWithMessage) {
  struct Row {
    const char* text;
    AngleMode mode;
    Ext length, angle;
    int32_t kind;
  };
  const Row rows[] = {
      {"-2 j 30", AngleMode::Deg, 2, -150, kindDeg},
      {"-2 j -150", AngleMode::Deg, 2, 30, kindDeg},
      {"-3 j 0.5", AngleMode::Pi, 3, 0.5L - 3.14159265358979323846264L, kindPi},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    host.messages.clear();
    calc.SetAngleMode(r.mode);
    calc.SetEntryText(r.text);
    Click("ENTRYpolbutton");
    ASSERT_EQ(host.messages, std::vector<std::string>{"0 or negative vector"});
    EXPECT_EQ(Slot(0).Re, r.length);
    EXPECT_EQ(Slot(0).Im, r.angle);
    EXPECT_EQ(Slot(0).Kind, r.kind);
  }
}

// A text is pushed only when all of it was understood; otherwise "Entry?",
// nothing pushed, and the text stays for correction.
TEST_F(EntryLineTest, OnlyAWhollyUnderstoodTextIsPushed) {
  const struct {
    const char* text;
    bool pushed;
    Ext re, im;
    bool imValid;
  } cases[] = {
      {"0.5+j*0.866", false, 0, 0, false},  // the imaginary piece fails
      {"100+j*5", false, 0, 0, false},
      {"3+j4*", false, 0, 0, false},
      {"1+j2+3+j4", false, 0, 0, false},  // a second j would read as the cell J4
      {"3jj4", false, 0, 0, false},
      {"1/0+j2", false, 0, 0, false},        // the real piece fails
      {"3+j4 ;junction", true, 3, 4, true},  // a j in the comment is the comment's
      {"10-j2+1", true, 10, -3, true},       // everything behind the j is the imaginary part
      {"j4+3", true, 0, 7, true},
      {"2*3j4", true, 6, 4, true},
      {"3+j", true, 3, 0, false},
      {"3+J4", true, 3, 0, false},  // J4 is a cell reference: no imaginary part
  };
  for (const auto& c : cases) {
    Enter("9");
    calc.SetError("");
    Enter(c.text);
    if (!c.pushed) {
      EXPECT_EQ(calc.ERlabel, "Entry?") << c.text;
      EXPECT_EQ(calc.EntryText, c.text) << c.text;
      EXPECT_EQ(Re(0), 9) << c.text;
      EXPECT_EQ(calc.EntryHistory.front(), "9") << c.text;
    } else {
      EXPECT_EQ(calc.EntryText, "") << c.text;
      EXPECT_EQ(Re(0), c.re) << c.text;
      EXPECT_EQ(Slot(0).ImValid, c.imValid) << c.text;
      if (c.imValid) {
        EXPECT_EQ(Slot(0).Im, c.im) << c.text;
      }
    }
    calc.SetEntryText("");
  }
}

TEST_F(EntryLineTest, DollarReadsLastEntry) {
  Enter("7");
  Enter("$*2");
  EXPECT_EQ(Re(0), 14);
  EXPECT_EQ(calc.LastEntry, 14);
}

TEST_F(EntryLineTest, HistoryIsCaseBlindNewestFirstAndCappedAt36) {
  Enter("12");
  Enter("PI");
  Enter("12");
  Enter("pi");
  EXPECT_EQ(calc.EntryHistory, (std::vector<std::string>{"pi", "12"}));
  // The 40 new texts, 100 to 139, push out the two older ones; the cap leaves 139 down to 104,
  // which is 36 items.
  for (int i = 0; i < 40; ++i) Enter(std::to_string(100 + i));
  ASSERT_EQ(calc.EntryHistory.size(), 36u);
  EXPECT_EQ(calc.EntryHistory.front(), "139");
  EXPECT_EQ(calc.EntryHistory.back(), "104");
}

// Lists as a state file may hand them back: a placeholder inside, case
// variants, more items than the limit.
TEST_F(EntryLineTest, HistoryPutKeepsOrderOfTheRest) {
  const auto items = [](int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i < to; ++i) v.push_back("i" + std::to_string(i));
    return v;
  };
  const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    std::vector<std::string> before;
    std::string text;
    std::vector<std::string> after;
  };
  // A text already listed, compared without case, moves to the front in its new spelling; the
  // placeholder and further variants go, so B and b leave one b. A new text also trims the list:
  // 37 items plus one become 36, losing i35 and i36. Moving i36 within 37 items trims nothing, so
  // 37 remain.
  const Case cases[] = {
      {{"a", "B", "c", "ENTRY LINE", "b"}, "b", {"b", "a", "c"}},
      {items(0, 36), "I20", join({"I20"}, join(items(0, 20), items(21, 36)))},
      {items(0, 37), "new", join({"new"}, items(0, 35))},
      {items(0, 37), "i36", join({"i36"}, items(0, 36))},
      {{"x"}, "x", {"x"}},
  };
  for (const Case& c : cases) {
    calc.SetEntryHistory(c.before);
    calc.ENTRYComboBoxPut(c.text);
    EXPECT_EQ(calc.EntryHistory, c.after) << c.text;
  }
  calc.SetEntryHistory({"a", "b", "c"});
  // The argument is itself an element of the list being reordered, so its text must survive the
  // moves made during the put.
  calc.ENTRYComboBoxPut(calc.EntryHistory[2]);
  EXPECT_EQ(calc.EntryHistory, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(EntryLineTest, DoubleClickPutsCellTextIntoEntryLine) {
  Enter("3-j4");
  Control* view = calc.controls.Find("StackView");
  view->dblclick(0);
  EXPECT_EQ(calc.EntryText, "3-j4");
  EXPECT_EQ(calc.Label2(), "this is TOS");
  calc.StackRefresh();
  EXPECT_EQ(calc.Label2(), "");  // the refresh removes the note
}

TEST_F(EntryLineTest, ClrEmptiesTheEntryLine) {
  calc.SetEntryText("123");
  Press("CLR");
  EXPECT_EQ(calc.EntryText, "");
}

}  // namespace
}  // namespace varnex

namespace varnex {
namespace {

TEST_F(EntryLineTest, KeysTypedOnOtherControlsLandInTheEntryLine) {
  EXPECT_FALSE(calc.KeyToEntry('1'));
  EXPECT_FALSE(calc.KeyToEntry('^'));  // not a key the buttons pass on
  EXPECT_FALSE(calc.KeyToEntry('x'));
  EXPECT_EQ(calc.EntryText, "1x");
  calc.SetEntryText("12");
  // Carriage return confirms the line and returns true; the appended and the ignored keys above
  // returned false.
  EXPECT_TRUE(calc.KeyToEntry('\r'));
  EXPECT_EQ(Re(0), 12);
}

}  // namespace
}  // namespace varnex

namespace varnex {
namespace {

// A confirmed text that is a command's caption as shown runs that command; a
// text that evaluates keeps its meaning.
TEST_F(EntryLineTest, TypedCaptionRunsItsCommandWhereTheTextDoesNotEvaluate) {
  struct Case {
    const char* typed;
    Ext tos;
    int depth;
  } cases[] = {
      {"+", 7, 1}, {" SWAP ", 3, 2},  {"DUP", 4, 3},   {"PI", kPi, 3},
      {"2", 2, 3}, {"1/x", 0.25L, 2}, {"ENTER", 4, 2},  // the line is emptied first: nothing to
                                                        // confirm
  };
  for (const Case& k : cases) {
    // With 3 and 4 on the stack, + leaves 7 alone, SWAP brings up 3 and 1/x turns 4 into 0.25. PI
    // and 2 evaluate, so they are pushed as a third value.
    calc.stack.StackClear();
    Enter("3");
    Enter("4");
    Enter(k.typed);
    EXPECT_EQ(Re(0), k.tos) << k.typed;
    EXPECT_EQ(Depth(), k.depth) << k.typed;
    EXPECT_NE(calc.ERlabel, "Entry?") << k.typed;
    EXPECT_EQ(calc.EntryText, "") << k.typed;
  }
  // A caption runs in the mode it is shown in; "sinh" is no caption in "°" mode.
  Enter("sinh");
  EXPECT_EQ(calc.ERlabel, "Entry?");
  EXPECT_EQ(calc.EntryText, "sinh");
  calc.SetAngleMode(AngleMode::Hyper);
  Enter("0");
  Enter("sinh");
  EXPECT_EQ(Re(0), 0);
  EXPECT_EQ(calc.EntryText, "");
  // Typed commands are not values: the history keeps only what was entered.
  EXPECT_EQ(calc.EntryHistory.front(), "0");
}

}  // namespace
}  // namespace varnex
