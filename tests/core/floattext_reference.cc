// The earlier FloatText, whose digits come from std::to_chars with guard
// digits: the reference that the exact digit generator is compared with.
#include "core/floattext_reference.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace varnex::reference {

namespace {

// The decimal digits of a value rounded to p significant digits, d.ddd x 10^exp.
struct SciDigits {
  std::string digits;
  int exp = 0;
};

// Extra digits asked of to_chars so that the calculator rounds half away
// from zero itself (to_chars breaks exact ties to even: 2.5 would give 2).
constexpr int kGuardDigits = 25;

// Rounds a digit string to n digits, half away from zero; true when the carry
// ran out in front and added a leading 1.
bool RoundDigits(std::string& dg, std::size_t n) {
  if (dg.size() <= n) {
    dg.append(n - dg.size(), '0');
    return false;
  }
  const bool up = dg[n] >= '5';
  dg.resize(n);
  if (!up) return false;
  for (std::size_t i = n; i-- > 0;) {
    if (dg[i] != '9') {
      ++dg[i];
      return false;
    }
    dg[i] = '0';
  }
  dg.insert(dg.begin(), '1');
  return true;
}

SciDigits ToSci(Ext a, int p) {
  char buf[96];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, p - 1 + kGuardDigits);
  SciDigits s;
  const char* q = buf;
  for (; q < r.ptr && *q != 'e'; ++q)
    if (*q != '.') s.digits += *q;
  bool negExp = false;
  if (q < r.ptr) ++q;  // 'e'
  if (q < r.ptr && (*q == '-' || *q == '+')) negExp = *q++ == '-';
  for (; q < r.ptr; ++q) s.exp = s.exp * 10 + (*q - '0');
  if (negExp) s.exp = -s.exp;
  if (RoundDigits(s.digits, static_cast<std::size_t>(p))) {
    s.digits.pop_back();
    ++s.exp;
  }
  return s;
}

// Fixed notation of a >= 0 with d decimals, split at the decimal point. Values
// up to 1.2E4932 need almost 5000 characters; those go to the heap.
void ToFixed(Ext a, int d, std::string& intPart, std::string& fracPart) {
  char small[160];
  std::string big;
  char* first = small;
  const int asked = d + kGuardDigits;
  std::to_chars_result r{small, std::errc::value_too_large};
  if (a < 1E70L) r = std::to_chars(small, small + sizeof small, a, std::chars_format::fixed, asked);
  if (r.ec != std::errc()) {
    big.resize(5100);
    first = big.data();
    r = std::to_chars(first, first + big.size(), a, std::chars_format::fixed, asked);
    if (r.ec != std::errc()) r.ptr = first;
  }
  char* dot = std::find(first, r.ptr, '.');
  std::string all(first, dot);
  const std::size_t nInt = all.size();
  all.append(dot == r.ptr ? dot : dot + 1, r.ptr);
  const bool carry = RoundDigits(all, nInt + static_cast<std::size_t>(d));
  const std::size_t split = nInt + (carry ? 1 : 0);
  intPart.assign(all, 0, split);
  fracPart.assign(all, split, std::string::npos);
}

std::string IntDigits(int n) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, r.ptr);
}

// Thousands separators every three digits, counted from the right end.
std::string Grouped(const std::string& digits, const std::string& sep) {
  if (sep.empty() || digits.size() <= 3) return digits;
  std::string t;
  t.reserve(digits.size() + (digits.size() / 3) * sep.size());
  const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  t.append(digits, 0, lead);
  for (std::size_t i = lead; i < digits.size(); i += 3) {
    t += sep;
    t.append(digits, i, 3);
  }
  return t;
}

std::string WithDecimals(std::string intPart, const std::string& fracPart, const NumLocale& loc) {
  if (!fracPart.empty()) {
    intPart += loc.decimalSep;
    intPart += fracPart;
  }
  return intPart;
}

std::string TextG(Ext a, int p, const NumLocale& loc) {
  SciDigits s = ToSci(a, p);
  std::string& dg = s.digits;
  while (dg.size() > 1 && dg.back() == '0') dg.pop_back();
  if (s.exp >= -5 && s.exp < p) {
    if (s.exp < 0) return "0" + loc.decimalSep + std::string(-s.exp - 1, '0') + dg;
    const std::size_t nInt = static_cast<std::size_t>(s.exp) + 1;
    if (dg.size() <= nInt) return dg + std::string(nInt - dg.size(), '0');
    return WithDecimals(dg.substr(0, nInt), dg.substr(nInt), loc);
  }
  std::string t = WithDecimals(dg.substr(0, 1), dg.substr(1), loc);
  t += 'E';
  if (s.exp < 0) t += '-';
  return t + IntDigits(std::abs(s.exp));
}

std::string TextE(Ext a, int p, int d, const NumLocale& loc) {
  const SciDigits s = ToSci(a, p);
  std::string t = WithDecimals(s.digits.substr(0, 1), s.digits.substr(1), loc);
  if (d == 0 && s.exp == 0) return t;
  std::string e = IntDigits(std::abs(s.exp));
  if (e.size() < static_cast<std::size_t>(d)) e.insert(0, d - e.size(), '0');
  t += 'E';
  t += s.exp < 0 ? '-' : '+';
  return t + e;
}

// The amount n and symbol s placed by the locale's positive or negative layout.
std::string CurrencyLayout(const std::string& n, const std::string& s, bool negative,
                           const NumLocale& loc) {
  std::string t;
  for (const char* p = negative ? NegCurrencyLayout(loc.negCurrencyFormat)
                                : PosCurrencyLayout(loc.posCurrencyFormat);
       *p; ++p) {
    if (*p == 'S')
      t += s;
    else if (*p == 'N')
      t += n;
    else
      t += (*p == '_') ? ' ' : *p;
  }
  return t;
}

bool StartsWith(const std::string& t, std::size_t i, const std::string& part) {
  return !part.empty() && t.compare(i, part.size(), part) == 0;
}

// "-" followed only by zeros and separators: a value that shows as zero.
bool IsSignedZero(const std::string& t, const NumLocale& loc) {
  if (t.empty() || t[0] != '-') return false;
  std::size_t i = 1;
  while (i < t.size()) {
    if (t[i] == '0') {
      ++i;
    } else if (StartsWith(t, i, loc.decimalSep)) {
      i += loc.decimalSep.size();
    } else if (StartsWith(t, i, loc.thousandSep)) {
      i += loc.thousandSep.size();
    } else {
      return false;
    }
  }
  return true;
}

// Cut to at most n characters; a UTF-8 sequence is never split.
void CutText(std::string& t, std::size_t n) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if ((static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) continue;
    if (++chars > n) {
      t.resize(i);
      return;
    }
  }
}

}  // namespace

std::string FloatText(Ext value, int format, int precision, int digits, const NumLocale& loc) {
  if (std::isnan(value)) return "Nan";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  // Zero shows no sign in any format.
  const bool neg = std::signbit(value) && value != 0;
  const Ext a = std::fabs(value);
  const int p = (precision > 17 || precision == -1) ? 17 : std::max(precision, 1);
  std::string t;
  if (format == fmtE) {
    t = TextE(a, p, std::clamp(digits, 0, 4), loc);
  } else if (format == fmtF || format == fmtNumber || format == fmtCurrency) {
    int d = digits;
    if (d == -1) d = format == fmtCurrency ? loc.currencyDecimals : 2;
    d = std::clamp(d, 0, format == fmtNumber ? 17 : 18);
    std::string intPart, fracPart;
    ToFixed(a, d, intPart, fracPart);
    if (format == fmtNumber || (format == fmtCurrency && !fracPart.empty()))
      intPart = Grouped(intPart, loc.thousandSep);
    t = WithDecimals(std::move(intPart), fracPart, loc);
    if (format == fmtCurrency) {
      const bool shownNegative = neg && t.find_first_of("123456789") != std::string::npos;
      t = CurrencyLayout(t, loc.currency, shownNegative, loc);
      CutText(t, kMaxText);
      return t;
    }
  } else {
    t = TextG(a, p, loc);
  }
  if (neg) t.insert(0, 1, '-');
  if (IsSignedZero(t, loc)) t.erase(0, 1);
  CutText(t, kMaxText);
  return t;
}

}  // namespace varnex::reference
