/*
 * Ties the stacks, registers, command table and controls into one object and records which screen
 * regions need drawing again. The constructor resets the data, registers controls and commands,
 * and ends with a first refresh. Setters such as SetView change fields and mark regions through
 * MarkDirty, while FullRefresh clears old messages, checks the stack depths and prints a pending
 * echo. Stack view lines are cached and composed on reading when their bit in viewStale_ is set.
 * Undo and redo share ApplyLog.
 */
#include "engine/calculator.h"

#include <algorithm>

namespace varnex {

namespace {
const char* const kBlankError = "        ";
// Must match the number of blanks above: FullRefresh compares the size first, and a wrong count
// would make it write the blank text on every refresh.
constexpr std::size_t kBlankErrorSize = 8;
}  // namespace

Calculator::Calculator(Host& h, NumLocale loc) : host(h), locale(std::move(loc)) {
  // Window creation: display format, stacks and registers, then the first refresh.
  numFormat = NumFormatSettings{};
  regs.CurReg = 0;
  stack.StackClear();
  stack.StackBackup();
  regs.RegReset();
  AddFrameControls();
  AddStatusControls();
  AddViewControls();
  AddEntryCommands(*this);
  AddStackCommands(*this);
  AddArithCommands(*this);
  AddFunctionCommands(*this);
  AddComplexCommands(*this);
  AddRegisterCommands(*this);
  AddKeyboardControls(*this);
  AddHelpScreen(*this);
  StackRefresh();
}

// True means the command was refused and the error is already shown, so the caller has only to
// return.
bool Calculator::RefuseInJMode() {
  if (!JCheckbox) return false;
  ShowError("not a j-complex command / function");
  return true;
}

void Calculator::ShowError(const std::string& message) {
  erLabel_ = message;
  erHint_.clear();
  SetScriptStatus(ScriptStatus::Stop);
  MarkDirty(rLabels);
}

void Calculator::EchoLegend(Sender sender) {
  echoText_ = Utf8LeftBytes(CaptionOf(*sender, Hyper()), 127);
}

// Without a sender the echo is still marked as pending, and the text set earlier stands.
void Calculator::EchoMarkWith(Sender sender, const std::string& text) {
  echoPending_ = true;
  if (sender) echoText_ = Utf8LeftBytes(std::string(CaptionOf(*sender, Hyper())) + " " + text, 127);
}

// The messages are blanked before the depth checks, since those may set a new one; the other order
// would wipe the overflow error at once.
void Calculator::FullRefresh() {
  refreshOwed_ = false;
  // A script refreshes on every step: texts that stay are not written again.
  if (erLabel_.size() != kBlankErrorSize || erLabel_.compare(kBlankError) != 0)
    erLabel_ = kBlankError;
  if (!erHint_.empty()) erHint_.clear();
  if (const std::string& note = Label2();
      note.size() >= 7 && note.find("this is") != std::string::npos) {
    label2Ref_ = nullptr;
    label2_.clear();
    stackViewHint_ = false;
  }
  viewStale_ = ~0u;
  stackViewAlt_ = IstkdispCheckbutton;
  const char dot = DOTcheckbox ? '.' : ',';
  // One character assigned as such: GCC 12 misreports a string assign at -O3.
  if (dotCaption_.size() != 1 || dotCaption_[0] != dot) dotCaption_.assign(1, dot);

  const int32_t depth = stack.StackDepth;
  stkdepShown_ = depth;
  stkdepRed_ = depth > kDepthShownMax || depth < 0;
  if (stkdepRed_) {
    SetScriptStatus(ScriptStatus::Stop);
    erLabel_ = "stack overflow or empty";
  }
  istackShown_ = stack.IStackDepth;
  istackRed_ = stack.IStackDepth > kDepthShownMax;
  // Runs after the check of the main stack, so when both depths are red this message replaces the
  // other.
  if (istackRed_) ShowError(">R stack overflow or underflow");

  // Whatever the printer changes through a setter asks for a later refresh.
  dirty_ &= ~kChangedSinceRefresh;
  // The hook runs before the echo text is cleared below, while there is still something to print.
  if (EchoPending && hooks.printEcho) hooks.printEcho();
  echoPending_ = false;
  echoText_.clear();
  // The refresh's own regions, not a change since it: the top bit stays as
  // the printer left it.
  dirty_ |= rStack | rLabels;
  ++refreshes_;
}

// Unlike ShowError, this leaves the script status alone, so a running script goes on.
void Calculator::SetError(std::string_view text) {
  erLabel_.assign(text);
  erHint_.clear();
  MarkDirty(rLabels);
}

void Calculator::SetLabel2(std::string_view a, std::string_view b) {
  label2Ref_ = nullptr;
  label2_.assign(a);
  if (!b.empty()) label2_.append(b);
  MarkDirty(rLabels);
}

// Takes a copy of the text label2Ref_ points to, so that the label no longer follows later changes
// of that string.
void Calculator::PinLabel2() {
  if (!label2Ref_) return;
  label2_ = *label2Ref_;
  label2Ref_ = nullptr;
}

void Calculator::ClearEcho() {
  echoPending_ = false;
  echoText_.clear();
}

void Calculator::SetStackViewSelected(int k) {
  // An index outside the stack becomes -1, no selection.
  stackViewSelected_ = (k >= 0 && k < kStackSize) ? k : -1;
  MarkDirty(rStack);
}

void Calculator::SetEntryHistory(std::vector<std::string> items) {
  entryHistory_ = std::move(items);
  MarkDirty(rEntry);
}

void Calculator::AddEntryHistory(std::string item) {
  entryHistory_.push_back(std::move(item));
  MarkDirty(rEntry);
}

void Calculator::SetREGEDedit(const std::string& text) {
  regEdit_ = text;
  MarkDirty(rRegs);
}

void Calculator::StackRestore() {
  stack.StackRestore();
  StackRefresh();
}

void Calculator::ApplyLog(ChangeLog& log, bool back) {
  // Both answers are read before any change is applied, and each view is refreshed once at the end
  // rather than per change.
  const bool stacks = log.TouchesStacks(), registers = log.TouchesRegs();
  if (const ChangeLog::WholeState* w = log.WholeData()) {
    stack.SetWhole(back ? w->data : w->dataAfter, back ? w->depth : w->depthAfter,
                   back ? w->idata : w->idataAfter, back ? w->idepth : w->idepthAfter);
    const std::vector<Cell>& cells = back ? w->before : w->after;
    // The cells run parallel to w->regs: cells[i] belongs to the register numbered w->regs[i], so
    // both lists need an entry for each.
    for (std::size_t i = 0; i < w->regs.size(); ++i) regs.SetWhole(w->regs[i], cells[i]);
  }
  const auto apply = [this](Change& c) {
    if (c.where == Change::Reg) {
      regs.Apply(c);
    } else {
      stack.Apply(c);
    }
  };
  std::vector<PropsChange>* props = log.PropsIfAny();
  if (back) {
    // Undo goes from the newest change to the oldest. A cell that went from 1 to 2 to 3 so ends at
    // 1; in forward order it would be left at 2.
    for (auto it = log.changes.rbegin(); it != log.changes.rend(); ++it) apply(*it);
    if (props)
      for (auto it = props->rbegin(); it != props->rend(); ++it) regs.Apply(*it);
  } else {
    for (Change& c : log.changes) apply(c);
    if (props)
      for (PropsChange& p : *props) regs.Apply(p);
  }
  if (stacks) StackRefresh();
  if (registers) {
    // The refill forgets the selected register; the name edit shows its
    // name again, which an undone rename may have changed.
    const int selected = RegsViewSelected;
    RegViewRefresh();
    if (selected >= 0) REGSviewSelectionChange(selected);
  }
}

void Calculator::UndoLog(ChangeLog& log) { ApplyLog(log, true); }
void Calculator::RedoLog(ChangeLog& log) { ApplyLog(log, false); }

// Hands over the stacks and registers as they stand at this call, so it belongs after the last
// change of the step.
void Calculator::CloseStepLog(ChangeLog& log) {
  log.CloseWhole(stack.DataStack, stack.StackDepth, stack.IStack, stack.IStackDepth, regs.RegCells);
}

// k must be a valid stack index, as it is used unchecked for both the bit and the arrays. The
// reference is to the cached line, whose text changes when a stale line is read again.
const std::string& Calculator::StackViewLine(int k) const {
  static_assert(kStackSize <= 32, "one stale bit per line");
  const uint32_t bit = 1u << k;
  if (viewStale_ & bit) {
    const Cell& c = (stackViewAlt_ ? stack.IStack : stack.DataStack)[k];
    viewLines_[k] = ViewLine(c, view_, numFormat, locale, 28, -1);
    viewStale_ &= ~bit;
  }
  return viewLines_[k];
}

const std::vector<std::string>& Calculator::StackViewLines() const {
  // Stops early once no bit is left. With kStackSize below 32, ~0u also sets bits that belong to
  // no line and are not cleared here, so the bound on k is needed as well.
  for (int k = 0; viewStale_ && k < kStackSize; ++k) StackViewLine(k);
  return viewLines_;
}

void Calculator::SetAngleMode(AngleMode mode) {
  modes_.angle = mode;
  hyper_ = mode == AngleMode::Hyper;
  // The angle unit follows "°" and "π"; "h" keeps the unit chosen last.
  if (mode == AngleMode::Deg) angleFactor_ = DegToRad;
  if (mode == AngleMode::Pi) angleFactor_ = 1;
  // Captions are marked too, because the command buttons choose their text and visibility by
  // Hyper().
  MarkDirty(rModes | rCaptions);
}

void Calculator::SetView(ViewSettings v) {
  // A count of 0 becomes 1 and 20 becomes 17; Eng and Sci need at least one digit to work with.
  v.significant = std::clamp(v.significant, 1, kViewDigitsMax);
  v.decimals = std::clamp(v.decimals, 0, kViewDigitsMax);
  view_ = v;
  // Every line is composed again when it is next read.
  viewStale_ = ~0u;
  regLinesStale_.set();
  MarkDirty(rStack | rRegs | rModes);
}

void Calculator::SetViewFormat(ViewFormat f) {
  ViewSettings v = view_;
  v.format = f;
  SetView(v);
}

// The count goes to the field of the current format, decimals for FIX and significant for the
// others, so a new format has to be set before its digits.
void Calculator::SetViewDigits(int n) {
  ViewSettings v = view_;
  (v.format == ViewFormat::FIX ? v.decimals : v.significant) = n;
  SetView(v);
}

void Calculator::SetScriptStatus(ScriptStatus s) {
  // A refresh of a red depth stops a stopped script again on every action.
  if (s != scriptStatus_) {
    scriptStatus_ = s;
    AskRecorder();
  }
  MarkDirty(rModes);
}

const Command* Calculator::FindCommand(const std::string& name) const {
  // A view into name, so that trimming the ends copies nothing.
  std::string_view t = name;
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  // A tab inside becomes a blank when trimmed; only then is a copy needed.
  if (t.find('\t') != std::string_view::npos) return commands.Find(TrimBlanks(t), Hyper());
  return commands.Find(t, Hyper());
}

void Calculator::AddCommand(const Command& c) {
  commands.Add(c);
  // The stored row, not the argument c: the control's functions keep this pointer, so rows must
  // stay at their address while later commands are added.
  const Command* row = &commands.Rows().back();
  Control ctl = ButtonControl(row->component, rCaptions);
  ctl.hint = row->hint ? row->hint : "";
  ctl.text = [this, row] { return std::string(CaptionOf(*row, Hyper())); };
  ctl.visible = [this, row] {
    if (row->shown == Shown::NotHyper) return !Hyper();
    if (row->shown == Shown::OnlyHyper) return Hyper();
    return true;
  };
  ctl.click = [this, row] { Execute(*row, row); };
  controls.Add(std::move(ctl));
}

void Calculator::IdleTimer2Timer() {
  if (regs.RegViewPending >= 0) RegsViewClick();
  IdleTimer2Interval = 200;
}

bool Calculator::TickTimer(const std::string& name) {
  if (name == "IdleTimer2") {
    IdleTimer2Timer();
    return true;
  }
  // An empty hook would throw when called, so it is tested first; without one an unknown timer
  // name gives false.
  return hooks.tickTimer && hooks.tickTimer(name);
}

}  // namespace varnex
