#include "engine/registers.h"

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

}  // namespace varnex
