#include "engine/stack.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace varnex {

bool SameCell(const Cell& a, const Cell& b) {
  return std::memcmp(&a.Re, &b.Re, 10) == 0 && std::memcmp(&a.Im, &b.Im, 10) == 0 &&
         a.ReValid == b.ReValid && a.ImValid == b.ImValid && a.Kind == b.Kind;
}

namespace {

constexpr std::size_t kMoved = sizeof(Cell) * (kStackSize - 1);

Change Shift(Change::Where where, Change::Op op, const Cell& cell, int32_t depth) {
  Change c;
  c.where = where;
  c.op = op;
  c.depth = depth;
  CellBlockCopy(c.cell, cell);
  return c;
}

}  // namespace

void StackMachine::LogStep(const Change& c) {
  ChangeLog& log = *step_;
  if (log.Whole()) return;  // the stacks before the step are kept whole
  log.changes.push_back(c);
  if (log.changes.size() > ChangeLog::kMaxChanges) log.MakeWhole(data_, depth_, idata_, idepth_);
}

void StackMachine::MakeBackupWhole() {
  backupCells_ = data_;
  backupDepth_ = depth_;
  for (auto it = backup_.rbegin(); it != backup_.rend(); ++it) {
    Change c = *it;
    ApplyToStack(c, backupCells_, backupDepth_);
  }
  backup_.clear();
  backupWhole_ = true;
}

void StackMachine::StackClear() {
  for (int k = 0; k < kStackSize; ++k) {
    Cell c = data_[k];
    CellClear(c);
    SetCell(k, c);
  }
  SetDepth(0);
}

void StackMachine::FindTop() {
  const Cell& blank = data_[kStackSize - 1];
  top_ = kStackSize;
  if (blank.ReValid || blank.ImValid || !(blank.Re == 0) || !(blank.Im == 0)) return;
  int32_t k = kStackSize - 1;
  while (k > 0 && SameCell(data_[k - 1], blank)) --k;
  top_ = k;
}

void StackMachine::ShiftDown() {
  if (top_ < 0) FindTop();
  // Below the tail every cell is the same blank: moving them changes nothing.
  const int32_t n = top_ < kStackSize - 1 ? top_ : kStackSize - 1;
  std::memmove(&data_[1], &data_[0], sizeof(Cell) * static_cast<std::size_t>(n));
  if (top_ < kStackSize) ++top_;
}

void StackMachine::ShiftUp() {
  if (top_ < 0) FindTop();
  if (top_ < kStackSize) {
    // The blank below the last moved cell moves up with it.
    std::memmove(&data_[0], &data_[1], sizeof(Cell) * static_cast<std::size_t>(top_));
    if (top_ > 0) --top_;
    return;
  }
  std::memmove(&data_[0], &data_[1], kMoved);
  CellClear(data_[kStackSize - 1]);
  TopUnknown();
}

void StackMachine::StackPush() {
  const Change c = Shift(Change::Data, Change::Up, data_[kStackSize - 1], depth_);
  ShiftDown();
  if (depth_ < 0) depth_ = 0;
  if (depth_ < kStackSize) ++depth_;
  Log(c);
}

void StackMachine::PushValue(const Cell& v) {
  // The pushed duplicate is overwritten at once: undoing the push alone
  // brings the old TOS back, and its redo takes v from the record.
  Cell value;  // v may be a cell of the stack itself
  CellBlockCopy(value, v);
  const Change c = Shift(Change::Data, Change::Up, data_[kStackSize - 1], depth_);
  ShiftDown();
  CellBlockCopy(data_[0], value);
  if (depth_ < 0) depth_ = 0;
  if (depth_ < kStackSize) ++depth_;
  Log(c);
}

void StackMachine::StackDrop() {
  const Change c = Shift(Change::Data, Change::Down, data_[0], depth_);
  ShiftUp();
  // Repeated drops on an empty stack keep counting down; stop well before wrap-around.
  if (depth_ > INT32_MIN + 1) --depth_;
  Log(c);
}

void StackMachine::SetCell(int k, const Cell& v) {
  Cell& slot = data_[k];
  if (SameCell(slot, v)) return;
  Change c;
  c.where = Change::Data;
  c.op = Change::Put;
  c.index = static_cast<uint16_t>(k);
  CellBlockCopy(c.cell, slot);
  CellBlockCopy(slot, v);
  // A live cell below the tail moves its start; the tail's own last cell is its pattern.
  if (top_ >= 0 && k >= top_) top_ = k < kStackSize - 1 ? k + 1 : -1;
  Log(c);
}

void StackMachine::SetDepth(int32_t depth) {
  if (depth == depth_) return;
  Change c;
  c.where = Change::Data;
  c.op = Change::Depth;
  c.depth = depth_;
  depth_ = depth;
  Log(c);
}

void StackMachine::StackBackup() {
  backup_.clear();
  backupWhole_ = false;
}

void StackMachine::StackRestore() {
  TopUnknown();
  if (backupWhole_) {
    // Each cell that differs is one change of the open step.
    for (int k = 0; k < kStackSize; ++k) {
      if (SameCell(data_[k], backupCells_[k])) continue;
      Change c;
      c.where = Change::Data;
      c.index = static_cast<uint16_t>(k);
      c.cell = data_[k];
      std::swap(data_[k], backupCells_[k]);
      if (step_) LogStep(c);
    }
    if (depth_ != backupDepth_) {
      Change c;
      c.where = Change::Data;
      c.op = Change::Depth;
      c.depth = depth_;
      std::swap(depth_, backupDepth_);
      if (step_) LogStep(c);
    }
    return;
  }
  // Newest first, each change becomes the one that goes back to the state
  // now; in reverse order they are the backup's log again.
  for (auto it = backup_.rbegin(); it != backup_.rend(); ++it) {
    ApplyToStack(*it, data_, depth_);
    if (step_) LogStep(*it);
  }
  std::reverse(backup_.begin(), backup_.end());
}

CellStack StackMachine::BackupStack() const {
  if (backupWhole_) return backupCells_;
  CellStack cells = data_;
  int32_t depth = depth_;
  for (auto it = backup_.rbegin(); it != backup_.rend(); ++it) {
    Change c = *it;
    ApplyToStack(c, cells, depth);
  }
  return cells;
}

int32_t StackMachine::BackupDepth() const {
  if (backupWhole_) return backupDepth_;
  CellStack cells = data_;
  int32_t depth = depth_;
  for (auto it = backup_.rbegin(); it != backup_.rend(); ++it) {
    Change c = *it;
    ApplyToStack(c, cells, depth);
  }
  return depth;
}

void StackMachine::RevertToBackup() {
  TopUnknown();
  if (backupWhole_) {
    StackRestore();
    StackBackup();
    return;
  }
  // The open step logged the same changes last: they go from it as well.
  for (auto it = backup_.rbegin(); it != backup_.rend(); ++it) {
    ApplyToStack(*it, data_, depth_);
    if (step_ && !step_->Whole() && !step_->changes.empty()) step_->changes.pop_back();
  }
  backup_.clear();
}

bool StackMachine::IPush(const Cell& v) {
  if (idepth_ >= kStackSize) return false;
  Cell value;
  CellBlockCopy(value, v);
  const Change c = Shift(Change::IData, Change::Up, idata_[kStackSize - 1], idepth_);
  std::memmove(&idata_[1], &idata_[0], kMoved);
  CellBlockCopy(idata_[0], value);
  ++idepth_;
  if (step_) LogStep(c);
  return true;
}

bool StackMachine::IPop(Cell& out) {
  if (idepth_ < 1) return false;
  out = idata_[0];
  const Change c = Shift(Change::IData, Change::Down, idata_[0], idepth_);
  std::memmove(&idata_[0], &idata_[1], kMoved);
  CellClear(idata_[kStackSize - 1]);
  --idepth_;
  if (step_) LogStep(c);
  return true;
}

void StackMachine::SetICell(int k, const Cell& v) {
  Cell& slot = idata_[k];
  if (SameCell(slot, v)) return;
  Change c;
  c.where = Change::IData;
  c.index = static_cast<uint16_t>(k);
  CellBlockCopy(c.cell, slot);
  CellBlockCopy(slot, v);
  if (step_) LogStep(c);
}

void StackMachine::SetIDepth(int32_t depth) {
  if (depth == idepth_) return;
  Change c;
  c.where = Change::IData;
  c.op = Change::Depth;
  c.depth = idepth_;
  idepth_ = depth;
  if (step_) LogStep(c);
}

bool StackMachine::IPeekAt(Cell& out, int32_t k) const {
  if (idepth_ < 1 || k < 0 || k > idepth_ - 1 || k >= kStackSize) return false;
  out = idata_[k];
  return out.ReValid;
}

void StackMachine::Apply(Change& c) {
  if (c.where == Change::IData) {
    ApplyToStack(c, idata_, idepth_);
    return;
  }
  ApplyToStack(c, data_, depth_);
  TopUnknown();
  // A change made without a backup: the backup stays what it was.
  if (!backupWhole_) {
    backup_.push_back(c);
    if (backup_.size() > kBackupLogMax) MakeBackupWhole();
  }
}

void StackMachine::SetWhole(const CellStack& data, int32_t depth, const CellStack& idata,
                            int32_t idepth) {
  if (!backupWhole_) MakeBackupWhole();
  TopUnknown();
  data_ = data;
  depth_ = depth;
  idata_ = idata;
  idepth_ = idepth;
}

}  // namespace varnex
