// Exact decimal digits of extended values, rounded half away from zero. The
// 64-bit significand is scaled by powers of two and ten in exact integer
// arithmetic (no floating point, no locale), so every digit is the true one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/cell.h"

namespace varnex {

// a (finite, >= 0) rounded to n significant digits (1..18): the digits as one
// integer of exactly n digits (0 for a = 0) and the decimal exponent, so that
// the value is d.ddd x 10^exp.
struct SciDigits {
  uint64_t digits = 0;
  int exp = 0;
};
SciDigits SciRound(Ext a, int n);

// Enough significant digits for every extended value to read back identical.
constexpr int kSciDigitsMax = 21;
// a (finite, >= 0) rounded to n significant digits (1..21), written as exactly
// n digit characters into buf (zeros for a = 0); returns the decimal exponent.
int SciDigitText(Ext a, int n, char* buf);

// a (finite, >= 0) rounded to d decimals (0..18), appended to out as its
// integer digits (at least one) and then d decimal digits, no separator.
// Returns the count of integer digits.
std::size_t FixedRound(Ext a, int d, std::string& out);

// The other way, for the short numbers that entries are made of: text of the
// form digits [. digits] [E [+|-] digits] with at most 19 significant digits
// and a scale within 10^+-27 becomes the nearest extended value by one exact
// multiplication or division. False for any other text (and value untouched):
// the caller's general conversion decides those.
bool ShortDecimal(std::string_view text, Ext& value);

}  // namespace varnex
