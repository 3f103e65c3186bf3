// The command table: one row per command button. Captions live here only; the
// shells build their buttons from these rows and scripts find commands by caption.
// A row also declares what the one command frame (Calculator::Execute) does
// around its handler: recording, refusals, backup, stack effect, echo.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/cell.h"

namespace varnex {

class Calculator;
class Host;
struct Command;
class StackMachine;
enum class AngleMode : uint8_t;

// The button that fired a command, or nullptr when a script runs it.
using Sender = const Command*;
struct Outcome;
// A richer handler: a plain function, or a member of a satellite component
// bound to its object. It runs inside the frame like the pure ones and
// returns its outcome; the frame finishes the command.
using Handler = std::function<Outcome(Calculator&, Sender)>;

enum class Shown { Always, NotHyper, OnlyHyper };

// What the frame does with a pure handler's result cell.
enum class Effect : uint8_t {
  None,        // the handler changes nothing on the stack (or a rich handler does it)
  Push,        // StackPush, then TOS = result
  ReplaceTos,  // TOS = result
  DropOne,     // StackDrop, then TOS = result
  DropTwo,     // two StackDrops, then TOS = result
  Rearrange,   // the row's shuffle moves cells after the backup
};

// Where a check (or the call) comes in the frame.
enum class Stage : uint8_t { BeforeRecord, AfterRecord, AfterBackup };

// When the result is echoed to the print collector.
enum class Echo : uint8_t {
  No,
  Yes,    // after the operation
  First,  // marked before the recording check (the stack keys "0", "1", ...)
};

// What a pure handler sees: the operand cells and the modes, all read where
// the calculator keeps them (it holds one such view, made once).
struct Operands {
  const Cell& t;         // TOS
  const Cell& n;         // NOS
  const Cell& nn;        // slot 2
  const int32_t& depth;  // StackDepth
  const bool& j;         // "j" checked
  const bool& hyper;     // "h" checked
  const AngleMode& angleMode;
  const Ext& angleFactor;
  Host& host;
  const StackMachine& stack;  // the I-stack for the commands that fetch from it
};

// A handler's answer: a result cell, or why there is none.
struct Outcome {
  enum Kind : uint8_t {
    Value,  // the result cell, applied by the row's effect
    Error,  // ShowError(text): the stack stays
    Note,   // text on the error line only; a running script goes on
    Quiet,  // nothing more happens: no change, no refresh
    Done,   // a richer handler changed the data itself: the frame checks
            // TOS (after a backup), echoes and refreshes
  };
  Kind kind = Value;
  const char* text = nullptr;
  Cell value{};

  static Outcome Of(const Cell& v) { return {Value, nullptr, v}; }
  static Outcome Fail(const char* why) { return {Error, why, {}}; }
  static Outcome Ended() { return {Quiet}; }
  static Outcome Changed() { return {Done}; }
};

using StackFn = Outcome (*)(const Operands&);
// A refusal test: the message, or nullptr when the operands are accepted.
using RefuseFn = const char* (*)(const Operands&);
using ShuffleFn = void (*)(StackMachine&, const Operands&);

struct Command {
  const char* component = "";  // object name of the button, e.g. "DUPbutton"
  int group = 0;               // search group 1..6; 0 = never found by caption
  const char* caption = "";
  const char* hypCaption = nullptr;  // caption while "h" is checked, or nullptr
  Shown shown = Shown::Always;
  bool records = true;     // recorded into a script (and ends there in compile status)
  Handler handler{};       // a richer handler; unset for pure rows
  const char* panel = "";  // where the window places it ("Panel1", "StackRow", ...)
  const char* hint = "";   // tooltip

  // ---- the frame ----
  StackFn fn = nullptr;         // pure handler
  ShuffleFn shuffle = nullptr;  // with Effect::Rearrange
  ShuffleFn settle = nullptr;   // right after the recording check, before the call
  Effect effect = Effect::None;
  bool jRefused = false;      // "j" checked: "not a j-complex command / function"
  RefuseFn refuse = nullptr;  // the command's own refusal (replaces the j-mode message)
  Stage refuseAt = Stage::AfterRecord;
  // Where the handler is called: before the backup (which is then taken only
  // on success) or after it.
  Stage callAt = Stage::AfterBackup;
  bool backup = false;  // the frame takes the StackBackup before the first change
  Echo echo = Echo::No;
  bool asks = false;  // the pure handler may ask the user through the host

  // The legend behind the caption in the echo (unset: none).
  std::string (*echoLegend)(const Calculator&) = nullptr;

  // Richer rows only. before: runs ahead of the recording check (a mark that
  // even a recorded click leaves behind). check: the operand test at refuseAt;
  // it shows its own message and answers false to end the command.
  // backupWhen: whether the backup is wanted this time (unset: always).
  std::function<void(Calculator&)> before{};
  std::function<bool(Calculator&)> check{};
  std::function<bool()> backupWhen{};

  // The frame's stages that the fields above ask for (FrameStages), found
  // once by the table; 0 for a row outside it, whose stages the frame then
  // finds on each call.
  uint16_t stages = 0;
};

// Names a keyboard can type for the captions it lacks: a confirmed entry text
// that does not evaluate and is one of these runs the command of that caption.
struct AsciiName {
  const char* name;
  const char* caption;
};
extern const AsciiName kAsciiNames[9];

// The stages of the frame beyond the ones every row takes, as bits: most
// rows take none of them, and the frame then tests one word, not each field.
enum FrameStage : uint16_t {
  kStagesFound = 1,
  kEarly = 2,  // a question, an echo marked first, a mark before or a refusal before the recording
  kRefuseBeforeRecord = 4,
  kAfterRecord = 8,  // a refusal after the recording check, or a settle
  kRefuseAfterRecord = 16,
  kPureFirst = 32,   // a pure handler called before the backup
  kBackupWhen = 64,  // a backup only when the row says so
  kRefuseAfterBackup = 128,
  kBackup = 256,   // a backup always
  kRecords = 512,  // recorded into a script
};
uint16_t FrameStages(const Command& c);

class CommandTable {
 public:
  void Add(const Command& c);
  const std::deque<Command>& Rows() const { return rows_; }
  std::size_t Count() const { return count_; }
  const Command* ByComponent(const std::string& component) const;
  // The first row by group 1..6, then table order, whose caption (as shown in
  // the given mode) equals name. Constant time: answered from an index that
  // every Add keeps up to date.
  const Command* Find(std::string_view name, bool hyper) const;

 private:
  std::deque<Command> rows_;  // stable addresses: Senders point here
  std::size_t count_ = 0;
  // Caption -> winning row, one map per caption mode (normal, hyperbolic).
  // Keys view the rows' caption literals, which live as long as the program.
  std::unordered_map<std::string_view, const Command*> byCaption_[2];
  // Bit min(length, 63) of entry b: some caption (either mode) of that length
  // starts with byte b. Most lines of numbers and expressions are turned away
  // here without hashing.
  std::array<uint64_t, 256> lengthsByFirst_{};
};

inline const char* CaptionOf(const Command& c, bool hyper) {
  return (hyper && c.hypCaption) ? c.hypCaption : c.caption;
}

}  // namespace varnex
