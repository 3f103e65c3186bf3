/*
 * Exercises the 300 number registers from two sides: commands that work on the stack, and the
 * register view with its name edit. The commands @, ! and +! take their address from the top of
 * the stack, while keys such as K0 and K9 push a fixed register. Selecting a view line moves
 * CurReg, RegsViewSelected and REGEDedit together, whereas a K key changes just the shown name.
 * RegViewPending holds a line that the next idle tick will select, so the tests that click the
 * view set it to -1 first.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/calc_fixture.h"
#include "support/fn_recorder.h"

namespace varnex {
namespace {

// The error line holds eight blanks when there is no message, so comparing with an empty string
// would fail.
const std::string kBlank8 = "        ";

class RegistersTest : public CalcTest {
 protected:
  // Returns a reference to the live cell, so a call after a command sees the new value; n must be
  // 0 to kRegisterCount - 1.
  const Cell& Reg(int n) { return calc.regs.RegCells[n]; }
  // Writes the register directly, past the stack and the view. Fields other than Re keep what
  // CellInit gives them, and a test that reads view lines has to cause a refresh afterwards.
  void SetReg(int n, Ext v) {
    Cell c = CellInit();
    c.Re = v;
    calc.regs.SetCell(n, c);
  }
  // Captures the echo legend that a refresh with a pending echo hands to the printer.
  void CatchEcho() {
    // The hook passes no text, so the legend is read from EchoText at the moment of the call;
    // install it before the presses to be recorded.
    calc.hooks.printEcho = [this] { echoes.push_back(calc.EchoText); };
  }
  std::vector<std::string> echoes;
};

TEST_F(RegistersTest, ResetGivesClearedKartCellsAndTwoNames) {
  for (int n = 0; n < kRegisterCount; ++n) {
    const Cell& r = Reg(n);
    EXPECT_EQ(r.Re, 0) << n;
    EXPECT_FALSE(r.ReValid || r.ImValid) << n;
    EXPECT_EQ(r.Kind, kindKart) << n;
    const RegSTyp& p = calc.regs.RegProps[n];
    EXPECT_EQ(p.Format, 0);
    EXPECT_EQ(p.Precision, 17);
    EXPECT_EQ(p.Digits, 4);
    // Registers 0 and 3 start with names, which are checked after the loop.
    if (n != 0 && n != 3) {
      EXPECT_EQ(p.Name, "") << n;
    }
  }
  EXPECT_EQ(calc.regs.RegProps[0].Name, "Register 0");
  EXPECT_EQ(calc.regs.RegProps[3].Name, "edit here");
  EXPECT_EQ(calc.regs.CurReg, 0);
  EXPECT_EQ(calc.REGEDedit, "300 register names");
}

// A tie goes to the even side, so 2.5 gives 2 and 3.5 gives 4, while -0.5 gives 0 and stays a
// valid register address. ShownIndex limits what it returns: NaN becomes 2147483647, and large
// negative values stop at -2147483647, one short of the lowest 32-bit integer.
TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
  struct Case {
    Ext in, out;
  } cases[] = {{2.5L, 2},    {3.5L, 4},    {0.5L, 0},     {-0.5L, 0},  {-1.5L, -2},
               {2.4999L, 2}, {2.5001L, 3}, {299.6L, 300}, {-0.6L, -1}, {1e20L, 1e20L}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << static_cast<double>(c.in);
  EXPECT_EQ(ShownIndex(std::numeric_limits<Ext>::quiet_NaN()), 2147483647);
  EXPECT_EQ(ShownIndex(-1e30L), -2147483647);
  EXPECT_EQ(ShownIndex(-std::numeric_limits<Ext>::infinity()), -2147483647);
}

TEST_F(RegistersTest, AtReadsTheRoundedAddress) {
  // Each register gets a value of its own, so the result names the register read: address 2.5 must
  // give 1002.
  for (int n = 0; n < kRegisterCount; ++n) SetReg(n, 1000 + n);
  struct Case {
    Ext address;
    int reg;
  } cases[] = {{12, 12}, {2.5L, 2}, {3.5L, 4}, {-0.5L, 0}, {299.4L, 299}};
  for (const Case& k : cases) {
    PushReal(7);
    PushReal(k.address);
    // The depth is read anew per case because the restored address and the 7 stay on the stack,
    // which grows by two each round. @ itself replaces the address with the cell, leaving the
    // depth alone.
    const int32_t depth = Depth();
    Press("@");
    EXPECT_EQ(Re(0), 1000 + k.reg) << static_cast<double>(k.address);
    EXPECT_EQ(Re(1), 7);
    EXPECT_EQ(Depth(), depth);
    EXPECT_EQ(calc.regs.CurReg, k.reg);
    EXPECT_EQ(calc.RegsViewSelected, k.reg);
    EXPECT_EQ(calc.ERlabel, kBlank8);
    calc.StackRestore();  // the address comes back
    EXPECT_EQ(Re(0), k.address);
  }
}

TEST_F(RegistersTest, AtCopiesTheWholeCell) {
  calc.regs.SetCell(5, Complex(3, 4, kindDeg));
  PushReal(5);
  Press("@");
  EXPECT_EQ(Slot(0).Kind, kindDeg);
  EXPECT_TRUE(Slot(0).ImValid);
  EXPECT_EQ(Slot(0).Im, 4);
}

// Rounding comes before the range check, so 299.6 is refused as 300 and -0.6 as -1. The message
// shows the index in seven columns, which leaves 7483647 of 2147483647 and also drops the minus
// sign for -1e20. A refused command must leave the stack, its backup and the registers as they
// were.
TEST_F(RegistersTest, BadAddressesAreRefusedAndChangeNothing) {
  const Ext nan = std::numeric_limits<Ext>::quiet_NaN();
  const Ext inf = std::numeric_limits<Ext>::infinity();
  struct Case {
    const char* name;
    Cell address;
    const char* caption;
    const char* message;
  } cases[] = {
      {"299.6", Complex(299.6L, 0, kindOdim), "@", "@ adress    300 is out of range"},
      {"-1", Complex(-1, 0, kindOdim), "!", "! adress     -1 is out of range"},
      {"-0.6", Complex(-0.6L, 0, kindOdim), "+!", "+! adress     -1 is out of range"},
      {"1e20", Complex(1e20L, 0, kindOdim), "!", "! adress7483647 is out of range"},
      {"-1e20", Complex(-1e20L, 0, kindOdim), "@", "@ adress7483647 is out of range"},
      {"inf", Complex(inf, 0, kindOdim), "!", "! adress7483647 is out of range"},
      {"nan", Complex(nan, 0, kindOdim), "@", "@ adress7483647 is out of range"},
      {"5+j1", Complex(5, 1), "!", "! cannot use a complex address"},
      {"5+jnan", Complex(5, nan), "@", "@ cannot use a complex address"},
      {"5-j1", Complex(5, -1), "+!", "+! cannot use a complex address"},
  };
  for (Case& k : cases) {
    // A NaN imaginary part counts as present, because NaN compares unequal even to itself. A NaN
    // real part with Im 0 does not, so that case gets the range message and not the complex one.
    k.address.ImValid = k.address.Im != 0 || k.address.Im != k.address.Im;
    PushReal(9);
    calc.StackBackup();  // a known backup to compare with
    const CellStack backup = calc.stack.BackupStack();
    Push(k.address);
    const int32_t depth = Depth();
    Press(k.caption);
    EXPECT_EQ(calc.ERlabel, k.message) << k.name;
    EXPECT_EQ(Depth(), depth) << k.name;
    EXPECT_EQ(Re(1), 9) << k.name;
    EXPECT_EQ(calc.stack.BackupStack()[0].Re, backup[0].Re) << k.name;
    EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
    // The complex addresses have real part 5, so a command that ignored the imaginary part would
    // have written to this register.
    EXPECT_EQ(Reg(5).Re, 0) << k.name;
    calc.stack.StackClear();
  }
}

TEST_F(RegistersTest, ComplexAddressWithZeroImaginaryPartIsAccepted) {
  PushReal(8);
  Push(Complex(12, 0));
  Press("!");
  EXPECT_EQ(calc.ERlabel, kBlank8);
  EXPECT_EQ(Reg(12).Re, 8);
}

// With STOREDROPCheckBox on, as it is at the start here, ! removes both address and value, taking
// the depth from 2 to 0. With it off, just the address goes and the value stays on top.
TEST_F(RegistersTest, StoreMovesOrCopies) {
  PushReal(5);
  PushReal(12);
  Press("!");
  EXPECT_EQ(Reg(12).Re, 5);
  EXPECT_TRUE(Reg(12).ReValid);
  EXPECT_EQ(Reg(12).Kind, kindOdim);  // the whole cell
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(calc.regs.CurReg, 12);
  EXPECT_EQ(calc.RegsViewSelected, 12);
  calc.StackRestore();
  EXPECT_EQ(Depth(), 2);
  EXPECT_EQ(Re(0), 12);

  calc.stack.StackClear();
  Set("STOREDROPCheckBox", false);
  PushReal(6);
  PushReal(13);
  Press("!");
  EXPECT_EQ(Reg(13).Re, 6);
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 6);
}

// One push gives depth 1, but address and value are both taken off, so the depth ends at -1 and
// the error line reports it. The 77 in register 4 is replaced by the cleared cell.
TEST_F(RegistersTest, StoreWithOnlyAnAddressStoresAClearedCell) {
  SetReg(4, 77);
  PushReal(4);
  Press("!");
  EXPECT_EQ(Reg(4).Re, 0);
  EXPECT_FALSE(Reg(4).ReValid);
  EXPECT_EQ(Depth(), -1);
  EXPECT_EQ(calc.ERlabel, "stack overflow or empty");
}

// The parts are added separately, while Kind and ReValid stay those of the register. ImValid ends
// true if either operand had an imaginary part, even when the parts cancel: -j4 on 3+j4 leaves 3
// with Im 0 and ImValid true. The j mode makes no difference.
TEST_F(RegistersTest, PlusStoreAddsRealAndComplex) {
  struct Case {
    const char* name;
    Cell value;
    Cell reg;
    bool jMode;
    Ext re, im;
    bool imValid;
  } cases[] = {
      {"2 on 1", Complex(2, 0, kindOdim), Complex(1, 0, kindOdim), false, 3, 0, false},
      {"3+j4 on 1", Complex(3, 4), Complex(1, 0, kindDeg), false, 4, 4, true},
      {"0-j4 on 3+j4", Complex(0, -4), Complex(3, 4, kindKart), false, 3, 0, true},
      {"2 on 1 in j mode", Complex(2, 0, kindOdim), Complex(1, 0, kindOdim), true, 3, 0, false},
      {"2 on 1+j0 in j mode", Complex(2, 0, kindOdim), Complex(1, 0, kindPi), true, 3, 0, false},
      {"2 on 1-j5", Complex(2, 0, kindOdim), Complex(1, -5, kindPi), false, 3, -5, true},
  };
  for (Case& k : cases) {
    // The flags are set from Im here, so a case written with imaginary part 0 counts as real.
    k.value.ImValid = k.value.Im != 0;
    k.reg.ImValid = k.reg.Im != 0;
    // A register whose ImValid is false keeps whatever Im it holds when the sum is real.
    calc.regs.SetCell(7, k.reg);
    Set("JCheckbox", k.jMode);
    Push(k.value);
    PushReal(7);
    Press("+!");
    EXPECT_EQ(Reg(7).Re, k.re) << k.name;
    EXPECT_EQ(Reg(7).Im, k.im) << k.name;
    EXPECT_EQ(Reg(7).ImValid, k.imValid) << k.name;
    EXPECT_EQ(Reg(7).Kind, k.reg.Kind) << k.name;
    EXPECT_EQ(Reg(7).ReValid, k.reg.ReValid) << k.name;
    EXPECT_EQ(Depth(), 0) << k.name;
    calc.stack.StackClear();
  }
}

TEST_F(RegistersTest, PlusStoreOnResetRegisterKeepsItsFlags) {
  PushReal(2);
  PushReal(7);
  Press("+!");
  EXPECT_EQ(Reg(7).Re, 2);
  EXPECT_FALSE(Reg(7).ReValid);  // + does not validate the register
  EXPECT_EQ(Reg(7).Kind, kindKart);
}

TEST_F(RegistersTest, PlusStoreCopyKeepsValueAndRestoreBringsAddressBack) {
  Set("STOREDROPCheckBox", false);
  SetReg(20, 1);
  PushReal(2);
  PushReal(20);
  Press("+!");
  EXPECT_EQ(Reg(20).Re, 3);
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 2);
  EXPECT_EQ(calc.regs.CurReg, 20);
  EXPECT_EQ(calc.RegsViewSelected, 20);
  calc.StackRestore();
  EXPECT_EQ(Depth(), 2);
  EXPECT_EQ(Re(0), 20);
}

// Two values of the largest size overflow when added. The imaginary case has a harmless real sum
// of 2, yet the whole addition is refused and neither part is stored.
TEST_F(RegistersTest, PlusStoreRefusesASumBeyondRange) {
  const Ext big = std::numeric_limits<Ext>::max();
  struct Case {
    const char* name;
    Cell value, reg;
  } cases[] = {
      {"real", Complex(big, 0, kindOdim), Complex(big, 0, kindOdim)},
      {"imaginary", Complex(1, -big), Complex(1, -big)},
  };
  for (Case& k : cases) {
    k.value.ImValid = k.value.Im != 0;
    k.reg.ImValid = k.reg.Im != 0;
    calc.regs.SetCell(8, k.reg);
    // CurReg starts away from the target 8, so a refused +! that moved it would be noticed.
    calc.regs.CurReg = 3;
    PushReal(1);
    // The backup is taken at depth 1 and two more cells follow, so a backup made by +! would show
    // depth 3.
    calc.StackBackup();
    Push(k.value);
    PushReal(8);
    Press("+!");
    EXPECT_EQ(calc.ERlabel, "+! result out of range") << k.name;
    EXPECT_EQ(Reg(8).Re, k.reg.Re) << k.name;
    EXPECT_EQ(Reg(8).Im, k.reg.Im) << k.name;
    EXPECT_EQ(Depth(), 3) << k.name;
    EXPECT_EQ(Re(0), 8) << k.name;
    EXPECT_EQ(calc.stack.BackupDepth(), 1) << k.name;  // no backup taken
    EXPECT_EQ(calc.regs.CurReg, 3) << k.name;
    calc.stack.StackClear();
  }
}

// K0 pushes register 290 and K9 register 299. Restoring at the end undoes the K9 push alone,
// taking the depth from 3 back to 2.
TEST_F(RegistersTest, KeysPushTheirRegisterAndShowItsName) {
  CatchEcho();
  SetReg(290, 11);
  calc.regs.SetName(290, "copper");
  calc.regs.SetCell(299, Complex(1, 2, kindDeg));
  PushReal(1);
  calc.REGSviewSelectionChange(4);
  Press("K0");
  EXPECT_EQ(Depth(), 2);
  EXPECT_EQ(Re(0), 11);
  EXPECT_EQ(Re(1), 1);
  EXPECT_EQ(calc.REGEDedit, "copper");
  EXPECT_EQ(calc.regs.CurReg, 4);  // neither CurReg nor the selection follow the key
  EXPECT_EQ(calc.RegsViewSelected, 4);
  Press("K9");
  EXPECT_EQ(Slot(0).Kind, kindDeg);
  EXPECT_EQ(Slot(0).Im, 2);
  EXPECT_EQ(calc.REGEDedit, "");
  // The blank after the caption stays even when the register has no name.
  EXPECT_EQ(echoes, (std::vector<std::string>{"K0 copper", "K9 "}));
  calc.StackRestore();
  EXPECT_EQ(Depth(), 2);
}

// While the recorder is active the key pushes nothing, so the depth stays 1, and its legend is
// left waiting in EchoText with EchoPending set.
TEST_F(RegistersTest, KeyInCompileModeOnlyShowsTheNameAndMarksTheEcho) {
  FnRecorder compile(calc, [](Sender) { return false; });
  calc.regs.SetName(293, "pump");
  PushReal(1);
  Press("K3");
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(calc.REGEDedit, "pump");
  EXPECT_TRUE(calc.EchoPending);
  EXPECT_EQ(calc.EchoText, "K3 pump");
}

TEST_F(RegistersTest, AtEchoesWithItsCaption) {
  CatchEcho();
  PushReal(0);
  Press("@");
  // The address for ! is the 0 that @ has just read from register 0.
  Press("!");
  EXPECT_EQ(echoes, (std::vector<std::string>{"@"}));  // ! does not echo
}

// The register number fills three columns and the value is right-aligned in the next 28, as with
// 27 blanks and "0" or 24 and "-2.5". A degree sign comes after those 28: 22 blanks and "30 j45"
// already fill them.
TEST_F(RegistersTest, ViewLinesCarryTheRegisterNumber) {
  calc.regs.SetCell(12, Complex(3, 4));
  calc.regs.SetCell(13, Complex(30, 45, kindDeg));
  SetReg(299, -2.5L);
  calc.RegViewRefresh();
  const auto& lines = calc.RegsViewLines();
  ASSERT_EQ(lines.size(), 300u);
  EXPECT_EQ(lines[0], "  0" + std::string(27, ' ') + "0");
  EXPECT_EQ(lines[12], " 12" + std::string(24, ' ') + "3 j4");
  EXPECT_EQ(lines[13], " 13" + std::string(22, ' ') + "30 j45\xC2\xB0");
  EXPECT_EQ(lines[299], "299" + std::string(24, ' ') + "-2.5");
  EXPECT_EQ(calc.RegsViewSelected, -1);
}

TEST_F(RegistersTest, RefreshFollowsStoredValuesAndClearsTheErrorLine) {
  PushReal(5);
  PushReal(400);
  Press("!");
  EXPECT_EQ(calc.ERlabel, "! adress    400 is out of range");
  // The refused store left 5 and 400 on the stack, so they are cleared before the next one.
  calc.stack.StackClear();
  PushReal(42);
  PushReal(7);
  Press("!");
  EXPECT_EQ(calc.RegsViewLines()[7], "  7" + std::string(26, ' ') + "42");
  EXPECT_EQ(calc.ERlabel, kBlank8);
}

TEST_F(RegistersTest, FirstIdleTickSelectsLineZero) {
  EXPECT_EQ(calc.regs.RegViewPending, 0);
  calc.IdleTimer2Timer();
  EXPECT_EQ(calc.RegsViewSelected, 0);
  EXPECT_EQ(calc.regs.RegViewPending, -1);
  EXPECT_EQ(calc.RegsViewLines().size(), 300u);
  EXPECT_EQ(calc.REGEDedit, "Register 0");
  // A value written elsewhere is shown and selected at the next tick.
  SetReg(42, 9);
  calc.regs.RegViewPending = 42;
  calc.IdleTimer2Timer();
  EXPECT_EQ(calc.RegsViewSelected, 42);
  EXPECT_EQ(calc.regs.CurReg, 42);
  EXPECT_EQ(calc.RegsViewLines()[42], " 42" + std::string(27, ' ') + "9");
  calc.IdleTimer2Timer();  // nothing pending: nothing changes
  EXPECT_EQ(calc.RegsViewSelected, 42);
}

TEST_F(RegistersTest, ClickRefreshesAndKeepsTheSelection) {
  Control* view = calc.controls.Find("RegsView");
  ASSERT_NE(view, nullptr);
  calc.regs.RegViewPending = -1;
  view->select(3);
  EXPECT_EQ(view->selected(), 3);
  EXPECT_EQ(calc.regs.CurReg, 3);
  EXPECT_EQ(calc.REGEDedit, "edit here");
  // The direct write does not redraw the view; clicking the same line again does.
  SetReg(3, 8);
  view->select(3);
  EXPECT_EQ(view->lines()[3], "  3" + std::string(27, ' ') + "8");
  view->select(-1);  // no line: CurReg and the name stay
  EXPECT_EQ(view->selected(), -1);
  EXPECT_EQ(calc.regs.CurReg, 3);
  EXPECT_EQ(calc.REGEDedit, "edit here");
}

TEST_F(RegistersTest, DoubleClickPutsTheRegisterNumberIntoTheEntryLine) {
  Control* view = calc.controls.Find("RegsView");
  calc.regs.RegViewPending = -1;
  view->dblclick(5);
  EXPECT_EQ(calc.EntryText, "5");
  // The second number replaces the first, giving "299" and not "5299".
  view->dblclick(299);
  EXPECT_EQ(calc.EntryText, "299");
  EXPECT_EQ(calc.regs.CurReg, 299);
}

// An edited name is stored when CurReg equals the selected line. Before a selection these are 0
// and -1, so "lost" stays in the edit while register 0 keeps its name.
TEST_F(RegistersTest, RenamingStoresOnlyWhenCurRegIsTheSelectedLine) {
  Control* edit = calc.controls.Find("REGEDedit");
  ASSERT_NE(edit, nullptr);
  // Nothing selected yet: the text is not stored.
  calc.regs.RegViewPending = -1;
  edit->edit("lost");
  EXPECT_EQ(calc.regs.RegProps[0].Name, "Register 0");
  EXPECT_EQ(edit->text(), "lost");

  calc.controls.Find("RegsView")->select(10);
  edit->edit("voltage");
  EXPECT_EQ(calc.regs.RegProps[10].Name, "voltage");

  // After K0 the edit shows register 290's name, but finishing an edit renames the selected one.
  Press("K0");
  EXPECT_EQ(calc.REGEDedit, "");
  edit->edit("current");
  EXPECT_EQ(calc.regs.RegProps[10].Name, "current");
  EXPECT_EQ(calc.regs.RegProps[290].Name, "");

  // CurReg moved away from the selection (set by the entry window, say): not stored.
  calc.regs.CurReg = 11;
  edit->edit("other");
  EXPECT_EQ(calc.regs.RegProps[11].Name, "");
  EXPECT_EQ(calc.regs.RegProps[10].Name, "current");
}

// Goes through typed text, where "3+j4" becomes a kindKart cell. The store empties the stack, and
// the recall then swaps the typed address 7 for the full complex cell, giving depth 1.
TEST_F(RegistersTest, EnteredValuesStoreAndRecall) {
  Enter("3+j4");
  Enter("7");
  Press("!");
  Enter("7");
  Press("@");
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 3);
  EXPECT_EQ(Slot(0).Im, 4);
  EXPECT_EQ(Slot(0).Kind, kindKart);
}

}  // namespace
}  // namespace varnex
