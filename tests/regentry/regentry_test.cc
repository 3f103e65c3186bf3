#include "regentry/regentry.h"

#include <gtest/gtest.h>

#include "support/calc_fixture.h"

namespace varnex {
namespace {

class RegEntryTest : public CalcTest {
 protected:
  RegEntryWindow& w = app.regEntry;
  // Types the text into line k's entry and presses CR.
  void Store(int k, const std::string& text) {
    // StoreEntryLine gets only the line number and works on the text the change left behind, so
    // the change has to come first.
    w.ENTRYcomboboxChange(k, text);
    w.StoreEntryLine(k);
  }
  Control& Ctl(const std::string& name) {
    Control* c = calc.controls.Find(name);
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
};

TEST_F(RegEntryTest, StoresAnExpressionAndTheViewFollowsAtTheNextTick) {
  w.ONeditChange(0, "12");
  EXPECT_TRUE(w.SkyBlue[0] == false);  // bound and shown: light grey
  Store(0, "2*PI");
  EXPECT_EQ(calc.regs.RegCells[12].Re, 2 * kPi);
  EXPECT_EQ(calc.regs.RegCells[12].Kind, kindOdim);
  // The prefix is the register number in three columns followed by *0+, so the item names its
  // register and still evaluates to the typed value: 12*0+2*PI is 2*PI.
  EXPECT_EQ(w.Histories[0], std::vector<std::string>{" 12 *0+2*PI"});
  EXPECT_EQ(w.EntryText[0], "2*PI");
  EXPECT_FALSE(w.SkyBlue[0]);
  EXPECT_EQ(calc.regs.RegViewPending, 12);
  EXPECT_EQ(Depth(), 0);  // the stack is not touched
  // The store only notes the register in RegViewPending; the selection in the view moves when this
  // timer runs.
  calc.IdleTimer2Timer();
  EXPECT_EQ(calc.RegsViewSelected, 12);
  EXPECT_EQ(calc.RegsViewLines()[12].find("6.2831853071796") != std::string::npos, true);

  // The item chosen again stores the same value under one more prefix.
  w.ChooseHistoryItem(0, 0);
  EXPECT_TRUE(w.SkyBlue[0]);
  w.StoreEntryLine(0);
  EXPECT_EQ(calc.regs.RegCells[12].Re, 2 * kPi);
  // The recalled text has lost its leading blank, so it does not equal the old item and both stay
  // in the list.
  EXPECT_EQ(w.Histories[0], (std::vector<std::string>{" 12 *0+12 *0+2*PI", " 12 *0+2*PI"}));
}

TEST_F(RegEntryTest, BlankOrBadTextStoresNothing) {
  w.ONeditChange(1, "7");
  // One text for each way to fail: nothing but blanks, a missing operand, a literal beyond the
  // extended range (about 1.2E4932), a product that overflows though both factors fit, j without a
  // number, and a second imaginary part. SkyBlue stays on because the text is still not stored.
  for (const char* text : {"   ", "2*", "1e5000", "-1e4000*1e4000", "5+j*2", "1+j2+3+j4"}) {
    Store(1, text);
    EXPECT_TRUE(w.Histories[1].empty()) << text;
    EXPECT_TRUE(w.SkyBlue[1]) << text;
    EXPECT_EQ(calc.regs.RegCells[7].Re, 0) << text;
    EXPECT_EQ(calc.regs.RegViewPending, 0) << text;
  }
}

TEST_F(RegEntryTest, RegisterNumbersAreDigitsClampedTo299) {
  // The edit keeps up to three digits as typed and only RegNo is clamped: 500 stays visible while
  // the line is bound to 299. Other characters are dropped, so -5 binds 5 and a text without
  // digits binds 0.
  struct Case {
    const char* typed;
    const char* shown;
    int reg;
  } cases[] = {{"500", "500", 299},
               {"-5", "5", 5},
               {"abc", "", 0},
               {"12345", "123", 123},
               {"007", "007", 7}};
  for (const Case& c : cases) {
    w.ONeditChange(1, c.typed);
    EXPECT_EQ(w.EditText[1], c.shown) << c.typed;
    EXPECT_EQ(w.EntryLines[1].RegNo, c.reg) << c.typed;
  }
  w.ONeditChange(1, "500");
  Store(1, "1.5");
  EXPECT_EQ(calc.regs.RegCells[299].Re, 1.5L);
}

TEST_F(RegEntryTest, BindingShowsTheValueAndTheName) {
  Cell c = CellInit();
  c.Re = 3;
  c.Im = -4;
  c.ImValid = true;
  calc.regs.SetCell(40, c);
  calc.regs.SetName(40, "load");
  {
    // The properties are copied, changed in one field and written back whole, so each block keeps
    // what the one before it set.
    RegSTyp v = calc.regs.RegProps[40];
    v.Format = 2;
    calc.regs.SetProps(40, v);
  }
  {
    RegSTyp v = calc.regs.RegProps[40];
    v.Precision = 9;
    calc.regs.SetProps(40, v);
  }
  {
    RegSTyp v = calc.regs.RegProps[40];
    v.Digits = 3;
    calc.regs.SetProps(40, v);
  }
  w.ONeditChange(0, "40");
  EXPECT_EQ(w.EntryText[0], "3 -j4");
  EXPECT_EQ(w.NameLabel[0], "load");
  EXPECT_EQ(w.FloatFormatBar1, 2);
  EXPECT_EQ(w.FFLabel1(), "f");
  EXPECT_EQ(w.FloatEdit1, "9");
  EXPECT_EQ(w.FloatFdit1, "3");
  // Lines 1 and 2 leave the print setting controls alone.
  w.ONeditChange(2, "0");
  EXPECT_EQ(w.FloatEdit1, "9");
  {
    Cell v = calc.regs.RegCells[1];
    v.Re = kPi;
    calc.regs.SetCell(1, v);
  }
  w.ONeditChange(2, "1");
  EXPECT_EQ(w.EntryText[2], "3.1415926535898");
}

TEST_F(RegEntryTest, OnlyLineZeroSetsThePrintSetting) {
  w.ONeditChange(0, "5");
  w.FloatFormatBar1Change(2);
  EXPECT_EQ(w.FFLabel1(), "f");
  w.FloatEdit1 = "9";
  w.FloatFdit1 = "3";
  Store(0, "1");
  EXPECT_EQ(calc.regs.RegProps[5].Format, 2);
  EXPECT_EQ(calc.regs.RegProps[5].Precision, 9);
  EXPECT_EQ(calc.regs.RegProps[5].Digits, 3);
  w.ONeditChange(1, "6");
  Store(1, "1");
  EXPECT_EQ(calc.regs.RegProps[6].Format, 0);
}

TEST_F(RegEntryTest, PrintSettingsAreStoredAsTyped) {
  // The stored precision may lie above what printing uses: 99 is kept and prints like 17. Digits
  // are cut to 15 when stored, so 40 gives 15 decimals, enough to show that -1234567.8 has no
  // exact binary form.
  struct Case {
    const char* what;
    int format;
    const char* precision;
    const char* digits;
    uint8_t storedPrecision, storedDigits;
    const char* printed;  // -1234567.8 in the stored setting
  } cases[] = {
      {"# without decimals", 3, "1", "0", 1, 0, "-1,234,568"},
      {"# with one decimal", 3, "2", "1", 2, 1, "-1,234,567.8"},
      {"E of one digit", 1, "1", "0", 1, 0, "-1E+6"},
      {"beyond 17 digits acts as 17", 0, "99", "2", 99, 2, "-1234567.8"},
      {"empty digits are none", 2, "17", "", 17, 0, "-1234568"},
      {"digits beyond what the state file keeps", 2, "17", "40", 17, 15,
       "-1234567.799999999999955"},
  };
  w.ONeditChange(0, "5");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    w.FloatFormatBar1Change(k.format);
    w.ENTRYcomboboxChange(0, std::string("-1234567.8"));
    w.FloatEdit1 = k.precision;
    w.FloatFdit1 = k.digits;
    w.StoreEntryLine(0);
    const RegSTyp& p = calc.regs.RegProps[5];
    EXPECT_EQ(p.Precision, k.storedPrecision);
    EXPECT_EQ(p.Digits, k.storedDigits);
    EXPECT_EQ(FloatText(calc.regs.RegCells[5].Re, p.Format, p.Precision, p.Digits, calc.locale),
              k.printed);
  }
}

TEST_F(RegEntryTest, HistoryRules) {
  w.ONeditChange(2, "3");
  // The item ENTRY LINE is a filler: the first store replaces it instead of moving it down.
  w.Histories[2] = {"ENTRY LINE", "x"};
  Store(2, "1");
  EXPECT_EQ(w.Histories[2], (std::vector<std::string>{"  3 *0+1", "x"}));
  Store(2, "1");  // a plain text twice: two identical items
  EXPECT_EQ(w.Histories[2], (std::vector<std::string>{"  3 *0+1", "  3 *0+1", "x"}));
  // A recalled item of a register 100..299 has no leading blank: it matches
  // itself, letters compared without case, and moves up with one more prefix.
  w.ONeditChange(2, "150");
  w.Histories[2] = {"a", "150 *0+pi", "b"};
  // The match at index 1 is taken out when the new item goes on top, so the list stays at three.
  Store(2, "150 *0+PI");
  EXPECT_EQ(w.Histories[2], (std::vector<std::string>{"150 *0+150 *0+PI", "a", "b"}));
  EXPECT_EQ(calc.regs.RegCells[150].Re, kPi);
  // The 37th entry pushes out the oldest.
  w.Histories[2].clear();
  for (int i = 1; i <= 37; ++i) Store(2, std::to_string(i));
  ASSERT_EQ(w.Histories[2].size(), 36u);
  EXPECT_EQ(w.Histories[2].front(), "150 *0+37");
  EXPECT_EQ(w.Histories[2].back(), "150 *0+2");
}

TEST_F(RegEntryTest, UpDownsFollowTheirRanges) {
  Ctl("Form4.UpDown2").step(1);
  EXPECT_EQ(w.EditText[1], "1");
  EXPECT_EQ(w.EntryLines[1].RegNo, 1);
  Ctl("Form4.UpDown2").step(-1);
  Ctl("Form4.UpDown2").step(-1);
  EXPECT_EQ(w.EditText[1], "0");
  // The up-downs clamp the text itself, unlike typing in the edit: 400 becomes 299 here, where a
  // typed 500 stays as it is.
  Ctl("Form4.UpDown3").edit("400");
  EXPECT_EQ(w.EditText[2], "299");
  Ctl("Form4.UpDown3").click();
  EXPECT_EQ(w.EditText[2], "299");
  Ctl("Form4.UpDown4").edit("0");
  EXPECT_EQ(w.FloatEdit1, "1");
  Ctl("UpDown5").edit("20");
  EXPECT_EQ(w.FloatFdit1, "15");
  EXPECT_EQ(calc.controls.Find("Form4.UpDown5"), nullptr);  // unique: no window prefix
}

TEST_F(RegEntryTest, ControlsByNameAndCheckBox1) {
  for (const char* name :
       {"Form4",          "Form4.Panel1",    "Form4.Panel2",   "Form4.Panel3",   "Edit1",
        "Edit2",          "Edit3",           "Form4.UpDown1",  "Form4.UpDown2",  "Form4.UpDown3",
        "Form4.UpDown4",  "UpDown5",         "DESCRIPT1label", "DESCRIPT2label", "DESCRIPT3label",
        "ENTRY1combobox", "ENTRY2combobox",  "ENTRY3combobox", "NUNBER1label",   "NUMBER2label",
        "NUMMER3label",   "FloatFormatBar1", "FFLabel1",       "FloatEdit1",     "FloatFdit1",
        "Form4.Probe"})
    EXPECT_EQ(Ctl(name).form, "Form4") << name;
  EXPECT_EQ(Ctl("NUMMER3label").text(), "reg");
  EXPECT_FALSE(Ctl("Form4").visible());
  Ctl("CheckBox1").setChecked(true);
  EXPECT_TRUE(Ctl("Form4").visible());
  Ctl("CheckBox1").setChecked(false);
  EXPECT_FALSE(Ctl("Form4").visible());
  // The track bar by its position; the entry by typing and CR.
  Ctl("Edit1").edit("8");
  Ctl("FloatFormatBar1").edit("4");
  EXPECT_EQ(Ctl("FFLabel1").text(), "\xE2\x82\xAC");
  // Editing the combo box by name types and enters in one call, so the value and the track bar's 4
  // reach register 8 together.
  Ctl("ENTRY1combobox").edit("3+j4");
  EXPECT_EQ(calc.regs.RegCells[8].Im, 4);
  EXPECT_TRUE(calc.regs.RegCells[8].ImValid);
  EXPECT_EQ(calc.regs.RegProps[8].Format, 4);
}

}  // namespace
}  // namespace varnex
