#include "eval/tiny_decimal.h"

#include <locale.h>
#include <stdlib.h>

#include <cfloat>
#include <string>

namespace varnex {

namespace {

// The C library's conversion rounds subnormals correctly (to nearest, ties to
// even) and at the speed of a normal number; an explicit "C" locale keeps the
// process locale out of it.
locale_t CLocale() {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

}  // namespace

Ext TinyDecimalValue(std::string_view num) {
  const std::string text(num);
  char* end = nullptr;
  const Ext v = ::strtold_l(text.c_str(), &end, CLocale());
  if (end != text.c_str() + text.size()) return 0;
  // Not a subnormal after all: the caller decides those.
  return v < LDBL_MIN ? v : 0;
}

}  // namespace varnex
