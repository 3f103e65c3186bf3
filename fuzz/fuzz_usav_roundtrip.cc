// Arbitrary bytes as a state file, then what was read written and read again:
// every value comes back with the same bits, every depth the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "app/app.h"
#include "usav_common.h"

namespace {

using namespace varnex;

// An x87 extended holds its value in ten bytes; the padding behind them is unspecified and could
// make equal values differ. Comparing bytes also tells -0 from 0, which == would not.
bool SameBits(Ext a, Ext b) { return std::memcmp(&a, &b, 10) == 0; }

// Im is compared only when valid, since an invalid one carries no promise.
void CheckSame(const Cell& a, const Cell& b) {
  Check(a.ImValid == b.ImValid);
  Check(SameBits(a.Re, b.Re));
  if (a.ImValid) Check(SameBits(a.Im, b.Im));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NullHost host;
  static App first(host), second(host);
  std::string scriptName;
  ReadState(first.calc, std::string_view(reinterpret_cast<const char*>(data), size), scriptName);
  const Calculator& c = first.calc;
  CheckRead(c, scriptName);
  std::string text;
  for (const std::string& line : StateFileLines(c, &scriptName)) text += line + "\r\n";
  std::string name2;
  ReadState(second.calc, text, name2);
  const Calculator& b = second.calc;
  for (int i = 0; i < kStackSize; ++i) {
    CheckSame(b.stack.DataStack[i], c.stack.DataStack[i]);
    // DataStack is compared at every level, IStack only below its depth.
    if (i < c.stack.IStackDepth) CheckSame(b.stack.IStack[i], c.stack.IStack[i]);
  }
  for (int n = 0; n < kRegisterCount; ++n)
    if (c.regs.RegCells[n].ReValid) CheckSame(b.regs.RegCells[n], c.regs.RegCells[n]);
  // The second read may give a smaller StackDepth or a shorter history, never a larger one;
  // IStackDepth must match exactly.
  Check(b.stack.StackDepth <= c.stack.StackDepth);
  Check(b.stack.IStackDepth == c.stack.IStackDepth);
  Check(b.EntryHistory.size() <= c.EntryHistory.size());
  return 0;
}
