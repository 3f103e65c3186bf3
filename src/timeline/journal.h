// What one step of the timeline changed: only the items that differ, with
// their values before and after, so that a thousand steps cost little.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/registers.h"
#include "engine/stack.h"

namespace varnex {

// The data that the timeline keeps, as references into whatever holds it
// (the calculator, or the timeline's own shadow copy).
struct DataRefs {
  CellStack* stack;
  int32_t* depth;
  CellStack* istack;
  int32_t* idepth;
  std::array<Cell, kRegisterCount>* regs;
  std::array<RegSTyp, kRegisterCount>* props;
};

// The timeline's copy of the data as of its last step.
struct DataCopy {
  CellStack stack{};
  int32_t depth = 0;
  CellStack istack{};
  int32_t idepth = 0;
  std::array<Cell, kRegisterCount> regs{};
  std::array<RegSTyp, kRegisterCount> props{};
  DataRefs Refs() { return {&stack, &depth, &istack, &idepth, &regs, &props}; }
};

// Bit for bit, so that undo brings back exactly what was there.
bool SameCell(const Cell& a, const Cell& b);
bool SameProps(const RegSTyp& a, const RegSTyp& b);

struct SlotCell {
  uint8_t slot;
  Cell cell;
};

// A stack of 32 cells before and after. Most commands move the cells up or
// down by a slot or two: after[i] is before[i - shift] except at the slots
// listed in `after`, and before[j] is after[j + shift] except at those listed
// in `before`. A push is then one new cell and the one that fell off.
struct StackChange {
  int8_t shift = 0;
  int32_t depthBefore = 0, depthAfter = 0;
  std::vector<SlotCell> before, after;
  bool Empty() const { return depthBefore == depthAfter && before.empty() && after.empty(); }
};

struct RegCellChange {
  uint16_t reg;
  Cell before, after;
};
struct RegPropsChange {
  uint16_t reg;
  RegSTyp before, after;
};

struct Step {
  std::string label;  // what was done
  std::string tos;    // TOS after it, as the stack view showed it
  StackChange stack, istack;
  std::vector<RegCellChange> regs;
  std::vector<RegPropsChange> props;
  bool Empty() const { return stack.Empty() && istack.Empty() && regs.empty() && props.empty(); }
  // Bytes this step holds, its own record included.
  std::size_t Bytes() const;
};

// The step from `before` to `now` (label and TOS left empty).
Step Diff(const DataRefs& before, const DataRefs& now);
// Sets the data to the step's values after it (redo) or before it (undo).
// The data must hold the step's other side; each returns what it touched.
struct Touched {
  bool stack = false, regs = false;
};
Touched ApplyAfter(const Step& s, const DataRefs& d);
Touched ApplyBefore(const Step& s, const DataRefs& d);

}  // namespace varnex
