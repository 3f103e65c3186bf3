// The hanging data stack of 32 cells with its one-level backup, and the I-stack.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "core/cell.h"

namespace varnex {

constexpr int kStackSize = 32;
using CellStack = std::array<Cell, kStackSize>;

struct StackMachine {
  CellStack DataStack{};
  int32_t StackDepth = 0;
  CellStack BackupStack{};
  int32_t BackupDepth = 0;
  CellStack IStack{};
  int32_t IStackDepth = 0;

  Cell& TOS() { return DataStack[0]; }
  Cell& NOS() { return DataStack[1]; }

  void StackClear();
  // Slot 0 is duplicated into slot 1; the bottom cell falls off a full stack.
  void StackPush() {
    if (tail_ < kStackSize) {
      // Below a known tail every cell is the same blank: moving them changes
      // nothing. The few cells above move as one block of bytes.
      std::memmove(&DataStack[1], &DataStack[0], sizeof(Cell) * static_cast<std::size_t>(tail_));
      ++tail_;
    } else {
      ShiftDownWhole();
    }
    if (StackDepth < 0) StackDepth = 0;
    if (StackDepth < kStackSize) ++StackDepth;
  }
  // Slots move up; the bottom becomes a cleared cell; depth may go below 0.
  void StackDrop() {
    if (tail_ < kStackSize) {
      // The blank tail cell moves up into the last live slot; the bottom is blank already.
      std::memmove(&DataStack[0], &DataStack[1], sizeof(Cell) * static_cast<std::size_t>(tail_));
    } else {
      ShiftUpWhole();
    }
    // Repeated drops on an empty stack keep counting down; stop well before
    // wrap-around. The tail stays where it was: the backup is blank only from there.
    if (StackDepth > INT32_MIN + 1) --StackDepth;
  }
  void StackBackup();
  // Exchanges stack and backup (the refresh is the caller's).
  void StackSwapBackup();
  // Raises StackDepth to n when lower (commands that read n fixed slots).
  void AtLeast(int32_t n) {
    if (StackDepth < n) StackDepth = n;
    KeepAbove(n);
  }

  // While a script runs commands back to back, the cells from TailStart() on
  // may be known to be one blank cell, the same in the stack and its backup:
  // a backup then copies, and a push or drop moves, only the cells above.
  // Commands write only near the top (fixed slots and the cells within the
  // depth), which stay above the tail. Whoever writes deeper ends it first.
  // BeginKnownTail checks the cells and returns whether the tail is known.
  bool BeginKnownTail();
  void EndKnownTail() {
    SettleBackup();
    tail_ = kStackSize;
  }
  int32_t TailStart() const { return tail_; }

  // Over a known tail, the backup of a command that pushes, replaces TOS or
  // drops may be kept as the few cells that undo it, taken right before the
  // command changes the stack: BackupStack then waits to be written until
  // SettleBackup (or a new backup replaces it). Whoever changes the stack
  // without a backup, or reads BackupStack, settles it first.
  enum class Undo : uint8_t { None, Push, Tos, DropOne, DropTwo };
  bool UndoAllowed() const { return tail_ < kStackSize - 1; }
  void BackupAsUndo(Undo kind) {
    if (undo_ == Undo::None) backupBlankFrom_ = tail_;
    undo_ = kind;
    BackupDepth = StackDepth;
    if (kind == Undo::Tos) undoCells_[0] = DataStack[0];
    if (kind == Undo::DropOne || kind == Undo::DropTwo) {
      undoCells_[0] = DataStack[0];
      undoCells_[1] = DataStack[1];
    }
    if (kind == Undo::DropTwo) undoCells_[2] = DataStack[2];
    // The backup is the stack as it is now.
    if (tail_ > Floor(StackDepth)) ShrinkTail();
  }
  void SettleBackup() {
    if (undo_ != Undo::None) WriteBackup();
  }

  bool IPush(const Cell& c);
  bool IPop(Cell& out);
  // A copy of I-stack cell k; false when it is missing or invalid.
  bool IPeekTop(Cell& out) const { return IPeekFixed(out, 0); }
  bool IPeekAt(Cell& out, int32_t k) const;
  bool IPeekSecond(Cell& out) const { return IPeekFixed(out, 1); }
  bool IPeekThird(Cell& out) const { return IPeekFixed(out, 2); }

 private:
  // Commands write the cells within the depth and their fixed slots 0..3.
  static constexpr int32_t kTopSlots = 4;
  static int32_t Floor(int32_t depth) { return depth > kTopSlots ? depth : kTopSlots; }
  void KeepAbove(int32_t depth) {
    const int32_t need = Floor(depth);
    if (tail_ < need) tail_ = need < kStackSize ? need : kStackSize;
  }
  int32_t tail_ = kStackSize;
  Undo undo_ = Undo::None;
  Cell undoCells_[3];  // the cells the command overwrites: TOS, NOS, slot 2
  // While an undo waits, BackupStack holds blank cells from here on; below,
  // cells of older backups may remain.
  int32_t backupBlankFrom_ = kStackSize;
  void WriteBackup();
  void ShiftDownWhole();
  void ShiftUpWhole();
  bool IPeekFixed(Cell& out, int32_t k) const {
    if (IStackDepth < k + 1) return false;
    CellBlockCopy(out, IStack[k]);
    return out.ReValid;
  }
  // The backup equals the stack: the tail grows up over blank cells.
  void ShrinkTail();
};

}  // namespace varnex
