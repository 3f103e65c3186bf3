// The hanging data stack of 32 cells with its one-level backup, and the I-stack.
// Every change goes through the mutators below, which log what they overwrite
// into the open step (if any) and into the backup's own log.
#pragma once

#include <array>
#include <cstdint>

#include "core/cell.h"
#include "engine/changelog.h"

namespace varnex {

class StackMachine {
 public:
  StackMachine() = default;
  StackMachine(const StackMachine&) = delete;
  StackMachine& operator=(const StackMachine&) = delete;

  // Read through these; change through the mutators. Below the depth the
  // cells are normally cleared.
  const CellStack& DataStack = data_;
  const int32_t& StackDepth = depth_;
  const CellStack& IStack = idata_;
  const int32_t& IStackDepth = idepth_;
  const Cell& TOS() const { return data_[0]; }
  const Cell& NOS() const { return data_[1]; }

  // The open step's log (nullptr: none); the registers share it.
  void SetStepLog(ChangeLog* log) { step_ = log; }
  ChangeLog* StepLog() const { return step_; }

  // ---- data stack ----
  void StackClear();
  // Slot 0 is duplicated into slot 1; the bottom cell falls off a full stack.
  void StackPush();
  // StackPush, then TOS = v.
  void PushValue(const Cell& v);
  // Slots move up; the bottom becomes a cleared cell; depth may go below 0.
  void StackDrop();
  void SetCell(int k, const Cell& c);
  void SetDepth(int32_t depth);
  // Raises StackDepth to n when lower (commands that read n fixed slots).
  void AtLeast(int32_t n) {
    if (depth_ < n) SetDepth(n);
  }

  // ---- the backup that RESTORE exchanges with the stack ----
  // Frame step 3: the stack as it is now becomes the backup.
  void StackBackup() {
    backupCount_ = 0;
    backupWhole_ = false;
  }
  // Exchanges stack and backup (the refresh is the caller's).
  void StackRestore();
  // The backup as a stack, for whoever reads it (kept as a log of changes).
  CellStack BackupStack() const;
  int32_t BackupDepth() const;
  // The backup set whole (a marker that shows whether a command takes its own).
  void SetBackup(const CellStack& cells, int32_t depth) {
    backupCount_ = 0;
    backupWhole_ = true;
    backupCells_ = cells;
    backupDepth_ = depth;
  }
  // Back to the backup, the changes since it leaving no trace in the open
  // step: a result refused after the commands' cells moved.
  void RevertToBackup();

  // ---- I-stack ----
  bool IPush(const Cell& c);
  bool IPop(Cell& out);
  void SetICell(int k, const Cell& c);
  // The real part of I-stack cell k (the loop index counting on).
  void SetIRe(int k, Ext re);
  void SetIDepth(int32_t depth);
  // A copy of I-stack cell k; false when it is missing or invalid.
  bool IPeekTop(Cell& out) const { return IPeekFixed(out, 0); }
  bool IPeekAt(Cell& out, int32_t k) const;
  bool IPeekSecond(Cell& out) const { return IPeekFixed(out, 1); }
  bool IPeekThird(Cell& out) const { return IPeekFixed(out, 2); }

  // ---- undo and redo ----
  // Applies a logged change of either stack (it then applies the opposite),
  // as a change made without a backup.
  void Apply(Change& c);
  // Both stacks set whole (a long step undone or redone).
  void SetWhole(const CellStack& data, int32_t depth, const CellStack& idata, int32_t idepth);

 private:
  // The backup's log beyond this many changes is kept as a copy instead.
  static constexpr int32_t kBackupLogMax = 64;

  // The records of one change, taken before it (nullptr: not logged), and
  // the end of the change, once the data are as it left them.
  Change* StepRecord() {
    return step_ && !step_->Whole() ? &step_->changes.emplace_back() : nullptr;
  }
  Change* BackupRecord() { return backupWhole_ ? nullptr : &backup_[backupCount_++]; }
  void End() {
    if (backupCount_ > kBackupLogMax || (step_ && step_->changes.size() > ChangeLog::kMaxChanges))
      EndLong();
  }
  void EndLong();
  void LogStep(const Change& c);
  void MakeBackupWhole();
  bool IPeekFixed(Cell& out, int32_t k) const {
    if (idepth_ < k + 1) return false;
    CellBlockCopy(out, idata_[k]);
    return out.ReValid;
  }

  // Slots from top_ on hold one and the same cleared cell, so a push or a
  // drop moves only the cells above; kStackSize: no such tail; -1: unknown
  // (found again by the next push or drop).
  void FindTop();
  void ShiftDown();  // slot k to k + 1; slot 0 stays
  void ShiftUp();    // slot k + 1 to k; the bottom is cleared
  void TopUnknown() { top_ = -1; }
  CellStack data_{};
  int32_t depth_ = 0;
  int32_t top_ = -1;
  CellStack idata_{};
  int32_t idepth_ = 0;
  ChangeLog* step_ = nullptr;
  // The backup: the changes since it (oldest first), or a copy of it.
  std::array<Change, kBackupLogMax + 1> backup_;
  int32_t backupCount_ = 0;
  bool backupWhole_ = false;
  CellStack backupCells_{};
  int32_t backupDepth_ = 0;
};

// The same value bits, flags and kind (the padding of the extended values aside).
bool SameCell(const Cell& a, const Cell& b);

}  // namespace varnex
