// The command frame: the steps every command shares, in the order its row
// declares. Handlers compute; only the frame changes the stack for them,
// refuses a result that is not finite, echoes and refreshes.
#include <cstring>
#include <limits>

#include "engine/calculator.h"

namespace varnex {

namespace {
// The finiteness test, read from the bits without loading the value into the
// x87 unit (which stalls on a value just stored as a block). An x87 extended
// value is not finite when its exponent is all ones (infinities, NaNs), nor
// when its explicit integer bit is clear under a nonzero exponent
// (unnormals, which the unit refuses as operands).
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
}  // namespace

bool FiniteCell(const Cell& c) { return FiniteBits(c.Re) && (!c.ImValid || FiniteBits(c.Im)); }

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

void Calculator::MarkEcho(const Command& c, Sender sender) {
  if (c.echoLegend) {
    EchoMarkWith(sender, c.echoLegend(*this));
  } else {
    EchoMark(sender);
  }
}

void Calculator::Execute(const Command& c, Sender sender) {
  const Operands o = OperandsNow();
  // Most rows refuse nothing: their stage is then not looked at.
  const Stage refuseAt =
      c.jRefused || c.refuse || c.check ? c.refuseAt : static_cast<Stage>(UINT8_MAX);
  if (c.echo == Echo::First) MarkEcho(c, sender);
  if (c.before) c.before(*this);
  if (refuseAt == Stage::BeforeRecord && Refused(c, o)) return;
  backupTaken_ = false;
  if (c.records && !RecordCommand(sender)) return;
  if (refuseAt == Stage::AfterRecord && Refused(c, o)) return;
  if (c.settle) c.settle(stack, o);

  Outcome out;
  const bool callFirst = c.callAt != Stage::AfterBackup;
  if (callFirst && c.fn) {
    out = c.fn(o);
    if (out.kind != Outcome::Value) return Complete(c, out, o, sender);
  }
  if (c.backup && (!c.backupWhen || c.backupWhen())) StackBackup();
  if (refuseAt == Stage::AfterBackup && Refused(c, o)) return;
  if (c.handler) {
    out = c.handler(*this, sender);
  } else if (!callFirst && c.fn) {
    out = c.fn(o);
  }
  Complete(c, out, o, sender);
}

void Calculator::Complete(const Command& c, const Outcome& out, const Operands& o, Sender sender) {
  switch (out.kind) {
    case Outcome::Value:
      break;
    case Outcome::Error:
      return ShowError(out.text ? std::string(out.text) : out.message);
    case Outcome::Note:
      return SetError(out.text);
    case Outcome::Quiet:
      return;
    case Outcome::Done:
      // A cell beyond the extended range is never left on top as a value.
      if (backupTaken_ && !FiniteCell(stack.TOS())) return RefuseResult();
      return Refreshed(c, sender);
  }
  StackMachine& s = stack;
  switch (c.effect) {
    case Effect::None:
      break;
    case Effect::Rearrange:
      c.shuffle(s, o);
      if (backupTaken_ && !FiniteCell(s.TOS())) return RefuseResult();
      break;
    case Effect::Push:
      if (!FiniteCell(out.value)) return ShowError("result out of range");
      s.PushValue(out.value);
      break;
    case Effect::ReplaceTos:
      if (!FiniteCell(out.value)) return ShowError("result out of range");
      s.SetCell(0, out.value);
      break;
    case Effect::DropOne:
    case Effect::DropTwo:
      if (!FiniteCell(out.value)) return ShowError("result out of range");
      s.StackDrop();
      if (c.effect == Effect::DropTwo) s.StackDrop();
      s.SetCell(0, out.value);
      break;
  }
  Refreshed(c, sender);
}

void Calculator::RefuseResult() {
  stack.RevertToBackup();
  backupTaken_ = false;
  ShowError("result out of range");
}

void Calculator::Refreshed(const Command& c, Sender sender) {
  backupTaken_ = false;
  if (c.echo == Echo::Yes) MarkEcho(c, sender);
  StackRefresh();
}

}  // namespace varnex
