// Text to number: the one way in which text becomes a cell anywhere.
#pragma once

#include <string>
#include <string_view>

#include "core/cell.h"
#include "eval/evaluator.h"

namespace varnex {

// Splits at the first lower-case "j" and evaluates both parts; fills Re, Im,
// ReValid, ImValid of cell (Kind is the caller's). True when the whole text
// was understood: the real piece evaluated, so did the imaginary piece when
// there is one, and no second lower-case "j" stands before a ";" comment.
// User text that is not whole is refused, never pushed in part; a state file
// keeps its own reading and ignores the answer. why, when given, receives
// the reason in words when the text is not whole.
bool ParseEntry(std::string_view text, Cell& cell, const EvalContext& ctx,
                std::string* why = nullptr);
// Value of the expression, 0 when it failed; ok is always set to true.
Ext EvalPlain(std::string_view text, bool& ok, const EvalContext& ctx);

}  // namespace varnex
