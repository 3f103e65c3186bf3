// Arbitrary bytes as a table file: the lines found are those a plain byte by
// byte split finds, none holding a line end, and @A and @B on every line give
// a finite value or a refusal, never a non-number on the stack.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/units.h"
#include "tables/table_lists.h"

namespace {

using namespace varnex;

void Check(bool ok) {
  if (!ok) std::abort();
}

// CR, LF and CR LF end a line; a final line end starts no further line.
std::vector<std::string> ByteByByte(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char ch = bytes[i];
    if (ch == '\r' || ch == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += ch;
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NullHost host;
  static App app(host);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TableLines lines;
  std::string why;
  if (!TableLines::Split(bytes, lines, why)) return 0;  // a line beyond the limit
  Check(lines.Copy() == ByteByByte(bytes));

  Calculator& c = app.calc;
  app.tables.A.lines = lines;
  app.tables.B.lines = lines;
  const std::size_t n = std::min<std::size_t>(lines.size(), 16);
  for (std::size_t k = 0; k < n; ++k) {
    for (const char* command : {"@A", "@B"}) {
      c.stack.StackClear();
      Cell pointer = CellInit();
      pointer.Re = static_cast<Ext>(k) + (command[1] == 'B' ? 0.5L : 0);
      c.stack.PushValue(pointer);
      c.Execute(*c.FindCommand(command), nullptr);
      const Cell& tos = c.stack.DataStack[0];
      Check(IsFinite(tos.Re) && (!tos.ImValid || IsFinite(tos.Im)));
    }
  }
  return 0;
}
