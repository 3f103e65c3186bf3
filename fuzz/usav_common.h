// What the two state-file fuzz targets share: reading bytes as the window
// does at start, and the promises every read keeps.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "core/units.h"
#include "engine/calculator.h"
#include "persist/state_file.h"
#include "persist/text_file.h"

namespace varnex {

inline void Check(bool ok) {
  if (!ok) std::abort();
}

inline bool Finite(const Cell& c) { return IsFinite(c.Re) && (!c.ImValid || IsFinite(c.Im)); }

inline void ReadState(Calculator& c, std::string_view bytes, std::string& scriptName) {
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

inline void CheckRead(const Calculator& c, const std::string& scriptName) {
  Check(c.stack.StackDepth >= 0 && c.stack.StackDepth <= kStackSize);
  Check(c.stack.IStackDepth >= 0 && c.stack.IStackDepth <= kStackSize);
  for (const Cell& cell : c.stack.DataStack) Check(Finite(cell));
  for (const Cell& cell : c.stack.IStack) Check(Finite(cell));
  for (const Cell& cell : c.regs.RegCells) Check(!cell.ReValid || Finite(cell));
  for (const RegSTyp& p : c.regs.RegProps) Check(p.Name.size() <= kStateLineMax * 4);
  Check(c.EntryHistory.size() <= static_cast<std::size_t>(kEntryHistoryMax));
  Check(scriptName.size() <= kStateLineMax * 4);
}

}  // namespace varnex
