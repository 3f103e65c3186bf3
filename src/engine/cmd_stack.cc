#include "engine/calculator.h"

namespace varnex {

void AddStackCommands(Calculator&) {}

}  // namespace varnex
