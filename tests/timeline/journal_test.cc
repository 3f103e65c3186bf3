/*
 * Checks that a step made by Diff from the data before and after a change can turn either state
 * into the other. Each test builds both states, undoes the step on a copy of the later one with
 * ApplyBefore, then redoes it with ApplyAfter. One test goes through named changes and limits the
 * cells a step may keep; the other tries random rearrangements.
 */
#include "timeline/journal.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace varnex {
namespace {

Cell Real(Ext v) {
  Cell c = CellInit();
  c.Re = v;
  return c;
}

// A stack of `depth` distinct values, cleared cells below them.
DataCopy Filled(int depth) {
  // Distinct values from 100 up let a moved cell be told from one that stayed.
  DataCopy d;
  for (int i = 0; i < depth; ++i) d.stack[i] = Real(100 + i);
  d.depth = depth;
  return d;
}

// Two copies count as the same when Diff finds nothing to record between them.
bool Same(DataCopy a, DataCopy b) { return Diff(a.Refs(), b.Refs()).Empty(); }

// Whatever a command does to the stacks and registers, the step made of it
// turns the data before into the data after and back.
TEST(Journal, StepsUndoAndRedoEveryKindOfChange) {
  struct Case {
    const char* name;
    int depth;
    std::function<void(DataCopy&)> change;
    // The limits hold only if a shift is recognised as one. The binary operation changes ten
    // positions, which would cost 20 cells, but 4 must do.
    std::size_t maxCells;  // cells the step may keep, both sides together
  } cases[] = {
      {"push on a full stack", 32,
       [](DataCopy& d) {
         for (int i = 31; i > 0; --i) d.stack[i] = d.stack[i - 1];
         d.stack[0] = Real(-1);
       },
       2},
      {"binary operation", 10,
       [](DataCopy& d) {
         // The sum is taken first because the shift overwrites both operands.
         const Cell sum = Real(d.stack[0].Re + d.stack[1].Re);
         for (int i = 0; i < 31; ++i) d.stack[i] = d.stack[i + 1];
         CellClear(d.stack[31]);
         d.stack[0] = sum;
         d.depth -= 1;
       },
       4},
      {"swap", 5, [](DataCopy& d) { std::swap(d.stack[0], d.stack[1]); }, 4},
      {"clear", 20,
       [](DataCopy& d) {
         for (Cell& c : d.stack) CellClear(c);
         d.depth = 0;
       },
       40},
      {"depth only", 3, [](DataCopy& d) { d.depth = -1; }, 0},
      {"shift by five", 30,
       [](DataCopy& d) {
         // Five cells fall off the bottom and the top five are kept as new, hence 10.
         for (int i = 31; i >= 5; --i) d.stack[i] = d.stack[i - 5];
       },
       10},
      {"negative zero and a changed kind", 2,
       [](DataCopy& d) {
         d.stack[0].Re = -0.0L;
         d.stack[1].Kind = kindDeg;
       },
       4},
      {"I-stack push", 2,
       [](DataCopy& d) {
         d.istack[1] = d.istack[0];
         d.istack[0] = Real(9);
         d.idepth = 2;
       },
       2},
      {"register and name", 4,
       [](DataCopy& d) {
         // The sum checked below counts only stack cells, so a change in registers and names has
         // the limit 0.
         d.regs[299] = Real(5);
         d.props[7].Name = "a name longer than a short string keeps";
         d.props[7].Digits = 9;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DataCopy before = Filled(c.depth);
    DataCopy after = before;
    c.change(after);
    DataCopy b = before, a = after;
    const Step s = Diff(b.Refs(), a.Refs());
    EXPECT_LE(s.stack.before.size() + s.stack.after.size() + s.istack.before.size() +
                  s.istack.after.size(),
              c.maxCells);
    // Starting from the later state makes undo do real work before redo.
    DataCopy x = after;
    ApplyBefore(s, x.Refs());
    EXPECT_TRUE(Same(x, before));
    ApplyAfter(s, x.Refs());
    EXPECT_TRUE(Same(x, after));
  }
}

TEST(Journal, RandomRearrangementsRoundTrip) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(21);
  for (int round = 0; round < 500; ++round) {
    SCOPED_TRACE(round);
    DataCopy before = Filled(static_cast<int>(rng() % 33));
    DataCopy after = before;
    const int shift = static_cast<int>(rng() % 9) - 4;
    for (int i = 0; i < kStackSize; ++i) {
      // With shift 2, position 5 gets old cell 3, and positions 0 and 1 get the new values 0 and
      // -1.
      const int from = i - shift;
      after.stack[i] = from >= 0 && from < kStackSize ? before.stack[from] : Real(-i);
    }
    for (int k = static_cast<int>(rng() % 4); k > 0; --k)
      after.stack[rng() % kStackSize] = Real(static_cast<Ext>(rng()));
    // Depths run from -4 to 35, beyond the stack at both ends, and must come back unchanged.
    after.depth = static_cast<int32_t>(rng() % 40) - 4;
    const Step s = Diff(before.Refs(), after.Refs());
    DataCopy x = after;
    ApplyBefore(s, x.Refs());
    ASSERT_TRUE(Same(x, before));
    ApplyAfter(s, x.Refs());
    ASSERT_TRUE(Same(x, after));
  }
}

}  // namespace
}  // namespace varnex
