/*
 * Puts the registers into their start states and turns extended values into whole numbers, by ties
 * to even or by clamping ahead of the cast.
 */
#include "engine/registers.h"

#include <cmath>

#include "core/units.h"

namespace varnex {

RegisterStore::RegisterStore() {
  RegCells.fill(CellInit());
  RegProps.fill(RegSTyp{});
}

void RegisterStore::RegReset() {
  for (Cell& c : RegCells) {
    c = Cell{};
    c.Kind = kindKart;
  }
  RegProps.fill(RegSTyp{});
  RegProps[0].Name = "Register 0";
  RegProps[3].Name = "edit here";
}

Ext RoundHalfEven(Ext v) {
  if (!IsFinite(v)) return v;
  const Ext low = std::floor(v);
  const Ext frac = v - low;  // exact: the fraction of a binary float is representable
  if (frac < 0.5L) return low;
  if (frac > 0.5L) return low + 1;
  // A tie: 2.5 has low = 2, even, and gives 2; 3.5 gives 4; -2.5 has low = -3 and gives -2.
  return std::fmod(low, 2.0L) == 0 ? low : low + 1;
}

int32_t ShownIndex(Ext v) {
  constexpr Ext kMax = 2147483647.0L;
  if (!(v == v) || v >= kMax) return 2147483647;
  if (v <= -kMax) return -2147483647;
  return static_cast<int32_t>(v);
}

}  // namespace varnex
