// The SI prefixes that number text reads and writes, femto to tera: one table
// for the entry line and for the engineering display, so every text the
// display writes can be typed back.
#pragma once

#include <string_view>

namespace varnex {

struct SiPrefix {
  std::string_view text;  // as written; case matters (m milli, M mega)
  int exponent;           // the power of ten
};

// "u" and "µ" both read as micro; the display writes "µ".
inline constexpr SiPrefix kSiPrefixes[] = {
    {"f", -15}, {"p", -12}, {"n", -9}, {"\xC2\xB5", -6}, {"u", -6},
    {"m", -3},  {"k", 3},   {"M", 6},  {"G", 9},         {"T", 12},
};

// The prefix that text begins with, or nullptr.
constexpr const SiPrefix* SiPrefixAt(std::string_view text) {
  for (const SiPrefix& p : kSiPrefixes)
    if (text.starts_with(p.text)) return &p;
  return nullptr;
}

// The prefix written for a power of ten (a multiple of 3 from -15 to 12):
// "" for 10^0, nullptr for any other power.
constexpr const char* SiPrefixFor(int exponent) {
  if (exponent == 0) return "";
  for (const SiPrefix& p : kSiPrefixes)
    if (p.exponent == exponent) return p.text.data();
  return nullptr;
}

}  // namespace varnex
