// Text to number: the one way in which text becomes a cell anywhere.
#pragma once

#include <string_view>

#include "core/cell.h"
#include "eval/evaluator.h"

namespace varnex {

// Splits at the first lower-case "j" and evaluates both parts; fills Re, Im,
// ReValid, ImValid of cell (Kind is the caller's).
void ParseEntry(std::string_view text, Cell& cell, const EvalContext& ctx);
// Value of the expression, 0 when it failed; ok is always set to true.
Ext EvalPlain(std::string_view text, bool& ok, const EvalContext& ctx);

}  // namespace varnex
