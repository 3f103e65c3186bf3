// The calculator engine: the state of the main window and the command frame
// that every command runs in. Plain C++; the shells draw this state.
#pragma once

#include <bitset>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/numlocale.h"
#include "core/numtext.h"
#include "core/units.h"
#include "core/viewtext.h"
#include "engine/commands.h"
#include "engine/controls.h"
#include "engine/host.h"
#include "engine/keyboard.h"
#include "engine/registers.h"
#include "engine/stack.h"
#include "eval/evaluator.h"

namespace varnex {

enum class AngleMode : uint8_t { Deg, Pi, Hyper };
enum class ScriptStatus { Stop, OneStep, Run, Compile, InVito };

#ifndef VARNEX_DOWNLOAD_ADDRESS
#define VARNEX_DOWNLOAD_ADDRESS ""
#endif

constexpr const char* kMainCaption = "Varnex Reverse Polish Notation calculator";
constexpr const char* kEntryPlaceholder = "ENTRY LINE";
constexpr int kEntryHistoryMax = 36;
constexpr std::size_t kEntryMaxChars = 254;  // characters the entry line holds

// The script engine's side of frame step 1.
class Recorder {
 public:
  virtual ~Recorder() = default;
  // Records the command while recording; false when the command must end
  // there (compile status).
  virtual bool Record(Sender sender) = 0;
  // The script statuses (bit 1 << status) in which Record is asked; in the
  // others every command goes on unrecorded without a call. Read when the
  // recorder is set.
  uint32_t askedIn = ~0u;
};

class Calculator {
 public:
  explicit Calculator(Host& host, NumLocale locale = {});
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  Host& host;
  NumLocale locale;
  NumFormatSettings numFormat;  // NumFormat, NumPrecision, NumDigits
  StackMachine stack;
  RegisterStore regs;
  CommandTable commands;
  ControlRegistry controls;

  // Labels, modes and views are read through these names and changed only
  // through the setters below, each of which marks its own region.

  // Modes held by controls.
  const Ext& AngleFactor = angleFactor_;
  const AngleMode& angleMode = modes_.angle;  // DEGradiobutton / PIradiobutton / HyperRadiobutton
  const bool& JCheckbox = modes_.j;
  const bool& STOREDROPCheckBox = modes_.store;
  const bool& DROPAFTERcheckbox = modes_.dropAfter;
  const bool& IstkdispCheckbutton = istkdisp_;
  const bool& DOTcheckbox = dot_;
  const bool& VERSALIAcheckbox = versalia_;
  // "one Enter": Enter in the entry line confirms it at once (else it moves to ENTER).
  const bool& ONEENTERcheckbox = oneEnter_;
  const ScriptStatus& scriptStatus = scriptStatus_;      // SRGstatus
  ScriptStatus Status() const { return scriptStatus_; }  // without the reference's load
  void SetJCheckbox(bool on) { SetBox(modes_.j, on); }
  void SetSTOREDROPCheckBox(bool on) { SetBox(modes_.store, on); }
  void SetDROPAFTERcheckbox(bool on) { SetBox(modes_.dropAfter, on); }
  void SetIstkdispCheckbutton(bool on) { SetBox(istkdisp_, on); }

  // Labels.
  const std::string& ERlabel = erLabel_;
  // The error line without the stop of ShowError (a note, or wiping it).
  void SetError(std::string_view text);
  // Why the entry line refused its text last ("/0", "unknown name X" ...),
  // beside "Entry?"; emptied with the error line.
  const std::string& ERhintlabel = erHint_;
  // The depth labels show the depths of the last refresh; their text is
  // composed only when read, as a script refreshes on every step.
  const int32_t& STKDEPshown = stkdepShown_;
  std::string STKDEPlabel() const { return IntText4(stkdepShown_); }
  const bool& STKDEPlabelRed = stkdepRed_;
  const int32_t& ISTACKshown = istackShown_;
  std::string ISTACKlabel() const { return IntText4(istackShown_); }
  const bool& ISTACKlabelRed = istackRed_;
  // The note of the last script line, composed when read.
  const std::string& Label2() const { return label2Ref_ ? *label2Ref_ : label2_; }
  // Label2 = a followed by b.
  void SetLabel2(std::string_view a, std::string_view b = {});
  // Label2 = text, which its owner keeps as it is until PinLabel2 or the
  // next setting of Label2.
  void ShowLabel2(const std::string& text) {
    label2Ref_ = &text;
    MarkDirty(rLabels);
  }
  void PinLabel2();
  const bool& StackViewHint = stackViewHint_;
  const std::string& DOTbuttonCaption = dotCaption_;

  // Echo of the last command's result to the print collector.
  const bool& EchoPending = echoPending_;
  const std::string& EchoText = echoText_;
  // The pending echo is consumed without its print.
  void ClearEcho();

  // The display format of the stack and register views (VIEWFORMATcombobox,
  // VIEWDIGITSedit); nothing else shows numbers in it.
  const ViewSettings& view = view_;
  // Each count kept in its range.
  void SetView(ViewSettings v);
  void SetViewFormat(ViewFormat f);
  // The digits of the chosen format (significant or decimals).
  void SetViewDigits(int n);

  // Stack view: 32 lines composed from the data stack or the I-stack.
  const int& StackViewSelected = stackViewSelected_;
  // Selects line k (-1: none) without the click's handling.
  void SetStackViewSelected(int k);
  const std::vector<std::string>& StackViewLines() const;
  // Line k (0..31) alone: only the lines that are read are ever composed.
  const std::string& StackViewLine(int k) const;
  bool StackViewAltColour() const { return stackViewAlt_; }

  // Entry line.
  std::string EntryText;
  const std::vector<std::string>& EntryHistory = entryHistory_;
  void SetEntryHistory(std::vector<std::string> items);
  void AddEntryHistory(std::string item);  // at the end
  Ext LastEntry = 0;

  // ---- the command frame ----
  // The only caller of command handlers: recording, refusals, backup, the
  // call, its outcome applied to the stack, the non-finite rule, echo and
  // refresh, each where the row says. sender: the button, or nullptr from a
  // script.
  void Execute(const Command& c, Sender sender);
  // What a pure handler sees (always now: it reads the state in place).
  const Operands& OperandsNow() const { return operands_; }
  // Recording check for an event that is not a command row (a list's double
  // click): false when it must end here (the event was only recorded).
  bool RecordCommand(Sender sender) {
    backupTaken_ = false;
    return !recorderAsked_ || recorder_->Record(sender);
  }
  void SetRecorder(Recorder* r) {
    recorder_ = r;
    AskRecorder();
  }
  // In j mode: the j-mode refusal, and true.
  bool RefuseInJMode();
  void ShowError(const std::string& message);
  void EchoMark(Sender sender) {
    echoPending_ = true;
    if (sender) EchoLegend(sender);
  }
  // Whether printEcho would print now (a script's echo may otherwise wait);
  // the printer says so whenever its mode changes.
  bool EchoPrints() const { return echoPrints_; }
  void SetEchoPrints(bool on) { echoPrints_ = on; }
  void EchoMarkWith(Sender sender, const std::string& text);
  // Frame step 3: the backup right before the first change to the stack.
  void StackBackup() {
    stack.StackBackup();
    backupTaken_ = true;
  }
  void StackRefresh() {
    if (!OweRefresh(false)) FullRefresh();
  }
  // While a script runs back to back (nothing else acts until it returns), a
  // refresh that would only redraw (no echo that prints, depths in range) is
  // owed until SettleRefresh, which the run calls where it stops or lets
  // anything else act.
  void DeferRefresh(bool on) {
    if (!on) SettleRefresh();
    deferRefresh_ = on;
  }
  // A refresh owed in a run back to back, with no echo waiting: a line that
  // changes no depth that the refresh shows red and marks no echo leaves it
  // owed as it is.
  bool RefreshStaysOwed() const { return deferRefresh_ && refreshOwed_ && !echoPending_; }
  void SettleRefresh() {
    if (!refreshOwed_) return;
    refreshOwed_ = false;
    const bool deferred = deferRefresh_;
    deferRefresh_ = false;
    StackRefresh();
    deferRefresh_ = deferred;
  }
  void StackRestore();

  // ---- the log of the data's changes ----
  // Every mutator of the stacks and registers logs what it overwrites into
  // log from now on (nullptr: into none).
  void OpenStepLog(ChangeLog* log) {
    stack.SetStepLog(log);
    regs.SetStepLog(log, &stack);
  }
  // A closed log applied newest first (undo) or oldest first (redo); it then
  // applies the other way. Marks what it touched for the next redraw.
  void UndoLog(ChangeLog& log);
  void RedoLog(ChangeLog& log);
  // A long log, once its step is over, keeps the state after it too.
  void CloseStepLog(ChangeLog& log);

  // Modes.
  void SetAngleMode(AngleMode mode);  // checks a radio button and runs its change handler
  bool Hyper() const { return hyper_; }
  void SetScriptStatus(ScriptStatus s);
  EvalContext Eval() const { return EvalContext{AngleFactor, LastEntry, regs.RegCells.data()}; }

  // Entry line operations.
  // False only when the text did not evaluate ("Entry?"); it then stays in
  // the entry line for correction.
  bool EntryConfirm(bool polar);
  void ENTRYComboBoxPut(const std::string& text);
  void SetEntryText(const std::string& text);
  // A character typed while a key-forwarding control (a button, the stack view,
  // a check box) has the focus; true when the key was consumed (Enter confirms).
  bool KeyToEntry(char key);
  void StackViewClick(int line);
  void StackViewOnDblClick(int line);
  // The on-screen keyboard: a key appends its character, "a-z" lowers letters.
  void KeyButton(const KeyboardKey& key);
  void BKbuttonOnClick();
  // A key typed while control c has the focus: its own handling, else the
  // forwarding to the entry line; true when consumed. keypad: the key came
  // from the numeric keypad, whose Enter and + - * / act on the stack where
  // the entry line or a forwarding control has the focus.
  bool KeyOn(Control& c, char key, bool keypad = false);
  // The keypad's Enter ('\r') is ENTER; its '+' '-' '*' '/' enter a number
  // waiting in the entry line first and then run that command as its button.
  void KeypadKey(char key);
  // Ctrl+C on the stack view: the selected line's cell (TOS when none) as the
  // double click would put it into the entry line.
  std::string StackViewCopyText() const;
  // Ctrl+V away from the entry line: the text appended, on one line, cut to
  // the entry line's length on a whole character.
  void EntryPaste(const std::string& text);

  // Register view and name editor.
  const int& RegsViewSelected = regsViewSelected_;
  const std::string& REGEDedit = regEdit_;
  void SetREGEDedit(const std::string& text);
  const std::vector<std::string>& RegsViewLines() const;
  const std::string& RegsViewLine(int n) const;  // register n (0..299) alone
  void RegViewRefresh();
  void RegsViewClick();
  void REGSviewSelectionChange(int line);
  void REGREGSviewOnDblClick();
  void REGEeditOnEditingDone(const std::string& text);

  // The download page address that a click on the version label offers.
  std::string DownloadAddress = VARNEX_DOWNLOAD_ADDRESS;
  void VersionOnClick();

  // Timers, called by the shell (or a headless driver).
  void IdleTimer2Timer();
  // Fires the timer of that name once; false for an unknown name.
  bool TickTimer(const std::string& name);
  int IdleTimer2Interval = 1000;

  // Commands by component and by caption.
  const Command* FindCommand(const std::string& name) const;
  // The command a typed text names: its caption, or the ASCII name of one.
  const Command* FindTypedCommand(const std::string& text) const;
  void Run(const Command& c) { Execute(c, &c); }
  void AddCommand(const Command& c);

  // Regions touched since the shell last redrew.
  void MarkDirty(uint32_t regions) { dirty_ |= regions | kChangedSinceRefresh; }
  // The angle mode, "j", "move" and "drop after" as the bytes of one word
  // (a script step compares them with its line's at once).
  uint32_t ModesWord() const {
    static_assert(sizeof(Modes) == sizeof(uint32_t));
    uint32_t w;
    std::memcpy(&w, &modes_, sizeof w);
    return w;
  }
  // How many refreshes ran or were owed, and whether nothing a refresh reads
  // or writes has changed since the last one (a second refresh would then
  // change nothing, or owe it again).
  uint64_t Refreshes() const { return refreshes_; }
  // Depths beyond these show red, and the refresh stops a run.
  static constexpr int32_t kDepthShownMax = 28;
  bool RefreshStops() const {
    return static_cast<uint32_t>(stack.Depth()) > kDepthShownMax || stack.IDepth() > kDepthShownMax;
  }
  bool RefreshCurrent() const {
    return !echoPending_ &&
           (refreshOwed_ || (!(dirty_ & kChangedSinceRefresh) && stkdepShown_ == stack.Depth() &&
                             istackShown_ == stack.IDepth()));
  }
  uint32_t TakeDirty() {
    const uint32_t d = dirty_ & ~kChangedSinceRefresh;
    dirty_ &= kChangedSinceRefresh;
    return d;
  }

  // Hooks that the satellites (script, printing) fill; empty ones do nothing.
  struct Hooks {
    // StackRefresh step 7: a pending echo was marked.
    std::function<void()> printEcho;
    // EntryConfirm step 1: the entry line is about to be confirmed.
    std::function<void()> entryConfirmBegin;
    // EntryConfirm step 4: true when the script side took the text (comment, constant, fixed).
    std::function<bool(const std::string&)> scriptEntryConfirm;
    // EntryConfirm step 6: true when the text was only recorded (compile status).
    std::function<bool(const std::string&)> recordNumber;
    // EntryConfirm step 12: a value was pushed from the entry line with this legend.
    std::function<void(const std::string&)> entryPushed;
    // EntryConfirm step 14: the confirm is complete (a run waiting at a number line goes on).
    std::function<void()> entryConfirmEnd;
    // "!" stored into register n, before its refresh.
    std::function<void(int)> registerStored;
    // Escape typed on any control: true when it stopped something (a fast
    // script run); the key then goes no further.
    std::function<bool()> escapeKey;
    // Timers owned by satellites, fired by name through TickTimer.
    std::function<bool(const std::string&)> tickTimer;
  } hooks;

 private:
  void SetBox(bool& field, bool on) {
    field = on;
    MarkDirty(rModes);
  }
  Ext angleFactor_ = DegToRad;
  // The four modes a script line's prefix records, as the bytes of one word
  // (ModesWord).
  struct Modes {
    AngleMode angle = AngleMode::Deg;
    bool j = false;
    bool store = true;
    bool dropAfter = false;
  } modes_;
  bool hyper_ = false;  // modes_.angle == Hyper
  bool istkdisp_ = false;
  bool dot_ = false;
  bool versalia_ = false;
  bool oneEnter_ = false;
  ScriptStatus scriptStatus_ = ScriptStatus::Stop;
  std::string erLabel_;
  std::string erHint_;
  int32_t stkdepShown_ = 0;
  bool stkdepRed_ = false;
  int32_t istackShown_ = 0;
  bool istackRed_ = false;
  std::string label2_;
  const std::string* label2Ref_ = nullptr;
  bool stackViewHint_ = false;
  std::string dotCaption_ = ",";
  bool echoPending_ = false;
  bool echoPrints_ = false;
  std::string echoText_;
  int stackViewSelected_ = -1;
  std::vector<std::string> entryHistory_{kEntryPlaceholder};
  int regsViewSelected_ = -1;
  ViewSettings view_;
  std::string regEdit_ = "300 register names";

  void AddFrameControls();
  void AddStatusControls();
  void AddViewControls();
  // The row's refusals at one stage: true when the command ends here.
  bool Refused(const Command& c, const Operands& o);
  // The stages few rows take: false when the command ends there.
  bool EarlyStages(const Command& c, uint16_t stages, Sender sender);
  bool AfterRecordStages(const Command& c, uint16_t stages);
  void MarkEcho(const Command& c, Sender sender);
  void MarkEchoWithLegend(const Command& c, Sender sender);
  void EchoLegend(Sender sender);
  void FullRefresh();
  // While refreshes are deferred, a refresh that would only redraw is owed
  // (true); echoing: an echo is about to be marked, which the owed refresh
  // would drop at once (it is then not marked).
  bool OweRefresh(bool echoing) {
    if (!deferRefresh_ || RefreshStops() || (EchoPrints() && (echoing || echoPending_)))
      return false;
    ++refreshes_;
    refreshOwed_ = true;
    // Only a pending echo has a text (EchoMark, EchoMarkWith).
    if (echoPending_) {
      echoPending_ = false;
      echoText_.clear();
    }
    return true;
  }
  // The frame's end: the outcome applied, checked, echoed, refreshed.
  void Complete(const Command& c, const Outcome& out, Sender sender);
  void Ended(const Command& c, const Outcome& out, Sender sender);  // no value: why
  void Rearranged(const Command& c, Sender sender);                 // the row's shuffle
  void RefuseValue();   // a value beyond the range, before it took effect
  void RefuseResult();  // moved cells beyond the range: back to the backup
  void Refreshed(const Command& c, Sender sender);
  void ApplyLog(ChangeLog& log, bool back);
  Recorder* recorder_ = nullptr;
  bool recorderAsked_ = false;  // a recorder that the status asks (askedIn)
  void AskRecorder() {
    recorderAsked_ = recorder_ && (recorder_->askedIn >> static_cast<unsigned>(scriptStatus_) & 1);
  }
  bool backupTaken_ = false;
  bool deferRefresh_ = false, refreshOwed_ = false;
  bool stackViewAlt_ = false;  // the view shows the I-stack since the last refresh
  // The regions marked since the shell last redrew, and in the top bit
  // whether anything was marked since the last refresh (one word: a mark
  // sets both with one or).
  static constexpr uint32_t kChangedSinceRefresh = 1u << 31;
  uint32_t dirty_ = rAll;
  uint64_t refreshes_ = 0;
  const Operands operands_{stack.DataStack[0],
                           stack.DataStack[1],
                           stack.DataStack[2],
                           stack.StackDepth,
                           modes_.j,
                           hyper_,
                           modes_.angle,
                           angleFactor_,
                           host,
                           stack};
  mutable std::vector<std::string> viewLines_ = std::vector<std::string>(kStackSize);
  mutable uint32_t viewStale_ = ~0u;  // bit k: line k waits to be composed
  mutable std::vector<std::string> regLines_ = std::vector<std::string>(kRegisterCount);
  mutable std::bitset<kRegisterCount> regLinesStale_ = std::bitset<kRegisterCount>().set();
};

// The finiteness test, read from the bits without loading the value into the
// x87 unit (which stalls on a value just stored as a block). An x87 extended
// value is not finite when its exponent is all ones (infinities, NaNs), nor
// when its explicit integer bit is clear under a nonzero exponent
// (unnormals, which the unit refuses as operands).
inline bool FiniteBits(const Ext& v) {
  uint64_t mantissa;
  uint16_t top;
  std::memcpy(&mantissa, &v, sizeof mantissa);
  std::memcpy(&top, reinterpret_cast<const char*>(&v) + 8, sizeof top);
  const unsigned exponent = top & 0x7FFFu;
  return exponent != 0x7FFFu && (exponent == 0 || (mantissa >> 63) != 0);
}
// Whether a cell holds only finite values (the imaginary part when valid):
// the one test of the rule that no result beyond the extended range is kept.
inline bool FiniteCell(const Cell& c) {
  return FiniteBits(c.Re) && (!c.ImValid || FiniteBits(c.Im));
}

// Command sets, each registered by the file that holds its handlers.
void AddStackCommands(Calculator& c);
void AddArithCommands(Calculator& c);
void AddFunctionCommands(Calculator& c);
void AddComplexCommands(Calculator& c);
void AddRegisterCommands(Calculator& c);
void AddEntryCommands(Calculator& c);
void AddHelpScreen(Calculator& c);

// A check box of the modes region bound to a flag; a change repaints the modes.
Control CheckBoxControl(const char* name, const char* caption, const char* hint, bool* field,
                        Calculator& calc);

}  // namespace varnex

// The frame's inline body.
#include "engine/frame.h"
