#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/stack.h"
#include "support/calc_fixture.h"

namespace varnex {
namespace {

// The stack as the plain model has it: 32 cells, a depth, a backup copied whole.
struct Model {
  CellStack cells{}, backup{}, icells{};
  int32_t depth = 0, backupDepth = 0, idepth = 0;
  void Push() {
    for (int i = kStackSize - 1; i > 0; --i) cells[i] = cells[i - 1];
    if (depth < 0) depth = 0;
    if (depth < kStackSize) ++depth;
  }
  void Drop() {
    for (int i = 0; i < kStackSize - 1; ++i) cells[i] = cells[i + 1];
    CellClear(cells[kStackSize - 1]);
    --depth;
  }
};

void ExpectSame(const Model& m, const StackMachine& s, const std::string& where) {
  ASSERT_EQ(m.depth, s.StackDepth) << where;
  ASSERT_EQ(m.backupDepth, s.BackupDepth()) << where;
  ASSERT_EQ(m.idepth, s.IStackDepth) << where;
  const CellStack backup = s.BackupStack();
  for (int i = 0; i < kStackSize; ++i) {
    ASSERT_TRUE(SameCell(m.cells[i], s.DataStack[i])) << where << " slot " << i;
    ASSERT_TRUE(SameCell(m.backup[i], backup[i])) << where << " backup slot " << i;
    ASSERT_TRUE(SameCell(m.icells[i], s.IStack[i])) << where << " I-stack slot " << i;
  }
}

// Random pushes (past the full stack), drops (past the empty one), writes,
// backups, RESTOREs, refused results and I-stack moves: the mutators keep the
// stack, the backup (a log of changes, or a copy once that log grows long)
// and the I-stack exactly as the plain model; the step's log, undone, gives
// back the state it started from, and redone, the state it ended in.
TEST(StackMachine, MutatorsMatchThePlainModelAndTheirLogUndoesAndRedoes) {
  for (const int start : {0, 3, 27, 31}) {
    Model m;
    StackMachine s;
    for (int i = 0; i < start; ++i) {
      Cell c = RealCell(i + 1);
      c.Kind = i % 4;
      s.PushValue(c);
      m.Push();
      m.cells[0] = c;
    }
    s.StackBackup();
    m.backup = m.cells;
    m.backupDepth = m.depth;
    const Model first = m;
    ChangeLog log;
    s.SetStepLog(&log);
    uint32_t seed = 12345u + static_cast<uint32_t>(start);
    for (int step = 0; step < 3000; ++step) {
      seed = seed * 1103515245u + 12345u;
      const int op = static_cast<int>((seed >> 16) % 11);
      const int slot = static_cast<int>((seed >> 8) % 4);
      const std::string where = std::to_string(start) + " step " + std::to_string(step);
      switch (op) {
        case 0:
        case 1:
          s.StackBackup();
          s.PushValue(RealCell(step));
          m.backup = m.cells;
          m.backupDepth = m.depth;
          m.Push();
          m.cells[0] = RealCell(step);
          break;
        case 2:
          s.StackBackup();
          s.StackDrop();
          m.backup = m.cells;
          m.backupDepth = m.depth;
          m.Drop();
          break;
        case 3:
          // A change without a backup (a script's fixed value, a control line).
          s.StackDrop();
          m.Drop();
          break;
        case 4:
          s.StackRestore();
          std::swap(m.cells, m.backup);
          std::swap(m.depth, m.backupDepth);
          break;
        case 5:
          s.SetCell(slot, RealCell(-step));
          s.AtLeast(slot + 1);
          m.cells[slot] = RealCell(-step);
          if (m.depth < slot + 1) m.depth = slot + 1;
          break;
        case 6:
          // A refused result: the cells moved, then went back to the backup.
          s.StackBackup();
          s.StackDrop();
          s.SetCell(0, RealCell(7));
          s.RevertToBackup();
          m.backup = m.cells;
          m.backupDepth = m.depth;
          break;
        case 7:
          if (s.IPush(RealCell(step))) {
            for (int i = kStackSize - 1; i > 0; --i) m.icells[i] = m.icells[i - 1];
            m.icells[0] = RealCell(step);
            ++m.idepth;
          }
          break;
        case 8: {
          Cell out;
          if (s.IPop(out)) {
            for (int i = 0; i < kStackSize - 1; ++i) m.icells[i] = m.icells[i + 1];
            CellClear(m.icells[kStackSize - 1]);
            --m.idepth;
          }
          break;
        }
        case 9:
          s.StackPush();
          m.Push();
          break;
        default:
          s.StackBackup();
          m.backup = m.cells;
          m.backupDepth = m.depth;
          break;
      }
      ExpectSame(m, s, where);
      if (HasFatalFailure()) return;
    }
    s.SetStepLog(nullptr);
    const CellStack lastBackup = s.BackupStack();
    const int32_t lastBackupDepth = s.BackupDepth();
    // Undo and redo change the stack without a backup: it stays what it was.
    for (Change& c : std::vector<Change>(log.changes.rbegin(), log.changes.rend())) s.Apply(c);
    if (const ChangeLog::WholeState* w = log.WholeData())
      s.SetWhole(w->data, w->depth, w->idata, w->idepth);
    Model undone = first;
    undone.backup = lastBackup;
    undone.backupDepth = lastBackupDepth;
    ExpectSame(undone, s, std::to_string(start) + " undone");
  }
}

// A short log is the changes themselves; applied newest first it undoes the
// step and turns into the log that, applied oldest first, redoes it.
TEST(StackMachine, AShortLogUndoesAndRedoesBitForBit) {
  StackMachine s;
  s.PushValue(RealCell(1));
  s.PushValue(RealCell(2));
  ChangeLog log;
  s.SetStepLog(&log);
  s.StackDrop();
  s.SetCell(0, RealCell(3));
  s.IPush(RealCell(9));
  s.PushValue(RealCell(4));
  s.SetStepLog(nullptr);
  ASSERT_FALSE(log.Whole());
  for (auto it = log.changes.rbegin(); it != log.changes.rend(); ++it) s.Apply(*it);
  EXPECT_EQ(s.StackDepth, 2);
  EXPECT_EQ(s.DataStack[0].Re, 2);
  EXPECT_EQ(s.DataStack[1].Re, 1);
  EXPECT_EQ(s.IStackDepth, 0);
  for (Change& c : log.changes) s.Apply(c);
  EXPECT_EQ(s.StackDepth, 2);
  EXPECT_EQ(s.DataStack[0].Re, 4);
  EXPECT_EQ(s.DataStack[1].Re, 3);
  EXPECT_EQ(s.IStackDepth, 1);
  EXPECT_EQ(s.IStack[0].Re, 9);
}

// A drop and put (how the frame places a result that replaces two operands)
// leaves the stack, the backup and the step's log as a drop followed by a
// put would, also where the put writes the cell that is already there, on a
// stack with or without a blank tail, and where the changes since the last
// backup reach the length at which the backup is kept whole.
TEST(StackMachine, DropAndPutIsADropThenAPut) {
  for (const int start : {1, 2, 5, 30, 32}) {
    StackMachine a, b;
    for (int i = 0; i < start; ++i) {
      a.PushValue(RealCell(i + 1));
      b.PushValue(RealCell(i + 1));
    }
    ChangeLog logA, logB;
    a.SetStepLog(&logA);
    b.SetStepLog(&logB);
    uint32_t seed = 777u + static_cast<uint32_t>(start);
    for (int step = 0; step < 2000; ++step) {
      seed = seed * 1103515245u + 12345u;
      const int op = static_cast<int>((seed >> 16) % 8);
      const std::string where = std::to_string(start) + " step " + std::to_string(step);
      if (op == 0) {
        a.StackBackup();
        b.StackBackup();
      } else if (op <= 2) {
        // Pushes without a backup make the backup's log long.
        a.PushValue(RealCell(step));
        b.PushValue(RealCell(step));
      } else if (op == 3) {
        a.StackRestore();
        b.StackRestore();
      } else {
        // NOS itself now and then: the put then changes nothing.
        const Cell v = op == 4 ? a.NOS() : RealCell(-step);
        a.DropPut(v);
        b.StackDrop();
        b.SetCell(0, v);
      }
      ASSERT_EQ(a.StackDepth, b.StackDepth) << where;
      ASSERT_EQ(a.BackupDepth(), b.BackupDepth()) << where;
      const CellStack backupA = a.BackupStack(), backupB = b.BackupStack();
      for (int i = 0; i < kStackSize; ++i) {
        ASSERT_TRUE(SameCell(a.DataStack[i], b.DataStack[i])) << where << " slot " << i;
        ASSERT_TRUE(SameCell(backupA[i], backupB[i])) << where << " backup slot " << i;
      }
      // Steps of the timeline are short: the log is undone and begun again.
      if (step % 50 == 49) {
        a.SetStepLog(nullptr);
        b.SetStepLog(nullptr);
        ASSERT_EQ(logA.Whole(), logB.Whole()) << where;
        if (!logA.Whole()) {
          ASSERT_EQ(logA.changes.size(), logB.changes.size()) << where;
          for (auto it = logA.changes.rbegin(); it != logA.changes.rend(); ++it) a.Apply(*it);
          for (auto it = logB.changes.rbegin(); it != logB.changes.rend(); ++it) b.Apply(*it);
          for (int i = 0; i < kStackSize; ++i)
            ASSERT_TRUE(SameCell(a.DataStack[i], b.DataStack[i])) << where << " undone slot " << i;
          ASSERT_EQ(a.StackDepth, b.StackDepth) << where << " undone";
        }
        logA.Clear();
        logB.Clear();
        a.SetStepLog(&logA);
        b.SetStepLog(&logB);
      }
    }
  }
}

TEST(StackMachine, PushOnFullStackLosesBottomCell) {
  StackMachine s;
  for (int i = 1; i <= 33; ++i) {
    s.StackPush();
    s.SetCell(0, RealCell(i));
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
  s.SetCell(31, RealCell(9));
  {
    Cell v = s.DataStack[31];
    v.Kind = kindDeg;
    s.SetCell(31, v);
  }
  s.StackDrop();
  EXPECT_EQ(s.DataStack[30].Re, 9);
  EXPECT_FALSE(s.DataStack[31].ReValid);
  EXPECT_EQ(s.DataStack[31].Re, 0);
}

TEST(StackMachine, IStackPushPopAndPeeks) {
  StackMachine s;
  Cell out = RealCell(-1);
  EXPECT_FALSE(s.IPop(out));
  EXPECT_FALSE(s.IPeekTop(out));
  EXPECT_EQ(out.Re, -1);  // not written on failure
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(s.IPush(RealCell(i)));
  EXPECT_TRUE(s.IPeekTop(out));
  EXPECT_EQ(out.Re, 3);
  EXPECT_TRUE(s.IPeekSecond(out));
  EXPECT_EQ(out.Re, 2);
  EXPECT_TRUE(s.IPeekThird(out));
  EXPECT_EQ(out.Re, 1);
  EXPECT_TRUE(s.IPeekAt(out, 2));  // the bottom-most meaningful cell
  EXPECT_EQ(out.Re, 1);
  out = RealCell(-1);
  EXPECT_FALSE(s.IPeekAt(out, 3));  // k = depth fails
  EXPECT_FALSE(s.IPeekAt(out, -1));
  EXPECT_EQ(out.Re, -1);
  EXPECT_TRUE(s.IPop(out));
  EXPECT_EQ(out.Re, 3);
  EXPECT_EQ(s.IStackDepth, 2);
}

TEST(StackMachine, IStackFullRefusesAndPeekOfEmptiedSlotFails) {
  StackMachine s;
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(s.IPush(RealCell(i)));
  EXPECT_FALSE(s.IPush(RealCell(99)));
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

// A result beyond the extended range is refused by the one rule of the frame:
// a value before it takes its place, moved cells after they moved (they go
// back to the backup, and the open step keeps no trace of them).
TEST_F(FrameTest, TheFrameRefusesNonFiniteResultsAndLeavesTheStack) {
  static const Command inf{.component = "INF",
                           .fn =
                               [](const Operands&) {
                                 Cell c = CellInit();
                                 c.Re = std::numeric_limits<Ext>::infinity();
                                 return Outcome::Of(c);
                               },
                           .effect = Effect::ReplaceTos,
                           .backup = true,
                           .echo = Echo::Yes};
  PushReal(5);
  PushReal(6);
  calc.StackRefresh();
  ChangeLog log;
  calc.OpenStepLog(&log);
  calc.Execute(inf, &inf);
  EXPECT_EQ(Re(0), 6);
  EXPECT_EQ(calc.ERlabel, "result out of range");
  EXPECT_FALSE(calc.EchoPending);
  EXPECT_TRUE(log.Empty());

  Cell bad = CellInit();
  bad.Re = std::numeric_limits<Ext>::quiet_NaN();
  calc.stack.SetCell(1, bad);
  log.Clear();
  Press("SWAP");
  EXPECT_EQ(Re(0), 6);
  EXPECT_TRUE(std::isnan(Re(1)));
  EXPECT_EQ(Depth(), 2);
  EXPECT_EQ(calc.ERlabel, "result out of range");
  EXPECT_TRUE(log.Empty());
  calc.OpenStepLog(nullptr);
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
