// The undo timeline and its paper tape. Every user action that changes the
// data (both stacks with their depths, the registers with their names and
// print settings) becomes one step; undo and redo walk the steps, and the
// tape lists them with the TOS each left behind.
//
// Steps are cut where a user action enters the calculator: every control of
// the registry is bracketed here at construction, and the shells bracket the
// few entry points that do not go through a control (ActionScope, KeyOn).
// A step is the log of what the data's mutators overwrote while it was open;
// an action that changed nothing (a refused command) logged nothing and makes
// no step. A script run, from the action that starts it to its stop, is one
// step, however many actions it waits for in between.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/calculator.h"
#include "timeline/journal.h"

namespace varnex {

class ScriptEngine;
class RegEntryWindow;

class Timeline {
 public:
  // Steps kept; beyond it the oldest goes.
  static constexpr std::size_t kMaxSteps = 1000;

  Timeline(Calculator& c, const ScriptEngine& script, const RegEntryWindow& regEntry);
  // Once every other part has registered its controls: brackets them, then
  // adds TAPElist and UNDObutton. Controls added later are not bracketed.
  void Attach();
  ~Timeline() { c_.OpenStepLog(nullptr); }
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;

  // ---- the action bracket ----
  // Nested brackets belong to the outermost one; its label names the step.
  void BeginAction(const std::string& label);
  void EndAction();
  // Calculator::KeyOn as one action.
  bool KeyOn(Control& c, char key, bool keypad);
  // What confirming the entry line is called on the tape: its text, or ENTER.
  std::string EntryLabel() const;
  // Closes the step of a script run that has stopped since. Called before
  // the tape is read; cheap when nothing waits.
  void Settle();

  // ---- moving in time ----
  // Each stops a running script first and returns the steps it moved; with
  // nothing to move it changes nothing.
  int Undo(int n = 1);
  int Redo(int n = 1);
  // Rewinds or replays to just after step k (0 = the oldest kept); -1 rewinds
  // to before all of them.
  void GoTo(int k);
  int Steps() const { return static_cast<int>(steps_.size()); }
  // The tape's selected line: the one picked with Select until the tape
  // changes, else the last step in effect (-1: none). Picking moves nothing.
  int Selected() const { return pickedAt_ == revision_ ? picked_ : Applied() - 1; }
  void Select(int k);
  int Applied() const { return static_cast<int>(applied_); }

  // ---- the paper tape ----
  // Step i: what was done, then the TOS after it.
  std::string TapeLine(int i) const;
  // Undone steps are marked, as the window greys them.
  bool Undone(int i) const { return i >= static_cast<int>(applied_); }
  std::vector<std::string> TapeLines() const;
  std::string TapeText() const;  // the lines as the clipboard takes them
  // Lines first..last only, as TapeLines has them.
  std::vector<std::string> TapeLines(int first, int last) const;
  // Changes whenever the tape does, so a view redraws only then.
  uint64_t Revision() const { return revision_; }
  // Steps dropped from the front so far (beyond kMaxSteps): a view removes
  // as many lines from its top, and the lines below keep their text.
  uint64_t Dropped() const { return dropped_; }

  // Bytes the steps hold.
  std::size_t JournalBytes() const { return bytes_; }

 private:
  void Start();
  // Makes the step of the action that ends, unless it changed nothing.
  void Close();
  // Ends a run that holds the step open, and makes a step of any change
  // made outside an action, so the steps fit the data exactly.
  void CloseAll();
  void Append(Step s);
  // n steps back (undo) or forward (redo), as far as there are.
  int Move(int n, bool back);

  // Labels and brackets of the registry's controls (timeline_controls.cc).
  void WrapControls();
  void AddControls();
  std::string ClickLabel(const Control& c) const;
  std::string KeyLabel(const Control& c, char key) const;
  std::string ScriptName() const;
  std::string StoreLabel(int line, const std::string& text) const;

  Calculator& c_;
  const ScriptEngine& script_;
  const RegEntryWindow& regEntry_;
  std::deque<Step> steps_;
  std::size_t applied_ = 0;  // steps_[0 .. applied_) are in effect
  std::size_t bytes_ = 0;
  ChangeLog open_;  // the changes since the last step
  bool started_ = false;
  int depth_ = 0;         // open brackets
  bool running_ = false;  // a script run holds the step open
  std::string label_;     // of the step being made
  uint64_t revision_ = 0;
  uint64_t dropped_ = 0;
  int picked_ = -1;
  uint64_t pickedAt_ = UINT64_MAX;  // the revision at which picked_ was picked
};

// Brackets one user action for as long as it lives.
class ActionScope {
 public:
  ActionScope(Timeline& t, const std::string& label) : t_(t) { t_.BeginAction(label); }
  ~ActionScope() { t_.EndAction(); }
  ActionScope(const ActionScope&) = delete;
  ActionScope& operator=(const ActionScope&) = delete;

 private:
  Timeline& t_;
};

}  // namespace varnex
