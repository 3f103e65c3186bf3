// Every place where the timeline reads or writes the calculator's fields:
// kept in one file so that a change of the engine's interface touches only it.
#include "timeline/calc_access.h"

namespace varnex {

DataRefs LiveData(Calculator& c) {
  return {&c.stack.DataStack,   &c.stack.StackDepth, &c.stack.IStack,
          &c.stack.IStackDepth, &c.regs.RegCells,    &c.regs.RegProps};
}

void RedrawData(Calculator& c, bool stack, bool regs) {
  if (stack) c.StackRefresh();
  if (regs) {
    // The refill forgets the selected register; the name edit shows its
    // name again, which an undone rename may have changed.
    const int selected = c.RegsViewSelected;
    c.RegViewRefresh();
    if (selected >= 0) c.REGSviewSelectionChange(selected);
  }
}

bool ScriptRunning(const Calculator& c) { return c.scriptStatus == ScriptStatus::Run; }
bool ScriptStopped(const Calculator& c) { return c.scriptStatus == ScriptStatus::Stop; }
void StopScript(Calculator& c) { c.SetScriptStatus(ScriptStatus::Stop); }

std::string TosText(const Calculator& c) { return c.StackViewLine(0); }
const std::string& EntryLineText(const Calculator& c) { return c.EntryText; }
int CurrentRegister(const Calculator& c) { return c.regs.CurReg; }

}  // namespace varnex
