// The timeline's access to the calculator: the data it journals, the redraw
// after an undo, the script status and the texts its labels quote.
#pragma once

#include <string>

#include "engine/calculator.h"
#include "timeline/journal.h"

namespace varnex {

DataRefs LiveData(Calculator& c);
// Marks what an undo or redo changed for the next redraw, as a command would.
void RedrawData(Calculator& c, bool stack, bool regs);
bool ScriptRunning(const Calculator& c);
bool ScriptStopped(const Calculator& c);
void StopScript(Calculator& c);
// The stack view's first line.
std::string TosText(const Calculator& c);
const std::string& EntryLineText(const Calculator& c);
int CurrentRegister(const Calculator& c);

}  // namespace varnex
