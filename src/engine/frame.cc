// The command frame: the steps every command shares, in the order its row declares.
#include "engine/calculator.h"

namespace varnex {

namespace {
bool FiniteCell(const Cell& c) { return IsFinite(c.Re) && (!c.ImValid || IsFinite(c.Im)); }
}  // namespace

Operands Calculator::OperandsNow() {
  const CellStack& d = stack.DataStack;
  return Operands{d[0],      d[1],        d[2], stack.StackDepth, JCheckbox, Hyper(),
                  angleMode, AngleFactor, host};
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
    if (c.effect == Effect::Push) s.StackPush();
    if (c.effect == Effect::DropOne || c.effect == Effect::DropTwo) s.StackDrop();
    if (c.effect == Effect::DropTwo) s.StackDrop();
    CellCopy(s.DataStack[0], out.value);
  }
  backupTaken_ = false;
  if (c.echo == Echo::Yes) EchoMark(sender);
  StackRefresh();
}

}  // namespace varnex
