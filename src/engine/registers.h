// The 300 registers: values, names and per-register print settings. They
// change only through the setters, which log what they overwrite into the
// open step.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/cell.h"
#include "engine/changelog.h"
#include "eval/evaluator.h"

namespace varnex {

class StackMachine;

class RegisterStore {
 public:
  RegisterStore();  // the unit reset at program start
  RegisterStore(const RegisterStore&) = delete;
  RegisterStore& operator=(const RegisterStore&) = delete;

  const RegCellArray& RegCells = cells_;
  const std::array<RegSTyp, kRegisterCount>& RegProps = props_;
  uint16_t CurReg = 0;
  // A register the view selects at its next click handling; -1 = none. 0 at
  // start, so the first idle tick fills the view and selects register 0.
  int32_t RegViewPending = 0;

  // The open step's log, shared with the stacks (which a long log keeps whole).
  void SetStepLog(ChangeLog* log, const StackMachine* stacks) {
    step_ = log;
    stacks_ = stacks;
  }
  void SetCell(int n, const Cell& c);
  void SetProps(int n, const RegSTyp& p);
  void SetName(int n, const std::string& name);
  // The reset when the window is created: cleared kindKart cells, default
  // settings, and the two preset names.
  void RegReset();

  // Undo and redo: applies a logged change, which then applies the opposite.
  void Apply(Change& c);
  void Apply(PropsChange& p);
  void SetWhole(int n, const Cell& c) { cells_[n] = c; }

 private:
  RegCellArray cells_;
  std::array<RegSTyp, kRegisterCount> props_;
  ChangeLog* step_ = nullptr;
  const StackMachine* stacks_ = nullptr;
};

// Nearest integer, a tie going to the even neighbour, whatever the FPU's
// rounding mode; NaN and infinities come back unchanged.
Ext RoundHalfEven(Ext v);
// An address or pointer as shown in an out-of-range message: values beyond a
// 32-bit signed integer are clamped to +-2147483647, a NaN shows as 2147483647.
int32_t ShownIndex(Ext v);

}  // namespace varnex
