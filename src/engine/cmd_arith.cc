#include "engine/calculator.h"

namespace varnex {

void AddArithCommands(Calculator&) {}

}  // namespace varnex
