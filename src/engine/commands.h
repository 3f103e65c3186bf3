// The command table: one row per command button. Captions live here only; the
// shells build their buttons from these rows and scripts find commands by caption.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace varnex {

class Calculator;
struct Command;

// The button that fired a command, or nullptr when a script runs it.
using Sender = const Command*;
// A plain function, or a member of a satellite component bound to its object.
using Handler = std::function<void(Calculator&, Sender)>;

enum class Shown { Always, NotHyper, OnlyHyper };

struct Command {
  const char* component;  // object name of the button, e.g. "DUPbutton"
  int group;              // search group 1..6; 0 = never found by caption
  const char* caption;
  const char* hypCaption;  // caption while "h" is checked, or nullptr
  Shown shown;
  bool records;  // records itself into a script when clicked
  Handler handler;
  const char* panel;  // where the window places it ("Panel1", "StackRow", ...)
  const char* hint;   // tooltip
};

class CommandTable {
 public:
  void Add(const Command& c);
  const std::deque<Command>& Rows() const { return rows_; }
  const Command* ByComponent(const std::string& component) const;
  // The first row by group 1..6, then table order, whose caption (as shown in
  // the given mode) equals name. Constant time: answered from an index that
  // every Add keeps up to date.
  const Command* Find(std::string_view name, bool hyper) const;

 private:
  std::deque<Command> rows_;  // stable addresses: Senders point here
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
