// The infix language of the entry line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/cell.h"

namespace varnex {

constexpr int kRegisterCount = 300;

// What an evaluation may read of the calculator; handed in per call.
struct EvalContext {
  Ext AngleFactor;                 // DegToRad in degree mode, 1 in arc mode
  Ext LastEntry = 0;               // the "$" token
  const Cell* RegCells = nullptr;  // 300 registers for REG(); null reads as 0
};

// Result kinds: 0 hard error, 1 number, 2 number from an expression with a
// cell reference; +8 after a soft error.
struct EvalResult {
  Ext value = 0;
  uint16_t kind = 0;
  std::string message;  // accumulated error texts, each after one blank; empty = fine
  // The first error alone: its text is message[1 .. 1 + firstLength), found
  // while the token at byte errorAt of the text was read.
  uint16_t firstLength = 0;
  uint16_t errorAt = 0;
};

EvalResult EvalExpression(std::string_view text, const EvalContext& ctx);

}  // namespace varnex
