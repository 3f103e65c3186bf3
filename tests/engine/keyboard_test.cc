#include <gtest/gtest.h>

#include "support/calc_fixture.h"

namespace varnex {
namespace {

class KeyboardTest : public CalcTest {
 protected:
  bool Key(const std::string& component, char k) {
    Control* c = calc.controls.Find(component);
    EXPECT_NE(c, nullptr) << component;
    return c ? calc.KeyOn(*c, k) : false;
  }
};

TEST_F(KeyboardTest, FiftyThreeKeysWithTheirCharacters) {
  ASSERT_EQ(KeyboardKeys().size(), 53u);
  struct Case {
    const char* component;
    const char* appends;
  } cases[] = {
      {"Abutton", "A"},   {"Tebutton", "T"},    {"Zbutton", "Z"},       {"KAbutton", "("},
      {"KZbutton", ")"},  {"SEMIbutton", ";"},  {"POWbutton", "^"},     {"DegButton", "\xC2\xB0"},
      {"TICbutton", "'"}, {"SECbutton", "\""},  {"PPbutton", "+"},      {"MIbutton", "-"},
      {"MMbutton", "*"},  {"DDbutton", "/"},    {"RSLASHbutton", "\\"}, {"DOLLARbutton", "$"},
      {"PNbutton", "#"},  {"SPACEbutton", " "}, {"jsmallbutton", "j"},  {"N0button", "0"},
      {"N5button", "5"},  {"NINbutton", "9"},   {"DOTbutton", ","}};
  for (const Case& k : cases) {
    calc.SetEntryText("1");
    host.focus.clear();
    Click(k.component);
    EXPECT_EQ(calc.EntryText, std::string("1") + k.appends) << k.component;
    EXPECT_EQ(host.focus, "ENTRYComboBox") << k.component;
  }
  EXPECT_EQ(calc.controls.Find("Tbutton"), nullptr);  // the T key is Tebutton
}

TEST_F(KeyboardTest, LowerCaseSwitchTouchesOnlyLetters) {
  Set("VERSALIAcheckbox", true);
  for (const char* k : {"Qbutton", "DegButton", "jsmallbutton", "N7button", "PPbutton"}) Click(k);
  EXPECT_EQ(calc.EntryText, "q\xC2\xB0j7+");
  Set("VERSALIAcheckbox", false);
  Click("Qbutton");
  EXPECT_EQ(calc.EntryText, "q\xC2\xB0j7+Q");
}

TEST_F(KeyboardTest, DotSwitchSetsTheDecimalKey) {
  Click("DOTbutton");
  Set("DOTcheckbox", true);
  EXPECT_EQ(calc.controls.Find("DOTbutton")->text(), ".");
  Click("DOTbutton");
  EXPECT_EQ(calc.EntryText, ",.");
}

TEST_F(KeyboardTest, KeysStopAtTwoHundredFiftyCharacters) {
  // Counted in characters: 249 degree signs are 498 bytes and still take one more.
  std::string degrees;
  for (int i = 0; i < 249; ++i) degrees += "\xC2\xB0";
  calc.SetEntryText(degrees);
  Click("N1button");
  EXPECT_EQ(Utf8Length(calc.EntryText), 250u);
  Click("N2button");
  Click("SPACEbutton");
  EXPECT_EQ(Utf8Length(calc.EntryText), 250u);
  EXPECT_EQ(calc.EntryText.back(), '1');
}

TEST_F(KeyboardTest, BackspaceRemovesOneWholeCharacter) {
  calc.SetEntryText("30\xC2\xB0");
  Click("BKbutton");
  EXPECT_EQ(calc.EntryText, "30");
  Click("BKbutton");
  Click("BKbutton");
  EXPECT_EQ(calc.EntryText, "");
  Click("BKbutton");  // nothing left: nothing happens
  EXPECT_EQ(calc.EntryText, "");
  EXPECT_EQ(host.focus, "ENTRYComboBox");
}

TEST_F(KeyboardTest, ForwardingControlsTypeIntoTheEntryLine) {
  // Focus on the stack view: 1 goes to the entry line, Enter confirms.
  EXPECT_FALSE(Key("StackView", '1'));
  EXPECT_EQ(host.focus, "ENTRYComboBox");
  EXPECT_FALSE(Key("DUPbutton", '2'));
  EXPECT_FALSE(Key("Abutton", '^'));  // not an entry key
  EXPECT_FALSE(Key("JCheckbox", ' '));
  EXPECT_EQ(calc.EntryText, "12");
  EXPECT_TRUE(Key("STOREDROPCheckBox", '\r'));
  EXPECT_EQ(Re(0), 12);
  // Boxes that are not on the list keep their keys.
  EXPECT_FALSE(Key("VERSALIAcheckbox", '7'));
  EXPECT_FALSE(Key("DOTcheckbox", '7'));
  EXPECT_EQ(calc.EntryText, "");
}

TEST_F(KeyboardTest, EnterInTheEntryLineMovesTheFocusToEnter) {
  EXPECT_TRUE(Key("ENTRYComboBox", '4'));
  EXPECT_TRUE(Key("ENTRYComboBox", '\r'));
  EXPECT_EQ(host.focus, "ENTRYbutton");
  EXPECT_EQ(Depth(), 0);
  EXPECT_TRUE(Key("ENTRYbutton", '\r'));
  EXPECT_EQ(Re(0), 4);
}

TEST_F(KeyboardTest, CopyAndPaste) {
  Enter("3-j4");
  Enter("7");
  EXPECT_EQ(calc.StackViewCopyText(), "7");  // no line selected: TOS
  calc.StackViewClick(1);
  EXPECT_EQ(calc.StackViewCopyText(), "3-j4");
  calc.SetEntryText("1+");
  calc.EntryPaste("2\r\n*3\t");
  EXPECT_EQ(calc.EntryText, "1+2  *3 ");
  // A long paste is cut to the entry line's length on a whole character.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "\xC2\xB5";
  calc.EntryPaste(many);
  EXPECT_EQ(Utf8Length(calc.EntryText), kEntryMaxChars);
  EXPECT_EQ(calc.EntryText.substr(calc.EntryText.size() - 2), "\xC2\xB5");
}

}  // namespace
}  // namespace varnex

namespace varnex {
namespace {

// The keypad's Enter and operators work the stack where typing goes; the
// keypad's digits, and the main keyboard's operators, still type.
TEST_F(KeyboardTest, KeypadWorksTheStackFromTheEntryLineAndTheButtons) {
  Control& line = *calc.controls.Find("ENTRYComboBox");
  Control& dup = *calc.controls.Find("DUPbutton");
  struct Case {
    const char* typed;
    char op;
    Ext tos;
    int depth;
  } cases[] = {{"4", '+', 7, 1},
               {"4", '-', -1, 1},
               {"4", '*', 12, 1},
               {"4", '/', 0.75L, 1},
               {" 2*2 ", '*', 12, 1}};
  for (const Case& k : cases) {
    calc.stack.StackClear();
    calc.SetEntryText("3");
    EXPECT_TRUE(calc.KeyOn(line, '\r', true));  // ENTER at once, not a focus move
    EXPECT_EQ(Depth(), 1);
    calc.SetEntryText(k.typed);
    EXPECT_TRUE(calc.KeyOn(line, k.op, true)) << k.op;
    EXPECT_EQ(Re(0), k.tos) << k.typed << k.op;
    EXPECT_EQ(Depth(), k.depth) << k.typed << k.op;
    EXPECT_EQ(calc.EntryText, "") << k.typed << k.op;
  }
  // With an empty line the operator works on what is there.
  calc.SetEntryText("2");
  calc.KeyOn(line, '\r', true);
  calc.KeyOn(line, '/', true);
  EXPECT_EQ(Re(0), 6);
  EXPECT_EQ(Depth(), 1);
  // From a button, as from the line.
  calc.SetEntryText("5");
  EXPECT_TRUE(calc.KeyOn(dup, '*', true));
  EXPECT_EQ(Re(0), 30);
  // A text that does not evaluate stays, and the operator waits.
  const Ext before = Re(0);
  calc.SetEntryText("5+");
  calc.KeyOn(line, '+', true);
  EXPECT_EQ(calc.ERlabel, "Entry?");
  EXPECT_EQ(calc.EntryText, "5+");
  EXPECT_EQ(Re(0), before);
  // Keypad digits type; the main keyboard's + types into the line.
  calc.SetEntryText("");
  Key("DUPbutton", '+');
  calc.KeyOn(dup, '7', true);
  EXPECT_EQ(calc.EntryText, "+7");
  // Escape empties the line, from the line and from a button.
  EXPECT_TRUE(Key("ENTRYComboBox", '\x1b'));
  EXPECT_EQ(calc.EntryText, "");
  calc.SetEntryText("12");
  EXPECT_TRUE(Key("StackView", '\x1b'));
  EXPECT_EQ(calc.EntryText, "");
  // Edits that are not the entry line keep the keypad's characters.
  EXPECT_FALSE(calc.KeyOn(*calc.controls.Find("REGEDedit"), '+', true));
}

}  // namespace
}  // namespace varnex
