// The timeline's access to the calculator: its log of changes, the script
// status and the texts its labels quote.
#pragma once

#include <string>

#include "engine/calculator.h"

namespace varnex {

bool ScriptRunning(const Calculator& c);
bool ScriptStopped(const Calculator& c);
void StopScript(Calculator& c);
// The stack view's first line (composed once per refresh, for the view too).
const std::string& TosText(const Calculator& c);
const std::string& EntryLineText(const Calculator& c);
int CurrentRegister(const Calculator& c);

}  // namespace varnex
