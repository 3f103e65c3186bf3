// The terminal shell: reads actions, one per line, and drives the calculator
// through the control registry, as a user at the window would.
#pragma once

#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/app.h"
#include "cli/linereader.h"

namespace varnex {

// Answers questions and dialogs from queued :answer and :file directives and
// reports every box on the output.
// Text from the input as standard error shows it: control characters as
// \xNN, so an action file cannot send the terminal escape sequences.
std::string Printable(std::string_view text);

class ScriptedHost : public Host {
 public:
  explicit ScriptedHost(std::ostream& out) : out_(out) {}
  Answer Question(const std::string& caption, const std::string& text) override;
  void Message(const std::string& text) override;
  std::optional<std::string> OpenFile(const std::string& pattern) override;
  std::optional<std::string> SaveFile(const std::string& pattern) override;

  std::deque<Answer> answers;
  std::deque<std::string> files;

 private:
  std::ostream& out_;
};

// How a run of action lines ended.
enum class RunEnd { Done, InputFailed, OutputFailed };

class CliDriver {
 public:
  CliDriver(std::ostream& out, std::ostream& err, NumLocale locale = {});
  // One action line; errors go to err and the run goes on.
  void Action(const std::string& line);
  // Every line of the input, each kept in bounded memory. The output is
  // flushed whenever the next line has to be waited for, and at the end;
  // the run stops early once the output cannot be written.
  RunEnd Run(std::istream& in, bool interactive);
  RunEnd Run(int fd, bool interactive);
  RunEnd Run(LineReader& in, bool interactive);
  Calculator& calc() { return app_.calc; }
  App& app() { return app_; }
  ScriptEngine& script() { return app_.script; }
  // Fires IdleTimer1 without pacing while the script runs, at most limit
  // times; returns the ticks fired.
  int64_t RunScript(int64_t limit);
  static constexpr int kRunTicks = 100000000;
  // Each action line is written to the output, behind "> ", before it runs,
  // so that a transcript reads alone.
  bool echo = false;

 private:
  void Directive(const std::string& verb, const std::string& rest);
  void Show(const std::string& name, const std::string& range);
  void PrintTop();
  Control* Need(const std::string& name);

  std::ostream& out_;
  std::ostream& err_;
  ScriptedHost host_;
  App app_;
};

// The terminal's locale facts from the C library (LC_NUMERIC / LC_MONETARY).
NumLocale LocaleFromC();

}  // namespace varnex
