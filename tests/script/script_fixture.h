// A calculator with its script engine, and helpers to write script lines.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "support/calc_fixture.h"

namespace varnex {

class ScriptTest : public CalcTest {
 protected:
  ScriptTest() : script(app.script) {}

  // The degree-mode prefix with the store box checked, as at start.
  static std::string P(const std::string& body) { return "d a!^    " + body; }
  // Lines given by their bodies, each behind the start-up prefix ("" = separator).
  void Load(std::initializer_list<std::string> bodies, int cursor = 1) {
    std::vector<std::string> lines;
    for (const std::string& b : bodies) lines.push_back(b.empty() ? std::string(10, ' ') : P(b));
    script.SetLines(std::move(lines));
    script.ScriptCursor = cursor;
  }
  std::vector<std::string> Bodies() const {
    std::vector<std::string> out;
    for (const std::string& l : script.ScriptLines) out.push_back(l.substr(9));
    return out;
  }
  void Status(ScriptStatus s) { calc.SetScriptStatus(s); }
  // Types the name into the word line and presses Enter.
  void Word(const std::string& name) { calc.controls.Find("WORDcombobox")->edit(name); }

  ScriptEngine& script;
};

}  // namespace varnex
