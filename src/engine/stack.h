// The hanging data stack of 32 cells with its one-level backup, and the I-stack.
// Every change goes through the mutators below, which log what they overwrite
// into the open step (if any) and into the backup's own log.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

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
  // The depths and the I-stack's cells read without the references' load
  // (the refresh and a loop read them on every step).
  int32_t Depth() const { return depth_; }
  int32_t IDepth() const { return idepth_; }
  const Cell& ICell(int k) const { return idata_[k]; }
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
  // StackDrop, then TOS = v, logged as those two (v is no cell of the stack):
  // the NOS that the drop would move onto the top is overwritten in place.
  void DropPut(const Cell& v);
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
  // The real part of I-stack cell k set to the value of re (the loop index
  // counting on).
  void SetIRe(int k, ExtBits re);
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
  void BackupState(CellStack& cells, int32_t& depth) const;
  // The backup's log beyond this many changes is kept as a copy instead.
  static constexpr int32_t kBackupLogMax = 64;

  // Logs a change before it is made: into the open step and, for the data
  // stack, into the backup. End, once the data are as the change left them,
  // keeps a log that grew too long whole.
  void Log(Change::Where where, Change::Op op, int index, int32_t depth, const Cell* cell);
  // A push: the bottom cell falls off, unless it lies in the blank tail and
  // the shift leaves it where it is (the record then needs no copy of it).
  void LogPush();
  void LogStepRecord(Change::Where where, Change::Op op, int index, int32_t depth,
                     const Cell* cell);
  void End() {
    if (long_) [[unlikely]]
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
  void ShiftDown();                // slot k to k + 1; slot 0 stays
  void ShiftUp(int32_t from = 0);  // slot k + 1 to k from slot from on; the bottom is cleared
  // The moves of deep stacks (MoveUpLong out of line).
  void MoveDown(int32_t n) {
    std::memmove(&data_[1], &data_[0], sizeof(Cell) * static_cast<std::size_t>(n));
  }
  void MoveUpLong(int32_t from);
  void TopUnknown() { top_ = -1; }
  CellStack data_{};
  int32_t depth_ = 0;
  int32_t top_ = -1;
  CellStack idata_{};
  int32_t idepth_ = 0;
  ChangeLog* step_ = nullptr;
  // The backup: the changes since it (oldest first), or a copy of it.
  // One more than the limit for each change logged before an End: a drop
  // and put logs two.
  std::array<Change, kBackupLogMax + 2> backup_;
  int32_t backupCount_ = 0;
  bool backupWhole_ = false;
  bool long_ = false;  // a log passed its length: End makes it whole
  CellStack backupCells_{};
  int32_t backupDepth_ = 0;
};

// The same value bits, flags and kind (the padding of the extended values aside).
inline bool SameCell(const Cell& a, const Cell& b) {
  return BitsOf(a.Re) == BitsOf(b.Re) && BitsOf(a.Im) == BitsOf(b.Im) && a.ReValid == b.ReValid &&
         a.ImValid == b.ImValid && a.Kind == b.Kind;
}

// A record written in place, where it is kept: one built elsewhere and
// copied would be loaded right after its parts were stored.
inline void FillRecord(Change& c, Change::Where where, Change::Op op, int index, int32_t depth,
                       const Cell* cell) {
  c.where = where;
  c.op = op;
  c.index = static_cast<uint16_t>(index);
  c.depth = depth;
  if (cell) CellBlockCopy(c.cell, *cell);
}

inline void StackMachine::LogPush() {
  if (top_ < 0) FindTop();
  if (top_ < kStackSize - 1) return Log(Change::Data, Change::UpKeep, 0, depth_, nullptr);
  Log(Change::Data, Change::Up, 0, depth_, &data_[kStackSize - 1]);
}

inline void StackMachine::Log(Change::Where where, Change::Op op, int index, int32_t depth,
                              const Cell* cell) {
  if (step_ && !step_->Whole()) LogStepRecord(where, op, index, depth, cell);
  if (where == Change::Data && !backupWhole_) {
    FillRecord(backup_[backupCount_], where, op, index, depth, cell);
    if (++backupCount_ > kBackupLogMax) long_ = true;
  }
}

// The mutators that every command takes, inline: a script runs them on
// nearly every step.

inline void StackMachine::ShiftDown() {
  if (top_ < 0) FindTop();
  // Below the tail every cell is the same blank: moving them changes nothing.
  // The few cells of a shallow stack move one by one.
  const int32_t n = top_ < kStackSize - 1 ? top_ : kStackSize - 1;
  switch (n) {
    case 4:
      CellBlockCopy(data_[4], data_[3]);
      [[fallthrough]];
    case 3:
      CellBlockCopy(data_[3], data_[2]);
      [[fallthrough]];
    case 2:
      CellBlockCopy(data_[2], data_[1]);
      [[fallthrough]];
    case 1:
      CellBlockCopy(data_[1], data_[0]);
      [[fallthrough]];
    case 0:
      break;
    default:
      MoveDown(n);
  }
  if (top_ < kStackSize) ++top_;
}

inline void StackMachine::ShiftUp(int32_t from) {
  if (top_ < 0) FindTop();
  if (top_ > 4) return MoveUpLong(from);
  // The blank below the last moved cell moves up with it, lowest slot first.
  Cell* d = &data_[from];
  switch (top_ - from) {
    case 4:
      CellBlockCopy(d[0], d[1]);
      CellBlockCopy(d[1], d[2]);
      CellBlockCopy(d[2], d[3]);
      CellBlockCopy(d[3], d[4]);
      break;
    case 3:
      CellBlockCopy(d[0], d[1]);
      CellBlockCopy(d[1], d[2]);
      CellBlockCopy(d[2], d[3]);
      break;
    case 2:
      CellBlockCopy(d[0], d[1]);
      CellBlockCopy(d[1], d[2]);
      break;
    case 1:
      CellBlockCopy(d[0], d[1]);
      break;
    default:
      break;
  }
  if (top_ > 0) --top_;
}

inline void StackMachine::PushValue(const Cell& v) {
  // v may be a cell of the stack itself, which the push moves.
  if (&v >= data_.data() && &v < data_.data() + kStackSize) [[unlikely]] {
    const Cell value = v;
    return PushValue(value);
  }
  // The pushed duplicate is overwritten at once: undoing the push alone
  // brings the old TOS back, and its redo takes v from the record.
  LogPush();
  ShiftDown();
  CellBlockCopy(data_[0], v);
  if (depth_ < 0) depth_ = 0;
  if (depth_ < kStackSize) ++depth_;
  End();
}

inline void StackMachine::DropPut(const Cell& v) {
  // The moved NOS would be the overwritten TOS: the same as v, no change.
  const bool put = !SameCell(data_[1], v);
  if (step_ && !step_->Whole()) [[unlikely]] {
    LogStepRecord(Change::Data, Change::Down, 0, depth_, &data_[0]);
    if (put) LogStepRecord(Change::Data, Change::Put, 0, 0, &data_[1]);
  }
  if (!backupWhole_) {
    const int32_t n = backupCount_;
    FillRecord(backup_[n], Change::Data, Change::Down, 0, depth_, &data_[0]);
    if (put) FillRecord(backup_[n + 1], Change::Data, Change::Put, 0, 0, &data_[1]);
    backupCount_ = n + 1 + (put ? 1 : 0);
    if (backupCount_ > kBackupLogMax) long_ = true;
  }
  ShiftUp(1);
  CellBlockCopy(data_[0], v);
  if (top_ == 0) top_ = 1;
  if (depth_ > INT32_MIN + 1) --depth_;
  End();
}

inline void StackMachine::StackDrop() {
  Log(Change::Data, Change::Down, 0, depth_, &data_[0]);
  ShiftUp();
  // Repeated drops on an empty stack keep counting down; stop well before wrap-around.
  if (depth_ > INT32_MIN + 1) --depth_;
  End();
}

inline void StackMachine::SetCell(int k, const Cell& v) {
  Cell& slot = data_[k];
  if (SameCell(slot, v)) return;
  Log(Change::Data, Change::Put, k, 0, &slot);
  CellBlockCopy(slot, v);
  // A live cell below the tail moves its start; the tail's own last cell is its pattern.
  if (top_ >= 0 && k >= top_) top_ = k < kStackSize - 1 ? k + 1 : -1;
  End();
}

inline void StackMachine::SetIRe(int k, ExtBits re) {
  Cell& slot = idata_[k];
  Log(Change::IData, Change::Put, k, 0, &slot);
  StoreBits(slot.Re, re);
  End();
}

}  // namespace varnex
