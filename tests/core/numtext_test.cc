/*
 * Pins the exact text that the number formatting and scanning helpers produce, mostly by running
 * tables of inputs against literal strings. FloatText is covered first, for each format constant,
 * several locales, rounding, special values and length limits. Its output then feeds some of the
 * StackLine tests, which cover joining, shortening and aligning a cell's two parts. The rest
 * covers cell text, integer and hex conversion, trimming, and cuts of UTF-8 text. The tests share
 * nothing but constant locales and small helpers, so they can run in any order.
 */
#include "core/numtext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>

namespace varnex {
namespace {

// A const object with no initializer compiles only while NumLocale supplies its own starting
// values, and the expected strings below depend on those defaults.
const NumLocale kDot;  // "." decimal, "," thousands, "$", 2 decimals

// Layout 3 puts the symbol after the number with a space, and layout 8 does the same behind a
// leading minus. The decimals for currency stay at the default, so a digits value of -1 still
// gives two.
NumLocale CommaLocale() {
  NumLocale l;
  l.decimalSep = ",";
  l.thousandSep = ".";
  l.currency = "\xE2\x82\xAC";  // euro sign
  l.posCurrencyFormat = 3;
  l.negCurrencyFormat = 8;
  return l;
}

// A separator longer than one byte makes a count of characters differ from a count of bytes, which
// the length test further down relies on.
NumLocale NarrowSpaceLocale() {
  NumLocale l;
  l.decimalSep = ",";
  l.thousandSep = "\xE2\x80\xAF";  // narrow no-break space, three bytes
  return l;
}

// Kept as a string to be concatenated, because a digit written straight after \xAF in a literal
// would be read as part of the hex escape.
const std::string kNnbsp = "\xE2\x80\xAF";

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so the three-byte separator
// counts as one. This suits well-formed text; a stray continuation byte adds nothing here, while
// varnex::Utf8Length counts it as one.
std::size_t Utf8Chars(const std::string& t) {
  std::size_t n = 0;
  for (char c : t) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// One FloatText call and its expected text. The meaning of digits depends on the format: decimals
// for fmtF, fmtNumber and fmtCurrency, minimum exponent digits for fmtE.
struct FloatCase {
  const char* name;
  Ext value;
  int format, precision, digits;
  const char* text;
};

// The size is passed separately because the array decays to a pointer. EXPECT_EQ does not stop the
// loop, so one run reports each failing row by its name.
void CheckFloatCases(const FloatCase* cases, std::size_t n, const NumLocale& loc) {
  for (std::size_t i = 0; i < n; ++i) {
    const FloatCase& c = cases[i];
    EXPECT_EQ(FloatText(c.value, c.format, c.precision, c.digits, loc), c.text) << c.name;
  }
}

// The G rows pin where plain notation ends: with 14 digits 1E13 is written out and 1E14 is not,
// and 0.00001 is still plain while 1E-6 is not. The choice follows rounding: 99999.96 at 5 digits
// becomes 100000, one integer digit too many, so it prints as 1E5.
TEST(FloatText, ExamplesAndRoundingWithDotLocale) {
  // Ties go away from zero, but only when the stored binary value is an exact tie: 0.125 gives
  // 0.13, while 99.95 is stored slightly low and gives 99.9. A minus sign disappears when the
  // rounded digits are all zero, as for -0.001 with two decimals.
  const FloatCase cases[] = {
      {"1234.5 G14", 1234.5L, fmtG, 14, 4, "1234.5"},
      {"1/3 G14", 1.0L / 3, fmtG, 14, 4, "0.33333333333333"},
      {"1E13 G14", 1E13L, fmtG, 14, 4, "10000000000000"},
      {"1E14 G14", 1E14L, fmtG, 14, 4, "1E14"},
      {"0.000012 G14", 0.000012L, fmtG, 14, 4, "0.000012"},
      {"0.0000012 G14", 0.0000012L, fmtG, 14, 4, "1.2E-6"},
      {"-2.5E-10 G14", -2.5E-10L, fmtG, 14, 4, "-2.5E-10"},
      {"-0 G14", -0.0L, fmtG, 14, 4, "0"},
      {"1E-5 G14", 1E-5L, fmtG, 14, 4, "0.00001"},
      {"1E-6 G14", 1E-6L, fmtG, 14, 4, "1E-6"},
      {"-0.0000123 G14", -0.0000123L, fmtG, 14, 4, "-0.0000123"},
      {"123456789012345678 G14", 123456789012345678.0L, fmtG, 14, 4, "1.2345678901235E17"},
      {"9.99999999999999999 G14 rounds up", 9.99999999999999999L, fmtG, 14, 4, "10"},
      {"99999.96 G5 rounds into exponent", 99999.96L, fmtG, 5, 4, "1E5"},
      {"0.0000099999999 G3 leaves exponent", 0.0000099999999L, fmtG, 3, 4, "0.00001"},
      {"123456 G3", 123456.0L, fmtG, 3, 4, "1.23E5"},
      {"1/3 G-1 means 17", 1.0L / 3, fmtG, -1, 4, "0.33333333333333333"},
      {"1/3 G30 means 17", 1.0L / 3, fmtG, 30, 4, "0.33333333333333333"},
      {"smallest subnormal G14", std::numeric_limits<Ext>::denorm_min(), fmtG, 14, 4,
       "3.6451995318825E-4951"},
      {"1234.5 E5,4", 1234.5L, fmtE, 5, 4, "1.2345E+0003"},
      {"1234.5 E5,2", 1234.5L, fmtE, 5, 2, "1.2345E+03"},
      {"1234.5 E5,0", 1234.5L, fmtE, 5, 0, "1.2345E+3"},
      {"1234.5 E5,9 acts as 4", 1234.5L, fmtE, 5, 9, "1.2345E+0003"},
      {"1234.5 E25 means 17", 1234.5L, fmtE, 25, 2, "1.2345000000000000E+03"},
      {"1.5 E3,0 exponent 0 dropped", 1.5L, fmtE, 3, 0, "1.50"},
      {"0 E5,0", 0.0L, fmtE, 5, 0, "0.0000"},
      {"0 E5,1", 0.0L, fmtE, 5, 1, "0.0000E+0"},
      {"-0 E5,0 loses its sign", -0.0L, fmtE, 5, 0, "0.0000"},
      {"-0 E5,4 shows no sign", -0.0L, fmtE, 5, 4, "0.0000E+0000"},
      {"1234.5 E4 tie rounds away from zero", 1234.5L, fmtE, 4, 4, "1.235E+0003"},
      {"-1234.5 E4 tie rounds away from zero", -1234.5L, fmtE, 4, 4, "-1.235E+0003"},
      {"2.5 f0 tie rounds up", 2.5L, fmtF, 14, 0, "3"},
      {"-2.5 f0 tie rounds down", -2.5L, fmtF, 14, 0, "-3"},
      {"0.125 f2 tie", 0.125L, fmtF, 14, 2, "0.13"},
      {"99.96 f1 carry into integer", 99.96L, fmtF, 14, 1, "100.0"},
      {"99.95 f1 is below the tie in binary", 99.95L, fmtF, 14, 1, "99.9"},
      {"0.5 f0 tie", 0.5L, fmtF, 14, 0, "1"},
      {"12.5 G2 tie", 12.5L, fmtG, 2, 4, "13"},
      {"0.5 E1,2 no separator", 0.5L, fmtE, 1, 2, "5E-01"},
      {"-1E-300 E3,2 all exponent digits", -1E-300L, fmtE, 3, 2, "-1.00E-300"},
      {"9.999996 E5,4 exponent goes up", 9.999996L, fmtE, 5, 4, "1.0000E+0001"},
      {"99999.999 E5,0", 99999.999L, fmtE, 5, 0, "1.0000E+5"},
      {"3.14159 f4", 3.14159L, fmtF, 14, 4, "3.1416"},
      {"3.14159 f-1 means 2", 3.14159L, fmtF, 14, -1, "3.14"},
      {"0.5 f25 means 18", 0.5L, fmtF, 14, 25, "0.500000000000000000"},
      {"2.75 f0", 2.75L, fmtF, 14, 0, "3"},
      {"-1.5 f1", -1.5L, fmtF, 14, 1, "-1.5"},
      {"-0.001 f2 shows no sign", -0.001L, fmtF, 14, 2, "0.00"},
      {"-0.4 f0 shows no sign", -0.4L, fmtF, 14, 0, "0"},
      {"999.999 f2 rounds up", 999.999L, fmtF, 14, 2, "1000.00"},
      {"1234567.891 #2", 1234567.891L, fmtNumber, 14, 2, "1,234,567.89"},
      {"-1234567.891 #2", -1234567.891L, fmtNumber, 14, 2, "-1,234,567.89"},
      {"-123.4 #1 no separator after sign", -123.4L, fmtNumber, 14, 1, "-123.4"},
      {"-123456 #0", -123456.0L, fmtNumber, 14, 0, "-123,456"},
      {"1000 #-1 means 2", 1000.0L, fmtNumber, 14, -1, "1,000.00"},
      {"1 #20 means 17", 1.0L, fmtNumber, 14, 20, "1.00000000000000000"},
      {"-0.001 #2 shows no sign", -0.001L, fmtNumber, 14, 2, "0.00"},
      {"999999.996 #2 rounds up", 999999.996L, fmtNumber, 14, 2, "1,000,000.00"},
  };
  CheckFloatCases(cases, std::size(cases), kDot);
}

// The decimal and thousands separators swap roles here, so a hard-coded point or comma in any of
// these formats would show up.
TEST(FloatText, CommaAndMultiByteSeparators) {
  const NumLocale comma = CommaLocale();
  const FloatCase commaCases[] = {
      {"1234.5 G14", 1234.5L, fmtG, 14, 4, "1234,5"},
      {"0.0000012 G14", 0.0000012L, fmtG, 14, 4, "1,2E-6"},
      {"1234.5 E5,2", 1234.5L, fmtE, 5, 2, "1,2345E+03"},
      {"3.14159 f4", 3.14159L, fmtF, 14, 4, "3,1416"},
      {"1234567.891 #2", 1234567.891L, fmtNumber, 14, 2, "1.234.567,89"},
      {"-0.001 #2 shows no sign", -0.001L, fmtNumber, 14, 2, "0,00"},
      {"1234.5 EUR", 1234.5L, fmtCurrency, 14, -1, "1.234,50 \xE2\x82\xAC"},
      {"-1234.5 EUR", -1234.5L, fmtCurrency, 14, -1, "-1.234,50 \xE2\x82\xAC"},
  };
  CheckFloatCases(commaCases, std::size(commaCases), comma);

  const NumLocale narrow = NarrowSpaceLocale();
  // The whole three-byte separator must appear between groups, and the decimal comma must stay
  // independent of it.
  EXPECT_EQ(FloatText(1234567.891L, fmtNumber, 14, 2, narrow),
            "1" + kNnbsp + "234" + kNnbsp + "567,89");
  EXPECT_EQ(FloatText(-1000.0L, fmtNumber, 14, 0, narrow), "-1" + kNnbsp + "000");
  EXPECT_EQ(FloatText(-0.001L, fmtNumber, 14, 2, narrow), "0,00");
}

// The array index is the layout code itself, so the order of the strings is part of the test.
TEST(FloatText, CurrencyLayouts) {
  NumLocale loc;
  loc.currency = "Kr";
  const char* positive[4] = {"Kr1,234.50", "1,234.50Kr", "Kr 1,234.50", "1,234.50 Kr"};
  for (int code = 0; code < 4; ++code) {
    loc.posCurrencyFormat = code;
    EXPECT_EQ(FloatText(1234.5L, fmtCurrency, 14, 2, loc), positive[code]) << "positive " << code;
  }
  // Codes 0, 4, 14 and 15 show the sign as parentheses, the others as a minus whose place varies.
  // The value must not round to zero, since that would select the positive layout instead.
  const char* negative[16] = {
      "(Kr1,234.50)", "-Kr1,234.50",  "Kr-1,234.50",   "Kr1,234.50-",
      "(1,234.50Kr)", "-1,234.50Kr",  "1,234.50-Kr",   "1,234.50Kr-",
      "-1,234.50 Kr", "-Kr 1,234.50", "1,234.50 Kr-",  "Kr 1,234.50-",
      "Kr -1,234.50", "1,234.50- Kr", "(Kr 1,234.50)", "(1,234.50 Kr)",
  };
  for (int code = 0; code < 16; ++code) {
    loc.negCurrencyFormat = code;
    EXPECT_EQ(FloatText(-1234.5L, fmtCurrency, 14, 2, loc), negative[code]) << "negative " << code;
  }
}

// Layout 0 uses parentheses, so a result without them proves that the positive layout was picked.
// That choice is made after rounding: -0.001 at two decimals is positive, -0.6 at none becomes
// (Kr1). With no decimals the thousands separators go too, unlike fmtNumber, which keeps them in
// -123,456.
TEST(FloatText, CurrencyDecimalsAndSign) {
  NumLocale loc;
  loc.currency = "Kr";
  loc.currencyDecimals = 3;
  loc.negCurrencyFormat = 0;
  const FloatCase cases[] = {
      {"-1 means locale decimals", 1234.5L, fmtCurrency, 14, -1, "Kr1,234.500"},
      {"20 means 18", 1.0L, fmtCurrency, 14, 20, "Kr1.000000000000000000"},
      {"no separators without decimals", 1234567.0L, fmtCurrency, 14, 0, "Kr1234567"},
      {"-0.001 rounds to zero: positive", -0.001L, fmtCurrency, 14, 2, "Kr0.00"},
      {"-0 positive", -0.0L, fmtCurrency, 14, 2, "Kr0.00"},
      {"-0.6 rounds to -1", -0.6L, fmtCurrency, 14, 0, "(Kr1)"},
  };
  CheckFloatCases(cases, std::size(cases), loc);
}

// The loop needs the format constants to be consecutive from fmtG to fmtCurrency. A format
// numbered outside that range would not be tested.
TEST(FloatText, SpecialValuesInEveryFormat) {
  const Ext inf = std::numeric_limits<Ext>::infinity();
  for (int format = fmtG; format <= fmtCurrency; ++format) {
    EXPECT_EQ(FloatText(std::numeric_limits<Ext>::quiet_NaN(), format, 14, 4, kDot), "Nan")
        << format;
    // Infinity carries an explicit plus, and neither separators nor a currency symbol are added to
    // special values.
    EXPECT_EQ(FloatText(inf, format, 14, 4, kDot), "+Inf") << format;
    EXPECT_EQ(FloatText(-inf, format, 14, 4, kDot), "-Inf") << format;
  }
}

TEST(FloatText, HugeFixedValuesAreCutAt255) {
  // The nearest extended value to 1E4000 lies just below it, so its exact digits begin with nines.
  // The cut falls long before the decimal point, which is why the text holds digits alone.
  const std::string f = FloatText(1E4000L, fmtF, 14, 2, kDot);
  ASSERT_EQ(f.size(), 255u);
  EXPECT_EQ(f.substr(0, 10), "9999999999");
  EXPECT_EQ(f.find_first_not_of("0123456789"), std::string::npos);

  // The minus sign counts towards the 255 characters.
  const std::string m = FloatText(-LDBL_MAX, fmtF, 14, 18, kDot);
  ASSERT_EQ(m.size(), 255u);
  EXPECT_EQ(m.substr(0, 12), "-11897314953");

  NumLocale loc;
  loc.negCurrencyFormat = 0;
  // The limit applies to the finished layout, so the opening parenthesis, the symbol and the
  // separators use up characters as well.
  const std::string c = FloatText(-LDBL_MAX, fmtCurrency, 14, 2, loc);
  ASSERT_EQ(c.size(), 255u);
  EXPECT_EQ(c.substr(0, 10), "($1,189,73");

  // The cut counts characters and never splits a separator.
  const std::string g = FloatText(1E4000L, fmtNumber, 14, 0, NarrowSpaceLocale());
  // The value has 4000 digits, so the first group is a single 9. The other 254 characters hold 63
  // groups of separator plus three digits, then one separator and one digit, so the text ends in a
  // digit.
  EXPECT_EQ(Utf8Chars(g), 255u);
  EXPECT_EQ(g.substr(0, 7), "9" + kNnbsp + "999");
  EXPECT_TRUE(g.back() >= '0' && g.back() <= '9');
}

// The arguments are real text, imaginary text, whether the imaginary part counts, the width, and
// an index that -1 leaves out. Text is right-aligned: "3 j4" takes 4 of 28 columns, leaving 24
// blanks.
TEST(StackLine, RealAndComplexLines) {
  const NumFormatSettings view;
  Cell zero = CellInit();
  EXPECT_EQ(StackLine(CellPartText(zero, false, view, kDot), CellPartText(zero, true, view, kDot),
                      zero.ImValid, 28, -1),
            std::string(27, ' ') + "0");

  EXPECT_EQ(StackLine("3", "4", true, 28, -1), std::string(24, ' ') + "3 j4");
  // The sign of the imaginary part moves in front of the j.
  EXPECT_EQ(StackLine("3", "-4", true, 28, -1), std::string(23, ' ') + "3 -j4");
  EXPECT_EQ(StackLine(" 3\t", "\t4 ", true, 28, -1), std::string(24, ' ') + "3 j4");
  // The imaginary text is ignored for a real cell.
  EXPECT_EQ(StackLine("3", "4", false, 28, -1), std::string(27, ' ') + "3");
}

// In these complex lines digits are taken off until the text fits the width less four columns. At
// width 28 the limit is 24: lengths 19 and 18 plus " j" make 39, so 15 digits go, one at a time
// from the longer part, leaving 11 and 11. The digits come from before the exponent, which
// survives whole.
TEST(StackLine, ShortensLongerPartFirstAndKeepsExponents) {
  const std::string re = FloatText(1.2345678901234E-10L, fmtG, 14, 4, kDot);
  const std::string im = FloatText(9.8765432109876E+20L, fmtG, 14, 4, kDot);
  ASSERT_EQ(re, "1.2345678901234E-10");
  ASSERT_EQ(im, "9.8765432109876E20");
  EXPECT_EQ(StackLine(re, im, true, 28, -1), "    1.23456E-10 j9.876543E20");
  EXPECT_EQ(StackLine(re, "-" + im, true, 28, -1), "    1.23456E-10 -j9.87654E20");
  // Equal lengths: the imaginary part goes first.
  EXPECT_EQ(StackLine("1.25", "2.25", true, 13, -1), "    1.25 j2.2");
  // No more than 29 digits are taken off.
  EXPECT_EQ(StackLine("0.123456789012345678901234567890123456789", "1", true, 10, -1),
            "0.1234567890 j1");
  // Comma decimal separators are shortened the same way.
  EXPECT_EQ(StackLine("1,234", "2,5", true, 13, -1), "    1,23 j2,5");
}

// Integer digits are not dropped, as that would change the magnitude. The line then stays longer
// than the requested width, here 32 characters for 28.
TEST(StackLine, PartsThatCannotBeShortened) {
  EXPECT_EQ(StackLine("-12345678901234", "-12345678901234", true, 28, -1),
            "-12345678901234 -j12345678901234");
  // An exponent at position 5 or earlier blocks shortening of that part.
  EXPECT_EQ(StackLine("-1.5E-300", "2", true, 10, -1), "-1.5E-300 j2");
  // The E stands at position 6, so one digit can go. That moves it to position 5 and shortening
  // stops, although the line is still too long.
  EXPECT_EQ(StackLine("-1.25E-300", "2", true, 10, -1), "-1.2E-300 j2");
}

// The index takes three columns in front of the width and keeps its last three digits, so 1234
// shows as 234. A width of 5 acts as 10 and one of 500 as 80. Text of a real cell is cut at the
// right edge instead of being shortened before its exponent.
TEST(StackLine, WidthIndexAndCut) {
  EXPECT_EQ(StackLine("1.5", "", false, 28, 7), "  7" + std::string(25, ' ') + "1.5");
  EXPECT_EQ(StackLine("1.5", "2", true, 28, 123), "123" + std::string(22, ' ') + "1.5 j2");
  EXPECT_EQ(StackLine("0", "", false, 28, 1234), "234" + std::string(27, ' ') + "0");
  EXPECT_EQ(StackLine("12345678901234567890", "", false, 5, -1), "1234567890");
  EXPECT_EQ(StackLine("1", "", false, 500, -1), std::string(79, ' ') + "1");
  EXPECT_EQ(StackLine("1.2345678901234567E+0003", "", false, 10, -1), "1.23456789");
  // A multi-byte currency symbol takes one column.
  EXPECT_EQ(StackLine("5 \xE2\x82\xAC", "", false, 10, -1), std::string(7, ' ') + "5 \xE2\x82\xAC");
}

// Entry text writes a negative imaginary part as "3-j4" without a blank, whereas StackLine writes
// "3 -j4".
TEST(CellText, EntryTextAndParts) {
  Cell c = CellInit();
  c.Re = 3;
  c.Im = 4;
  c.ImValid = true;
  EXPECT_EQ(CellEntryText(c, fmtG, kDot), "3 j4");
  c.Kind = kindDeg;
  EXPECT_EQ(CellEntryText(c, fmtG, kDot), "3 j4");
  c.Im = -4;
  EXPECT_EQ(CellEntryText(c, fmtG, kDot), "3-j4");
  c.ImValid = false;
  EXPECT_EQ(CellEntryText(c, fmtG, kDot), "3");

  Cell third = CellInit();
  third.Re = 1.0L / 3;
  // Entry text takes no precision argument: G and E show 17 significant digits, F shows four
  // decimals.
  EXPECT_EQ(CellEntryText(third, fmtG, kDot), "0.33333333333333333");
  EXPECT_EQ(CellEntryText(third, fmtE, kDot), "3.3333333333333333E-0001");
  EXPECT_EQ(CellEntryText(third, fmtF, kDot), "0.3333");

  Cell p = CellInit();
  p.Re = 1234.5L;
  p.Im = -2;
  // The fields are format, precision and digits. CellPartText returns the imaginary text without
  // regard to ImValid, which p never sets, so leaving that part out is up to the caller.
  const NumFormatSettings fixed2{fmtF, 14, 2};
  EXPECT_EQ(CellPartText(p, false, fixed2, kDot), "1234.50");
  EXPECT_EQ(CellPartText(p, true, fixed2, kDot), "-2.00");
}

// Both functions right-align the number and keep its last characters: three plus a trailing blank,
// or seven. A sign that no longer fits is dropped, so -100 gives "100 " and -1234567 gives
// "1234567".
TEST(SmallHelpers, IntTexts) {
  const struct {
    int32_t n;
    const char* four;
    const char* seven;
  } cases[] = {
      {5, "  5 ", "      5"},       {32, " 32 ", "     32"},       {-1, " -1 ", "     -1"},
      {0, "  0 ", "      0"},       {299, "299 ", "    299"},      {1234, "234 ", "   1234"},
      {-99, "-99 ", "    -99"},     {-100, "100 ", "   -100"},     {-12, "-12 ", "    -12"},
      {-123456, "456 ", "-123456"}, {-1234567, "567 ", "1234567"}, {INT32_MIN, "648 ", "7483648"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntText4(c.n), c.four) << c.n;
    EXPECT_EQ(IntText7(c.n), c.seven) << c.n;
  }
  EXPECT_EQ(HexText4(16383), "3FFF");
  EXPECT_EQ(HexText4(0), "0000");
  EXPECT_EQ(HexText4(0xABCD), "ABCD");
}

// Leading characters that are not digits are skipped, and a later one ends the number, except that
// a minus negates it and scanning goes on: "12-3" gives -123. Overflow wraps modulo 2^32, so
// 4294967297 gives 1.
TEST(SmallHelpers, IntScan) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"12", 12},
      {"abc12x5", 12},
      {"-7", -7},
      {"12-3", -123},
      {"x", 0},
      {"-", 0},
      {"", 0},
      {"a-b5", -5},
      {" 42 ", 42},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MIN},
      {"4294967297", 1},
      {"-2147483648", INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(IntScan(c.text), c.value) << c.text;
}

// The start is 1-based. A character that is no hex digit, or a position outside the text, counts
// as digit 0: "3FFFx" gives 0x3FFF0 and "AB" from 0 gives 0xA. A count of 0 still reads one digit,
// and with more than eight the high digits are shifted out.
TEST(SmallHelpers, HexScan) {
  const struct {
    const char* text;
    int start, count;
    int32_t value;
  } cases[] = {
      {"3FFFx", 1, 5, 0x3FFF0}, {"3fff", 1, 4, 0x3FFF},  {"xx1A", 3, 2, 0x1A},
      {"12", 1, 0, 1},          {"FFFFFFFF", 1, 8, -1},  {"123456789", 1, 9, 0x23456789},
      {"1", 1, 3, 0x100},       {"1", 1, 1000000000, 0}, {"AB", 0, 2, 0xA},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HexScan(c.text, c.start, c.count), c.value)
        << c.text << " from " << c.start << " count " << c.count;
}

// Only ASCII letters change case, so the bytes of a multi-byte character pass through intact.
// TrimBlanks also turns an inner tab into a blank.
TEST(SmallHelpers, UpperAndTrim) {
  EXPECT_EQ(UpperAZ("abcXYZ 1\xC3\xA4"), "ABCXYZ 1\xC3\xA4");
  EXPECT_EQ(TrimBlanks(" \t a\tb \t"), "a b");
  EXPECT_EQ(TrimBlanks("\t \t"), "");
  EXPECT_EQ(TrimBlanks("x"), "x");
}

}  // namespace
}  // namespace varnex

// Utf8Left limits characters and Utf8LeftBytes limits bytes. With the byte limit, a character that
// does not fit whole is left out: 3 bytes hold one two-byte character.
TEST(Utf8Cuts, NeverSplitACharacter) {
  const std::string pi = "\xCF\x80";  // two bytes
  EXPECT_EQ(varnex::Utf8Length(pi + "a" + pi), 3u);
  EXPECT_EQ(varnex::Utf8Left(pi + pi + pi, 2), pi + pi);
  EXPECT_EQ(varnex::Utf8LeftBytes(pi + pi, 3), pi);
  EXPECT_EQ(varnex::Utf8LeftBytes(pi + pi, 4), pi + pi);
  EXPECT_EQ(varnex::Utf8LeftBytes("abc", 2), "ab");
}

// Counting each malformed byte as one character keeps the length well defined for any input. In
// the second row the literal is split because "a" is itself a hex digit and would extend the
// escape.
TEST(Utf8Cuts, MalformedBytesCountOneEach) {
  const std::string euro = "\xE2\x82\xAC";
  struct Case {
    const char* what;
    std::string text;
    std::size_t length;
  } cases[] = {
      {"stray continuation bytes", std::string(10, '\x80'), 10},
      {"a lead without its continuation",
       "\xE2"
       "a",
       2},
      {"a cut-off sequence at the end", "a\xE2\x82", 3},
      {"overlong lead bytes", "\xC0\xAF", 2},
      {"valid among invalid", "\xFF" + euro + "\xFE", 3},
  };
  for (const Case& k : cases) EXPECT_EQ(varnex::Utf8Length(k.text), k.length) << k.what;
  // A limit in characters bounds the bytes of any text.
  const std::string junk(10'000'000, '\x80');
  // If stray bytes counted as nothing, a limit of 254 would let all ten million through.
  EXPECT_EQ(varnex::Utf8Left(junk, 254).size(), 254u);
  EXPECT_EQ(varnex::Utf8Left(junk + euro, 10'000'001), junk + euro);
  // The valid sequence uses one of the three characters and two stray bytes use the others, so
  // five bytes remain.
  EXPECT_EQ(varnex::Utf8Left(euro + junk, 3), euro + "\x80\x80");
}
