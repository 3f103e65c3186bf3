/*
 * Moves the cells of two fixed-size stacks and keeps the history needed to go back. Ordinary
 * mutators log what they are about to overwrite, change the cells, then call End, which replaces a
 * log grown too long by whole copies. The data stack's backup is likewise a list of changes since
 * it was taken, undone newest first to rebuild it, or a full copy. Code that writes data cells
 * without the shifts or SetCell must mark top_ unknown.
 */
#include "engine/stack.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace varnex {

namespace {

constexpr std::size_t kMoved = sizeof(Cell) * (kStackSize - 1);

}  // namespace

void StackMachine::LogStepRecord(Change::Where where, Change::Op op, int index, int32_t depth,
                                 const Cell* cell) {
  // Made where it is kept, from its parts: not cleared first.
  const auto at = static_cast<uint16_t>(index);
  if (cell) {
    step_->changes.emplace_back(where, op, at, depth, *cell);
  } else {
    step_->changes.emplace_back(where, op, at, depth);
  }
  // Only a flag is set, because the cells have not changed yet and would not match the log; the
  // conversion waits for End.
  if (step_->changes.size() > ChangeLog::kMaxChanges) long_ = true;
}

void StackMachine::MoveUpLong(int32_t from) {
  if (top_ < kStackSize) {
    // The blank at top_ moves along and closes the gap: with top_ 10 and from 0, slots 1 to 10 go
    // to 0 to 9, and the tail now starts at 9.
    std::memmove(&data_[from], &data_[from + 1],
                 sizeof(Cell) * static_cast<std::size_t>(top_ - from));
    if (top_ > 0) --top_;
    return;
  }
  std::memmove(&data_[from], &data_[from + 1],
               kMoved - sizeof(Cell) * static_cast<std::size_t>(from));
  CellClear(data_[kStackSize - 1]);
  TopUnknown();
}

void StackMachine::EndLong() {
  long_ = false;
  // The data as it is now is what a long log is made whole from.
  if (step_ && !step_->Whole() && step_->changes.size() > ChangeLog::kMaxChanges)
    step_->MakeWhole(data_, depth_, idata_, idepth_);
  if (!backupWhole_ && backupCount_ > kBackupLogMax) MakeBackupWhole();
}

// Unlike Log, this is called after the change is made, so the cells already match the log and can
// be made whole at once.
void StackMachine::LogStep(const Change& c) {
  if (!step_ || step_->Whole()) return;  // the stacks before the step are kept whole
  step_->changes.push_back(c);
  if (step_->changes.size() > ChangeLog::kMaxChanges)
    step_->MakeWhole(data_, depth_, idata_, idepth_);
}

void StackMachine::MakeBackupWhole() {
  backupCells_ = data_;
  backupDepth_ = depth_;
  for (int i = backupCount_ - 1; i >= 0; --i) {
    Change c = backup_[i];
    ApplyToStack(c, backupCells_, backupDepth_);
  }
  backupCount_ = 0;
  backupWhole_ = true;
}

void StackMachine::StackClear() {
  for (int k = 0; k < kStackSize; ++k) {
    // Clearing a copy leaves the old value in the slot, where SetCell needs it to compare and to
    // log.
    Cell c = data_[k];
    CellClear(c);
    SetCell(k, c);
  }
  SetDepth(0);
}

void StackMachine::FindTop() {
  const Cell& blank = data_[kStackSize - 1];
  top_ = kStackSize;
  // The bottom cell is the pattern of the tail. If it holds anything, there is no tail and top_
  // stays kStackSize; with three live cells above equal blanks, top_ becomes 3.
  if (blank.ReValid || blank.ImValid || !(blank.Re == 0) || !(blank.Im == 0)) return;
  int32_t k = kStackSize - 1;
  while (k > 0 && SameCell(data_[k - 1], blank)) --k;
  top_ = k;
}

void StackMachine::StackPush() {
  LogPush();
  ShiftDown();
  // Drops on an empty stack can leave a negative depth; a push counts from 0, so -2 becomes 1.
  if (depth_ < 0) depth_ = 0;
  if (depth_ < kStackSize) ++depth_;
  End();
}

void StackMachine::SetDepth(int32_t depth) {
  if (depth == depth_) return;
  Log(Change::Data, Change::Depth, 0, depth_, nullptr);
  depth_ = depth;
  End();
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
  for (int i = backupCount_ - 1; i >= 0; --i) {
    ApplyToStack(backup_[i], data_, depth_);
    if (step_) LogStep(backup_[i]);
  }
  // With changes a, b the loop undid b first, then a. The log must list them in that order, oldest
  // first, for the next restore to exchange back.
  std::reverse(backup_.begin(), backup_.begin() + backupCount_);
}

void StackMachine::BackupState(CellStack& cells, int32_t& depth) const {
  if (backupWhole_) {
    cells = backupCells_;
    depth = backupDepth_;
    return;
  }
  cells = data_;
  depth = depth_;
  for (int i = backupCount_ - 1; i >= 0; --i) {
    // A copy is needed: ApplyToStack turns the record into its opposite, and the backup's log must
    // survive a mere read.
    Change c = backup_[i];
    ApplyToStack(c, cells, depth);
  }
}

CellStack StackMachine::BackupStack() const {
  CellStack cells;
  int32_t depth;
  BackupState(cells, depth);
  return cells;
}

int32_t StackMachine::BackupDepth() const {
  CellStack cells;
  int32_t depth;
  BackupState(cells, depth);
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
  for (int i = backupCount_ - 1; i >= 0; --i) {
    ApplyToStack(backup_[i], data_, depth_);
    if (step_ && !step_->Whole() && !step_->changes.empty()) step_->changes.pop_back();
  }
  backupCount_ = 0;
}

// A full I-stack refuses the push, where the data stack lets its bottom cell fall off.
bool StackMachine::IPush(const Cell& v) {
  if (idepth_ >= kStackSize) return false;
  // v may be a cell of the I-stack itself, which the memmove would shift before it is read.
  Cell value;
  CellBlockCopy(value, v);
  Log(Change::IData, Change::Up, 0, idepth_, &idata_[kStackSize - 1]);
  std::memmove(&idata_[1], &idata_[0], kMoved);
  CellBlockCopy(idata_[0], value);
  ++idepth_;
  End();
  return true;
}

bool StackMachine::IPop(Cell& out) {
  if (idepth_ < 1) return false;
  out = idata_[0];
  Log(Change::IData, Change::Down, 0, idepth_, &idata_[0]);
  std::memmove(&idata_[0], &idata_[1], kMoved);
  CellClear(idata_[kStackSize - 1]);
  --idepth_;
  End();
  return true;
}

void StackMachine::SetICell(int k, const Cell& v) {
  Cell& slot = idata_[k];
  if (SameCell(slot, v)) return;
  Log(Change::IData, Change::Put, k, 0, &slot);
  CellBlockCopy(slot, v);
  End();
}

void StackMachine::SetIDepth(int32_t depth) {
  if (depth == idepth_) return;
  Log(Change::IData, Change::Depth, 0, idepth_, nullptr);
  idepth_ = depth;
  End();
}

bool StackMachine::IPeekAt(Cell& out, int32_t k) const {
  // SetIDepth stores any depth, so k is checked against the array size too. An invalid cell is
  // still copied to out, though the result is false.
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
    // By now c is the opposite of what was applied, so logging it keeps the backup reachable from
    // the new cells. The array has room for one record past the limit.
    backup_[backupCount_++] = c;
    if (backupCount_ > kBackupLogMax) MakeBackupWhole();
  }
}

void StackMachine::SetWhole(const CellStack& data, int32_t depth, const CellStack& idata,
                            int32_t idepth) {
  // This must come first: the backup's log only makes sense against the cells about to be
  // replaced.
  if (!backupWhole_) MakeBackupWhole();
  TopUnknown();
  data_ = data;
  depth_ = depth;
  idata_ = idata;
  idepth_ = idepth;
}

}  // namespace varnex
