#include "engine/calculator.h"

namespace varnex {

void AddRegisterCommands(Calculator&) {}

const std::vector<std::string>& Calculator::RegsViewLines() const { return regLines_; }
void Calculator::RegViewRefresh() {}
void Calculator::RegsViewClick() {}
void Calculator::REGSviewSelectionChange(int) {}
void Calculator::REGREGSviewOnDblClick() {}
void Calculator::REGEeditOnEditingDone(const std::string&) {}

}  // namespace varnex
