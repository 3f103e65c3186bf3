#include "engine/calculator.h"

namespace varnex {

void AddComplexCommands(Calculator&) {}

}  // namespace varnex
