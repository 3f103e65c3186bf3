// A full state as a user who works with the calculator leaves it: 32 stack
// cells (some complex), 300 registers with values and names, 36 history items.
#pragma once

#include <string>

#include "engine/calculator.h"

namespace varnex {

inline void Fill(Calculator& c) {
  for (int i = 0; i < kStackSize; ++i) {
    Cell s = CellInit();
    s.Re = i * 1.0L / 7 - 3;
    if (i % 3 == 0) {
      s.Im = i * 2.5L;
      s.ImValid = true;
      s.Kind = i % 2 ? kindDeg : kindKart;
    }
    c.stack.SetCell(i, s);
  }
  c.stack.SetDepth(kStackSize);
  for (int n = 0; n < kRegisterCount; ++n) {
    Cell r = CellInit();
    r.Re = n * 1234.5678L / 3;
    c.regs.SetCell(n, r);
    c.regs.SetName(n, "register name " + std::to_string(n));
  }
  c.SetEntryHistory({});
  for (int k = 0; k < 36; ++k) c.AddEntryHistory(std::to_string(k) + "*2*PI+SQRT(2)");
}

}  // namespace varnex
