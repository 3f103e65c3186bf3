/*
 * Keeps the data stack with its one-step backup, and a separate I-stack; cell 0 is the top of
 * each. The backup is either a full copy or a short undo record, in which case BackupStack is out
 * of date until WriteBackup rebuilds it from the present stack and undoCells_. tail_ bounds the
 * work: data cells from there on are known to be blank, and kStackSize means that nothing is
 * known, so whole arrays are copied.
 */
#include "engine/stack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace varnex {

void StackMachine::StackClear() {
  for (Cell& c : DataStack) CellClear(c);
  StackDepth = 0;
}

namespace {

// The same value bits, flags and kind (the padding of the extended values aside).
bool SameBits(const Cell& a, const Cell& b) {
  // Bits are compared instead of values, so +0 and -0 differ while a NaN matches an identical NaN.
  return std::memcmp(&a.Re, &b.Re, 10) == 0 && std::memcmp(&a.Im, &b.Im, 10) == 0 &&
         a.ReValid == b.ReValid && a.ImValid == b.ImValid && a.Kind == b.Kind;
}

}  // namespace

// The ranges overlap, so the copy runs from the end. The last cell is lost, and cell 0 keeps its
// old value until the caller overwrites it.
void StackMachine::ShiftDownWhole() {
  std::copy_backward(DataStack.begin(), DataStack.end() - 1, DataStack.end());
}

void StackMachine::ShiftUpWhole() {
  std::copy(DataStack.begin() + 1, DataStack.end(), DataStack.begin());
  CellClear(DataStack[kStackSize - 1]);
}

// A pending undo record is dropped, not written out, because the new copy replaces all it stood
// for. With tail_ = 5 and backupBlankFrom_ = 8, eight cells are copied, so that old values in
// backup cells 5 to 7 are blanked.
void StackMachine::StackBackup() {
  BackupDepth = StackDepth;
  if (tail_ == kStackSize) {
    undo_ = Undo::None;
    BackupStack = DataStack;
    return;
  }
  // Cells that an undo left unwritten are overwritten too.
  const int32_t n = undo_ == Undo::None ? tail_ : std::max(tail_, backupBlankFrom_);
  undo_ = Undo::None;
  std::memcpy(BackupStack.data(), DataStack.data(), sizeof(Cell) * static_cast<std::size_t>(n));
  // Done after the copy: the cells that now leave the tail are then blank in the backup as well.
  ShrinkTail();
}

void StackMachine::ShrinkTail() {
  const Cell& blank = DataStack[kStackSize - 1];
  const int32_t floor = Floor(StackDepth);
  while (tail_ > floor && SameBits(DataStack[tail_ - 1], blank)) --tail_;
}

void StackMachine::WriteBackup() {
  // The stack before the command, from the stack after it: the cells it
  // overwrote, the others shifted back. Below the larger of the tail and
  // the cells still unwritten, both are blank.
  const int32_t n = std::max(tail_, backupBlankFrom_);
  // The count can be negative, as n - 3 is for n = 2; cast to size_t it would become huge, hence
  // the test.
  const auto copy = [this](int to, int from, int32_t count) {
    if (count > 0)
      std::memcpy(&BackupStack[to], &DataStack[from],
                  sizeof(Cell) * static_cast<std::size_t>(count));
  };
  switch (undo_) {
    case Undo::Push:
      copy(0, 1, n);  // n < kStackSize: slot n exists
      break;
    case Undo::Tos:
      copy(0, 0, n);
      BackupStack[0] = undoCells_[0];
      break;
    // Here two cells became one: a b c d turned into r c d. a and b come from undoCells_, and c
    // onwards moves from data cell 1 to backup cell 2.
    case Undo::DropOne:
      BackupStack[0] = undoCells_[0];
      BackupStack[1] = undoCells_[1];
      copy(2, 1, n - 2);
      break;
    case Undo::DropTwo:
      for (int i = 0; i < 3; ++i) BackupStack[i] = undoCells_[i];
      copy(3, 1, n - 3);
      break;
    case Undo::None:
      break;
  }
  undo_ = Undo::None;
}

// tail_ is set to "unknown" first, so that each early return leaves the slower but complete
// copying in force. The last cell serves as the blank pattern and must be a true +0; signbit is
// asked because -0 also compares equal to 0.
bool StackMachine::BeginKnownTail() {
  SettleBackup();
  tail_ = kStackSize;
  const Cell& blank = DataStack[kStackSize - 1];
  if (blank.ReValid || blank.ImValid || blank.Re != 0 || blank.Im != 0 || std::signbit(blank.Re) ||
      std::signbit(blank.Im))
    return false;
  int32_t from = kStackSize;
  while (from > 0 && SameBits(DataStack[from - 1], blank) && SameBits(BackupStack[from - 1], blank))
    --from;
  if (from == kStackSize) return false;
  tail_ = from;
  KeepAbove(std::max(StackDepth, BackupDepth));
  return tail_ < kStackSize;
}

// Takes BackupStack as it stands, so a kept undo has to be written out before the call. A second
// call restores the first state.
void StackMachine::StackSwapBackup() {
  std::swap(DataStack, BackupStack);
  std::swap(StackDepth, BackupDepth);
}

bool StackMachine::IPush(const Cell& c) {
  if (IStackDepth >= kStackSize) return false;
  for (int i = kStackSize - 1; i > 0; --i) IStack[i] = IStack[i - 1];
  IStack[0] = c;
  ++IStackDepth;
  return true;
}

// On an empty I-stack, out is left untouched.
bool StackMachine::IPop(Cell& out) {
  if (IStackDepth < 1) return false;
  out = IStack[0];
  for (int i = 0; i < kStackSize - 1; ++i) IStack[i] = IStack[i + 1];
  CellClear(IStack[kStackSize - 1]);
  --IStackDepth;
  return true;
}

// A bad index leaves out untouched, but a cell without a valid real part is copied to out even
// though the result is false.
bool StackMachine::IPeekAt(Cell& out, int32_t k) const {
  if (IStackDepth < 1 || k < 0 || k > IStackDepth - 1 || k >= kStackSize) return false;
  out = IStack[k];
  return out.ReValid;
}

}  // namespace varnex
