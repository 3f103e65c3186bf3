// The command frame: the steps every command shares, in the order its row declares.
#include <cstring>
#include <limits>

#include "engine/calculator.h"

namespace varnex {

namespace {
// IsFinite read from the bits, without loading the value into the x87 unit
// (which stalls on a value just stored as a block). An x87 extended value is
// not finite when its exponent is all ones (infinities, NaNs), nor when its
// explicit integer bit is clear under a nonzero exponent (unnormals, which the
// unit refuses as operands).
bool FiniteBits(const Ext& v) {
  if constexpr (std::numeric_limits<Ext>::digits == 64) {
    uint64_t mantissa;
    uint16_t top;
    std::memcpy(&mantissa, &v, sizeof mantissa);
    std::memcpy(&top, reinterpret_cast<const char*>(&v) + 8, sizeof top);
    const unsigned exponent = top & 0x7FFFu;
    return exponent != 0x7FFFu && (exponent == 0 || (mantissa >> 63) != 0);
  } else {
    return IsFinite(v);
  }
}
bool FiniteCell(const Cell& c) { return FiniteBits(c.Re) && (!c.ImValid || FiniteBits(c.Im)); }

// A result cell taking its place by the row's effect (Push, ReplaceTos, DropOne, DropTwo).
inline void PlaceResult(StackMachine& s, Effect effect, const Cell& value) {
  if (effect == Effect::Push) s.StackPush();
  if (effect == Effect::DropOne || effect == Effect::DropTwo) s.StackDrop();
  if (effect == Effect::DropTwo) s.StackDrop();
  CellBlockCopy(s.DataStack[0], value);
}
}  // namespace

Operands Calculator::OperandsNow() {
  const CellStack& d = stack.DataStack;
  return Operands{d[0],        d[1], d[2], stack.StackDepth, JCheckbox, Hyper(), angleMode,
                  AngleFactor, host, stack};
}

bool Calculator::Refused(const Command& c, const Operands& o) {
  const bool j = c.jRefused && RefuseInJMode();
  // The command's own refusal replaces the j-mode message.
  if (const char* why = c.refuse ? c.refuse(o) : nullptr) {
    ShowError(why);
    return true;
  }
  if (j) return true;
  return c.check && !c.check(*this);
}

void Calculator::Execute(const Command& c, Sender sender) {
  const Operands o = OperandsNow();
  // Most rows refuse nothing: their stage is then not looked at.
  const Stage refuseAt =
      c.jRefused || c.refuse || c.check ? c.refuseAt : static_cast<Stage>(UINT8_MAX);
  if (c.echo == Echo::First) EchoMark(sender);
  if (c.before) c.before(*this, sender);
  if (refuseAt == Stage::BeforeRecord && Refused(c, o)) return;
  backupTaken_ = false;
  if (c.records && !RecordCommand(sender)) return;
  if (refuseAt == Stage::AfterRecord && Refused(c, o)) return;
  if (c.settle) c.settle(stack, o);

  Outcome out;
  const bool callFirst = c.callAt != Stage::AfterBackup;
  if (callFirst && c.fn) {
    out = c.fn(o);
    if (out.kind != Outcome::Value) return Apply(c, out, o, sender);
  }
  if (c.backup && (!c.backupWhen || c.backupWhen())) StackBackup();
  if (refuseAt == Stage::AfterBackup && Refused(c, o)) return;
  if (c.handler) return c.handler(*this, sender);
  if (!callFirst && c.fn) out = c.fn(o);
  Apply(c, out, o, sender);
}

void Calculator::Apply(const Command& c, const Outcome& out, const Operands& o, Sender sender) {
  switch (out.kind) {
    case Outcome::Value:
      break;
    case Outcome::Error:
      return ShowError(out.text);
    case Outcome::Note:
      return SetError(out.text);
    case Outcome::Quiet:
      return;
  }
  StackMachine& s = stack;
  if (c.effect == Effect::Rearrange) {
    c.shuffle(s, o);
    // A cell beyond the extended range is never moved to the top as a value.
    if (backupTaken_ && !FiniteCell(s.DataStack[0])) {
      s.DataStack = s.BackupStack;
      s.StackDepth = s.BackupDepth;
      return ShowError("result out of range");
    }
  } else if (c.effect != Effect::None) {
    // A result beyond the extended range is never kept as a value.
    if (!FiniteCell(out.value)) return ShowError("result out of range");
    PlaceResult(s, c.effect, out.value);
  }
  backupTaken_ = false;
  if (c.echo == Echo::Yes) EchoMark(sender);
  StackRefresh();
}

bool Calculator::Deferrable(const Command& c) {
  // A question opens a window in which the user may act between two steps.
  return c.fn && !c.asks && !c.handler && !c.before && !c.check && !c.settle && !c.backupWhen &&
         c.echo != Echo::First && (c.effect != Effect::Rearrange || c.shuffle);
}

namespace {
StackMachine::Undo UndoOf(Effect e) {
  switch (e) {
    case Effect::Push:
      return StackMachine::Undo::Push;
    case Effect::ReplaceTos:
      return StackMachine::Undo::Tos;
    case Effect::DropOne:
      return StackMachine::Undo::DropOne;
    case Effect::DropTwo:
      return StackMachine::Undo::DropTwo;
    default:
      return StackMachine::Undo::None;
  }
}
}  // namespace

namespace {
// ExecuteDeferred beyond its common case: the whole frame, once a kept undo
// is written out. A result that took effect ended with the frame's refresh.
// Out of line, so that the common case stays a small function.
[[gnu::noinline]] bool WholeFrame(Calculator& calc, const Command& c) {
  calc.stack.SettleBackup();
  const uint64_t refreshes = calc.Refreshes();
  calc.Execute(c, nullptr);
  return calc.Refreshes() != refreshes;
}
}  // namespace

bool Calculator::ExecuteDeferred(const Command& c, const Operands& o) {
  const StackMachine::Undo undo =
      c.backup && stack.UndoAllowed() ? UndoOf(c.effect) : StackMachine::Undo::None;
  if (undo != StackMachine::Undo::None && !c.jRefused && !c.refuse) {
    // Most steps: nothing to refuse, and a result that takes effect. The
    // handler is pure: on any other answer the whole frame asks it again.
    const Outcome out = c.fn(o);
    if (out.kind == Outcome::Value && FiniteCell(out.value)) {
      stack.BackupAsUndo(undo);
      PlaceResult(stack, c.effect, out.value);
      return true;
    }
  }
  return WholeFrame(*this, c);
}

}  // namespace varnex
