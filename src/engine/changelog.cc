/*
 * Keeps a log of overwritten stack cells, depths and register values that can be applied in either
 * direction. Applying a stack change swaps it with the live data, so the record then holds what
 * reverses it. MakeWhole turns a long list of changes into a snapshot of the earlier state,
 * NoteRegister then adds first overwritten register values to it, and CloseWhole stores the state
 * after the step.
 */
#include "engine/changelog.h"

#include <cstring>
#include <utility>

namespace varnex {

namespace {

std::size_t HeapBytes(const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; }

}  // namespace

void ApplyToStack(Change& c, CellStack& cells, int32_t& depth) {
  constexpr std::size_t kMoved = sizeof(Cell) * (kStackSize - 1);
  switch (c.op) {
    case Change::Put:
      std::swap(cells[c.index], c.cell);
      break;
    case Change::Depth:
      std::swap(depth, c.depth);
      break;
    case Change::Up:
    // Both forms become Down, which puts the lost cell back in slot 0. Down turns into a plain Up
    // even after UpKeep, because by then the cell holds the real bottom value.
    case Change::UpKeep: {
      const Cell lost = cells[0];
      std::memmove(&cells[0], &cells[1], kMoved);
      if (c.op == Change::Up) cells[kStackSize - 1] = c.cell;
      c.cell = lost;
      std::swap(depth, c.depth);
      c.op = Change::Down;
      break;
    }
    case Change::Down: {
      const Cell lost = cells[kStackSize - 1];
      std::memmove(&cells[1], &cells[0], kMoved);
      cells[0] = c.cell;
      c.cell = lost;
      std::swap(depth, c.depth);
      c.op = Change::Up;
      break;
    }
  }
}

// The first call allocates the extra part, after which Empty() is false even if no entry is added.
std::vector<PropsChange>& ChangeLog::Props() {
  if (!extra_) extra_ = std::make_unique<Extra>();
  return extra_->props;
}

void ChangeLog::Clear() {
  changes.clear();
  extra_.reset();
  whole_ = false;
}

std::size_t ChangeLog::Bytes() const {
  std::size_t n = sizeof(ChangeLog) + changes.capacity() * sizeof(Change);
  if (!extra_) return n;
  n += sizeof(Extra) + extra_->props.capacity() * sizeof(PropsChange);
  for (const PropsChange& p : extra_->props) n += HeapBytes(p.props.Name);
  if (const WholeState* w = extra_->whole.get())
    n += sizeof(WholeState) + w->regs.capacity() * sizeof(uint16_t) +
         (w->before.capacity() + w->after.capacity()) * sizeof(Cell);
  return n;
}

bool ChangeLog::TouchesStacks() const {
  // The whole form has dropped its single changes, so it counts as touching the stacks even if
  // only registers were written.
  if (Whole()) return true;
  for (const Change& c : changes)
    if (c.where != Change::Reg) return true;
  return false;
}

bool ChangeLog::TouchesRegs() const {
  if (extra_ && !extra_->props.empty()) return true;
  if (const WholeState* w = WholeData(); w && !w->regs.empty()) return true;
  for (const Change& c : changes)
    if (c.where == Change::Reg) return true;
  return false;
}

void ChangeLog::MakeWhole(const CellStack& data, int32_t depth, const CellStack& idata,
                          int32_t idepth) {
  auto w = std::make_unique<WholeState>();
  w->data = data;
  w->depth = depth;
  w->idata = idata;
  w->idepth = idepth;
  // Newest first: each register keeps the oldest value it had.
  for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
    // A copy, since applying a change rewrites it.
    Change c = *it;
    if (c.where == Change::Data) ApplyToStack(c, w->data, w->depth);
    if (c.where == Change::IData) ApplyToStack(c, w->idata, w->idepth);
  }
  if (!extra_) extra_ = std::make_unique<Extra>();
  extra_->whole = std::move(w);
  whole_ = true;
  // Runs oldest first because NoteRegister keeps only the first value per register: for 1
  // overwritten by 2, then 3, it keeps 1. It needs the snapshot already installed in extra_.
  for (const Change& c : changes)
    if (c.where == Change::Reg) NoteRegister(c.index, c.cell);
  changes.clear();
  changes.shrink_to_fit();
}

void ChangeLog::NoteRegister(int n, const Cell& old) {
  WholeState& w = *extra_->whole;
  if (w.touched.test(static_cast<std::size_t>(n))) return;
  w.touched.set(static_cast<std::size_t>(n));
  w.regs.push_back(static_cast<uint16_t>(n));
  w.before.push_back(old);
}

void ChangeLog::CloseWhole(const CellStack& data, int32_t depth, const CellStack& idata,
                           int32_t idepth, const RegCellArray& regs) {
  if (!Whole()) return;
  WholeState& w = *extra_->whole;
  w.dataAfter = data;
  w.depthAfter = depth;
  w.idataAfter = idata;
  w.idepthAfter = idepth;
  w.after.clear();
  // Follows the order of regs, so regs, before and after match index by index.
  for (uint16_t r : w.regs) w.after.push_back(regs[r]);
}

}  // namespace varnex
