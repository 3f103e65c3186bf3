// The I-stack commands: their effects, their messages and the frame they run in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/calc_fixture.h"
#include "support/fn_recorder.h"

namespace varnex {
namespace {

// Presses the commands by caption, but fills the I-stack directly, so that a case can start from a
// chosen depth without relying on >R.
class IStackTest : public CalcTest {
 protected:
  void IPushReal(Ext v) {
    Cell c = CellInit();
    c.Re = v;
    ASSERT_TRUE(calc.stack.IPush(c));
  }
  // Settles the frame so that a refusal can be told from a refresh.
  void Settle() { calc.StackRefresh(); }
};

struct Case {
  const char* name;
  std::vector<Ext> istack;  // pushed in this order: the last is the top
  std::vector<Ext> data;    // pushed in this order: the last is TOS
  const char* caption;
  const char* error;     // "" when the command succeeds
  std::vector<Ext> top;  // data stack from TOS down after success
  int32_t istackDepth;
};

const char* const kBlank = "        ";

TEST_F(IStackTest, EffectsAndMessages) {
  const Case cases[] = {
      {"R> on empty", {}, {7}, "R>", "empty I-stack", {}, 0},
      {"I on empty", {}, {7}, "I", "empty I-stack", {}, 0},
      {"II on empty", {}, {7}, "II", "empty I-stack", {}, 0},
      {"I' with one cell", {5}, {7}, "I'", "I-stack has no I' data", {}, 1},
      {"J with two cells", {5, 2}, {7}, "J", "I-stack has no J data", {}, 2},
      {">R moves TOS", {}, {7, 8}, ">R", "", {7}, 1},
      {"R> moves back", {5, 2}, {7}, "R>", "", {2, 7}, 1},
      {"I copies the index", {5, 2}, {7}, "I", "", {2, 7}, 2},
      {"II as I", {5, 2}, {7}, "II", "", {2, 7}, 2},
      {"I' copies the limit", {5, 2}, {7}, "I'", "", {5, 7}, 2},
      {"J copies the outer index", {9, 1, 5, 2}, {}, "J", "", {1}, 4},
      {"+I 2 fetches the bottom", {10, 20, 30}, {2}, "+I", "", {10, 2}, 3},
      {"+I 0 fetches the top", {10, 20, 30}, {0}, "+I", "", {30, 0}, 3},
      {"+I rounds 1.4", {10, 20, 30}, {1.4L}, "+I", "", {20, 1.4L}, 3},
      {"+I 3 of 3", {10, 20, 30}, {3}, "+I", "I+ index      3 is out of range 0..      2", {}, 3},
      {"+I -1", {10}, {-1}, "+I", "I+ index     -1 is out of range 0..      0", {}, 1},
      {"+I on empty", {}, {0}, "+I", "I+ index      0 is out of range 0..     -1", {}, 0},
      {"+I 2^32 is no index 0",
       {10, 20},
       {4294967296.0L},
       "+I",
       "I+ index7483647 is out of range 0..      1",
       {},
       2},
      {"+I -1e30", {10}, {-1e30L}, "+I", "I+ index7483648 is out of range 0..      0", {}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    calc.stack.SetIDepth(0);
    // The slots are emptied as well as the depth, so no cell of the case before can be read as
    // present.
    for (int i = 0; i < kStackSize; ++i) calc.stack.SetICell(i, Cell{});
    calc.stack.StackClear();
    for (Ext v : k.istack) IPushReal(v);
    for (Ext v : k.data) PushReal(v);
    calc.StackBackup();
    Settle();
    const CellStack before = calc.stack.DataStack;
    const int32_t depthBefore = Depth();
    Press(k.caption);
    if (*k.error) {
      EXPECT_EQ(calc.ERlabel, k.error);
      EXPECT_EQ(Depth(), depthBefore);
      for (int i = 0; i < kStackSize; ++i) EXPECT_EQ(Re(i), before[i].Re) << "slot " << i;
      EXPECT_EQ(calc.stack.BackupDepth(), depthBefore);  // the backup was not taken again
    } else {
      EXPECT_EQ(calc.ERlabel, kBlank);
      ASSERT_EQ(Depth(), static_cast<int32_t>(k.top.size()));
      for (std::size_t i = 0; i < k.top.size(); ++i) EXPECT_EQ(Re(i), k.top[i]) << "slot " << i;
      EXPECT_EQ(calc.stack.BackupDepth(), depthBefore);  // RESTORE brings the old stack back
    }
    EXPECT_EQ(calc.stack.IStackDepth, k.istackDepth);
  }
}

TEST_F(IStackTest, FullIStackKeepsTosAndBackup) {
  for (int i = 0; i < kStackSize; ++i) IPushReal(i);
  PushReal(42);
  PushReal(43);
  calc.StackBackup();
  const int32_t backupDepth = calc.stack.BackupDepth();
  {
    Cell v = Slot(0);
    v.Re = 44;
    calc.stack.SetCell(0, v);
  }  // the backup now differs from the stack
  Press(">R");
  EXPECT_EQ(calc.ERlabel, "I-stack full");
  EXPECT_EQ(Re(0), 44);
  EXPECT_EQ(Depth(), 2);
  // 43 is the value from before the change to 44, so the refused >R took no new backup.
  EXPECT_EQ(calc.stack.BackupStack()[0].Re, 43);
  EXPECT_EQ(calc.stack.BackupDepth(), backupDepth);
  EXPECT_EQ(calc.stack.IStackDepth, kStackSize);
}

TEST_F(IStackTest, ComplexCellTravelsWhole) {
  Push(Complex(3, 4, kindDeg));
  Press(">R");
  EXPECT_EQ(Depth(), 0);
  Press("I");
  EXPECT_EQ(Slot(0).Im, 4);
  EXPECT_EQ(Slot(0).Kind, kindDeg);
  Press("R>");
  const Cell& c = Slot(0);
  EXPECT_EQ(c.Re, 3);
  EXPECT_EQ(c.Im, 4);
  EXPECT_TRUE(c.ImValid);
  EXPECT_EQ(c.Kind, kindDeg);
  EXPECT_EQ(calc.stack.IStackDepth, 0);
}

TEST_F(IStackTest, EmptiedSlotReadsAsMissing) {
  Cell empty = CellInit();
  // The depth is 1 after the push but the cell holds no value, so the commands have to look at the
  // cell and not at the depth alone.
  CellClear(empty);
  ASSERT_TRUE(calc.stack.IPush(empty));
  Press("I");
  EXPECT_EQ(calc.ERlabel, "empty I-stack");
  EXPECT_EQ(Depth(), 0);
}

TEST_F(IStackTest, ComplexOrNanIndexRefused) {
  IPushReal(10);
  for (Cell idx : {Complex(0, 1), Complex(0, 0)}) {
    // The first index, j1, is refused for its imaginary part; the second has a zero one and is
    // made NaN here, which gets the same message.
    if (idx.Im == 0) idx.Re = std::numeric_limits<Ext>::quiet_NaN();
    Push(idx);
    Settle();
    Press("+I");
    EXPECT_EQ(calc.ERlabel, "the index to I+ must not be a complex number");
    EXPECT_EQ(Depth(), 1);
    calc.stack.StackClear();
  }
  // A zero imaginary part shown as a+jb is still a real index.
  Push(Complex(0, 0));
  Press("+I");
  EXPECT_EQ(calc.ERlabel, kBlank);
  EXPECT_EQ(Re(0), 10);
}

TEST_F(IStackTest, OnlyRecordedCommandsLeaveEverythingAlone) {
  std::vector<std::string> recorded;
  FnRecorder hook(calc, [&](Sender s) {
    recorded.push_back(s ? CaptionOf(*s, false) : "?");
    // Returning false keeps the command itself from running, so its caption is noted and both
    // stacks stay as they were.
    return false;
  });
  IPushReal(5);
  PushReal(7);
  for (const char* cap : {">R", "R>", "I", "II", "I'", "J", "+I"}) Press(cap);
  EXPECT_EQ(recorded, (std::vector<std::string>{">R", "R>", "I", "II", "I'", "J", "+I"}));
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 7);
  EXPECT_EQ(calc.stack.IStackDepth, 1);
}

TEST_F(IStackTest, NoEchoAndScriptStopsOnFailure) {
  int echoes = 0;
  calc.hooks.printEcho = [&] { ++echoes; };
  IPushReal(5);
  PushReal(1);
  for (const char* cap : {">R", "R>", "I", "+I"}) Press(cap);
  EXPECT_EQ(echoes, 0);
  calc.SetScriptStatus(ScriptStatus::Run);
  // The I-stack holds one cell and J reads the third from the top, so this fails, and a failing
  // command ends a running script.
  Press("J");
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
}

TEST_F(IStackTest, GroupFiveOrderAndHiddenII) {
  std::vector<std::string> group5;
  for (const Command& row : calc.commands.Rows())
    if (row.group == 5) {
      group5.push_back(row.caption);
      EXPECT_STREQ(row.panel, "Panel6");
      EXPECT_TRUE(row.records);
    }
  // The order is that of the command table. II comes last and its button is hidden, but the
  // command can still be found by its caption.
  EXPECT_EQ(group5, (std::vector<std::string>{">R", "I", "J", "R>", "+I", "I'", "II"}));
  const Control* ii = calc.controls.Find("IIbutton");
  ASSERT_NE(ii, nullptr);
  EXPECT_FALSE(ii->visible());
  EXPECT_TRUE(calc.controls.Find("IDAbutton")->visible());
  ASSERT_NE(calc.FindCommand("II"), nullptr);
  EXPECT_STREQ(calc.FindCommand("II")->component, "IIbutton");
}

TEST_F(IStackTest, ViewSwitchRefreshesAtOnce) {
  IPushReal(5);
  PushReal(7);
  // The old error text is a marker: it has to vanish in the same call that switches the view,
  // which shows that the display was refreshed.
  calc.SetError("old");
  Set("IstkdispCheckbutton", true);
  EXPECT_TRUE(calc.StackViewAltColour());
  EXPECT_EQ(calc.ERlabel, kBlank);
  EXPECT_NE(calc.StackViewLines()[0].find("5"), std::string::npos);
  Set("IstkdispCheckbutton", false);
  EXPECT_FALSE(calc.StackViewAltColour());
  EXPECT_NE(calc.StackViewLines()[0].find("7"), std::string::npos);
}

}  // namespace
}  // namespace varnex
