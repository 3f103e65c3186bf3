// The greater-than-zero decision on TOS shared by -DUP, >0 and the script
// control words.
#pragma once

#include "core/cell.h"

namespace varnex {

class Calculator;

// The test on a cell, with the angle unit in effect.
bool PositiveCell(const Cell& t, Ext angleFactor);

// A complex TOS with a positive imaginary part counts by its magnitude
// (at least 1E-14); otherwise only the real part counts (above 1E-20).
bool PositiveTest(const Calculator& c);

}  // namespace varnex
