// varnex-cli --run FILE.VSAV [--max-steps N]: a script file run headless,
// its number prompts answered from standard input.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "core/numlocale.h"

namespace varnex {

constexpr int kBatchUnreadable = 2;
constexpr int kBatchStepLimit = 3;

// Reads the file as "read" does, clicks "run" and runs unpaced. A stop at a
// number line takes the next input line as the entry, confirms it with ENTER
// and goes on with "cont"; without an input line the run ends there. Prints
// the stack lines down to the depth, then the print collector's lines.
// Returns the exit status: 0, kBatchUnreadable or kBatchStepLimit.
int BatchRun(const std::string& file, int64_t maxSteps, std::istream& in, std::ostream& out,
             std::ostream& err, NumLocale locale = {});

}  // namespace varnex
