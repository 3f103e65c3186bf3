/*
 * Turns the numbers of a cell into the text of a stack or register view line. ViewLine gets each
 * part from ViewNumberText, which chooses Eng, Sci, BaseText or FloatText by the format, then
 * StackLine joins the parts and the kind's tag goes behind. No state is kept here: settings and
 * locale come in with each call.
 */
#include "core/viewtext.h"

#include <cmath>

#include "core/decdigits.h"
#include "core/si_prefix.h"
#include "core/units.h"

namespace varnex {

const char* const kViewFormatNames[kViewFormatCount] = {"G",   "ENG", "SCI", "FIX",
                                                        "HEX", "OCT", "BIN"};

std::optional<ViewFormat> ViewFormatNamed(std::string_view name) {
  const std::string upper = UpperAZ(TrimBlanks(name));
  // The position is the format: "HEX" at index 4 becomes ViewFormat::HEX, so the names and the
  // enum must be reordered together.
  for (int k = 0; k < kViewFormatCount; ++k)
    if (upper == kViewFormatNames[k]) return static_cast<ViewFormat>(k);
  return std::nullopt;
}

namespace {

bool IsBase(ViewFormat f) {
  return f == ViewFormat::HEX || f == ViewFormat::OCT || f == ViewFormat::BIN;
}

// Digits with a decimal mark after the first `whole` of them; trailing zeros
// and a bare mark dropped, as G drops them.
std::string Mantissa(const std::string& digits, std::size_t whole, const std::string& mark) {
  std::string t = digits.substr(0, whole);
  // Throws when whole is beyond the end, so the caller pads digits first, as Eng does.
  std::string rest = digits.substr(whole);
  while (!rest.empty() && rest.back() == '0') rest.pop_back();
  if (!rest.empty()) t += mark + rest;
  return t;
}

std::string Eng(Ext v, int n, const NumLocale& loc) {
  if (v == 0) return "0";
  const SciDigits d = SciRound(std::fabs(v), n);
  std::string digits = std::to_string(d.digits);
  // d.ddd x 10^exp: the exponent down to a multiple of 3, 1 to 3 whole digits.
  const int exp3 = d.exp >= 0 ? d.exp / 3 * 3 : -((-d.exp + 2) / 3 * 3);
  // Always 1 to 3, because exp3 is rounded down for negative exponents too: exp -5 gives -((5 + 2)
  // / 3 * 3) = -6 and two whole digits, where plain -5 / 3 * 3 = -3 would make the count negative.
  const std::size_t whole = static_cast<std::size_t>(d.exp - exp3 + 1);
  // Few significant digits can be fewer than the whole ones: 500 with n = 1 has the digit "5" and
  // whole 3, and becomes "500".
  if (digits.size() < whole) digits.append(whole - digits.size(), '0');
  std::string t = (v < 0 ? "-" : "") + Mantissa(digits, whole, loc.decimalSep);
  if (const char* prefix = SiPrefixFor(exp3)) return t + prefix;
  return t + "E" + std::to_string(exp3);
}

std::string Sci(Ext v, int n, const NumLocale& loc) {
  const SciDigits d = v == 0 ? SciDigits{0, 0} : SciRound(std::fabs(v), n);
  std::string digits = std::to_string(d.digits);
  // Zero comes as the single digit "0"; with n = 4 it is filled to "0000" and shows as 0.000E+0.
  if (digits.size() < static_cast<std::size_t>(n)) digits.insert(0, n - digits.size(), '0');
  std::string t = (v < 0 ? "-" : "") + digits.substr(0, 1);
  if (n > 1) t += loc.decimalSep + digits.substr(1);
  return t + (d.exp < 0 ? "E-" : "E+") + std::to_string(d.exp < 0 ? -d.exp : d.exp);
}

// An integer of 64 bits as the base writes it, or "" for any other value.
std::string BaseText(Ext v, ViewFormat f) {
  constexpr Ext kTwo63 = 9223372036854775808.0L;
  // The range test is negated so that a NaN, which fails every comparison, is turned away too.
  // -2^63 is accepted and 2^63 is not, as for a signed integer.
  if (!(v >= -kTwo63 && v < kTwo63) || v != std::trunc(v)) return {};
  const bool negative = v < 0;
  // |v| up to 2^63 fits an unsigned 64-bit integer.
  uint64_t u = negative ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
  const unsigned shift = f == ViewFormat::HEX ? 4 : f == ViewFormat::OCT ? 3 : 1;
  const char* prefix = f == ViewFormat::HEX ? "0x" : f == ViewFormat::OCT ? "0o" : "0b";
  std::string digits;
  // The body runs once even for 0, which gives "0x0". The lowest digit comes first, so each is put
  // in front: 31 in HEX yields F, then 1F.
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[u & ((1u << shift) - 1)]);
    u >>= shift;
  } while (u != 0);
  return (negative ? "-" : "") + std::string(prefix) + digits;
}

}  // namespace

std::string ViewNumberText(Ext v, const ViewSettings& view, const NumFormatSettings& g,
                           const NumLocale& loc) {
  const std::string general = FloatText(v, g.NumFormat, g.NumPrecision, g.NumDigits, loc);
  if (!IsFinite(v)) return general;
  switch (view.format) {
    case ViewFormat::G:
      return general;
    case ViewFormat::ENG:
      return Eng(v, view.significant, loc);
    case ViewFormat::SCI:
      return Sci(v, view.significant, loc);
    case ViewFormat::FIX:
      return FloatText(v, fmtF, 0, view.decimals, loc);
    default:
      if (std::string t = BaseText(v, view.format); !t.empty()) return t;
      return general;
  }
}

std::string ViewLine(const Cell& c, const ViewSettings& view, const NumFormatSettings& g,
                     const NumLocale& loc, int width, int index) {
  const char* tag = KindTag[c.Kind & 3];
  const bool polar = c.Kind == kindDeg || c.Kind == kindPi;
  std::string re = ViewNumberText(c.Re, view, g, loc);
  std::string im;
  if (c.ImValid) {
    // The second part of a polar cell is an angle, which keeps the general format.
    im = polar ? CellPartText(c, true, g, loc) : ViewNumberText(c.Im, view, g, loc);
  } else if (Utf8Length(re) > static_cast<std::size_t>(width)) {
    // The line would cut the number: a long FIX text shows as in G, an
    // integer in a base stands whole.
    if (view.format == ViewFormat::FIX) re = CellPartText(c, false, g, loc);
    if (IsBase(view.format)) return (index >= 0 ? IntText4(index).substr(0, 3) : "") + re + tag;
  }
  return StackLine(std::move(re), std::move(im), c.ImValid, width, index, loc.decimalSep) + tag;
}

}  // namespace varnex
