// Shared helpers of the evaluator tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/units.h"
#include "eval/evaluator.h"

namespace varnex::test {

inline EvalContext DegreeMode() { return EvalContext{DegToRad, 0, nullptr}; }
inline EvalContext ArcMode() { return EvalContext{1, 0, nullptr}; }

// The 80-bit pattern as "sign exponent:significand" in hex, so that a failed
// comparison shows where the bits differ.
inline std::string BitText(Ext v) {
  uint64_t sig = 0;
  uint16_t top = 0;
  std::memcpy(&sig, &v, 8);
  std::memcpy(&top, reinterpret_cast<const char*>(&v) + 8, 2);
  char buf[32];
  static const char* const hex = "0123456789ABCDEF";
  int k = 0;
  for (int s = 12; s >= 0; s -= 4) buf[k++] = hex[(top >> s) & 0xF];
  buf[k++] = ':';
  for (int s = 60; s >= 0; s -= 4) buf[k++] = hex[(sig >> s) & 0xF];
  return std::string(buf, k);
}

// Distance in units of the last place of expected.
inline Ext Ulps(Ext actual, Ext expected) {
  const Ext mag = std::fabs(expected);
  const Ext ulp = mag == 0 ? LDBL_TRUE_MIN : std::nextafter(mag, INFINITY) - mag;
  return std::fabs(actual - expected) / ulp;
}

}  // namespace varnex::test
