#include "cli/batch_run.h"

#include <istream>
#include <ostream>

#include "cli/driver.h"

namespace varnex {

namespace {

bool AtNumberLine(const Calculator& c, const ScriptEngine& s) {
  return c.scriptStatus == ScriptStatus::OneStep && s.ScriptCursor >= 0 &&
         s.ScriptCursor < static_cast<int>(s.ScriptLines.size()) &&
         KindChar(s.ScriptLines[s.ScriptCursor]) == ' ';
}

// "cont" refuses inside a word. The run goes on line by line, as "1 step"
// goes (without its restart from the last line, where a word often ends),
// until it is back in the main program, at the next prompt, or stopped.
// Returns the steps taken.
int64_t StepOutOfWord(Calculator& c, ScriptEngine& s, int64_t limit) {
  int64_t steps = 0;
  while (steps < limit && c.scriptStatus == ScriptStatus::OneStep && !AtNumberLine(c, s) &&
         s.EnclosingSection().first != ">START") {
    s.SCRIPTlistboxbalken(true);
    ++steps;
  }
  return steps;
}

}  // namespace

int BatchRun(const std::string& file, int64_t maxSteps, std::istream& in, std::ostream& out,
             std::ostream& err, NumLocale locale) {
  // Message boxes and directive output go to standard error; standard
  // output carries only the results.
  CliDriver driver(err, err, std::move(locale));
  Calculator& c = driver.calc();
  ScriptEngine& s = driver.script();
  if (!s.ReadFile(file)) {
    err << c.ERlabel << '\n';
    return kBatchUnreadable;
  }
  s.SRUNbuttonClick();
  int64_t steps = 0;
  int status = 0;
  std::string line;
  for (;;) {
    steps += driver.RunScript(maxSteps - steps);
    if (c.scriptStatus == ScriptStatus::Run || steps >= maxSteps) {
      err << "the script still runs after " << maxSteps << " steps\n";
      status = kBatchStepLimit;
      break;
    }
    if (!AtNumberLine(c, s) || !std::getline(in, line)) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    c.SetEntryText(line);
    if (!c.EntryConfirm(false)) {
      // Refused: the run stopped at its prompt. Going on from there asks
      // again, so the next input line is taken by the same prompt ("cont"
      // in the main program, a step inside a word, where "cont" refuses).
      err << c.ERlabel << ' ' << Printable(line) << '\n';
      if (s.EnclosingSection().first == ">START") {
        s.SSLOWbuttonClick();
      } else {
        s.SSTEPbuttonClick();
      }
      continue;
    }
    steps += StepOutOfWord(c, s, maxSteps - steps);
    if (c.scriptStatus != ScriptStatus::OneStep || AtNumberLine(c, s)) continue;
    if (steps < maxSteps) s.SSLOWbuttonClick();
  }
  const int depth = std::min(c.stack.StackDepth, static_cast<int32_t>(kStackSize));
  for (int k = 0; k < depth; ++k) out << c.StackViewLine(k) << '\n';
  if (const Control* memo = c.controls.Find("Memo1"); memo && memo->lines)
    for (const std::string& l : memo->lines()) out << l << '\n';
  out.flush();
  return status;
}

}  // namespace varnex
