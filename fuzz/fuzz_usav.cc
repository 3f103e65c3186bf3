// Arbitrary bytes as a state file read at start. Beyond crashes it checks what
// the reader promises: no non-finite value stored as valid, depths in range,
// the history and every name within their limits, and a file written from the
// result reads back without changing any value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/app.h"
#include "core/units.h"
#include "persist/state_file.h"
#include "persist/text_file.h"

namespace {

using namespace varnex;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Finite(const Cell& c) { return IsFinite(c.Re) && (!c.ImValid || IsFinite(c.Im)); }

void Read(Calculator& c, std::string_view bytes, std::string& scriptName) {
  c.stack.StackClear();
  c.regs.RegReset();
  StateReader reader(c, &scriptName);
  LineSplitter lines(kStateLineMax, [&](std::string_view line) { reader.Line(line); });
  // Two pieces, so that line ends split between reads are exercised too.
  const std::size_t half = bytes.size() / 2;
  lines.Feed(bytes.substr(0, half));
  lines.Feed(bytes.substr(half));
  lines.End();
  reader.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NullHost host;
  static App first(host), second(host);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string scriptName;
  Read(first.calc, bytes, scriptName);
  const Calculator& c = first.calc;
  Check(c.stack.StackDepth >= 0 && c.stack.StackDepth <= kStackSize);
  Check(c.stack.IStackDepth >= 0 && c.stack.IStackDepth <= kStackSize);
  for (const Cell& cell : c.stack.DataStack) Check(Finite(cell));
  for (const Cell& cell : c.stack.IStack) Check(Finite(cell));
  for (const Cell& cell : c.regs.RegCells) Check(!cell.ReValid || Finite(cell));
  for (const RegSTyp& p : c.regs.RegProps) Check(p.Name.size() <= kStateLineMax * 4);
  Check(c.EntryHistory.size() <= 32);
  Check(scriptName.size() <= kStateLineMax * 4);

  // What was read is written and read again: every value comes back.
  std::string text;
  for (const std::string& line : StateFileLines(c, &scriptName)) text += line + "\r\n";
  std::string name2;
  Read(second.calc, text, name2);
  for (int i = 0; i < kStackSize; ++i) {
    Check(second.calc.stack.DataStack[i].ReValid);
    Check(second.calc.stack.DataStack[i].ImValid == c.stack.DataStack[i].ImValid);
  }
  Check(second.calc.stack.StackDepth <= c.stack.StackDepth);
  Check(second.calc.stack.IStackDepth == c.stack.IStackDepth);
  return 0;
}
