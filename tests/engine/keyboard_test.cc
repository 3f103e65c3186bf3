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
