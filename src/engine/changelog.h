// What the data's mutators overwrote: the record of one step (the undo
// timeline) or of the changes since the last backup (RESTORE). Applying a
// change exchanges it with the data, so the same record then applies the
// change again: a log applied newest first undoes its step and becomes the
// log that, applied oldest first, redoes it.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cell.h"
#include "eval/evaluator.h"

namespace varnex {

constexpr int kStackSize = 32;
using CellStack = std::array<Cell, kStackSize>;
using RegCellArray = std::array<Cell, kRegisterCount>;

struct RegSTyp {
  int32_t Format = 0;
  uint8_t Precision = 17;
  uint8_t Digits = 4;
  std::string Name;
};

struct Change {
  enum Where : uint8_t { Data, IData, Reg };
  enum Op : uint8_t {
    Put,    // cell at index
    Depth,  // the depth
    Up,     // cells move up one slot: slot 0 is lost into cell, the bottom slot gets cell
    Down,   // cells move down one slot: the bottom is lost into cell, slot 0 gets cell
    // Up, where the bottom slot keeps its cell: a push onto a blank tail
    // left it as it fell (so cell is not written when logged).
    UpKeep,
  };
  // Constructors rather than an aggregate: clang 14 has no parenthesised
  // aggregate initialisation, which emplace_back needs.
  Change() = default;
  Change(Where w, Op o, uint16_t i, int32_t d) : where(w), op(o), index(i), depth(d) {}
  Change(Where w, Op o, uint16_t i, int32_t d, const Cell& c)
      : where(w), op(o), index(i), depth(d), cell(c) {}
  Where where = Data;
  Op op = Put;
  uint16_t index = 0;
  int32_t depth = 0;  // Depth, and the depth that Up and Down exchange
  Cell cell{};
};

// A register's print settings and name, exchanged like a Change.
struct PropsChange {
  uint16_t reg = 0;
  RegSTyp props;
};

// Applies a stack change to cells and depth (Where is the caller's).
void ApplyToStack(Change& c, CellStack& cells, int32_t& depth);

class ChangeLog {
 public:
  // Past this many changes a log keeps the stacks whole instead (a script
  // run of a million steps is one step of the timeline).
  static constexpr std::size_t kMaxChanges = 256;

  std::vector<Change> changes;  // oldest first
  // The register settings and names changed (oldest first), kept apart: few
  // steps have any.
  std::vector<PropsChange>& Props();
  std::vector<PropsChange>* PropsIfAny() { return extra_ ? &extra_->props : nullptr; }
  const std::vector<PropsChange>* PropsIfAny() const { return extra_ ? &extra_->props : nullptr; }

  bool Empty() const { return changes.empty() && !extra_; }
  void Clear();
  // Heap and record bytes.
  std::size_t Bytes() const;
  bool TouchesStacks() const;
  bool TouchesRegs() const;

  // ---- the whole form of a long log ----
  bool Whole() const { return whole_; }
  // From here on the log keeps both stacks as they were before its first
  // change and each register's first overwritten value. data, idata: the
  // stacks now; the changes are applied to copies of them.
  void MakeWhole(const CellStack& data, int32_t depth, const CellStack& idata, int32_t idepth);
  // A register write in the whole form: its old value, if it is the first.
  void NoteRegister(int n, const Cell& old);
  // The state after the step, taken once when the step closes.
  void CloseWhole(const CellStack& data, int32_t depth, const CellStack& idata, int32_t idepth,
                  const RegCellArray& regs);
  struct WholeState {
    CellStack data{}, idata{};
    int32_t depth = 0, idepth = 0;
    CellStack dataAfter{}, idataAfter{};
    int32_t depthAfter = 0, idepthAfter = 0;
    std::bitset<kRegisterCount> touched;
    std::vector<uint16_t> regs;  // touched, in order
    std::vector<Cell> before, after;
  };
  const WholeState* WholeData() const { return extra_ ? extra_->whole.get() : nullptr; }

 private:
  struct Extra {
    std::vector<PropsChange> props;
    std::unique_ptr<WholeState> whole;
  };
  std::unique_ptr<Extra> extra_;
  bool whole_ = false;
};

}  // namespace varnex
