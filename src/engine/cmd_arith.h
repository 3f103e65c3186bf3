// Guards of the arithmetic commands that are worth testing on their own.
#pragma once

#include "core/cell.h"

namespace varnex {

// Whether dividend / divisor stays within reach: false for a divisor of about
// zero (|d| <= 1E-4500) and for a quotient beyond e^10000.
bool QuotientFits(Ext divisor, Ext dividend);

}  // namespace varnex
