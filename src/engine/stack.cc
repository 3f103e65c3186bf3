#include "engine/stack.h"

#include <algorithm>
#include <utility>

namespace varnex {

void StackMachine::StackClear() {
  for (Cell& c : DataStack) CellClear(c);
  StackDepth = 0;
}

void StackMachine::StackPush() {
  std::copy_backward(DataStack.begin(), DataStack.end() - 1, DataStack.end());
  if (StackDepth < 0) StackDepth = 0;
  if (StackDepth < kStackSize) ++StackDepth;
}

void StackMachine::StackDrop() {
  std::copy(DataStack.begin() + 1, DataStack.end(), DataStack.begin());
  CellClear(DataStack[kStackSize - 1]);
  // Repeated drops on an empty stack keep counting down; stop well before wrap-around.
  if (StackDepth > INT32_MIN + 1) --StackDepth;
}

void StackMachine::StackBackup() {
  BackupStack = DataStack;
  BackupDepth = StackDepth;
}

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

bool StackMachine::IPop(Cell& out) {
  if (IStackDepth < 1) return false;
  out = IStack[0];
  for (int i = 0; i < kStackSize - 1; ++i) IStack[i] = IStack[i + 1];
  CellClear(IStack[kStackSize - 1]);
  --IStackDepth;
  return true;
}

bool StackMachine::IPeekTop(Cell& out) const {
  if (IStackDepth < 1) return false;
  out = IStack[0];
  return out.ReValid;
}

bool StackMachine::IPeekAt(Cell& out, int32_t k) const {
  if (IStackDepth < 1 || k < 0 || k > IStackDepth - 1 || k >= kStackSize) return false;
  out = IStack[k];
  return out.ReValid;
}

bool StackMachine::IPeekSecond(Cell& out) const {
  if (IStackDepth < 2) return false;
  out = IStack[1];
  return out.ReValid;
}

bool StackMachine::IPeekThird(Cell& out) const {
  if (IStackDepth < 3) return false;
  out = IStack[2];
  return out.ReValid;
}

}  // namespace varnex
