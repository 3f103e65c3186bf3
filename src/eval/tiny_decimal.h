// Decimal texts whose value lies below the smallest normal extended number.
#pragma once

#include <string_view>

#include "core/cell.h"

namespace varnex {

// The value of a decimal text (digits with at most one "." and an optional
// exponent "E", "E+n", "E-n") rounded to the nearest extended number, ties
// to even, for values below the smallest normal number: a subnormal, or 0
// below half the smallest subnormal; as fast as a normal number's conversion.
// The caller has found the text too small for the ordinary conversion.
Ext TinyDecimalValue(std::string_view num);

}  // namespace varnex
