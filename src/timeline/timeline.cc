#include "timeline/timeline.h"

#include <algorithm>

#include "core/numtext.h"
#include "timeline/calc_access.h"

namespace varnex {

namespace {

// Tape columns: what was done, then the TOS, right-aligned below each other.
constexpr std::size_t kLabelColumns = 16;
constexpr std::size_t kTosColumns = 20;
constexpr const char* kUndoneMark = "  (undone)";
// A change that no action made (none is known; kept so undo stays exact).
constexpr const char* kOutsideLabel = "(other change)";

void PadTo(std::string& s, std::size_t shown, std::size_t columns) {
  if (shown < columns) s.append(columns - shown, ' ');
}

}  // namespace

Timeline::Timeline(Calculator& c, const ScriptEngine& script, const RegEntryWindow& regEntry)
    : c_(c), script_(script), regEntry_(regEntry) {}

void Timeline::Attach() {
  WrapControls();
  AddControls();
}

void Timeline::Start() {
  if (started_) return;
  // The data as the start left it (state file, recovery) is where the tape begins.
  c_.OpenStepLog(&open_);
  started_ = true;
}

void Timeline::BeginAction(const std::string& label) {
  if (depth_++ > 0) return;
  Start();
  Settle();
  // While a run holds the step, the actions it waits for join it.
  if (!running_) label_ = label;
}

void Timeline::EndAction() {
  if (depth_ == 0 || --depth_ > 0) return;
  if (ScriptRunning(c_)) running_ = true;
  if (running_ && !ScriptStopped(c_)) return;
  running_ = false;
  Close();
}

bool Timeline::KeyOn(Control& c, char key, bool keypad) {
  // Moving along the tape is no step of its own.
  if (c.name == "TAPElist") return c_.KeyOn(c, key, keypad);
  ActionScope action(*this, keypad || key == '\r' ? KeyLabel(c, key) : std::string(1, key));
  return c_.KeyOn(c, key, keypad);
}

void Timeline::Settle() {
  if (depth_ > 0 || !running_ || !ScriptStopped(c_)) return;
  running_ = false;
  Close();
}

void Timeline::Close() {
  if (open_.Empty()) return;
  c_.CloseStepLog(open_);
  std::string_view tos = TosText(c_);
  while (!tos.empty() && (tos.front() == ' ' || tos.front() == '\t')) tos.remove_prefix(1);
  while (!tos.empty() && (tos.back() == ' ' || tos.back() == '\t')) tos.remove_suffix(1);
  Step s(label_, tos);
  s.log = std::move(open_);
  open_.Clear();
  s.log.changes.shrink_to_fit();
  Append(std::move(s));
}

void Timeline::Append(Step s) {
  // A new step after an undo drops the steps that could have been redone.
  while (steps_.size() > applied_) {
    bytes_ -= steps_.back().Bytes();
    steps_.pop_back();
  }
  bytes_ += s.Bytes();
  steps_.push_back(std::move(s));
  ++applied_;
  if (steps_.size() > kMaxSteps) {
    bytes_ -= steps_.front().Bytes();
    steps_.pop_front();
    --applied_;
    ++dropped_;
  }
  ++revision_;
}

void Timeline::CloseAll() {
  Start();
  if (ScriptRunning(c_) || running_) StopScript(c_);
  if (running_) {
    running_ = false;
    Close();
  }
  label_ = kOutsideLabel;
  Close();
}

int Timeline::Undo(int n) { return Move(n, true); }
int Timeline::Redo(int n) { return Move(n, false); }

int Timeline::Move(int n, bool back) {
  if (depth_ > 0) return 0;
  CloseAll();
  // Moving in time is no change of its own.
  c_.OpenStepLog(nullptr);
  int moved = 0;
  for (; moved < n && (back ? applied_ > 0 : applied_ < steps_.size()); ++moved) {
    Step& s = back ? steps_[--applied_] : steps_[applied_++];
    back ? c_.UndoLog(s.log) : c_.RedoLog(s.log);
  }
  c_.OpenStepLog(&open_);
  if (moved) ++revision_;
  return moved;
}

void Timeline::Select(int k) {
  Settle();
  picked_ = std::clamp(k, -1, Steps() - 1);
  pickedAt_ = revision_;
}

void Timeline::GoTo(int k) {
  if (depth_ > 0) return;
  CloseAll();
  const int target = std::clamp(k + 1, 0, Steps());
  if (target < Applied()) Undo(Applied() - target);
  if (target > Applied()) Redo(target - Applied());
}

std::string Timeline::TapeLine(int i) const {
  if (i < 0 || i >= Steps()) return {};
  const Step& s = steps_[i];
  // A longer label takes from the TOS column's blanks first.
  std::string line(s.Label());
  line += ' ';
  PadTo(line, Utf8Length(line) + Utf8Length(s.Tos()), kLabelColumns + 1 + kTosColumns);
  line += s.Tos();
  return line;
}

std::vector<std::string> Timeline::TapeLines() const { return TapeLines(0, Steps() - 1); }

std::vector<std::string> Timeline::TapeLines(int first, int last) const {
  std::vector<std::string> lines;
  first = std::max(first, 0);
  last = std::min(last, Steps() - 1);
  if (last >= first) lines.reserve(last - first + 1);
  for (int i = first; i <= last; ++i) lines.push_back(TapeLine(i) + (Undone(i) ? kUndoneMark : ""));
  return lines;
}

std::string Timeline::TapeText() const {
  std::string text;
  for (const std::string& line : TapeLines()) text += line + "\n";
  return text;
}

}  // namespace varnex
