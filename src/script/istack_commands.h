// The I-stack commands: >R, R>, I, II, I', J and +I move or copy cells
// between the data stack and the I-stack (the scripts' return and loop stack).
#pragma once

#include "engine/calculator.h"

namespace varnex {

// Registers the seven commands (search group 5, panel "Panel6", "II" hidden)
// and makes the "I" view box refresh the stack view at once. Call once, at build.
void AddIStackCommands(Calculator& c);

}  // namespace varnex
