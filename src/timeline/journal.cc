/*
 * Records the difference between two states of the stacks and registers, and replays it in either
 * direction. Diff compares both states and keeps the cells that cannot be had by shifting the
 * stack, plus the registers that differ; ApplyAfter and ApplyBefore then shift the stacks and
 * overwrite the listed items. This works only when the data holds exactly the state on the other
 * side of the step, so steps have to be applied in sequence. Comparison is by bits, since a
 * difference missed there would be lost on undo.
 */
#include "timeline/journal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace varnex {

namespace {

// The 80 bits of an extended value; the padding behind them is not compared.
constexpr std::size_t kExtBytes = 10;

// Unlike ==, this finds a NaN equal to an identical NaN and tells 0 from -0.
bool SameExt(const Ext& a, const Ext& b) { return std::memcmp(&a, &b, kExtBytes) == 0; }

std::size_t HeapBytes(const std::string& s) {
  // Short texts live inside the string itself.
  return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

// Counts reserved room, not just used room. Memory owned by the elements is not included, which is
// why Step::Bytes adds the register names itself.
template <class V>
std::size_t HeapBytes(const V& v) {
  return v.capacity() * sizeof(typename V::value_type);
}

StackChange DiffStack(const CellStack& before, int32_t depthBefore, const CellStack& after,
                      int32_t depthAfter) {
  StackChange ch;
  ch.depthBefore = depthBefore;
  ch.depthAfter = depthAfter;
  // The shift that leaves the fewest cells to keep: 0 first, then 1, -1, 2, -2 ...
  int best = 0, bestCost = kStackSize * 2 + 1;
  // A shift of s costs 2|s| cells at least: the search ends once that is no better.
  for (int k = 0; k < 2 * kStackSize - 1 && 2 * ((k + 1) / 2) < bestCost; ++k) {
    const int s = (k + 1) / 2 * (k % 2 ? 1 : -1);
    // A shift of s leaves |s| slots without a source on each side, and each mismatch also costs
    // one cell per side. A push onto a stack of distinct cells costs 2 with shift 1: the new cell
    // in slot 0 and the one that fell off the end.
    int cost = 2 * std::abs(s);
    for (int i = std::max(0, s); i < kStackSize + std::min(0, s) && cost < bestCost; ++i)
      if (!SameCell(after[i], before[i - s])) cost += 2;
    // Only a strictly lower cost wins, so the smaller shift, tried earlier, is kept on a tie.
    if (cost < bestCost) {
      bestCost = cost;
      best = s;
    }
  }
  ch.shift = static_cast<int8_t>(best);
  // Every slot the shift cannot fill is listed, even if its content happens to be unchanged; Shift
  // leaves old content there and relies on this list to overwrite it.
  for (int i = 0; i < kStackSize; ++i) {
    const int j = i - best;
    if (j < 0 || j >= kStackSize || !SameCell(after[i], before[j]))
      ch.after.push_back({static_cast<uint8_t>(i), after[i]});
  }
  for (int j = 0; j < kStackSize; ++j) {
    const int i = j + best;
    if (i < 0 || i >= kStackSize || !SameCell(before[j], after[i]))
      ch.before.push_back({static_cast<uint8_t>(j), before[j]});
  }
  return ch;
}

// to[i] = to[i - shift] for every slot that has a source; the rest is
// overwritten by the listed cells.
void Shift(CellStack& st, int shift) {
  // One block move: an undo of many steps shifts the stack once per step.
  static_assert(std::is_trivially_copyable_v<Cell>);
  if (shift > 0) {
    // Source and target overlap, so memmove is required rather than memcpy.
    std::memmove(&st[shift], &st[0], (kStackSize - shift) * sizeof(Cell));
  } else if (shift < 0) {
    std::memmove(&st[0], &st[-shift], (kStackSize + shift) * sizeof(Cell));
  }
}

bool Apply(CellStack& st, int32_t& depth, int shift, const std::vector<SlotCell>& cells,
           int32_t newDepth) {
  if (shift == 0 && cells.empty() && depth == newDepth) return false;
  // The shift must come first: cells written before it would be moved away from their slots.
  Shift(st, shift);
  for (const SlotCell& c : cells) CellCopy(st[c.slot], c.cell);
  depth = newDepth;
  return true;
}

}  // namespace

bool SameCell(const Cell& a, const Cell& b) {
  return a.ReValid == b.ReValid && a.ImValid == b.ImValid && a.Kind == b.Kind &&
         SameExt(a.Re, b.Re) && SameExt(a.Im, b.Im);
}

bool SameProps(const RegSTyp& a, const RegSTyp& b) {
  return a.Format == b.Format && a.Precision == b.Precision && a.Digits == b.Digits &&
         a.Name == b.Name;
}

std::size_t Step::Bytes() const {
  std::size_t n = sizeof(Step) + HeapBytes(label) + HeapBytes(tos);
  n += HeapBytes(stack.before) + HeapBytes(stack.after);
  n += HeapBytes(istack.before) + HeapBytes(istack.after);
  n += HeapBytes(regs) + HeapBytes(props);
  for (const RegPropsChange& p : props) n += HeapBytes(p.before.Name) + HeapBytes(p.after.Name);
  return n;
}

Step Diff(const DataRefs& before, const DataRefs& now) {
  Step s;
  s.stack = DiffStack(*before.stack, *before.depth, *now.stack, *now.depth);
  s.istack = DiffStack(*before.istack, *before.idepth, *now.istack, *now.idepth);
  for (int r = 0; r < kRegisterCount; ++r) {
    const Cell& b = (*before.regs)[r];
    const Cell& a = (*now.regs)[r];
    // Cell and properties are compared apart, so a rename alone stores no cell.
    if (!SameCell(b, a)) s.regs.push_back({static_cast<uint16_t>(r), b, a});
    const RegSTyp& pb = (*before.props)[r];
    const RegSTyp& pa = (*now.props)[r];
    if (!SameProps(pb, pa)) s.props.push_back({static_cast<uint16_t>(r), pb, pa});
  }
  // Bytes counts capacity, so the spare room left by push_back is given back first.
  s.regs.shrink_to_fit();
  s.props.shrink_to_fit();
  s.stack.before.shrink_to_fit();
  s.stack.after.shrink_to_fit();
  s.istack.before.shrink_to_fit();
  s.istack.after.shrink_to_fit();
  return s;
}

Touched ApplyAfter(const Step& s, const DataRefs& d) {
  Touched t;
  t.stack = Apply(*d.stack, *d.depth, s.stack.shift, s.stack.after, s.stack.depthAfter);
  // The |= always runs the second Apply; with || a change to the first stack would skip it.
  t.stack |= Apply(*d.istack, *d.idepth, s.istack.shift, s.istack.after, s.istack.depthAfter);
  for (const RegCellChange& r : s.regs) CellCopy((*d.regs)[r.reg], r.after);
  for (const RegPropsChange& p : s.props) (*d.props)[p.reg] = p.after;
  t.regs = !s.regs.empty() || !s.props.empty();
  return t;
}

Touched ApplyBefore(const Step& s, const DataRefs& d) {
  Touched t;
  // The opposite shift undoes the move: after a push with shift 1 the cells go back by one, and
  // the listed cell restores the last slot.
  t.stack = Apply(*d.stack, *d.depth, -s.stack.shift, s.stack.before, s.stack.depthBefore);
  t.stack |= Apply(*d.istack, *d.idepth, -s.istack.shift, s.istack.before, s.istack.depthBefore);
  for (const RegCellChange& r : s.regs) CellCopy((*d.regs)[r.reg], r.before);
  for (const RegPropsChange& p : s.props) (*d.props)[p.reg] = p.before;
  t.regs = !s.regs.empty() || !s.props.empty();
  return t;
}

}  // namespace varnex
