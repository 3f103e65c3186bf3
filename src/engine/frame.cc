// The command frame: the steps every command shares, in the order its row
// declares. Handlers compute; only the frame changes the stack for them,
// refuses a result that is not finite, echoes and refreshes.
#include "engine/calculator.h"

namespace varnex {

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

[[gnu::always_inline]] inline void Calculator::MarkEcho(const Command& c, Sender sender) {
  if (c.echoLegend) {
    EchoMarkWith(sender, c.echoLegend(*this));
  } else {
    EchoMark(sender);
  }
}

void Calculator::Execute(const Command& c, Sender sender) {
  const uint16_t f = c.stages ? c.stages : FrameStages(c);
  const Operands& o = operands_;
  if (f & kEarly) [[unlikely]] {
    // A question lets the user act: what a run owes is settled first.
    if (c.asks) SettleRefresh();
    if (c.echo == Echo::First) MarkEcho(c, sender);
    if (c.before) c.before(*this);
    if ((f & kRefuseBeforeRecord) && Refused(c, o)) return;
  }
  backupTaken_ = false;
  if (c.records && !RecordCommand(sender)) return;
  if (f & kAfterRecord) [[unlikely]] {
    if ((f & kRefuseAfterRecord) && Refused(c, o)) return;
    if (c.settle) c.settle(stack, o);
  }

  // Each outcome is built where Complete reads it: an x87 value just stored
  // is not copied as a block.
  if (f & kPureFirst) [[likely]] {
    const Outcome out = c.fn(o);
    if (out.kind == Outcome::Value) {
      if (c.backup && (!(f & kBackupWhen) || c.backupWhen())) StackBackup();
      if ((f & kRefuseAfterBackup) && Refused(c, o)) return;
    }
    return Complete(c, out, o, sender);
  }
  if (c.backup && (!(f & kBackupWhen) || c.backupWhen())) StackBackup();
  if ((f & kRefuseAfterBackup) && Refused(c, o)) return;
  if (c.handler) return Complete(c, c.handler(*this, sender), o, sender);
  Complete(c, c.fn ? c.fn(o) : Outcome{}, o, sender);
}

[[gnu::always_inline]] inline void Calculator::Complete(const Command& c, const Outcome& out,
                                                        const Operands& o, Sender sender) {
  switch (out.kind) {
    case Outcome::Value:
      break;
    case Outcome::Error:
      return ShowError(out.text);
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
      if (c.effect == Effect::DropTwo) s.StackDrop();
      s.DropPut(out.value);
      break;
  }
  Refreshed(c, sender);
}

void Calculator::RefuseResult() {
  stack.RevertToBackup();
  backupTaken_ = false;
  ShowError("result out of range");
}

[[gnu::always_inline]] inline void Calculator::Refreshed(const Command& c, Sender sender) {
  backupTaken_ = false;
  if (c.echo == Echo::Yes) MarkEcho(c, sender);
  StackRefresh();
}

}  // namespace varnex
