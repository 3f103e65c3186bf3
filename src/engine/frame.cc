// The frame's stages that few rows take (the frame itself is in frame.h).
#include "engine/frame.h"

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

void Calculator::MarkEchoWithLegend(const Command& c, Sender sender) {
  EchoMarkWith(sender, c.echoLegend(*this));
}

bool Calculator::EarlyStages(const Command& c, uint16_t f, Sender sender) {
  // A question lets the user act: what a run owes is settled first.
  if (c.asks) SettleRefresh();
  if (c.echo == Echo::First) MarkEcho(c, sender);
  if (c.before) c.before(*this);
  return !((f & kRefuseBeforeRecord) && Refused(c, operands_));
}

bool Calculator::AfterRecordStages(const Command& c, uint16_t f) {
  if ((f & kRefuseAfterRecord) && Refused(c, operands_)) return false;
  if (c.settle) c.settle(stack, operands_);
  return true;
}

void Calculator::Ended(const Command& c, const Outcome& out, Sender sender) {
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
}

void Calculator::Rearranged(const Command& c, Sender sender) {
  c.shuffle(stack, operands_);
  if (backupTaken_ && !FiniteCell(stack.TOS())) return RefuseResult();
  Refreshed(c, sender);
}

void Calculator::RefuseValue() { ShowError("result out of range"); }

void Calculator::RefuseResult() {
  stack.RevertToBackup();
  backupTaken_ = false;
  ShowError("result out of range");
}

}  // namespace varnex
