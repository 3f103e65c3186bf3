// Why an evaluation failed, in words a user reads beside "Entry?".
#pragma once

#include <string>
#include <string_view>

#include "eval/evaluator.h"

namespace varnex {

// The first error of r explained; text is the text r was evaluated from.
// Empty when r had no error.
std::string EvalHint(const EvalResult& r, std::string_view text);

}  // namespace varnex
