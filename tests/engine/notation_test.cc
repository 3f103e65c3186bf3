// How numbers are typed and shown: the views' display format and its
// controls, ASCII names of captions, a cell reference typed alone, one Enter.
#include <gtest/gtest.h>

#include "support/calc_fixture.h"

namespace varnex {
namespace {

class NotationTest : public CalcTest {
 protected:
  Control& Ctl(const char* name) {
    Control* c = calc.controls.Find(name);
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
};

TEST_F(NotationTest, TheFormatChangesOnlyWhatTheViewsShow) {
  Enter("1.034E-4");
  calc.regs.SetCell(5, Slot(0));
  calc.RegViewRefresh();
  Ctl("VIEWFORMATcombobox").select(1);  // ENG
  EXPECT_EQ(Ctl("VIEWFORMATcombobox").text(), "ENG");
  EXPECT_EQ(Ctl("VIEWDIGITSedit").text(), "6");
  Ctl("VIEWDIGITSedit").edit("4");
  EXPECT_EQ(calc.StackViewLine(0), std::string(22, ' ') + "103.4\xC2\xB5");
  EXPECT_EQ(calc.RegsViewLine(5), "  5" + std::string(22, ' ') + "103.4\xC2\xB5");
  // FIX keeps a count of its own; SCI shares ENG's.
  Ctl("VIEWFORMATcombobox").select(3);
  EXPECT_EQ(Ctl("VIEWDIGITSedit").text(), "4");
  Ctl("VIEWDIGITSupdown").step(+1);
  EXPECT_EQ(calc.StackViewLine(0), std::string(21, ' ') + "0.00010");
  Ctl("VIEWFORMATcombobox").select(2);
  EXPECT_EQ(Ctl("VIEWDIGITSedit").text(), "4");
  EXPECT_EQ(calc.StackViewLine(0), std::string(20, ' ') + "1.034E-4");
  // The counts stay in range; G and the bases have none to set.
  Ctl("VIEWDIGITSedit").edit("40");
  EXPECT_EQ(Ctl("VIEWDIGITSedit").text(), "17");
  Ctl("VIEWDIGITSedit").edit("0");
  EXPECT_EQ(Ctl("VIEWDIGITSedit").text(), "1");
  Ctl("VIEWFORMATcombobox").edit("hex");
  EXPECT_EQ(calc.view.format, ViewFormat::HEX);
  EXPECT_FALSE(Ctl("VIEWDIGITSedit").enabled());
  // The cell, its entry text and what prints are as before.
  EXPECT_EQ(calc.StackViewCopyText(), "0.0001034");
  Ctl("VIEWFORMATcombobox").select(0);
  EXPECT_EQ(calc.StackViewLine(0), std::string(19, ' ') + "0.0001034");
}

TEST_F(NotationTest, AsciiNamesRunTheCommandsOfTheirCaptions) {
  Enter("16");
  Enter("sqrt");
  EXPECT_EQ(Re(0), 4);
  EXPECT_EQ(calc.EntryText, "");
  Enter("2pi");
  EXPECT_EQ(Re(0), 2 * kPi);
  for (const AsciiName& a : kAsciiNames)
    EXPECT_EQ(calc.FindTypedCommand(a.name), calc.FindCommand(a.caption)) << a.name;
  // A name that is not one stays an error.
  Enter("sqr");
  EXPECT_EQ(calc.ERlabel, "Entry?");
}

// A text whose value comes from a cell reference alone is always 0: where it
// is a caption, the caption wins ("K5" is the key that pushes register 295).
TEST_F(NotationTest, ACellReferenceAloneThatIsACaptionRunsIt) {
  Cell v = CellInit();
  v.Re = 42;
  calc.regs.SetCell(295, v);
  Enter("K5");
  EXPECT_EQ(calc.EntryText, "");
  EXPECT_EQ(Re(0), 42);
  calc.stack.StackClear();
  Enter("A5");  // no caption: the value 0, as before
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 0);
  Enter("K5+1");  // an expression with a reference is a value
  EXPECT_EQ(Re(0), 1);
}

TEST_F(NotationTest, OneEnterConfirmsAtOnce) {
  Control& box = Ctl("ENTRYComboBox");
  box.type("7");
  box.key('\r');
  EXPECT_EQ(Depth(), 0);  // two Enters: the first moves to ENTER
  EXPECT_EQ(host.focus, "ENTRYbutton");
  Set("ONEENTERcheckbox", true);
  box.type("8");
  box.key('\r');
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 8);
}

}  // namespace
}  // namespace varnex
