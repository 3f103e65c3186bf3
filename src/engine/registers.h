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
  int32_t RegViewPending = 0;

  RegisterStore();  // the unit reset at program start
  // The reset when the window is created: cleared kindKart cells, default
  // settings, and the two preset names.
  void RegReset();
};

}  // namespace varnex
