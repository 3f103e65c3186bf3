// The timeline's place in the registry: every user action on a control is
// one bracket, named as the tape shows it; and the tape's own controls.
#include <algorithm>
#include <string_view>

#include "core/numtext.h"
#include "regentry/regentry.h"
#include "script/script_engine.h"
#include "timeline/calc_access.h"
#include "timeline/timeline.h"

namespace varnex {

namespace {

// Line k (0..2) of the register entry window, from its combo box's name; -1 for others.
int StoreLine(const std::string& name) {
  static const char* const kLines[] = {"ENTRY1combobox", "ENTRY2combobox", "ENTRY3combobox"};
  for (int k = 0; k < 3; ++k)
    if (name == kLines[k]) return k;
  return -1;
}

// Evaluated at the moment of the call, so a button whose text changes is named by what it shows
// just then; a control without a text function falls back to its component name.
std::string Caption(const Control& c) { return c.text ? c.text() : c.name; }

}  // namespace

std::string Timeline::EntryLabel() const {
  const std::string text = TrimBlanks(EntryLineText(c_));
  return text.empty() ? std::string("ENTER") : text;
}

std::string Timeline::ScriptName() const {
  // The file's name without folder and extension; none before the script was saved or read.
  std::string_view name = script_.ScriptFileName;
  // Both separators count. For example "/jobs/area.v2.txt" is cut to "area.v2.txt" here, and the
  // last dot below leaves "area.v2". A name that starts with its only dot keeps it, since a cut
  // there would leave nothing.
  if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0)
    name = name.substr(0, dot);
  // The result is either empty or starts with a blank, so ClickLabel can append it to a caption
  // without testing it.
  if (name.empty() || name.front() == '*') return {};
  return " " + std::string(name);
}

// The line must be 0..2, as it indexes the window's edits. A number outside the registers is
// clamped to the nearest one, so the label names an existing register: a scanned -4 reads R0.
std::string Timeline::StoreLabel(int line, const std::string& text) const {
  // The register the line stores into: its number edit, as the store reads it.
  const int reg = std::clamp(IntScan(regEntry_.EditText[line]), 0, kRegisterCount - 1);
  return "R" + std::to_string(reg) + " := " + TrimBlanks(text);
}

// Labels are made before the control's own handler runs, so the entry line still holds the text
// that the click is about to confirm.
std::string Timeline::ClickLabel(const Control& c) const {
  if (c.name == "ENTRYbutton") return EntryLabel();
  if (c.name == "ENTRYpolbutton") return EntryLabel() + " " + Caption(c);
  if (c.name == "SRUNbutton" || c.name == "SSLOWbutton") return Caption(c) + ScriptName();
  return Caption(c);
}

// The order of the cases matters: an operator key is tried first, then a register entry line, then
// Enter, and what is left is named by its character. With "12" in the entry line, '+' gives "12 "
// and the caption of PLUSbutton; with an empty line it gives the caption alone. If the operator's
// control is not registered, the later cases decide.
std::string Timeline::KeyLabel(const Control& c, char key) const {
  static constexpr std::pair<char, const char*> kKeypad[] = {
      {'+', "PLUSbutton"}, {'-', "MINUSbutton"}, {'*', "MALbutton"}, {'/', "SLASHbutton"}};
  for (const auto& [ch, component] : kKeypad)
    if (ch == key)
      if (const Control* op = c_.controls.Find(component)) {
        const std::string entry = TrimBlanks(EntryLineText(c_));
        return entry.empty() ? Caption(*op) : entry + " " + Caption(*op);
      }
  if (const int line = StoreLine(c.name); line >= 0)
    return StoreLabel(line, regEntry_.EntryText[line]);
  if (key == '\r') return EntryLabel();
  return std::string(1, key);
}

// Replaces each handler that is set by one that opens a bracket and then calls the old handler.
// Handlers that are not set stay empty, because callers test them to learn whether a control
// supports the action. The new handlers keep the pointer c, so a control has to stay at its
// address in the registry for as long as it can be used.
void Timeline::WrapControls() {
  for (const Control& listed : c_.controls.All()) {
    Control* c = c_.controls.Find(listed.name);
    // The old handler is moved into the capture before the assignment takes place, so the new one
    // owns it and does not call itself.
    if (c->click)
      c->click = [this, c, f = std::move(c->click)] {
        // The label is built before f runs and therefore describes the state the user acted on.
        // The scope ends the action when the handler is left, by an exception too.
        ActionScope a(*this, ClickLabel(*c));
        f();
      };
    if (c->setChecked)
      c->setChecked = [this, c, f = std::move(c->setChecked)](bool on) {
        ActionScope a(*this, Caption(*c) + (on ? " on" : " off"));
        f(on);
      };
    if (c->select)
      c->select = [this, c, f = std::move(c->select)](int n) {
        ActionScope a(*this, c->name == "SCRIPTlistbox" ? "line " + std::to_string(n + 1)
                                                        : c->name + " " + std::to_string(n));
        f(n);
      };
    if (c->dblclick)
      c->dblclick = [this, c, f = std::move(c->dblclick)](int n) {
        ActionScope a(*this, c->name + " " + std::to_string(n));
        f(n);
      };
    if (c->edit)
      c->edit = [this, c, f = std::move(c->edit)](const std::string& text) {
        std::string label = c->name + " := " + text;
        // The text comes from the argument and not from the window's EntryText, as the edit has
        // not been handled yet when the label is made.
        if (const int line = StoreLine(c->name); line >= 0) label = StoreLabel(line, text);
        if (c->name == "REGEDedit")
          label = "R" + std::to_string(CurrentRegister(c_)) + " name := " + text;
        if (c->name == "ENTRYComboBox") label = TrimBlanks(text);
        ActionScope a(*this, label);
        f(text);
      };
    if (c->type)
      c->type = [this, c, f = std::move(c->type)](const std::string& text) {
        ActionScope a(*this, c->name);
        f(text);
      };
    if (c->step)
      c->step = [this, c, f = std::move(c->step)](int delta) {
        ActionScope a(*this, c->name + (delta > 0 ? " up" : " down"));
        f(delta);
      };
    if (c->key)
      c->key = [this, c, f = std::move(c->key)](char k) {
        ActionScope a(*this, KeyLabel(*c, k));
        // The result is passed through, so the caller still learns whether the key was taken; the
        // bracket closes after f has returned.
        return f(k);
      };
  }
}

// Has to run after WrapControls: these controls move through the steps, and bracketed they would
// count as actions themselves.
void Timeline::AddControls() {
  Control tape;
  tape.name = "TAPElist";
  tape.kind = ControlKind::ListBox;
  tape.region = rStack | rRegs;
  tape.hint =
      "the paper tape: every step with the TOS it left; a double click or Enter on a line goes "
      "back (or forward) to just after it";
  tape.lines = [this] {
    Settle();
    return TapeLines();
  };
  tape.lineRange = [this](int first, int last) {
    Settle();
    return TapeLines(first, last);
  };
  // Settle comes first because it can add a step, which changes the revision and so drops an
  // earlier pick.
  tape.selected = [this] {
    Settle();
    return Selected();
  };
  // A click only picks a line: one stray click must not rewind the session.
  tape.select = [this](int k) { Select(k); };
  tape.dblclick = [this](int k) { GoTo(k); };
  // Without a pick, Selected is the last step in effect, so Enter leaves everything where it is.
  // Other keys are reported as not taken.
  tape.key = [this](char k) {
    if (k != '\r') return false;
    GoTo(Selected());
    return true;
  };
  c_.controls.Add(std::move(tape));

  Control undo;
  undo.name = "UNDObutton";
  undo.kind = ControlKind::Button;
  undo.region = rCaptions;
  undo.text = [] { return std::string("undo"); };
  undo.hint = "undo the last step (Ctrl+Z); Ctrl+Shift+Z or Ctrl+Y redoes it";
  undo.click = [this] { Undo(1); };
  c_.controls.Add(std::move(undo));
}

}  // namespace varnex
