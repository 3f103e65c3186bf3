// The 300 registers: values, names and per-register print settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/cell.h"
#include "eval/evaluator.h"

namespace varnex {

struct RegSTyp {
  int32_t Format = 0;
  uint8_t Precision = 17;
  uint8_t Digits = 4;
  std::string Name;
};

struct RegisterStore {
  std::array<Cell, kRegisterCount> RegCells;
  std::array<RegSTyp, kRegisterCount> RegProps;
  uint16_t CurReg = 0;
  // A register the view selects at its next click handling; -1 = none. 0 at
  // start, so the first idle tick fills the view and selects register 0.
  int32_t RegViewPending = 0;

  RegisterStore();  // the unit reset at program start
  // The reset when the window is created: cleared kindKart cells, default
  // settings, and the two preset names.
  void RegReset();
};

// Nearest integer, a tie going to the even neighbour, whatever the FPU's
// rounding mode; NaN and infinities come back unchanged.
Ext RoundHalfEven(Ext v);
// An address or pointer as shown in an out-of-range message: values beyond a
// 32-bit signed integer are clamped to +-2147483647, a NaN shows as 2147483647.
int32_t ShownIndex(Ext v);

}  // namespace varnex
