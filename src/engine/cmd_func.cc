#include "engine/calculator.h"

namespace varnex {

void AddFunctionCommands(Calculator&) {}

}  // namespace varnex
