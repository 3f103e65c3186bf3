// FloatText: the one conversion from an 80-bit value to text. Digits come from
// the exact generator of decdigits.h (never the process locale); the locale's
// separators and currency layouts are applied afterwards.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/decdigits.h"
#include "core/numtext.h"

namespace varnex {

namespace {

// The n digits of v (leading zeros kept) into buf.
void DigitsOf(uint64_t v, int n, char* buf) {
  for (int i = n; i-- > 0; v /= 10) buf[i] = static_cast<char>('0' + v % 10);
}

void AppendInt(std::string& t, int n) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  t.append(buf, r.ptr);
}

// Thousands separators every three digits, counted from the right end.
void AppendGrouped(std::string& t, const char* digits, std::size_t n, const std::string& sep) {
  if (sep.empty() || n <= 3) {
    t.append(digits, n);
    return;
  }
  const std::size_t lead = n % 3 == 0 ? 3 : n % 3;
  t.append(digits, lead);
  for (std::size_t i = lead; i < n; i += 3) {
    t += sep;
    t.append(digits + i, 3);
  }
}

// The mantissa d, separator, ddd (no separator when only one digit).
void AppendMantissa(std::string& t, const char* dg, int n, const NumLocale& loc) {
  t += dg[0];
  if (n > 1) {
    t += loc.decimalSep;
    t.append(dg + 1, static_cast<std::size_t>(n - 1));
  }
}

void AppendG(std::string& t, Ext a, int p, const NumLocale& loc) {
  const SciDigits s = SciRound(a, p);
  char dg[20];
  DigitsOf(s.digits, p, dg);
  int n = p;
  while (n > 1 && dg[n - 1] == '0') --n;
  if (s.exp >= -5 && s.exp < p) {
    if (s.exp < 0) {
      t += '0';
      t += loc.decimalSep;
      t.append(static_cast<std::size_t>(-s.exp - 1), '0');
      t.append(dg, static_cast<std::size_t>(n));
      return;
    }
    const int nInt = s.exp + 1;
    if (n <= nInt) {
      t.append(dg, static_cast<std::size_t>(n));
      t.append(static_cast<std::size_t>(nInt - n), '0');
      return;
    }
    t.append(dg, static_cast<std::size_t>(nInt));
    t += loc.decimalSep;
    t.append(dg + nInt, static_cast<std::size_t>(n - nInt));
    return;
  }
  AppendMantissa(t, dg, n, loc);
  t += 'E';
  if (s.exp < 0) t += '-';
  AppendInt(t, std::abs(s.exp));
}

void AppendE(std::string& t, Ext a, int p, int d, const NumLocale& loc) {
  const SciDigits s = SciRound(a, p);
  char dg[20];
  DigitsOf(s.digits, p, dg);
  AppendMantissa(t, dg, p, loc);
  if (d == 0 && s.exp == 0) return;
  char e[16];
  const auto r = std::to_chars(e, e + sizeof e, std::abs(s.exp));
  const int len = static_cast<int>(r.ptr - e);
  t += 'E';
  t += s.exp < 0 ? '-' : '+';
  if (len < d) t.append(static_cast<std::size_t>(d - len), '0');
  t.append(e, r.ptr);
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
    if (neg) t += '-';
    AppendE(t, a, p, std::clamp(digits, 0, 4), loc);
  } else if (format == fmtF || format == fmtNumber || format == fmtCurrency) {
    int d = digits;
    if (d == -1) d = format == fmtCurrency ? loc.currencyDecimals : 2;
    d = std::clamp(d, 0, format == fmtNumber ? 17 : 18);
    std::string dg;
    const std::size_t nInt = FixedRound(a, d, dg);
    if (neg && format != fmtCurrency) t += '-';
    if (format == fmtNumber || (format == fmtCurrency && d > 0))
      AppendGrouped(t, dg.data(), nInt, loc.thousandSep);
    else
      t.append(dg, 0, nInt);
    if (d > 0) {
      t += loc.decimalSep;
      t.append(dg, nInt, std::string::npos);
    }
    if (format == fmtCurrency) {
      const bool shownNegative = neg && dg.find_first_not_of('0') != std::string::npos;
      t = CurrencyLayout(t, loc.currency, shownNegative, loc);
      CutText(t, kMaxText);
      return t;
    }
  } else {
    if (neg) t += '-';
    AppendG(t, a, p, loc);
  }
  if (IsSignedZero(t, loc)) t.erase(0, 1);
  CutText(t, kMaxText);
  return t;
}

std::string RoundTripText(Ext value, const NumLocale& loc) {
  if (!std::isfinite(value)) return FloatText(value, fmtE, kSciDigitsMax, 4, loc);
  std::string t;
  // A negative zero keeps its sign: the text must give back the same bits.
  if (std::signbit(value)) t += '-';
  char dg[kSciDigitsMax];
  const int exp = SciDigitText(std::fabs(value), kSciDigitsMax, dg);
  AppendMantissa(t, dg, kSciDigitsMax, loc);
  char e[16];
  const auto r = std::to_chars(e, e + sizeof e, std::abs(exp));
  t += 'E';
  t += exp < 0 ? '-' : '+';
  if (r.ptr - e < 4) t.append(static_cast<std::size_t>(4 - (r.ptr - e)), '0');
  t.append(e, r.ptr);
  return t;
}

}  // namespace varnex
