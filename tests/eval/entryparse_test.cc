#include "eval/entryparse.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/viewtext.h"
#include "eval/evaltest.h"

namespace varnex {
namespace {

using test::BitText;

TEST(ParseEntryTest, SplitsAtTheLowerCaseJ) {
  const struct {
    const char* text;
    Ext re;
    bool reValid;
    Ext im;
    bool imValid;
  } cases[] = {
      {"3+j4", 3, true, 4, true},
      {"3-j4", 3, true, -4, true},
      {"10-j2,5", 10, true, -2.5L, true},
      {"j4", 0, true, 4, true},
      {"-j4", 0, true, -4, true},
      {"3+j", 3, true, 0, false},
      {"3+J4", 3, true, 0, false},  // J4 is a cell reference of value 0
      {"10 j 30", 10, true, 30, true},
      {"10-j-30", 10, true, 30, true},
      {"2*3j4", 6, true, 4, true},
      {"3+j4*", 3, true, 0, false},
      {"1/0+j2", 0, false, 2, true},
      {"3+j4 ;load", 3, true, 4, true},
      {"3+-j4", 3, true, 4, true},  // the leftmost sign wins
      {"3-+j4", 3, true, -4, true},
      {"3;j4", 3, true, 4, true},
      {"3,j4", 3, true, 4, true},
      {"3jj4", 3, true, 0, true},  // "J4" behind the marker is a cell reference
      {"2*pi+j sqrt(4)", 2 * kPi, true, 2, true},
      {"3+j4j5", 3, true, 0, false},
      {"-3", -3, true, 0, false},
      {"1/0", 0, false, 0, false},
      {"", 0, false, 0, false},
      {"j", 0, true, 0, false},
  };
  for (const auto& c : cases) {
    Cell cell = CellInit();
    cell.Kind = kindDeg;
    ParseEntry(c.text, cell, test::DegreeMode());
    // Re goes through BitText, so 2*pi has to match 2*kPi to the last bit and a -0 would differ
    // from 0.
    EXPECT_EQ(BitText(cell.Re), BitText(c.re)) << c.text;
    EXPECT_EQ(cell.ReValid, c.reValid) << c.text;
    EXPECT_EQ(cell.Im, c.im) << c.text;
    EXPECT_EQ(cell.ImValid, c.imValid) << c.text;
    EXPECT_EQ(cell.Kind, kindDeg) << c.text;  // the caller's
  }
}

TEST(ParseEntryTest, OverwritesEveryPartOfAUsedCell) {
  // The old values are nonzero and marked valid, so an imaginary part that is merely skipped would
  // still read 8.
  Cell cell{7, 8, true, true, kindKart};
  ParseEntry("5", cell, test::DegreeMode());
  EXPECT_EQ(cell.Re, 5);
  EXPECT_TRUE(cell.ReValid);
  EXPECT_EQ(cell.Im, 0);
  EXPECT_FALSE(cell.ImValid);
}

TEST(ParseEntryTest, InputIsCutTo255Bytes) {
  Cell cell = CellInit();
  // The j at byte 256 is never seen.
  ParseEntry(std::string(254, ' ') + "1j4", cell, test::DegreeMode());
  EXPECT_EQ(cell.Re, 1);
  EXPECT_TRUE(cell.ReValid);
  EXPECT_FALSE(cell.ImValid);
}

TEST(ParseEntryTest, TheCutEndsOnAWholeCharacter) {
  Cell cell = CellInit();
  // Byte 255 is the first byte of pi: the whole character goes.
  ParseEntry(std::string(253, ' ') + "1\xCF\x80", cell, test::DegreeMode());
  EXPECT_EQ(cell.Re, 1);
  EXPECT_TRUE(cell.ReValid);
}

TEST(ParseEntryTest, PiecesFollowTheAngleMode) {
  Cell cell = CellInit();
  // In arc mode the degree sign turns 90 into radians, while the 10 without a sign stays as typed.
  ParseEntry("10 j 90\xC2\xB0", cell, test::ArcMode());
  EXPECT_EQ(cell.Re, 10);
  EXPECT_EQ(BitText(cell.Im), BitText(90 * DegToRad));
}

// A refused text says why, in the user's own letters; a whole one says nothing.
TEST(ParseEntryTest, ARefusedTextSaysWhy) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"10 PAR -10", "PAR of two values whose sum is 0"},
      {"SQRT(-4)", "\xE2\x88\x9A of a negative number: use j mode"},
      {"LN(0)", "logarithm of 0 or of a negative number"},
      {"32\xC2\xB0"
       "75'",
       "n\xC2\xB0"
       "59'59\": minutes and seconds have one or two digits, up to 60"},
      {"1/0+LN(0)", "/0: division by zero"},  // the first of several
      {"2pi", "syntax error at \"pi\""},
      {"(1+2", "syntax error at the end: a \")\" is missing"},
      {"2*", "syntax error at the end"},
      {"sqrt 4", "syntax error at \"4\""},
      {"3+foo", "unknown name FOO"},
      {"2\xE2\x82\xAC", "unknown character \"\xE2\x82\xAC\""},
      {"1E99999", "number out of range: \"1E99999\""},
      {"3E9 AND 1",
       "AND, OR and MOD take whole numbers within \xC2\xB1"
       "2E9"},
      {"3+j(", "imaginary part: syntax error at the end: a \")\" is missing"},
      {"1+j2+3+j4", "a second j: one j marks the imaginary part"},
      {"2*(3+4)", ""},
      {"3+j4", ""},
  };
  for (const auto& c : cases) {
    Cell cell = CellInit();
    std::string why;
    const bool whole = ParseEntry(c.text, cell, test::DegreeMode(), &why);
    EXPECT_EQ(whole, *c.why == 0) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

TEST(EvalPlainTest, ValueOrZeroAndAlwaysOk) {
  bool ok = false;
  EXPECT_EQ(EvalPlain("1/0", ok, test::DegreeMode()), 0);
  EXPECT_TRUE(ok);
  ok = false;
  // Even a syntax error leaves ok true, so a caller can't tell a failed text from one whose value
  // is 0.
  EXPECT_EQ(EvalPlain("(", ok, test::DegreeMode()), 0);
  EXPECT_TRUE(ok);
  EXPECT_EQ(BitText(EvalPlain("2*PI", ok, test::DegreeMode())), BitText(2 * kPi));
  EXPECT_EQ(EvalPlain("12", ok, test::DegreeMode()), 12);
}

}  // namespace
}  // namespace varnex

namespace varnex {
namespace {

using test::BitText;

// The value the decimal text stands for, read as such (the nearest 80-bit value).
Ext Decimal(const char* text) {
  Cell c = CellInit();
  EXPECT_TRUE(ParseEntry(text, c, test::DegreeMode())) << text;
  return c.Re;
}

// An engineer's values: SI prefixes and resistor codes are the decimal the
// user means, bit for bit; base literals are integers. Case matters.
TEST(ParseEntryTest, PrefixesResistorCodesAndBases) {
  const struct {
    const char* text;
    const char* same;  // the decimal text of the value
  } cases[] = {
      {"4.7k", "4700"},
      {"47k", "47000"},
      {"22u", "22E-6"},
      {"22\xC2\xB5", "22E-6"},
      {"1m", "0.001"},
      {"1M", "1E6"},
      {"3f", "3E-15"},
      {"3p", "3E-12"},
      {"3n", "3E-9"},
      {"3G", "3E9"},
      {"3T", "3E12"},
      {"1E3k", "1E6"},
      {"2.5E-3M", "2500"},
      {"4k7", "4700"},
      {"2M2", "2.2E6"},
      {"1n5", "1.5E-9"},
      {"4R7", "4.7"},
      {"0R47", "0.47"},
      {"10k PAR 15k", "6000"},
      {"0x1f", "31"},
      {"0X1F", "31"},
      {"0o17", "15"},
      {"0b1011", "11"},
      {"2*0x10", "32"},
      {"0xFFFFFFFFFFFFFFFF", "18446744073709551615"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BitText(Decimal(c.text)), BitText(Decimal(c.same))) << c.text;
  // Both parts of a complex value take them.
  Cell z = CellInit();
  ASSERT_TRUE(ParseEntry("3m+j4k", z, test::DegreeMode()));
  EXPECT_EQ(BitText(z.Re), BitText(Decimal("0.003")));
  EXPECT_EQ(z.Im, 4000);
  EXPECT_EQ(BitText(Decimal("4.7k*22u")), BitText(Decimal("4700*22E-6")));
}

TEST(ParseEntryTest, WhatIsNoPrefixStaysAsItWas) {
  const char* refused[] = {
      "4.7 k",                // not directly behind the number
      "4kx",                  // a letter after it
      "4k7.5",                // a resistor code has no second mark
      "2Ek",                  // a number that does not convert takes no prefix
      "1k5k",                 //
      "0x",                   // no digit of the base
      "0x10000000000000000",  // more than 64 bits
      "0b102",
  };
  for (const char* t : refused) {
    Cell c = CellInit();
    EXPECT_FALSE(ParseEntry(t, c, test::DegreeMode())) << t;
  }
  // Texts that evaluated before keep their values.
  const struct {
    const char* text;
    Ext value;
  } kept[] = {
      {"1E5", 1E5L}, {"2*PI", 2 * kPi}, {"E5", 0},     {"5MOD3", 2}, {"10 PAR 15", 6},
      {"2E5", 2E5L}, {"1,5", 1.5L},     {"CAL", kCal}, {"A5+1", 1},  {"3#6", 2},
      {"3*4", 12},   {"0.5", 0.5L},     {"012", 12},   {"0E3", 0},   {"LN10", kLn10},
  };
  for (const auto& k : kept) EXPECT_EQ(BitText(Decimal(k.text)), BitText(k.value)) << k.text;
}

}  // namespace
}  // namespace varnex

namespace varnex {
namespace {

// Every ENG text the views write types back: the entry line reads it as a
// value that the view writes the same way again.
TEST(ParseEntryTest, EveryEngineeringTextTypesBack) {
  std::mt19937_64 random(32);
  std::uniform_real_distribution<double> exponent(-20, 20);
  for (int digits : {1, 4, 6, 17}) {
    ViewSettings eng;
    eng.format = ViewFormat::ENG;
    eng.significant = digits;
    for (int k = 0; k < 2000; ++k) {
      const Ext v = (k % 2 ? -1 : 1) * std::pow(10.0L, static_cast<Ext>(exponent(random)));
      const std::string text = ViewNumberText(v, eng, NumFormatSettings{}, NumLocale{});
      Cell c = CellInit();
      ASSERT_TRUE(ParseEntry(text, c, test::DegreeMode())) << text;
      EXPECT_EQ(ViewNumberText(c.Re, eng, NumFormatSettings{}, NumLocale{}), text);
    }
  }
}

}  // namespace
}  // namespace varnex
