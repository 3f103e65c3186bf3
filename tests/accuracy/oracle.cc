#include "accuracy/oracle.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/numlocale.h"
#include "core/numtext.h"

namespace varnex::accuracy {

namespace {

constexpr long kMinUlpExp = -16445;  // the smallest subnormal

// A decimal as sign, significant digits without trailing zeros and exponent
// E with value = 0.digits * 10^E; zero has no digits.
struct Decimal {
  bool negative = false;
  std::string digits;
  long exponent = 0;
  bool operator==(const Decimal&) const = default;
  std::string Text() const {
    if (digits.empty()) return "0";
    return std::string(negative ? "-" : "") + "0." + digits + "E" + std::to_string(exponent);
  }
};

// Leading zeros are paid for in the exponent, trailing ones are not. The text 0.00081 arrives as
// digits 000081 with exponent 1 and leaves as 81 with exponent -3. Zero loses its sign here, so -0
// equals 0.
void Normalise(Decimal& d) {
  const std::size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) {
    d = Decimal{};
    return;
  }
  d.digits.erase(0, lead);
  d.exponent -= static_cast<long>(lead);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// Reads FloatText's G output: [-]digits[.digits][E[-]digits].
bool ParseShown(std::string_view t, Decimal& d) {
  d = Decimal{};
  std::size_t i = 0;
  if (i < t.size() && t[i] == '-') {
    d.negative = true;
    ++i;
  }
  long intDigits = 0;
  bool point = false;
  for (; i < t.size() && t[i] != 'E'; ++i) {
    if (t[i] == '.') {
      if (point) return false;
      point = true;
    } else if (t[i] >= '0' && t[i] <= '9') {
      d.digits.push_back(t[i]);
      if (!point) ++intDigits;
    } else {
      return false;
    }
  }
  long e = 0;
  if (i < t.size()) {
    ++i;
    bool neg = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
    if (i == t.size()) return false;
    for (; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      e = e * 10 + (t[i] - '0');
    }
    if (neg) e = -e;
  }
  d.exponent = intDigits + e;
  const bool negative = d.negative;
  Normalise(d);
  if (!d.digits.empty()) d.negative = negative;
  return true;
}

long UlpExponent(mpfr_srcptr truth) {
  if (mpfr_zero_p(truth)) return kMinUlpExp;
  const long e = mpfr_get_exp(truth);  // truth = m 2^e, 0.5 <= |m| < 1
  // The last of 64 significant bits is worth 2^(e-64): for a truth of 1, e is 1 and the step
  // 2^-63. Below the normal range the step stops shrinking.
  return e - 64 > kMinUlpExp ? e - 64 : kMinUlpExp;
}

}  // namespace

Ext NearestMultipleOfHalfPi(long double k) {
  Real v;
  Real kk(k);
  mpfr_const_pi(v, MPFR_RNDN);
  mpfr_mul(v, v, kk, MPFR_RNDN);
  mpfr_div_2ui(v, v, 1, MPFR_RNDN);
  return mpfr_get_ld(v, MPFR_RNDN);
}

// The truth is rounded first, so one slightly above the largest value that still rounds to it is
// not beyond.
bool BeyondExtended(mpfr_srcptr truth) { return std::isinf(mpfr_get_ld(truth, MPFR_RNDN)); }

Verdict Judge(Ext shown, mpfr_srcptr truth) {
  Verdict v;
  const long ulpExp = UlpExponent(truth);
  {
    Real d(shown);
    mpfr_sub(d, d, truth, MPFR_RNDN);
    mpfr_abs(d, d, MPFR_RNDN);
    mpfr_mul_2si(d, d, -ulpExp, MPFR_RNDN);
    v.ulps = mpfr_get_d(d, MPFR_RNDU);
  }
  v.shownText = FloatText(shown, fmtG, 14, 4, NumLocale{});
  Decimal shownDec;
  if (!ParseShown(v.shownText, shownDec)) {
    v.wrong = true;
    return v;
  }

  Decimal truthDec;
  if (!mpfr_zero_p(truth)) {
    Real a;
    mpfr_abs(a, truth, MPFR_RNDN);
    // E with 10^(E-1) <= |truth| < 10^E, by the logarithm and then checked.
    Real l;
    mpfr_log10(l, a, MPFR_RNDN);
    mpfr_floor(l, l);
    long e = mpfr_get_si(l, MPFR_RNDN) + 1;
    Real u;
    Real q;
    for (int tries = 0; tries < 3; ++tries) {
      mpfr_set_ui(u, 10, MPFR_RNDN);
      mpfr_pow_si(u, u, e - 14, MPFR_RNDN);
      mpfr_div(q, a, u, MPFR_RNDN);
      // Half a unit of slack on both sides: a truth at a power of ten, whose
      // quotient by the rounded power lands a hair beside 1e13 or 1e14, would
      // otherwise swing between two exponents.
      if (mpfr_cmp_d(q, 1e13 - 0.5) < 0) {
        --e;
      } else if (mpfr_cmp_d(q, 1e14 - 0.5) >= 0) {
        ++e;
      } else {
        break;
      }
    }
    // Distance to the nearest tie, against one ulp of the truth.
    Real f;
    mpfr_frac(f, q, MPFR_RNDN);
    mpfr_sub_d(f, f, 0.5, MPFR_RNDN);
    mpfr_abs(f, f, MPFR_RNDN);
    mpfr_mul(f, f, u, MPFR_RNDN);
    mpfr_mul_2si(f, f, -ulpExp, MPFR_RNDN);
    v.nearTie = mpfr_cmp_ui(f, 1) <= 0;
    Real r;
    mpfr_round(r, q);  // half away from zero, as FloatText rounds
    const unsigned long n = mpfr_get_ui(r, MPFR_RNDN);
    truthDec.negative = mpfr_sgn(truth) < 0;
    truthDec.digits = std::to_string(n);
    truthDec.exponent = e - 14 + static_cast<long>(truthDec.digits.size());
    const bool negative = truthDec.negative;
    Normalise(truthDec);
    truthDec.negative = negative;
  }
  v.truthText = truthDec.Text();
  v.wrong = !(shownDec == truthDec) && !v.nearTie;
  return v;
}

}  // namespace varnex::accuracy
