// The exact digit generator against the earlier std::to_chars path, over many
// random extended values in every format, precision and digit count.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "core/decdigits.h"
#include "core/floattext_reference.h"
#include "core/numtext.h"

namespace varnex {
namespace {

// Supplies the test values. The kinds take turns, so six calls to Next in a row cover each of them
// once, and the seed makes a failing run repeatable with the same standard library.
class Values {
 public:
  explicit Values(uint64_t seed) : rng_(seed) {}

  // Alternates between kinds of values that exercise different digit paths.
  Ext Next() {
    switch (kind_++ % 6) {
      case 0:  // any bit pattern over the whole exponent range, denormals included
        // Setting the top bit gives a full 64-bit significand. The -63 in both limits makes the
        // picked exponent that of the leading bit, from 2^-16445, the smallest denormal, up to
        // 2^16383.
        return std::ldexp(static_cast<Ext>(rng_() | (1ull << 63)), Pick(-16445 - 63, 16383 - 63));
      case 1:  // everyday magnitudes
        return std::ldexp(static_cast<Ext>(rng_() | (1ull << 63)), Pick(-63 - 70, -63 + 70));
      case 2: {  // short decimals: their digits end in runs of 0 or 9 once rounded
        char buf[40];
        const int digits = Pick(1, 21);
        int n = 0;
        // For the first digit the lower limit is i == 0, that is 1, so the number has no leading
        // zero and really has the chosen count of digits.
        for (int i = 0; i < digits; ++i) buf[n++] = static_cast<char>('0' + Pick(i == 0, 9));
        buf[n++] = 'e';
        n = static_cast<int>(std::to_chars(buf + n, buf + sizeof buf, Pick(-40, 40)).ptr - buf);
        Ext v = 0;
        std::from_chars(buf, buf + n, v);
        return v;
      }
      case 3:  // exact ties: halves, quarters and eighths of integers
        return std::ldexp(static_cast<Ext>(Pick(0, 1 << 30) * 2 + 1), -Pick(1, 3)) *
               (Pick(0, 1) ? 1 : std::pow(10.0L, Pick(0, 12)));
      case 4: {  // next to a power of ten
        // The neighbour below has digits that start with a run of nines, so rounding it carries
        // through to a new leading 1.
        const Ext p = std::pow(10.0L, Pick(-4930, 4930));
        return Pick(0, 1) ? std::nextafter(p, 0.0L) : std::nextafter(p, HUGE_VALL);
      }
      default:  // the extremes
        return Pick(0, 1) ? std::ldexp(static_cast<Ext>(Pick(1, 1000)), -16445)
                          : std::nextafter(HUGE_VALL, 0.0L) / static_cast<Ext>(Pick(1, 1000));
    }
  }
  // Both ends are included. All random choices of the class go through rng_, so an added or
  // removed call changes the values that follow.
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  std::mt19937_64 rng_;
  int kind_ = 0;
};

std::string Describe(Ext v, int format, int precision, int digits) {
  char buf[80];
  // Hexadecimal text shows the value exactly, so a failing one can be rebuilt bit for bit.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
  return std::string(buf, r.ptr) + " format " + std::to_string(format) + " P " +
         std::to_string(precision) + " D " + std::to_string(digits);
}

TEST(FloatTextDiff, SameTextAsTheEarlierPathForRandomValues) {
  NumLocale comma;
  comma.decimalSep = ",";
  comma.thousandSep = "\xE2\x80\xAF";
  comma.currency = "\xE2\x82\xAC";
  comma.posCurrencyFormat = 3;
  comma.negCurrencyFormat = 8;
  const NumLocale dot;
  Values values(20261215);
  int mismatches = 0;
  // The limit is tested once per value, so a broken build stops after about 20 reports instead of
  // flooding the log.
  for (int i = 0; i < 20000 && mismatches < 20; ++i) {
    const Ext v = values.Pick(0, 1) ? values.Next() : -values.Next();
    // Each seventh value uses the locale whose separator and currency sign take three bytes each,
    // which tests that lengths are counted properly in bytes and characters.
    const NumLocale& loc = i % 7 == 0 ? comma : dot;
    for (int format = fmtG; format <= fmtCurrency; ++format) {
      // Thousands of fixed digits are slow in the earlier path: sample them.
      if (format >= fmtF && std::fabs(v) > 1E40L && i % 10 != 0) continue;
      // Both ranges go past what the formats accept. The reference turns precision -1 or above 17
      // into 17 and 0 into 1, and it limits digits to 4, 17 or 18 by format, so these limits are
      // compared as well.
      const int precision = values.Pick(-1, 21), digits = values.Pick(-1, 20);
      const std::string want = reference::FloatText(v, format, precision, digits, loc);
      const std::string got = FloatText(v, format, precision, digits, loc);
      if (got != want) ++mismatches;
      EXPECT_EQ(got, want) << Describe(v, format, precision, digits);
    }
  }
}

TEST(FloatTextDiff, EveryPrecisionOfGAndE) {
  Values values(7);
  const NumLocale loc;
  for (int i = 0; i < 1000; ++i) {
    const Ext v = values.Next();
    for (int p = 1; p <= 17; ++p)
      for (int format : {fmtG, fmtE})
        ASSERT_EQ(FloatText(v, format, p, 4, loc), reference::FloatText(v, format, p, 4, loc))
            << Describe(v, format, p, 4);
  }
}

TEST(DecimalDigits, RoundsExactTiesAwayFromZeroAndCarriesIntoTheExponent) {
  // The digits form one integer of n digits with the point after the first, scaled by 10^exp.
  // Rounding 9.5 to one digit gives 10, which is stored as digits 1 with exp 1.
  struct Case {
    const char* name;
    Ext value;
    int n;
    uint64_t digits;
    int exp;
  } cases[] = {
      {"2.5 to 1", 2.5L, 1, 3, 0},
      {"0.125 to 2", 0.125L, 2, 13, -1},
      {"9.95 to 2 (just below the tie)", 9.95L, 2, 99, 0},
      {"9.5 to 1", 9.5L, 1, 1, 1},
      {"999999.5 to 6", 999999.5L, 6, 100000, 6},
      {"1 to 18", 1.0L, 18, 100000000000000000ull, 0},
      {"smallest denormal", std::ldexp(1.0L, -16445), 5, 36452, -4951},
      {"largest", LDBL_MAX, 17, 11897314953572318ull, 4932},
  };
  for (const Case& c : cases) {
    const SciDigits s = SciRound(c.value, c.n);
    EXPECT_EQ(s.digits, c.digits) << c.name;
    EXPECT_EQ(s.exp, c.exp) << c.name;
  }
  std::string t;
  // The text has no decimal point; the returned count tells how many digits stand before it, so
  // "013" with 1 means 0.13. A carry is included: 999.5 without decimals gives "1000" and 4.
  EXPECT_EQ(FixedRound(0.125L, 2, t), 1u);
  EXPECT_EQ(t, "013");
  t.clear();
  EXPECT_EQ(FixedRound(99.9995L, 3, t), 2u);
  EXPECT_EQ(t, "99999");  // the binary value lies a little below 99.9995
  t.clear();
  EXPECT_EQ(FixedRound(99.9375L, 3, t), 2u);
  EXPECT_EQ(t, "99938");
  t.clear();
  EXPECT_EQ(FixedRound(999.5L, 0, t), 4u);
  EXPECT_EQ(t, "1000");
}

TEST(DecimalDigits, ShortDecimalsAreTheNearestValueAsFromCharsGivesIt) {
  std::mt19937_64 rng(99);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int taken = 0;
  for (int i = 0; i < 200000; ++i) {
    std::string t;
    const int whole = pick(0, 12), frac = pick(0, 12);
    for (int k = 0; k < whole; ++k) t += static_cast<char>('0' + pick(0, 9));
    if (frac > 0 || pick(0, 1)) t += '.';
    for (int k = 0; k < frac; ++k) t += static_cast<char>('0' + pick(0, 9));
    // Trailing zeros, as full-precision texts of round values carry them.
    if (t.find('.') != std::string::npos && pick(0, 1)) t.append(pick(1, 12), '0');
    if (pick(0, 2) == 0)
      t += "E" + std::string(pick(0, 1) ? "-" : "") + std::to_string(pick(0, 40));
    Ext want = -1, got = -1;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), want);
    // ShortDecimal may decline a text, and that is no failure here. Once it accepts one,
    // std::from_chars must have read the whole text and both values must be equal.
    if (ShortDecimal(t, got)) {
      ++taken;
      ASSERT_TRUE(r.ec == std::errc() && r.ptr == t.data() + t.size()) << t;
      ASSERT_EQ(got, want) << t;
    }
  }
  // Without this count, a function that declined everything would pass the loop.
  EXPECT_GT(taken, 100000);
  // Not all of these are malformed: 1E28 and the 20-digit integer are proper numbers that the
  // function still declines. The output must then keep its earlier value, here 7.
  const char* const others[] = {
      "", ".", "E5", "1E", "1E+", "12345678901234567890", "1E28", "1.5x", "1.00000000000000000001"};
  for (const char* t : others) {
    Ext v = 7;
    EXPECT_FALSE(ShortDecimal(t, v)) << t;
    EXPECT_EQ(v, 7) << t;
  }
}

}  // namespace
}  // namespace varnex
