// The command frame: the steps every command shares, in the order its row
// declares. Handlers compute; only the frame changes the stack for them,
// refuses a result that is not finite, echoes and refreshes. Inline, so that
// a script's step runs a command without a call; the stages that few rows
// take are out of line (frame.cc), each skipped by one bit of the row.
#pragma once

#include "engine/calculator.h"

namespace varnex {

[[gnu::always_inline]] inline void Calculator::Execute(const Command& c, Sender sender) {
  const uint16_t f = c.stages ? c.stages : FrameStages(c);
  if ((f & kEarly) && !EarlyStages(c, f, sender)) [[unlikely]]
    return;
  backupTaken_ = false;
  if ((f & kRecords) && !RecordCommand(sender)) return;
  if ((f & kAfterRecord) && !AfterRecordStages(c, f)) [[unlikely]]
    return;

  // Each outcome is built where Complete reads it: an x87 value just stored
  // is not copied as a block.
  if (f & kPureFirst) [[likely]] {
    const Outcome out = c.fn(operands_);
    if (out.kind == Outcome::Value) {
      if ((f & kBackup) || ((f & kBackupWhen) && c.backupWhen())) StackBackup();
      if ((f & kRefuseAfterBackup) && Refused(c, operands_)) return;
    }
    return Complete(c, out, sender);
  }
  if ((f & kBackup) || ((f & kBackupWhen) && c.backupWhen())) StackBackup();
  if ((f & kRefuseAfterBackup) && Refused(c, operands_)) return;
  if (c.handler) return Complete(c, c.handler(*this, sender), sender);
  Complete(c, c.fn ? c.fn(operands_) : Outcome{}, sender);
}

[[gnu::always_inline]] inline void Calculator::Complete(const Command& c, const Outcome& out,
                                                        Sender sender) {
  if (out.kind != Outcome::Value) [[unlikely]]
    return Ended(c, out, sender);
  StackMachine& s = stack;
  const Effect effect = c.effect;
  if (effect == Effect::Rearrange) return Rearranged(c, sender);
  if (effect != Effect::None) {
    if (!FiniteCell(out.value)) [[unlikely]]
      return RefuseValue();
    // The effects most commands have come first.
    if (effect == Effect::DropOne) {
      s.DropPut(out.value);
    } else if (effect == Effect::Push) {
      s.PushValue(out.value);
    } else if (effect == Effect::ReplaceTos) {
      s.SetCell(0, out.value);
    } else {
      s.StackDrop();  // DropTwo
      s.DropPut(out.value);
    }
  }
  Refreshed(c, sender);
}

[[gnu::always_inline]] inline void Calculator::MarkEcho(const Command& c, Sender sender) {
  if (c.echoLegend) [[unlikely]] {
    MarkEchoWithLegend(c, sender);
  } else {
    EchoMark(sender);
  }
}

[[gnu::always_inline]] inline void Calculator::Refreshed(const Command& c, Sender sender) {
  backupTaken_ = false;
  const bool echoing = c.echo == Echo::Yes;
  if (OweRefresh(echoing)) return;
  if (echoing) MarkEcho(c, sender);
  FullRefresh();
}

}  // namespace varnex
