// Every place where the timeline reads the calculator's fields: kept in one
// file so that a change of the engine's interface touches only it.
#include "timeline/calc_access.h"

namespace varnex {

bool ScriptRunning(const Calculator& c) { return c.scriptStatus == ScriptStatus::Run; }
bool ScriptStopped(const Calculator& c) { return c.scriptStatus == ScriptStatus::Stop; }
void StopScript(Calculator& c) { c.SetScriptStatus(ScriptStatus::Stop); }

const std::string& TosText(const Calculator& c) { return c.StackViewLine(0); }
const std::string& EntryLineText(const Calculator& c) { return c.EntryText; }
int CurrentRegister(const Calculator& c) { return c.regs.CurReg; }

}  // namespace varnex
