// The register commands @, !, +!, K0..K9, and the register view with its name editor.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "core/units.h"
#include "engine/calculator.h"

namespace varnex {

namespace {

// Key k reads register 290 + k, so K3 pushes register 293. The hints below spell these numbers out
// and must change along with this base.
constexpr int kFirstKeyRegister = 290;
const char* const kKeyComponents[10] = {"KR0button", "KR1button", "KR2button", "KR3button",
                                        "KR4button", "KR5button", "KR6button", "KR7button",
                                        "KR8button", "KR9button"};
const char* const kKeyCaptions[10] = {"K0", "K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9"};
const char* const kKeyHints[10] = {"push register 290", "push register 291", "push register 292",
                                   "push register 293", "push register 294", "push register 295",
                                   "push register 296", "push register 297", "push register 298",
                                   "push register 299"};

// The register that TOS addresses, or the refusal (already shown) as nullopt.
std::optional<int> RegAddress(Calculator& c, const std::string& word) {
  const Cell& t = c.stack.DataStack[0];
  if (!(CellImOrZero(t) == 0)) {  // a NaN imaginary part counts as not 0
    c.ShowError(word + " cannot use a complex address");
    return std::nullopt;
  }
  // Ties go to the even neighbour: 2.5 addresses register 2, 3.5 addresses register 4, and -0.5
  // becomes a zero that passes the test below.
  const Ext n = RoundHalfEven(t.Re);
  // Written as a negated range so that NaN, which fails both comparisons, is refused. The cast to
  // int below then sees only values in range.
  if (!(n >= 0 && n <= kRegisterCount - 1)) {
    c.ShowError(word + " adress" + IntText7(ShownIndex(n)) + " is out of range");
    return std::nullopt;
  }
  return static_cast<int>(n);
}

// The view selects line n as the program does it: the selection change runs too.
void SelectRegister(Calculator& c, int n) {
  // The refresh must come first, as it resets the selection to -1; the other way round, line n
  // would be deselected at once.
  c.RegViewRefresh();
  c.REGSviewSelectionChange(n);
}

// Dereferences the optional directly, so it may run only after the row's check has accepted the
// same TOS.
int Address(Calculator& c, const char* word) { return *RegAddress(c, word); }

// The word is a template argument so that each instance has the plain bool(Calculator&) shape that
// Command::check takes.
template <const char* word>
bool AddressOk(Calculator& c) {
  return RegAddress(c, word).has_value();
}

// Named arrays, because a string literal cannot itself be the template argument of AddressOk.
constexpr char kAt[] = "@";
constexpr char kStore[] = "!";
constexpr char kPlusStore[] = "+!";

Outcome ATbuttonClick(Calculator& c, Sender) {
  const int n = Address(c, kAt);
  c.regs.CurReg = static_cast<uint16_t>(n);
  SelectRegister(c, n);
  // The value is only returned here; the row's ReplaceTos effect then writes it over the address.
  return Outcome::Of(c.regs.RegCells[n]);
}

Outcome STOREbuttonClick(Calculator& c, Sender) {
  // The address must be read while it is still TOS, since the drop below removes it. With 7 in TOS
  // and 2.5 in NOS, register 7 becomes 2.5.
  const int n = Address(c, kStore);
  c.regs.CurReg = static_cast<uint16_t>(n);
  c.regs.SetCell(n, c.stack.DataStack[1]);
  c.stack.StackDrop();
  // The first drop took the address, so this one takes the stored value.
  if (c.STOREDROPCheckBox) c.stack.StackDrop();
  SelectRegister(c, n);
  // Called last, so that the hook finds the register, the stack and the view already updated.
  if (c.hooks.registerStored) c.hooks.registerStored(n);
  return Outcome::Changed();
}

// r += v as +! adds: complex when the mode or either imaginary part asks for it.
Cell PlusStored(const Calculator& c, const Cell& v, Cell r) {
  const Ext vi = CellImOrZero(v);
  // The negated comparisons send a NaN imaginary part down the complex path. On the real path only
  // Re changes, and the register's Im and ImValid stay as they were.
  const bool complex = c.JCheckbox || !(vi == 0) || !(CellImOrZero(r) == 0);
  r.Re = v.Re + r.Re;
  if (complex) {
    r.Im = vi + CellImOrZero(r);
    // Tests the addend as well as the sum: adding an imaginary part of 1 to one of -1 gives 0, yet
    // 1 + 0 is not 0, so the result stays marked complex.
    r.ImValid = std::fabs(vi) + std::fabs(r.Im) != 0;
  }
  return r;
}

// The check and the handler both get the sum here, so the value tested for being finite is the
// value stored.
Cell SumFor(const Calculator& c, int n) {
  return PlusStored(c, c.stack.DataStack[1], c.regs.RegCells[n]);
}

// The sum lands in a register, where the frame's result check does not look.
bool PlusStoreOk(Calculator& c) {
  const std::optional<int> n = RegAddress(c, kPlusStore);
  if (!n) return false;
  if (!FiniteCell(SumFor(c, *n))) {
    c.ShowError("+! result out of range");
    return false;
  }
  // Hands the address over to PSTOREbuttonClick, which reads CurReg instead of rounding TOS again.
  c.regs.CurReg = static_cast<uint16_t>(*n);
  return true;
}

Outcome PSTOREbuttonClick(Calculator& c, Sender) {
  const int n = c.regs.CurReg;
  // Taken before the drop, because SumFor reads the addend from slot 1.
  const Cell sum = SumFor(c, n);
  c.stack.StackDrop();
  c.regs.SetCell(n, sum);
  if (c.STOREDROPCheckBox) c.stack.StackDrop();
  SelectRegister(c, n);
  return Outcome::Changed();
}

// The key's echo carries the register's name and is marked even when the
// click is only recorded; so is the name in the name editor.
template <int k>
std::string KRbuttonLegend(const Calculator& c) {
  return c.regs.RegProps[kFirstKeyRegister + k].Name;
}

template <int k>
void KRbuttonMark(Calculator& c) {
  c.SetREGEDedit(c.regs.RegProps[kFirstKeyRegister + k].Name);
}

template <int k>
Outcome KRbuttonClick(Calculator& c, Sender) {
  // Reads the register without moving CurReg or the view's selection, unlike @.
  return Outcome::Of(c.regs.RegCells[kFirstKeyRegister + k]);
}

// The fold makes one AddCommand call per k, in rising order. k has to be a template argument
// because echoLegend is a plain function pointer and cannot carry a captured number.
template <int... k>
void AddKeys(Calculator& c, std::integer_sequence<int, k...>) {
  (c.AddCommand({.component = kKeyComponents[k],
                 .group = 4,
                 .caption = kKeyCaptions[k],
                 .handler = KRbuttonClick<k>,
                 .panel = "Panel3",
                 .hint = kKeyHints[k],
                 .effect = Effect::Push,
                 .backup = true,
                 .echo = Echo::First,
                 .echoLegend = KRbuttonLegend<k>,
                 .before = KRbuttonMark<k>}),
   ...);
}

}  // namespace

void AddRegisterCommands(Calculator& c) {
  // The address test comes after the recording check and before the backup.
  c.AddCommand({.component = "ATbutton",
                .group = 4,
                .caption = "@",
                .handler = ATbuttonClick,
                .panel = "Panel3",
                .hint = "replace the address on TOS by the register's value",
                .effect = Effect::ReplaceTos,
                .backup = true,
                .echo = Echo::Yes,
                .check = AddressOk<kAt>});
  c.AddCommand({.component = "STOREbutton",
                .group = 4,
                .caption = "!",
                .handler = STOREbuttonClick,
                .panel = "Panel3",
                .hint = "store NOS into the register addressed by TOS",
                .backup = true,
                .check = AddressOk<kStore>});
  c.AddCommand({.component = "PSTOREbutton",
                .group = 4,
                .caption = "+!",
                .handler = PSTOREbuttonClick,
                .panel = "Panel3",
                .hint = "add NOS to the register addressed by TOS",
                .backup = true,
                .check = PlusStoreOk});
  AddKeys(c, std::make_integer_sequence<int, 10>());

  Control view = ListBoxControl("RegsView", rRegs);
  view.lines = [&c] { return c.RegsViewLines(); };
  view.lineRange = [&c](int first, int last) {
    std::vector<std::string> out;
    for (int n = std::max(first, 0); n <= last && n < kRegisterCount; ++n)
      out.push_back(c.RegsViewLine(n));
    return out;
  };
  view.selected = [&c] { return c.RegsViewSelected; };
  view.note = [&c](int n) {
    return n >= 0 && n < kRegisterCount ? c.regs.RegProps[n].Name : std::string();
  };
  // A click on a line selects it, then the click handling refreshes the view.
  view.select = [&c](int line) {
    c.REGSviewSelectionChange(line);
    c.RegsViewClick();
  };
  view.dblclick = [&c](int line) {
    c.REGSviewSelectionChange(line);
    c.RegsViewClick();
    // Comes after the selection, which sets the CurReg whose number is written into the entry
    // here.
    c.REGREGSviewOnDblClick();
  };
  c.controls.Add(std::move(view));

  Control edit = EditControl("REGEDedit", rRegs);
  edit.text = [&c] { return c.REGEDedit; };
  edit.edit = [&c](const std::string& text) { c.REGEeditOnEditingDone(text); };
  c.controls.Add(std::move(edit));
}

// A cache behind a const method: a stale line is composed once and reused until it is marked stale
// again. n must lie within 0 to kRegisterCount - 1.
const std::string& Calculator::RegsViewLine(int n) const {
  if (regLinesStale_.test(static_cast<std::size_t>(n))) {
    const Cell& r = regs.RegCells[n];
    regLines_[n] = ViewLine(r, view_, numFormat, locale, 28, n);
    regLinesStale_.reset(static_cast<std::size_t>(n));
  }
  return regLines_[n];
}

const std::vector<std::string>& Calculator::RegsViewLines() const {
  // any() is tested on every turn, so the loop ends after the last stale line, and at once when
  // none is stale.
  for (int n = 0; regLinesStale_.any() && n < kRegisterCount; ++n) RegsViewLine(n);
  return regLines_;
}

void Calculator::RegViewRefresh() {
  erLabel_ = "        ";
  regLinesStale_.set();  // composed when the view is next read
  regsViewSelected_ = -1;
  MarkDirty(rRegs | rLabels);
}

void Calculator::RegsViewClick() {
  // A pending line takes precedence over the selected one and is used once, being reset to -1.
  int line = regs.RegViewPending;
  if (line >= 0) {
    regs.RegViewPending = -1;
  } else {
    line = RegsViewSelected;
    if (line < 0) return;
  }
  // This clears the selection, which is why the line was copied first and is selected again
  // afterwards.
  RegViewRefresh();
  REGSviewSelectionChange(line);
}

void Calculator::REGSviewSelectionChange(int line) {
  const bool valid = line >= 0 && line < kRegisterCount;
  regsViewSelected_ = valid ? line : -1;
  MarkDirty(rRegs);
  // An invalid line only clears the selection; CurReg and the name in the editor keep their last
  // values.
  if (!valid) return;
  regs.CurReg = static_cast<uint16_t>(line);
  regEdit_ = regs.RegProps[line].Name;
}

void Calculator::REGREGSviewOnDblClick() { SetEntryText(std::to_string(regs.CurReg)); }

void Calculator::REGEeditOnEditingDone(const std::string& text) {
  regEdit_ = text;
  // The name reaches the register only while that register's line is selected. After a bare
  // RegViewRefresh the selection is -1, and the text stays in the editor alone.
  if (RegsViewSelected >= 0 && regs.CurReg == RegsViewSelected) regs.SetName(regs.CurReg, text);
  MarkDirty(rRegs);
}

}  // namespace varnex
