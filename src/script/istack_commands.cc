#include "script/istack_commands.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

namespace varnex {

namespace {

constexpr char kEmpty[] = "empty I-stack";
constexpr char kNoLimit[] = "I-stack has no I' data";
constexpr char kNoOuter[] = "I-stack has no J data";

// Tested first: a full I-stack leaves the data stack and its backup alone.
bool TORroom(Calculator& c) {
  if (c.stack.IStackDepth < kStackSize) return true;
  c.ShowError("I-stack full");
  return false;
}

Outcome TORbuttonClick(Calculator& c, Sender) {
  c.stack.IPush(c.stack.TOS());
  c.stack.StackDrop();
  return Outcome::Changed();
}

bool IStackHasTop(Calculator& c) {
  if (c.stack.IStackDepth >= 1) return true;
  c.ShowError("empty I-stack");
  return false;
}

// The fetching commands' cell goes on top of the data stack by their row.
Outcome RFROMbuttonClick(Calculator& c, Sender) {
  Cell cell = CellInit();
  c.stack.IPop(cell);
  return Outcome::Of(cell);
}

// A copy of an I-stack cell on top of the data stack; a missing cell is refused
// before the backup.
template <int k, const char* missing>
Outcome Fetch(const Operands& o) {
  const Cell& cell = o.stack.ICell(k);
  if (o.stack.IDepth() < k + 1 || !cell.ReValid) return Outcome::Fail(missing);
  return Outcome::Of(cell);
}

Command FetchRow(const char* component, const char* caption, StackFn fn, const char* hint) {
  return {.component = component,
          .group = 5,
          .caption = caption,
          .panel = "Panel6",
          .hint = hint,
          .fn = fn,
          .effect = Effect::Push,
          .callAt = Stage::AfterRecord,
          .backup = true};
}

// The index in TOS: an index beyond the 32-bit range is out of range as it
// stands; it is not folded to its low bits, which would fetch an arbitrary cell.
bool IndexFits(const Cell& t, int32_t& k) {
  const Ext r = std::nearbyint(t.Re);
  if (r > static_cast<Ext>(INT32_MAX)) {
    k = INT32_MAX;
    return false;
  }
  if (r < static_cast<Ext>(INT32_MIN)) {
    k = INT32_MIN;
    return false;
  }
  k = static_cast<int32_t>(r);
  return true;
}

bool IDAPindexOk(Calculator& c) {
  c.SetError("");
  c.MarkDirty(rLabels);
  const Cell& t = c.stack.TOS();
  const Ext im = CellImOrZero(t);
  if (!(im == 0) || std::isnan(t.Re)) {
    c.ShowError("the index to I+ must not be a complex number");
    return false;
  }
  int32_t k;
  const bool fits = IndexFits(t, k);
  Cell cell = CellInit();
  if (!fits || !c.stack.IPeekAt(cell, k)) {
    c.ShowError("I+ index" + IntText7(k) + " is out of range 0.." +
                IntText7(c.stack.IStackDepth - 1));
    return false;
  }
  return true;
}

Outcome IDAPbuttonClick(Calculator& c, Sender) {
  int32_t k;
  IndexFits(c.stack.TOS(), k);
  Cell cell = CellInit();
  c.stack.IPeekAt(cell, k);
  return Outcome::Of(cell);
}

Command IStackRow(const char* component, const char* caption, Handler handler,
                  std::function<bool(Calculator&)> check, const char* hint,
                  Effect effect = Effect::Push) {
  return {.component = component,
          .group = 5,
          .caption = caption,
          .handler = std::move(handler),
          .panel = "Panel6",
          .hint = hint,
          .effect = effect,
          .backup = true,
          .check = std::move(check)};
}

}  // namespace

void AddIStackCommands(Calculator& c) {
  // Table order within the group is the order of the caption search; each
  // test comes after the recording check and before the backup.
  c.AddCommand(IStackRow("TORbutton", ">R", TORbuttonClick, TORroom, "move TOS onto the I-stack",
                         Effect::None));
  c.AddCommand(FetchRow("IDAbutton", "I", Fetch<0, kEmpty>,
                        "copy the top of the I-stack: the loop index or the return address"));
  c.AddCommand(FetchRow("JOTbutton", "J", Fetch<2, kNoOuter>,
                        "copy the third cell of the I-stack: the outer loop index"));
  c.AddCommand(IStackRow("RFROMbutton", "R>", RFROMbuttonClick, IStackHasTop,
                         "move the top of the I-stack onto the data stack"));
  c.AddCommand(IStackRow("IDAPbutton", "+I", IDAPbuttonClick, IDAPindexOk,
                         "push a copy of I-stack cell n, n in TOS (0 = top); n stays under it"));
  c.AddCommand(FetchRow("ITICKbutton", "I'", Fetch<1, kNoLimit>,
                        "copy the second cell of the I-stack: the loop limit"));
  c.AddCommand(FetchRow("IIbutton", "II", Fetch<0, kEmpty>, "copy the top of the I-stack"));
  if (Control* ii = c.controls.Find("IIbutton")) ii->visible = [] { return false; };

  // The "I" box lists the I-stack in the view from the moment it changes.
  if (Control* box = c.controls.Find("IstkdispCheckbutton")) {
    box->setChecked = [&c](bool on) {
      c.SetIstkdispCheckbutton(on);
      c.StackRefresh();
    };
  }
}

}  // namespace varnex
