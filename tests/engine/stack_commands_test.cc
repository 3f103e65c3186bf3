/*
 * Presses the calculator's stack, constant and MODIFY keys and checks what each leaves in the
 * cells, the depth, the backup, the message label and the echo list. A typical test loads values,
 * runs a key by caption with Press or by component name with Click, then reads the result through
 * Re, Slot and Depth. Tests that expect no backup plant a marker with MarkBackup after loading and
 * before the key, so that a backup taken by the key would overwrite it. Echoes collect in one
 * global list that the fixture empties for each test. Refusals are tried with a script set to Run,
 * so that the stop they cause can be seen.
 */
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/units.h"
#include "support/calc_fixture.h"
#include "support/fn_recorder.h"

namespace varnex {
namespace {

// What ERlabel holds when there is no message: blanks, not an empty string.
const std::string kBlank = "        ";

// Collects the echo legends that reach the print side at refresh time.
std::vector<std::string> gEchoes;

class StackCommandsTest : public CalcTest {
 protected:
  StackCommandsTest() {
    // The list is global and outlives the fixture, so echoes of an earlier test would otherwise
    // still be in it.
    gEchoes.clear();
    calc.hooks.printEcho = [this] { gEchoes.push_back(calc.EchoText); };
  }
  // Values bottom first, as they were entered; the last is TOS.
  void Load(const std::vector<Ext>& values) {
    for (Ext v : values) PushReal(v);
    // The refresh settles the label and any pending echo before the key under test is pressed.
    calc.StackRefresh();
  }
  // Marks the backup so that a test can see whether a command took one.
  void MarkBackup() {
    {
      // BackupStack hands out a value, so the marked copy has to be put back with SetBackup. The
      // depth is passed through unchanged here and gets its own marker in the second call.
      CellStack b = calc.stack.BackupStack();
      b[0].Re = 999;
      calc.stack.SetBackup(b, calc.stack.BackupDepth());
    }
    // 99 is beyond the 32 cells of the stack, so a backup of a real stack cannot produce it by
    // chance.
    calc.stack.SetBackup(calc.stack.BackupStack(), 99);
  }
  // Both markers must survive: a backup taken by the command would replace the 999 in the backup's
  // TOS and the depth of 99.
  bool BackupUntouched() {
    return calc.stack.BackupStack()[0].Re == 999 && calc.stack.BackupDepth() == 99;
  }
  // The meaningful cells, bottom first (depth cells from slot depth-1 to 0).
  std::vector<Ext> Contents(int depth) {
    std::vector<Ext> v;
    // Counts down so that the result has the order Load takes: with depth 3 it reads slots 2, 1,
    // 0, and after Load({1, 2, 3}) gives {1, 2, 3}.
    for (int k = depth - 1; k >= 0; --k) v.push_back(Re(k));
    return v;
  }
};

struct StackCase {
  const char* name;
  std::vector<Ext> before;  // bottom first
  bool jMode;
  const char* caption;
  // Its length is independent of `depth`. "1 2 DROP" lists two slots at depth 1 to show that the
  // vacated slot reads 0, while "10 20 30 2 +OVER" lists four slots at depth 5.
  std::vector<Ext> after;  // bottom first, compared over `after.size()` slots
  int32_t depth;
};

TEST_F(StackCommandsTest, RearrangeTable) {
  // Two rules are easy to miss in these rows. +OVER rounds its pointer, ties to even, and counts
  // slots with the pointer itself as slot 0: 2.5 and 1.5 both become 2 and fetch 20, 0.6 becomes 1
  // and fetches 30. ROT finds its range from the deepest non-zero cell, not from the depth: in 1 0
  // 3 4 the inner zero takes part, but in 0 2 3 4 the range ends at the 2, so three cells rotate
  // and the depth becomes 3.
  const StackCase cases[] = {
      {"5 DUP", {5}, false, "DUP", {5, 5}, 2},
      {"empty DUP", {}, false, "DUP", {0, 0}, 1},
      {"3 -DUP", {3}, false, "-DUP", {3, 3}, 2},
      {"0.5 >0", {0.5}, false, ">0", {1}, 1},
      {"-0.5 >0", {-0.5}, false, ">0", {0}, 1},
      {"1E-21 >0", {1E-21L}, false, ">0", {0}, 1},
      {"1 2 DROP", {1, 2}, false, "DROP", {0, 1}, 1},
      {"1 2 3 DROP in j mode", {1, 2, 3}, true, "DROP", {0, 0, 1}, 1},
      {"empty DROP", {}, false, "DROP", {0}, -1},
      {"1 2 3 OVER", {1, 2, 3}, false, "OVER", {1, 2, 3, 2}, 4},
      {"1 2 3 OOVER", {1, 2, 3}, false, "OOVER", {1, 2, 3, 1}, 4},
      {"7 OOVER raises depth to 4", {7}, false, "OOVER", {0, 0, 7, 0}, 4},
      {"1 2 3 ROT3", {1, 2, 3}, false, "ROT3", {2, 3, 1}, 3},
      {"5 ROT3 raises depth to 3", {5}, false, "ROT3", {0, 5, 0}, 3},
      {"1 2 SWAP", {1, 2}, false, "SWAP", {2, 1}, 2},
      {"5 SWAP raises depth to 2", {5}, false, "SWAP", {5, 0}, 2},
      {"10 20 30 2 +OVER", {10, 20, 30, 2}, false, "+OVER", {10, 20, 30, 20}, 5},
      {"10 20 30 2.5 +OVER (ties to even)", {10, 20, 30, 2.5}, false, "+OVER", {10, 20, 30, 20}, 5},
      {"10 20 30 1.5 +OVER (ties to even)", {10, 20, 30, 1.5}, false, "+OVER", {10, 20, 30, 20}, 5},
      {"10 20 30 0.6 +OVER", {10, 20, 30, 0.6L}, false, "+OVER", {10, 20, 30, 30}, 5},
      {"7 1 +OVER raises depth to 3", {7, 1}, false, "+OVER", {7, 7}, 3},
      {"1 2 3 4 ROT", {1, 2, 3, 4}, false, "ROT", {2, 3, 4, 1}, 4},
      {"1 0 3 4 ROT", {1, 0, 3, 4}, false, "ROT", {0, 3, 4, 1}, 4},
      {"0 2 3 4 ROT (deepest zero is empty)", {0, 2, 3, 4}, false, "ROT", {0, 3, 4, 2}, 3},
  };
  for (const StackCase& k : cases) {
    SCOPED_TRACE(k.name);
    calc.stack.StackClear();
    Load(k.before);
    // A copy, because the command changes DataStack and the backup is compared with the old cells
    // further down.
    const CellStack before = calc.stack.DataStack;
    const int32_t depthBefore = Depth();
    Set("JCheckbox", k.jMode);
    Press(k.caption);
    // Switched off before the checks so that j mode cannot leak into the next row.
    Set("JCheckbox", false);
    const size_t n = k.after.size();
    EXPECT_EQ(Contents(static_cast<int>(n)), k.after);
    EXPECT_EQ(Depth(), k.depth);
    // Only the DROP on an empty stack ends below zero (-1). The blank expected of the row after it
    // also shows that the message does not linger.
    EXPECT_EQ(calc.ERlabel, k.depth < 0 ? "stack overflow or empty" : kBlank);
    // The backup holds the stack as it was before the command.
    // ROT sets the depth before it takes its backup.
    EXPECT_EQ(calc.stack.BackupDepth(), std::string(k.caption) == "ROT" ? k.depth : depthBefore);
    for (int i = 0; i < kStackSize; ++i) EXPECT_EQ(calc.stack.BackupStack()[i].Re, before[i].Re);
  }
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(gEchoes.empty()) << "a pure stack command echoed: " << gEchoes.front();
}

TEST_F(StackCommandsTest, DupKeepsTheWholeCell) {
  // A non-default kind and a non-zero Im make a DUP that copies only the real part fail here.
  Push(Complex(3, 4, kindDeg));
  Press("DUP");
  EXPECT_EQ(Slot(0).Kind, kindDeg);
  EXPECT_TRUE(Slot(0).ImValid);
  EXPECT_EQ(Slot(0).Im, 4);
  EXPECT_EQ(Depth(), 2);
}

TEST_F(StackCommandsTest, GreaterZeroOfComplexAndResultIsPlainReal) {
  // The real part is 0 and the answer is still 1, so the comparison cannot rest on Re alone.
  Push(Complex(0, 1));
  Press(">0");
  EXPECT_EQ(Re(0), 1);
  EXPECT_FALSE(Slot(0).ImValid);
  EXPECT_EQ(Slot(0).Kind, kindOdim);
  EXPECT_TRUE(Slot(0).ReValid);
  EXPECT_EQ(Depth(), 1);
}

TEST_F(StackCommandsTest, MinusDupOnNonPositiveDoesNothingAtAll) {
  // 1E-21 is above zero but counts as not positive, in line with the >0 row for the same value.
  for (Ext v : {Ext(-3), Ext(0), Ext(1E-21L)}) {
    SCOPED_TRACE(static_cast<double>(v));
    calc.stack.StackClear();
    Load({v});
    MarkBackup();
    calc.SetError("earlier message");  // no refresh wipes it
    Press("-DUP");
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(Re(0), v);
    EXPECT_EQ(Re(1), 0);
    EXPECT_TRUE(BackupUntouched());
    // The surviving message shows that the key left without even a refresh.
    EXPECT_EQ(calc.ERlabel, "earlier message");
  }
}

TEST_F(StackCommandsTest, OverPointerRefusals) {
  const Ext nan = std::numeric_limits<Ext>::quiet_NaN();
  const Ext inf = std::numeric_limits<Ext>::infinity();
  struct Bad {
    const char* name;
    Cell tos;
  };
  auto real = [](Ext v) {
    Cell c = CellInit();
    c.Re = v;
    return c;
  };
  // The limits apply after rounding: 0.5 goes to 0, just below the range, and 31.5 to 32, just
  // above it. The huge value, NaN and infinity have no usable slot number, and a NaN imaginary
  // part counts as complex just as a non-zero one does.
  const Bad cases[] = {
      {"0", real(0)},
      {"0.5 rounds to 0", real(0.5L)},
      {"31.5 rounds to 32", real(31.5L)},
      {"32", real(32)},
      {"-1", real(-1)},
      {"1E4000", real(1E4000L)},
      {"NaN", real(nan)},
      {"infinity", real(inf)},
      {"2 + j1", Complex(2, 1)},
      {"2 + jNaN", Complex(2, nan)},
  };
  for (const Bad& k : cases) {
    SCOPED_TRACE(k.name);
    calc.stack.StackClear();
    Load({10, 20, 30});
    Push(k.tos);
    MarkBackup();
    // Set to Run so that the Stop checked below can only come from the refusal.
    calc.SetScriptStatus(ScriptStatus::Run);
    Press("+OVER");
    EXPECT_EQ(calc.ERlabel, "Pointer +OVER out of range 1-31 or complex");
    EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
    EXPECT_TRUE(BackupUntouched());
    EXPECT_EQ(Depth(), 4);
    EXPECT_EQ(Re(1), 30);
  }
}

TEST_F(StackCommandsTest, OverPointerReachesSlot31AndIgnoresHiddenImaginary) {
  // 31.4 rounds to 31, the highest slot and so the largest pointer allowed.
  Cell p = Complex(31.4L, 5);
  p.ImValid = false;  // a hidden imaginary part does not count
  Push(p);
  {
    Cell v = calc.stack.DataStack[31];
    v.Re = 77;
    // Cells are changed on a copy and written back with SetCell, because the stack keeps its
    // backup as a log of changes and has to see each write.
    calc.stack.SetCell(31, v);
  }
  Press("+OVER");
  EXPECT_EQ(Re(0), 77);
  EXPECT_EQ(calc.ERlabel, kBlank);
}

TEST_F(StackCommandsTest, RotWithTwoNonZeroCellsOnlySetsDepth) {
  Load({5, 6});
  // A deliberately wrong depth: ROT must replace it with 2, counted from the cells, although two
  // cells are too few to rotate and no backup is taken.
  calc.stack.SetDepth(9);
  MarkBackup();
  Press("ROT");
  EXPECT_EQ(Depth(), 2);
  EXPECT_EQ(Re(0), 6);
  EXPECT_EQ(Re(1), 5);
  EXPECT_TRUE(BackupUntouched());
}

TEST_F(StackCommandsTest, RotCountsStoredNumbersNotFlags) {
  // A cleared-looking cell whose hidden Im is non-zero, and a NaN, count as occupied.
  Load({1, 2, 3});
  {
    Cell v = calc.stack.DataStack[5];
    // Slot 5 becomes the deepest occupied cell, so ROT sets the depth to 6, brings this cell to
    // TOS and moves the 3 from slot 0 to slot 1.
    v.Im = 4;
    calc.stack.SetCell(5, v);
  }
  Press("ROT");
  EXPECT_EQ(Depth(), 6);
  EXPECT_EQ(Slot(0).Im, 4);
  EXPECT_EQ(Re(1), 3);

  calc.stack.StackClear();
  Load({1, 2});
  {
    Cell v = calc.stack.DataStack[31];
    v.Re = std::numeric_limits<Ext>::quiet_NaN();
    calc.stack.SetCell(31, v);
  }
  Press("ROT");
  // The depth stays at 32 although the cells go back, because ROT sets it before taking the backup
  // that the refusal returns to.
  EXPECT_EQ(Depth(), 32);
  // A non-number never becomes TOS through a command: the move is refused.
  EXPECT_EQ(calc.ERlabel, "result out of range");
  EXPECT_EQ(Re(0), 2);
}

TEST_F(StackCommandsTest, NullSetsTosToZeroWithoutBackupAndEchoes) {
  Push(Complex(3, 4, kindPi));
  MarkBackup();
  Press("\xC3\x98");
  EXPECT_EQ(Re(0), 0);
  EXPECT_FALSE(Slot(0).ImValid);
  EXPECT_EQ(Slot(0).Kind, kindOdim);
  EXPECT_TRUE(Slot(0).ReValid);
  EXPECT_EQ(Depth(), 1);
  EXPECT_TRUE(BackupUntouched());
  EXPECT_EQ(gEchoes, std::vector<std::string>{"\xC3\x98"});
}

// Parses at run time straight into Ext, so the expected value does not pass through a double. The
// result code is ignored: text that cannot be parsed, or is out of range, leaves v at 0.
Ext Nearest(const char* text) {
  Ext v = 0;
  std::from_chars(text, text + std::char_traits<char>::length(text), v);
  return v;
}

TEST_F(StackCommandsTest, ConstantKeysPushPlainRealsAndEcho) {
  struct Const {
    const char* caption;
    Ext value;
  };
  // The two values built from bits share one significand, and an exponent higher by one makes the
  // second exactly twice the first. One caption is split into two literals because a C directly
  // after \xB0 would be read as a further hex digit.
  const Const cases[] = {
      {"0", 0},
      {"-1", -1},
      {"1", 1},
      {"2", 2},
      {"1k", 1000},
      {"1M", 1000000},
      {"eV", Nearest("1.602176620898E-19")},
      {"\xCF\x80", ExtFromBits(0xC90FDAA22168C235ull, 0x4000)},
      {"2\xCF\x80", ExtFromBits(0xC90FDAA22168C235ull, 0x4001)},
      {"g", Nearest("9.80665")},
      {"\xC2\xB0"
       "C",
       Nearest("273.15")},
      {"in", Nearest("0.0254")},
      {"lbf", Nearest("4.44822")},
      {"n", Nearest("6.02214085774E23")},
      {"H", Nearest("79.5775")},
      {"PS", Nearest("735.49875")},
      {"cal", Nearest("4.18684")},
  };
  for (const Const& k : cases) {
    SCOPED_TRACE(k.caption);
    calc.stack.StackClear();
    // The 7 shows that the key pushes instead of overwriting: it must end up in slot 1.
    Load({7});
    gEchoes.clear();
    Press(k.caption);
    EXPECT_EQ(Re(0), k.value);
    EXPECT_EQ(Slot(0).Im, 0);
    EXPECT_TRUE(Slot(0).ReValid);
    EXPECT_FALSE(Slot(0).ImValid);
    EXPECT_EQ(Slot(0).Kind, kindOdim);
    EXPECT_EQ(Re(1), 7);
    EXPECT_EQ(Depth(), 2);
    // Depth 1 against the current 2: the backup was taken before the push.
    EXPECT_EQ(calc.stack.BackupDepth(), 1);
    EXPECT_EQ(gEchoes, std::vector<std::string>{k.caption});
  }
}

TEST_F(StackCommandsTest, MagneticConstantIsRoundedProductOfFourPiAndOneE7) {
  Press("\xC2\xB5\xE2\x82\x92");
  // Multiplying by 4 only changes the exponent, so the single rounding that matters is in the
  // product with 1E-7.
  const Ext fourPi = kPi * 4;
  EXPECT_EQ(Re(0), fourPi * Nearest("1E-7"));
  // The quotient and the subtraction are done in Ext and only the tiny difference is narrowed;
  // narrowing the operands first would lose the digits that 1e-18 is meant to check.
  EXPECT_NEAR(static_cast<double>(Re(0) / Nearest("1.2566370614359172954E-6") - 1), 0, 1e-18);
}

TEST_F(StackCommandsTest, ConstantKeysLiveInTheirPanels) {
  // Both lookups must return the same table row, so the pointers themselves are compared.
  EXPECT_EQ(calc.FindCommand("1"), calc.commands.ByComponent("KEINSstkbutton"));
  EXPECT_EQ(calc.commands.ByComponent("KEINSstkbutton")->group, 6);
  EXPECT_EQ(calc.FindCommand("-DUP"), calc.commands.ByComponent("DUPPIFbutton"));
  EXPECT_EQ(calc.FindCommand("\xCF\x80"), calc.commands.ByComponent("CPIbutton"));
  EXPECT_EQ(calc.FindCommand(""), nullptr);  // the caption-less MODIFY key is never found
  EXPECT_EQ(calc.FindCommand("j"), nullptr);
}

TEST_F(StackCommandsTest, CalInJModeIsRefusedUntouched) {
  Load({7});
  MarkBackup();
  Set("JCheckbox", true);
  Press("cal");
  EXPECT_EQ(calc.ERlabel, "not a j-complex command / function");
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 7);
  EXPECT_TRUE(BackupUntouched());
  EXPECT_TRUE(gEchoes.empty());
}

// While the recorder swallows commands (compile status) the frame order shows.
int gRecorded = 0;

TEST_F(StackCommandsTest, FrameOrderWhileOnlyRecording) {
  // Returning false tells the frame not to execute the command, so keys are counted while the
  // stack stays as loaded.
  FnRecorder hook(calc, [](Sender) {
    ++gRecorded;
    return false;
  });
  gRecorded = 0;
  Load({7});
  // Cleared so that the pending echo seen next can only come from the "1" key.
  calc.ClearEcho();
  Press("1");  // the stack head keys mark their echo before the recording check
  EXPECT_TRUE(calc.EchoPending);
  EXPECT_EQ(calc.EchoText, "1");
  // The refresh takes the pending mark away, giving the next key a clean start.
  calc.StackRefresh();
  Press("\xCF\x80");  // the other constants mark it after
  EXPECT_FALSE(calc.EchoPending);
  for (const char* cap : {"DUP", "DROP", "ROT", "+OVER", "\xC3\x98", "-DUP", ">0"}) Press(cap);
  // "1", the second constant and the seven keys of the loop make 9.
  EXPECT_EQ(gRecorded, 9);
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 7);

  Set("JCheckbox", true);  // "cal" refuses before it would be recorded
  Press("cal");
  EXPECT_EQ(gRecorded, 9);
  EXPECT_EQ(calc.ERlabel, "not a j-complex command / function");

  calc.StackViewClick(0);  // MODIFY never records and acts in every status
  {
    Cell v = calc.stack.TOS();
    // With Im at 0 the degree key would leave the kind at kindOdim, and the check at the end could
    // not tell whether the key had acted.
    v.Im = 2;
    calc.stack.SetCell(0, v);
  }
  Click("MODYFYdegbutton");
  EXPECT_EQ(gRecorded, 9);
  EXPECT_EQ(Slot(0).Kind, kindDeg);
}

TEST_F(StackCommandsTest, ModifyRoundTripKeepsNumbersAndSelection) {
  Load({1});
  Push(Complex(3, 4));
  MarkBackup();
  calc.StackViewClick(0);
  // Taken before the first key as the reference: the degree and pi keys must add only their sign
  // to this line, and the rectangular key must bring it back exactly.
  const std::string plain = calc.StackViewLines()[0];

  Click("MODYFYdegbutton");
  EXPECT_EQ(Slot(0).Kind, kindDeg);
  EXPECT_TRUE(Slot(0).ImValid);
  EXPECT_EQ(calc.StackViewLines()[0], plain + "\xC2\xB0");
  EXPECT_EQ(calc.StackViewSelected, 0);

  // This key only drops ImValid and sets the kind. Im keeps its 4, which is what lets the next key
  // show the complex value again.
  Click("MODIFYodimbutton");
  EXPECT_EQ(Slot(0).Kind, kindOdim);
  EXPECT_FALSE(Slot(0).ImValid);
  EXPECT_EQ(Slot(0).Im, 4);  // hidden, not erased
  EXPECT_EQ(calc.StackViewLines()[0], std::string(27, ' ') + "3");

  Click("MODIFYkartbutton");
  EXPECT_EQ(Slot(0).Kind, kindKart);
  EXPECT_TRUE(Slot(0).ImValid);
  EXPECT_EQ(Slot(0).Re, 3);
  EXPECT_EQ(Slot(0).Im, 4);
  EXPECT_EQ(calc.StackViewLines()[0], plain);

  Click("MODIFYPIbutton");
  EXPECT_EQ(Slot(0).Kind, kindPi);
  EXPECT_EQ(calc.StackViewLines()[0], plain + "\xCF\x80");
  EXPECT_EQ(calc.StackViewSelected, 0);
  EXPECT_TRUE(BackupUntouched());
  EXPECT_TRUE(gEchoes.empty());
}

TEST_F(StackCommandsTest, ModifyWithZeroImaginaryOnlyHidesOrKeeps) {
  Load({5, 6});
  // Slot 1 holds the 5, whose Im is 0 and not valid. None of the three keys may turn such a cell
  // into a complex one.
  calc.StackViewClick(1);
  for (const char* key : {"MODIFYkartbutton", "MODYFYdegbutton", "MODIFYPIbutton"}) {
    SCOPED_TRACE(key);
    Click(key);
    EXPECT_EQ(Slot(1).Kind, kindOdim);
    EXPECT_FALSE(Slot(1).ImValid);
    EXPECT_EQ(calc.StackViewSelected, 1);
  }
  // A rectangular cell whose Im is 0 but valid stays valid under "j".
  Push(Complex(2, 0, kindOdim));
  calc.StackViewClick(0);
  Click("MODIFYkartbutton");
  EXPECT_EQ(Slot(0).Kind, kindKart);
  EXPECT_TRUE(Slot(0).ImValid);
}

TEST_F(StackCommandsTest, ModifyWorksOnDataStackWhileViewShowsIStack) {
  Load({5});
  {
    // Slot 3 gets its non-zero Im in DataStack while the view is about to show the I-stack, so a
    // key that followed the view would miss this cell.
    Cell v = calc.stack.DataStack[3];
    v.Im = 2;
    calc.stack.SetCell(3, v);
  }
  Set("IstkdispCheckbutton", true);
  calc.StackRefresh();
  calc.StackViewClick(3);
  Click("MODYFYdegbutton");
  EXPECT_EQ(Slot(3).Kind, kindDeg);
  EXPECT_TRUE(Slot(3).ImValid);
  EXPECT_EQ(calc.StackViewSelected, 3);
}

TEST_F(StackCommandsTest, ModifyWithoutSelectionRefuses) {
  Load({5});
  // -1 stands for no selected line.
  calc.StackViewClick(-1);
  calc.SetScriptStatus(ScriptStatus::Run);
  Click("MODIFYkartbutton");
  EXPECT_EQ(calc.ERlabel, "no cell in stack selected");
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
}

TEST_F(StackCommandsTest, HyperbolicModeRelabelsTrigButtons) {
  Control* sin = calc.controls.Find("SINbutton");
  ASSERT_NE(sin, nullptr);
  Control* coth = calc.controls.Find("COTHbutton");
  ASSERT_NE(coth, nullptr);
  EXPECT_EQ(sin->text(), "sin");
  EXPECT_FALSE(coth->visible());
  Set("HyperRadiobutton", true);
  EXPECT_EQ(sin->text(), "sinh");
  EXPECT_TRUE(coth->visible());
  // The lookup follows the caption currently on the button, so "sinh" is found only after the
  // relabelling.
  EXPECT_EQ(calc.FindCommand("sinh"), calc.commands.ByComponent("SINbutton"));
  // Choosing degrees is enough to end hyperbolic mode; the hyperbolic button is not switched off
  // by hand.
  Set("DEGradiobutton", true);
  EXPECT_EQ(sin->text(), "sin");
  EXPECT_FALSE(coth->visible());
}

}  // namespace
}  // namespace varnex
