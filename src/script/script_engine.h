// The script engine: the user's program as plain text lines, recorded by the
// calculator's own buttons and run one line per step by one step function.
// A run keeps a compiled form of the lines (commands, jump targets, calls,
// plain values found once) for as long as the lines' version stays. Built
// with the Calculator (see App); registers its buttons, its controls and the
// engine hooks it fills.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/calculator.h"

namespace varnex {

struct ScriptRead;

// LineKind values (the interpreter's report of a line; ForthTypLabel shows the name).
enum LineKind : int {
  fundef = 0,
  fhalt = 3,
  fcmd = 5,
  fcomment = 6,
  fnum = 7,
  ffix = 8,
  fcconst = 9,
  fcall = 11,
  fword = 12,
  fret = 13,
  fjmp = 14,
  flabel = 15,
  fif = 16,
  felse = 17,
  fendif = 18,
  fwhile = 19,
  fendwhile = 20,
  frepeat = 21,
  funtil = 22,
  fdo = 23,
  floop = 24,
  fend = 25,
};

constexpr std::size_t kPrefixLen = 9;  // ModePrefix
constexpr std::size_t kWordMaxChars = 15;
constexpr int kTimerRunMs = 10;
constexpr int kTimerSlowMs = 2000;
constexpr int kFastSliceMs = 15;
constexpr const char* kTenBlanks = "          ";

// The name of a LineKind value ("unkn" for 22 and unknown values).
const char* KindNameText(int kind);
// n modulo 1000 as three digits.
std::string SerialDigits(int32_t n);
// The serial after n: a 32-bit counter whose largest value is followed by 0.
constexpr int32_t NextSerial(int32_t n) { return n == INT32_MAX ? 0 : n + 1; }
// The modes a line's prefix records, parsed once.
struct LineModes {
  int8_t angle = -1;  // the AngleMode the prefix sets, -1 none
  bool j = false, store = false, dropAfter = false;
  bool operator==(const LineModes&) const = default;
  // The modes as the bytes of Calculator::ModesWord, and the bytes the line
  // sets (the angle's only when it sets one).
  uint32_t Word() const {
    return static_cast<uint32_t>(static_cast<uint8_t>(angle)) | uint32_t{j} << 8 |
           uint32_t{store} << 16 | uint32_t{dropAfter} << 24;
  }
  uint32_t Mask() const { return angle < 0 ? 0xFFFFFF00u : 0xFFFFFFFFu; }
  // 1 arc, + 4 j mode, + 8 store moves, + 16 drop after printing.
  int32_t Flags() const {
    return (angle == static_cast<int8_t>(AngleMode::Pi) ? 1 : 0) + (j ? 4 : 0) + (store ? 8 : 0) +
           (dropAfter ? 16 : 0);
  }
};
LineModes ParseModes(std::string_view line);
inline int32_t PrefixFlags(std::string_view line) { return ParseModes(line).Flags(); }
// 1 to any number of "A".."Z", "0".."9", "_", beginning with a letter.
bool ValidName(std::string_view text);
// The line's text from position 10 on (KindChar and body); empty for short lines.
inline std::string_view Body(std::string_view line) {
  return line.size() > kPrefixLen ? line.substr(kPrefixLen) : std::string_view();
}
// The line's text from position 11 on.
inline std::string_view Rest(std::string_view line) {
  return line.size() > kPrefixLen + 1 ? line.substr(kPrefixLen + 1) : std::string_view();
}
inline char KindChar(std::string_view line) {
  return line.size() > kPrefixLen ? line[kPrefixLen] : '\0';
}

class ScriptEngine : public Recorder {
 public:
  explicit ScriptEngine(Calculator& c);
  ~ScriptEngine() override;
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  // ---- script state ----
  // The lines change only through the edits below, each of which bumps the
  // version that a run's compiled form is kept for.
  const std::vector<std::string>& ScriptLines = lines_;
  void SetLines(std::vector<std::string> lines);
  void InsertLine(int at, std::string text);
  void SetLine(int at, std::string text);
  void AppendLine(std::string text);
  void EraseLine(int at);
  int32_t ScriptCursor = -1;  // selected line, -1 = none
  int32_t SerialCounter = 0;
  std::string PendingAction;  // "", ">", "J", "W", ":", "#", "c", "f", "k"
  bool CommentPending = false;
  int32_t StepCount = 0;  // a 32-bit counter: it wraps around, as such a counter does
  void CountSteps(int64_t n) {
    StepCount = static_cast<int32_t>(static_cast<uint32_t>(StepCount) + static_cast<uint32_t>(n));
  }
  std::string ScriptFileName = "*.varnex";
  std::string WordText;                  // the word line WORDcombobox
  std::vector<std::string> WordHistory;  // its drop-down list, newest first
  bool SLOWcheckbox = false;
  // "fast": a run goes on in slices of kFastSliceMs of work between the
  // window's events instead of one line per tick ("slow" still paces).
  bool FASTcheckbox = false;
  int IdleTimer1Interval = 500;

  // Labels of the script panel (Label2 and ERlabel are the calculator's).
  std::string CompIXlabel;
  std::string LABELACTIONlabel;
  bool FROMlabelHot = false, TOlabelHot = false;
  const std::string& SLINENOlabel() { return LineInfo().slineno; }
  const std::string& SCALLlabel() { return LineInfo().scall; }
  const std::string& FROMlabel() { return LineInfo().from; }
  const std::string& TOlabel() { return LineInfo().to; }
  std::string ForthTypLabel() const { return forthKind_ < 0 ? "" : KindNameText(forthKind_); }
  // The count in seven places, or whole when it has more digits (a fast run
  // passes ten million steps within a second).
  std::string Label3() const {
    std::string n = IntText7Whole(label3Count_);
    // Past seven places the count would run into the word.
    if (n.front() != ' ') n.insert(0, 1, ' ');
    return "Execute" + n;
  }

  // Compile and InVito (askedIn, set at construction).
  bool Recording() const { return askedIn >> static_cast<unsigned>(c_.scriptStatus) & 1; }

  // ---- the model ----
  std::string SerialText(int32_t n);  // also shown in CompIXlabel
  void KindName(int kind) { forthKind_ = kind; }
  std::string MakePrefix() const;
  // The recorded modes come back (a radio button already checked fires no change).
  void ApplyModes(const LineModes& m) { ApplyModes(m.Word(), m.Mask(), m, c_); }
  // First line (index > 0) whose text from position 10 equals target, and
  // the section the scan was in; index 0 when not found.
  std::pair<int, std::string> FindLine(std::string_view target) const;
  // 1-based line after the word start that a call line names (-1 none), and its serial.
  std::pair<int, int32_t> FindWord(std::string_view callLine) const;
  // 1-based target line of a control or jump line (-1 none); kind in and out.
  int FindPartner(std::string_view line, int& kind);
  // ">START" or ":NAME" holding the cursor (empty behind a word end) and its first index.
  std::pair<std::string, int> EnclosingSection() const;
  void ShowLineInfo();

  // ---- recording and editing ----
  void RecordLine(const std::string& text);
  bool RecordCommand(Sender sender);  // false: only recorded, the handler ends
  bool Record(Sender sender) override { return RecordCommand(sender); }
  bool RecordNumber(const std::string& text);
  bool ScriptEntryConfirm(const std::string& text);
  // The Enter key inside the entry line while a comment waits.
  void EntryEnterKey(const std::string& text);
  void Structure(std::initializer_list<const char*> heads);
  void SHALTbuttonClick();
  void SSTARTbuttonClick();
  void SENDbuttonClick();
  void SDELLINEbuttonClick();
  void SCOMMENTbuttonClick(Sender s);
  void SetPending(const char* action, const char* focus);
  void SSUBbuttonClick();
  // A user's click on line n: the selection changes, then the click rule.
  void SelectLine(int n);
  void SCRIPTlistboxClick();

  // ---- the word line ----
  void SetWordText(const std::string& text);  // as the box admits it
  void WORDcomboboxKeydown(char key);
  bool WordKey(char key);  // a key pressed in the word line
  void WORDComboBoxPut(const std::string& name);

  // ---- script files ----
  // "write" and "read" through the host's dialogs.
  void SWRITEFbuttonClick();
  void SREADFbuttonClick();
  // The chosen name, its extension forced to ".VSAV", becomes ScriptFileName
  // and is written / read; false (message on ERlabel, script unchanged) on failure.
  bool WriteFile(const std::string& chosen);
  bool ReadFile(const std::string& chosen);
  // At close: a script holding a recorded line is written to path and the
  // list emptied; false with error set when the file could not be written.
  bool SaveAtClose(const std::string& path, std::string& error);
  // The script as its file holds it, for a recovery file while the session runs.
  std::string FileText() const;
  // The script in a file's bytes (the one the last close wrote, or a recovery
  // file), read as "read" reads it: ScriptFileName stays.
  bool RestoreFromText(std::string_view text);

  // ---- the interpreter ----
  // One step of the driver: the cursor line runs (in "1 step" and "run"),
  // the labels and the stack view follow.
  void ScriptStep();
  void SRUNbuttonClick();
  void SSLOWbuttonClick();
  void SSTEPbuttonClick();
  void SSTOPbuttonClick();
  void IdleTimer1Timer();
  // IdleTimer1's ticks back to back while the status is "run": at most limit
  // ticks, and none begun after the deadline (checked every few ticks).
  // Returns the ticks fired. Headless runs and the "fast" run use it.
  int64_t RunTicks(int64_t limit, std::chrono::steady_clock::time_point deadline =
                                      std::chrono::steady_clock::time_point::max());
  void SCRIPTlistboxbalken(bool byUser);
  int TimerInterval() const { return SLOWcheckbox ? kTimerSlowMs : FASTcheckbox ? 0 : kTimerRunMs; }
  bool FastRun() const { return FASTcheckbox && !SLOWcheckbox; }
  // One turn of IdleTimer1 in the window: in a fast run as many ticks as fit
  // in kFastSliceMs, else one tick. The views are refreshed after it.
  void IdleTimer1Slice();
  // Escape while a fast run goes on stops it, as "stop" does; true when it did.
  bool EscapeStopsRun();

  // A word run from outside the script, as a call would run it but with no
  // call line: its lines step by step through the one interpreter, unpaced,
  // until it reaches its end with the I-stack back where it began. The
  // status and the cursor are put back afterwards. The caller defers the
  // refreshes around a run of such calls.
  struct WordRun {
    enum End { Returned, Missing, Stopped, Prompt, StepLimit };
    End end = Missing;
    int64_t steps = 0;
    int line = 0;  // where it stopped (1-based)
  };
  WordRun RunWord(std::string_view name, int64_t maxSteps);

 private:
  // Takes the lines of a script file that was read; false when it failed.
  bool Take(ScriptRead r);
  struct LineInfoLabels {
    std::string slineno = " empty", scall, from, to;
  };
  // Fills the four labels for line index at (FindPartner also writes Label2
  // and ForthTypLabel).
  void ComputeLineInfo(int at);
  std::pair<std::string, int> SectionAt(int cursor) const;
  const LineInfoLabels& LineInfo();
  void AddButtons();
  void AddControls();
  void FillHooks();

  Calculator& c_;
  int forthKind_ = -1;  // none yet: the label is empty
  int32_t label3Count_ = 0;
  LineInfoLabels info_;
  int infoAt_ = -1;         // cursor line whose info waits to be composed
  bool infoStale_ = false;  // composed lazily while a run steps
  std::string outside_;     // message of a step that left the script
  // The integers a LOOP line met last, with the bits of the values they came
  // from: converting an extended value to an integer switches the x87
  // rounding mode, slow on every iteration.
  int64_t loopIndex_ = 0, loopLimit_ = 0;
  ExtBits loopIndexBits_, loopLimitBits_;  // of 0

  std::vector<std::string> lines_;
  uint64_t linesVersion_ = 0;
  void SetModes(const LineModes& m);

  // How a step takes a compiled line: a command, a LOOP line's count (in
  // the step itself), or by its kind character.
  enum class LineOp : uint8_t { Command, Loop, Other };
  // The compiled form of a line: what a step would find by searching the
  // texts, found on the line's first step and kept while the lines' version
  // and the command table stay as they are. 256 bytes: a line is found by a
  // shift.
  struct alignas(64) CompiledLine {
    bool resolved = false;
    char k = '\0';
    LineOp op = LineOp::Other;
    bool endLine = false;  // ">END"
    LineModes modes;
    uint32_t modesWord = 0, modesMask = 0;  // modes.Word() and Mask()
    int kind = fundef;                      // reported; a control line's as FindPartner tells it
    int target = -1;                        // FindPartner or FindWord, 1-based; -1 none
    int32_t serial = 0, flags = 0;          // a call line's serial and PrefixFlags
    const Command* cmd[2] = {};             // a command line's command: plain, hyper caption mode
    std::string label[2];                   // Label2 as the line leaves it (by caption mode)
    std::string returnLabel;                // a call line's Label2 for the return to it
    std::string valueText;                  // an "f" line's text, a "c" line's definition
    bool valueKnown = false;                // the text is a plain number, parsed once:
    Cell value;
    int32_t lastSerial = -1;  // a ";" line's last return: serial and call line index
    int lastCall = 0;
  };
  std::vector<CompiledLine> compiled_;
  uint64_t compiledVersion_ = UINT64_MAX;
  int compiledCount_ = 0;  // compiled_.size()
  std::size_t compiledRows_ = 0;
  // Drops the compiled form when the lines or the command table changed.
  void SyncCompiled();
  // Lines or cursor changed: repaint the list.
  static constexpr uint32_t kListRegions = rScript | rLabels;
  void Changed() { c_.MarkDirty(kListRegions); }
  // The calculator c (which is c_) is passed down where a run loops, so that
  // it stays in a register.
  void ApplyModes(uint32_t word, uint32_t mask, const LineModes& m, const Calculator& c) {
    // Line after line of the same modes: one comparison of the words.
    if ((c.ModesWord() & mask) == word) return;
    SetModes(m);
  }
  // Where a line sends the run: the line to run next (1-based) and the kind
  // the line reports.
  struct Went {
    int next;
    int kind;
  };
  // Executes line at (0-based), compiled as cl. The step, the tick and the
  // line are one body of code where a run loops over them.
  Went ExecuteLine(Calculator& c, CompiledLine& cl, int at);
  bool Tick(Calculator& c);  // one IdleTimer1 tick; true when it stepped (in "run")
  // After ticks that stepped: the count of steps, its label and the timer's
  // interval, as each tick leaves them (a run counts its ticks once).
  void Stepped(int64_t ticks);
  void StepOnce(Calculator& c);       // ScriptStep on the compiled form as it is
  CompiledLine& Compiled(int index);  // resolved on first use
  void Resolve(int index, CompiledLine& cl);
  // The lines' own work, each showing its text on Label2.
  Went ReturnLine(CompiledLine& cl, int at);
  Went ControlLine(const CompiledLine& cl, int here);
  bool LoopAgain(StackMachine& st);  // a LOOP line's count: true when the loop goes on
  int CallLine(const CompiledLine& cl, int here);
  void ConstantLine(CompiledLine& cl);
  void StopOutside(int next);
  std::string returnMiss_;  // a return's label when its call line is gone
  // The deadline of a run back to back is looked at every few ticks.
  static bool TimeIsUp(int64_t ticks, std::chrono::steady_clock::time_point deadline);
};

}  // namespace varnex
