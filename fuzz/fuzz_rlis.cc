// Arbitrary bytes as a table file: lines cut the same whatever the pieces the
// file arrives in, none holding a line end, and @A and @B on every line give a
// finite value or a refusal, never a non-number on the stack.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/app.h"
#include "core/units.h"
#include "tables/table_lists.h"

namespace {

using namespace varnex;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NullHost host;
  static App app(host);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TableLineReader reader;
  // In three pieces: a CR LF split between two reads is one line end.
  reader.Feed(bytes.substr(0, size / 3));
  reader.Feed(bytes.substr(size / 3, size / 3));
  reader.Feed(bytes.substr(2 * (size / 3)));
  reader.End();
  Check(reader.lines == SplitLines(std::string(bytes)));
  std::size_t total = 0;
  for (const std::string& line : reader.lines) {
    Check(line.find_first_of("\r\n") == std::string::npos);
    total += line.size();
  }
  Check(total <= size);

  Calculator& c = app.calc;
  app.tables.A.lines = reader.lines;
  app.tables.B.lines = reader.lines;
  const std::size_t n = std::min<std::size_t>(reader.lines.size(), 16);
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
