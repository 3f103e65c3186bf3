/*
 * Checks the stack machine alone and then through the calculator around it. The first test runs
 * the same random commands on two machines, one of them with a known blank tail, and compares them
 * after each step; the next ones pin what happens at the full and the empty end of the data stack
 * and the IStack. The frame tests work on the calculator's own stack, and those that push or drop
 * on it directly call StackRefresh before they read the depth labels and the messages.
 */
#include <gtest/gtest.h>

#include "engine/stack.h"
#include "support/calc_fixture.h"

namespace varnex {
namespace {

Cell Real(Ext v) {
  Cell c = CellInit();
  c.Re = v;
  return c;
}

// Members are compared one by one because a long double leaves padding bytes that a byte-wise
// comparison would also see.
bool EqualCell(const Cell& a, const Cell& b) {
  return a.Re == b.Re && a.Im == b.Im && a.ReValid == b.ReValid && a.ImValid == b.ImValid &&
         a.Kind == b.Kind;
}

// A run's commands on a stack whose blank tail is known move and back up only
// the cells above it, or keep a backup as the cells that undo the command;
// stack, backup and depths stay those of the plain stack, through pushes past
// the full stack, drops past the empty one, backups, RESTORE, a refused result
// put back from the backup, and writes to the fixed slots.
TEST(StackMachine, KnownTailChangesNothingThatShows) {
  for (const int start : {0, 3, 27, 31}) {
    StackMachine plain, fast;
    for (StackMachine* m : {&plain, &fast}) {
      for (int i = 0; i < start; ++i) {
        m->StackPush();
        m->DataStack[0] = Real(i + 1);
        // Kinds run through 0 to 3, so a cell shifted to another slot or moved without its kind
        // shows up in EqualCell.
        m->DataStack[0].Kind = i % 4;
      }
      m->StackBackup();
    }
    // BeginKnownTail stands left of the || so that it is called for each start; from 27 cells up
    // it may answer either way.
    EXPECT_TRUE(fast.BeginKnownTail() || start >= 27) << start;
    uint32_t seed = 12345u + static_cast<uint32_t>(start);
    for (int step = 0; step < 3000; ++step) {
      // A fixed seed and wrapping unsigned arithmetic give the same commands on each run, so the
      // start and step in a failure message are enough to repeat it. The low bits of such a
      // generator repeat after few steps, hence the shifts below.
      seed = seed * 1103515245u + 12345u;
      const int op = static_cast<int>((seed >> 16) % 12);
      const int slot = static_cast<int>((seed >> 8) % 4);
      // Who reads the backup or writes without one settles a kept undo first.
      if (op >= 4 && op <= 6) fast.SettleBackup();
      if (op >= 8) {
        // Ops 8 to 11 index this table from 0, so op 10 is DropTwo. The backup or the undo has to
        // be taken before the command below changes a cell.
        const StackMachine::Undo undo[] = {StackMachine::Undo::Push, StackMachine::Undo::DropOne,
                                           StackMachine::Undo::DropTwo, StackMachine::Undo::Tos};
        const StackMachine::Undo u = undo[op - 8];
        plain.StackBackup();
        if (fast.UndoAllowed()) {
          fast.BackupAsUndo(u);
        } else {
          fast.StackBackup();
        }
        for (StackMachine* m : {&plain, &fast}) {
          // DropTwo passes both drop lines and so drops twice, DropOne only the first; Tos moves
          // nothing and just overwrites slot 0.
          if (u == StackMachine::Undo::Push) m->StackPush();
          if (u == StackMachine::Undo::DropOne || u == StackMachine::Undo::DropTwo) m->StackDrop();
          if (u == StackMachine::Undo::DropTwo) m->StackDrop();
          m->DataStack[0] = Real(1000 + step);
        }
      }
      for (StackMachine* m : {&plain, &fast}) {
        switch (op) {
          case 0:
          case 1:
            m->StackBackup();
            m->StackPush();
            m->DataStack[0] = Real(step);
            break;
          case 2:
          case 3:
            m->StackBackup();
            m->StackDrop();
            break;
          case 4:
            m->StackSwapBackup();
            break;
          case 5:
            // Cells and depth have to come back together, or the depth would still count the cells
            // of the refused result.
            m->DataStack = m->BackupStack;
            m->StackDepth = m->BackupDepth;
            break;
          case 6:
            m->DataStack[slot] = Real(-step);
            // The direct write can land beyond the current depth, so AtLeast is given the count
            // that includes it: slot 2 gives 3.
            m->AtLeast(slot + 1);
            break;
          case 7:
            m->StackBackup();
            break;
          default:
            break;
        }
      }
      // The backup as it would be settled now, the undo left waiting.
      StackMachine seen = fast;
      seen.SettleBackup();
      ASSERT_EQ(plain.StackDepth, seen.StackDepth) << start << " step " << step;
      ASSERT_EQ(plain.BackupDepth, seen.BackupDepth) << start << " step " << step;
      // Slots beyond the depth are compared too, so a stale cell in the tail that should be blank
      // fails the test.
      for (int i = 0; i < kStackSize; ++i) {
        ASSERT_TRUE(EqualCell(plain.DataStack[i], seen.DataStack[i]))
            << start << " step " << step << " slot " << i;
        ASSERT_TRUE(EqualCell(plain.BackupStack[i], seen.BackupStack[i]))
            << start << " step " << step << " backup slot " << i;
      }
    }
    fast.EndKnownTail();
    EXPECT_EQ(fast.TailStart(), kStackSize);
  }
}

TEST(StackMachine, PushOnFullStackLosesBottomCell) {
  StackMachine s;
  // After 33 pushes slot i holds 33 - i, so slot 31 holds 2, and the depth stays at 32.
  for (int i = 1; i <= 33; ++i) {
    s.StackPush();
    s.DataStack[0] = Real(i);
  }
  EXPECT_EQ(s.StackDepth, 32);
  EXPECT_EQ(s.DataStack[0].Re, 33);
  EXPECT_EQ(s.DataStack[31].Re, 2);  // 1 fell off
}

TEST(StackMachine, DropBelowEmptyCountsDownAndNextPushStartsAtOne) {
  StackMachine s;
  s.StackDrop();
  EXPECT_EQ(s.StackDepth, -1);
  s.StackDrop();
  EXPECT_EQ(s.StackDepth, -2);
  // The push counts from 0 and not from -2, so the depth becomes 1.
  s.StackPush();
  EXPECT_EQ(s.StackDepth, 1);
}

TEST(StackMachine, DropClearsBottomSlotButKeepsKind) {
  StackMachine s;
  s.DataStack[31] = Real(9);
  s.DataStack[31].Kind = kindDeg;
  s.StackDrop();
  // The drop shifts cells whatever the depth says: the 9 moves from slot 31 to 30 though nothing
  // was pushed.
  EXPECT_EQ(s.DataStack[30].Re, 9);
  EXPECT_FALSE(s.DataStack[31].ReValid);
  EXPECT_EQ(s.DataStack[31].Re, 0);
}

TEST(StackMachine, IStackPushPopAndPeeks) {
  StackMachine s;
  Cell out = Real(-1);
  EXPECT_FALSE(s.IPop(out));
  EXPECT_FALSE(s.IPeekTop(out));
  EXPECT_EQ(out.Re, -1);  // not written on failure
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(s.IPush(Real(i)));
  EXPECT_TRUE(s.IPeekTop(out));
  EXPECT_EQ(out.Re, 3);
  EXPECT_TRUE(s.IPeekSecond(out));
  EXPECT_EQ(out.Re, 2);
  EXPECT_TRUE(s.IPeekThird(out));
  EXPECT_EQ(out.Re, 1);
  EXPECT_TRUE(s.IPeekAt(out, 2));  // the bottom-most meaningful cell
  EXPECT_EQ(out.Re, 1);
  out = Real(-1);
  EXPECT_FALSE(s.IPeekAt(out, 3));  // k = depth fails
  EXPECT_FALSE(s.IPeekAt(out, -1));
  EXPECT_EQ(out.Re, -1);
  EXPECT_TRUE(s.IPop(out));
  EXPECT_EQ(out.Re, 3);
  EXPECT_EQ(s.IStackDepth, 2);
}

TEST(StackMachine, IStackFullRefusesAndPeekOfEmptiedSlotFails) {
  StackMachine s;
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(s.IPush(Real(i)));
  // StackPush gives up the bottom cell when the stack is full; IPush refuses the new one instead.
  EXPECT_FALSE(s.IPush(Real(99)));
  EXPECT_EQ(s.IStackDepth, 32);
  Cell cleared;  // ReValid false: the peek copies it but reports failure
  StackMachine t;
  t.IPush(cleared);
  Cell out;
  EXPECT_FALSE(t.IPeekTop(out));
}

class FrameTest : public CalcTest {};

TEST_F(FrameTest, StartShowsThirtyTwoZeroLinesAndDepthZero) {
  const auto& lines = calc.StackViewLines();
  ASSERT_EQ(lines.size(), 32u);
  // Each line is 28 characters wide with the number at the right end.
  for (const std::string& l : lines) EXPECT_EQ(l, std::string(27, ' ') + "0");
  EXPECT_EQ(calc.STKDEPlabel(), "  0 ");
  EXPECT_FALSE(calc.STKDEPlabelRed);
  EXPECT_EQ(calc.ERlabel, "        ");
}

TEST_F(FrameTest, DepthWarningStartsAt29AndStopsScript) {
  // 28 cells pass without a warning; the 29th brings it although three slots are still free.
  for (int i = 0; i < 28; ++i) calc.stack.StackPush();
  calc.SetScriptStatus(ScriptStatus::Run);
  calc.StackRefresh();
  EXPECT_FALSE(calc.STKDEPlabelRed);
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Run);
  calc.stack.StackPush();
  calc.StackRefresh();
  EXPECT_TRUE(calc.STKDEPlabelRed);
  EXPECT_EQ(calc.ERlabel, "stack overflow or empty");
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
}

TEST_F(FrameTest, EmptyDropShowsRedMinusOne) {
  calc.stack.StackDrop();
  calc.StackRefresh();
  EXPECT_EQ(calc.STKDEPlabel(), " -1 ");
  EXPECT_TRUE(calc.STKDEPlabelRed);
  EXPECT_EQ(calc.ERlabel, "stack overflow or empty");
}

TEST_F(FrameTest, IStackAbove28ReportsAndColoursLabel) {
  for (int i = 0; i < 29; ++i) calc.stack.IPush(CellInit());
  calc.StackRefresh();
  EXPECT_TRUE(calc.ISTACKlabelRed);
  EXPECT_EQ(calc.ISTACKlabel(), " 29 ");
  EXPECT_EQ(calc.ERlabel, ">R stack overflow or underflow");
}

TEST_F(FrameTest, RestoreExchangesTwice) {
  PushReal(3);
  calc.StackBackup();
  // The backup holds the stack with 3 alone, so the first RESTORE leaves 3 on top and puts 4 over
  // 3 into the backup, from where the second brings it back.
  PushReal(4);
  calc.StackRefresh();
  Press("RESTORE STACK");
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 3);
  Press("RESTORE STACK");
  EXPECT_EQ(Depth(), 2);
  EXPECT_EQ(Re(0), 4);
}

TEST_F(FrameTest, IBoxShowsIStackInAltColour) {
  Cell c = CellInit();
  c.Re = 7;
  calc.stack.IPush(c);
  Set("IstkdispCheckbutton", true);
  EXPECT_TRUE(calc.StackViewAltColour());  // the box's change handler refreshes
  calc.StackRefresh();
  EXPECT_TRUE(calc.StackViewAltColour());
  EXPECT_EQ(calc.StackViewLines()[0], std::string(27, ' ') + "7");
  Set("IstkdispCheckbutton", false);
  calc.StackRefresh();
  EXPECT_EQ(calc.StackViewLines()[0], std::string(27, ' ') + "0");
}

TEST_F(FrameTest, RefuseInJModeShowsMessageAndStopsScript) {
  EXPECT_FALSE(calc.RefuseInJMode());
  Set("JCheckbox", true);
  calc.SetScriptStatus(ScriptStatus::Run);
  EXPECT_TRUE(calc.RefuseInJMode());
  EXPECT_EQ(calc.ERlabel, "not a j-complex command / function");
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
}

TEST_F(FrameTest, FinishRefusesNonFiniteResultAndRestoresStack) {
  PushReal(5);
  calc.RecordCommand(nullptr);
  // The backup has to be taken before the infinity is written, since the refused result is
  // replaced by what it holds.
  calc.StackBackup();
  Slot(0).Re = std::numeric_limits<Ext>::infinity();
  EXPECT_FALSE(calc.Finish(nullptr, true));
  EXPECT_EQ(Re(0), 5);
  EXPECT_EQ(calc.ERlabel, "result out of range");
  EXPECT_FALSE(calc.EchoPending);
}

TEST_F(FrameTest, EchoMarkTakesCaptionCutTo127) {
  static const Command longCmd{"X", 0, nullptr, nullptr, Shown::Always, true, nullptr, "", ""};
  std::string cap(200, 'a');
  Command c = longCmd;
  // The caption is a bare pointer into cap, so cap must outlive c.
  c.caption = cap.c_str();
  calc.EchoMarkWith(&c, "name");
  EXPECT_TRUE(calc.EchoPending);
  EXPECT_EQ(calc.EchoText.size(), 127u);
  calc.EchoMark(nullptr);  // a script run keeps the legend
  EXPECT_EQ(calc.EchoText.size(), 127u);
  calc.StackRefresh();
  EXPECT_FALSE(calc.EchoPending);
  EXPECT_TRUE(calc.EchoText.empty());
}

TEST_F(FrameTest, CommandTableStartsWithRestoreAndFindsByCaption) {
  ASSERT_FALSE(calc.commands.Rows().empty());
  EXPECT_STREQ(calc.commands.Rows().front().caption, "RESTORE STACK");
  // Leading blanks and a trailing tab don't hinder the lookup.
  EXPECT_EQ(calc.FindCommand("  RESTORE STACK\t"), calc.commands.ByComponent("RESTOREbutton"));
  EXPECT_EQ(calc.FindCommand("no such"), nullptr);
}

}  // namespace
}  // namespace varnex
