// The "solve" region: a root and an integral of the word named in the word
// line, statistics over a register range, and a straight line through table
// A. Its commands are rows of the one command table; the word runs through
// the one interpreter.
#pragma once

#include <optional>
#include <string>

#include "engine/calculator.h"

namespace varnex {

class ScriptEngine;
class TableLists;

constexpr const char* kSolvePanel = "Solve";
constexpr const char* kStatsPanel = "Stats";
// Steps one evaluation of the word may take.
constexpr int64_t kWordStepsMax = 1'000'000;

class SolveKeys {
 public:
  SolveKeys(Calculator& c, ScriptEngine& script, TableLists& tables);
  SolveKeys(const SolveKeys&) = delete;
  SolveKeys& operator=(const SolveKeys&) = delete;

  // The register range of the statistics (STATfromEdit, STATuntilEdit).
  int StatFrom = 0, StatUntil = 0;
  void SetStatFrom(int n);
  void SetStatUntil(int n);

  // SOLVE and integ on the word line's word, NOS and TOS the guesses or limits.
  Outcome Solve();
  Outcome Integral();
  // "L.R.": a and b of y = a + b x through table A (b on TOS), r on Label2.
  Outcome LineThroughTableA();

 private:
  // f(x) of the word: the value it leaves in place of x; nullopt when it
  // stopped or left the stack otherwise, why then says so.
  std::optional<Ext> Evaluate(const std::string& word, Ext x, std::string& why);
  // method(f, NOS, TOS) on the word as f, with the calculator's modes kept.
  template <class Method>
  auto OverInterval(const std::string& word, std::string& why, Method method);
  // The word line's word, or why there is none to use.
  std::optional<std::string> Word(std::string& why) const;
  // Why SOLVE or integ cannot begin here; nullptr when they can.
  const char* Refusal(const char* caption) const;
  void AddControls();

  Calculator& c_;
  ScriptEngine& script_;
  TableLists& tables_;
};

}  // namespace varnex
