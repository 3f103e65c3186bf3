/*
 * Holds register cells and settings so that changes can be taken back. A setter ignores a value
 * equal to the stored one; otherwise it saves the old one in the open step, if there is one, and
 * then writes. Apply swaps a saved record with the live value, so one record serves undo and redo
 * in turn.
 */
#include "engine/registers.h"

#include <cmath>
#include <utility>

#include "core/units.h"
#include "engine/stack.h"

namespace varnex {

RegisterStore::RegisterStore() {
  cells_.fill(CellInit());
  props_.fill(RegSTyp{});
}

namespace {
bool SameProps(const RegSTyp& a, const RegSTyp& b) {
  return a.Format == b.Format && a.Precision == b.Precision && a.Digits == b.Digits &&
         a.Name == b.Name;
}
}  // namespace

void RegisterStore::SetCell(int n, const Cell& v) {
  Cell& r = cells_[n];
  if (SameCell(r, v)) return;
  if (step_) {
    if (step_->Whole()) {
      step_->NoteRegister(n, r);
    } else {
      Change c;
      c.where = Change::Reg;
      c.index = static_cast<uint16_t>(n);
      CellBlockCopy(c.cell, r);
      step_->changes.push_back(c);
      if (step_->changes.size() > ChangeLog::kMaxChanges) {
        CellBlockCopy(r, v);
        // The stacks are read here, so stacks_ must be set whenever step_ is.
        step_->MakeWhole(stacks_->DataStack, stacks_->StackDepth, stacks_->IStack,
                         stacks_->IStackDepth);
        return;
      }
    }
  }
  CellBlockCopy(r, v);
}

void RegisterStore::SetProps(int n, const RegSTyp& p) {
  RegSTyp& r = props_[n];
  if (SameProps(r, p)) return;
  if (step_) step_->Props().push_back({static_cast<uint16_t>(n), r});
  r = p;
}

void RegisterStore::SetName(int n, const std::string& name) {
  RegSTyp p = props_[n];
  p.Name = name;
  SetProps(n, p);
}

void RegisterStore::Apply(Change& c) { std::swap(cells_[c.index], c.cell); }

void RegisterStore::Apply(PropsChange& p) { std::swap(props_[p.reg], p.props); }

void RegisterStore::RegReset() {
  Cell blank{};
  blank.Kind = kindKart;
  for (int n = 0; n < kRegisterCount; ++n) {
    SetCell(n, blank);
    SetProps(n, RegSTyp{});
  }
  SetName(0, "Register 0");
  SetName(3, "edit here");
}

Ext RoundHalfEven(Ext v) {
  if (!IsFinite(v)) return v;
  const Ext low = std::floor(v);
  const Ext frac = v - low;  // exact: the fraction of a binary float is representable
  if (frac < 0.5L) return low;
  if (frac > 0.5L) return low + 1;
  // Only ties get here: 2.5 has low 2, even, and gives 2; 3.5 gives 4; -2.5 has low -3, odd, and
  // gives -2.
  return std::fmod(low, 2.0L) == 0 ? low : low + 1;
}

int32_t ShownIndex(Ext v) {
  constexpr Ext kMax = 2147483647.0L;
  // NaN and large values must leave before the cast, which is undefined for anything int32_t
  // cannot hold.
  if (!(v == v) || v >= kMax) return 2147483647;
  if (v <= -kMax) return -2147483647;
  return static_cast<int32_t>(v);
}

}  // namespace varnex
