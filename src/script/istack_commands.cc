#include "script/istack_commands.h"

#include <cmath>
#include <cstdint>

namespace varnex {

namespace {

// The common end of the fetching commands: the cell goes on top of the data stack.
void PushFetched(Calculator& c, const Cell& cell) {
  c.StackBackup();
  c.stack.StackPush();
  c.stack.TOS() = cell;
  c.StackRefresh();
}

// Pushing first: a full I-stack leaves the data stack and its backup alone.
void TORbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  if (!c.stack.IPush(c.stack.TOS())) {
    c.ShowError("I-stack full");
    return;
  }
  c.StackBackup();
  c.stack.StackDrop();
  c.StackRefresh();
}

void RFROMbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  Cell cell = CellInit();
  if (!c.stack.IPop(cell)) {
    c.ShowError("empty I-stack");
    return;
  }
  PushFetched(c, cell);
}

template <bool (StackMachine::*Peek)(Cell&) const>
void Fetch(Calculator& c, Sender s, const char* missing) {
  if (!c.RecordCommand(s)) return;
  Cell cell = CellInit();
  if (!(c.stack.*Peek)(cell)) {
    c.ShowError(missing);
    return;
  }
  PushFetched(c, cell);
}

void IDAbuttonClick(Calculator& c, Sender s) {
  Fetch<&StackMachine::IPeekTop>(c, s, "empty I-stack");
}
void IIbuttonClick(Calculator& c, Sender s) {
  Fetch<&StackMachine::IPeekTop>(c, s, "empty I-stack");
}
void ITICKbuttonClick(Calculator& c, Sender s) {
  Fetch<&StackMachine::IPeekSecond>(c, s, "I-stack has no I' data");
}
void JOTbuttonClick(Calculator& c, Sender s) {
  Fetch<&StackMachine::IPeekThird>(c, s, "I-stack has no J data");
}

void IDAPbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  c.ERlabel.clear();
  c.MarkDirty(rLabels);
  const Cell& t = c.stack.TOS();
  const Ext im = CellImOrZero(t);
  if (!(im == 0) || std::isnan(t.Re)) {
    c.ShowError("the index to I+ must not be a complex number");
    return;
  }
  // An index beyond the 32-bit range is out of range as it stands; it is not
  // folded to its low bits, which would fetch an arbitrary cell.
  const Ext r = std::nearbyint(t.Re);
  int32_t k;
  bool fits = true;
  if (r > static_cast<Ext>(INT32_MAX)) {
    k = INT32_MAX;
    fits = false;
  } else if (r < static_cast<Ext>(INT32_MIN)) {
    k = INT32_MIN;
    fits = false;
  } else {
    k = static_cast<int32_t>(r);
  }
  Cell cell = CellInit();
  if (!fits || !c.stack.IPeekAt(cell, k)) {
    c.ShowError("I+ index" + IntText7(k) + " is out of range 0.." +
                IntText7(c.stack.IStackDepth - 1));
    return;
  }
  PushFetched(c, cell);
}

}  // namespace

void AddIStackCommands(Calculator& c) {
  const char* p6 = "Panel6";
  // Table order within the group is the order of the caption search.
  c.AddCommand({"TORbutton", 5, ">R", nullptr, Shown::Always, true, TORbuttonClick, p6,
                "move TOS onto the I-stack"});
  c.AddCommand({"IDAbutton", 5, "I", nullptr, Shown::Always, true, IDAbuttonClick, p6,
                "copy the top of the I-stack: the loop index or the return address"});
  c.AddCommand({"JOTbutton", 5, "J", nullptr, Shown::Always, true, JOTbuttonClick, p6,
                "copy the third cell of the I-stack: the outer loop index"});
  c.AddCommand({"RFROMbutton", 5, "R>", nullptr, Shown::Always, true, RFROMbuttonClick, p6,
                "move the top of the I-stack onto the data stack"});
  c.AddCommand({"IDAPbutton", 5, "+I", nullptr, Shown::Always, true, IDAPbuttonClick, p6,
                "push a copy of I-stack cell n, n in TOS (0 = top); n stays under it"});
  c.AddCommand({"ITICKbutton", 5, "I'", nullptr, Shown::Always, true, ITICKbuttonClick, p6,
                "copy the second cell of the I-stack: the loop limit"});
  c.AddCommand({"IIbutton", 5, "II", nullptr, Shown::Always, true, IIbuttonClick, p6,
                "copy the top of the I-stack"});
  if (Control* ii = c.controls.Find("IIbutton")) ii->visible = [] { return false; };

  // The "I" box lists the I-stack in the view from the moment it changes.
  if (Control* box = c.controls.Find("IstkdispCheckbutton")) {
    box->setChecked = [&c](bool on) {
      c.IstkdispCheckbutton = on;
      c.MarkDirty(rModes);
      c.StackRefresh();
    };
  }
}

}  // namespace varnex
