// The hanging data stack of 32 cells with its one-level backup, and the I-stack.
#pragma once

#include <array>
#include <cstdint>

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
  void StackPush();
  // Slots move up; the bottom becomes a cleared cell; depth may go below 0.
  void StackDrop();
  void StackBackup();
  // Exchanges stack and backup (the refresh is the caller's).
  void StackSwapBackup();
  // Raises StackDepth to n when lower (commands that read n fixed slots).
  void AtLeast(int32_t n) {
    if (StackDepth < n) StackDepth = n;
  }

  bool IPush(const Cell& c);
  bool IPop(Cell& out);
  bool IPeekTop(Cell& out) const;
  bool IPeekAt(Cell& out, int32_t k) const;
  bool IPeekSecond(Cell& out) const;
  bool IPeekThird(Cell& out) const;
};

}  // namespace varnex
