// The values of the evaluator's operators and functions, with their guards.
#pragma once

#include <cstdint>

#include "core/cell.h"
#include "eval/tokenizer.h"

namespace varnex {

// Operator marks that the parser gives a shifted binary operator.
enum OperatorMark : char {
  opPlus = '+',
  opOr = '|',
  opAnd = '&',
  opMax = '>',
  opMin = '<',
  opPar = '#',
  opQar = 'Q',
  opDivide = '/',
  opMod = '\\',
  opRmod = 'R',
  opImag = 'I',
  opReal = 'C',
  opPercent = '%',
};

// Each reports its own failures into st and then returns 0.
Ext ApplyOperator(EvalState& st, char mark, Ext l, Ext r);
Ext ApplyPower(EvalState& st, Ext l, Ext r);
Ext ApplyFunction(EvalState& st, uint8_t func, Ext x);

}  // namespace varnex
