/*
 * Checks the scanner that cuts an expression into tokens. ScanAll builds an EvalState from text
 * and context and calls NextToken until it returns the end or an error; the state carries the
 * remaining text, the current token, the message and the error flags from call to call. Tests that
 * look at a single token work on an EvalState directly. The cases rest on the scanner working on
 * an upper-case text cut to 255 bytes, in which it may rewrite characters as it goes.
 */
#include "eval/tokenizer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "eval/evaltest.h"

namespace varnex {
namespace {

using test::BitText;

struct Scan {
  std::vector<int> codes;   // up to and including the first end or error
  std::vector<Ext> values;  // of the number tokens
  std::string message;
  std::string rest;  // working text after the last token
  EvalState state;
};

Scan ScanAll(std::string_view text, const EvalContext& ctx) {
  Scan s{{}, {}, {}, {}, EvalState(text, ctx)};
  // Bounded so that a scanner that stops advancing gives a failing code list instead of a hang; a
  // text has at most 255 bytes.
  for (int guard = 0; guard < 300; ++guard) {
    const int code = NextToken(s.state);
    s.codes.push_back(code);
    if (code == tokNumber) s.values.push_back(s.state.token.value);
    if (code == tokEnd || code == tokError) break;
  }
  s.message = s.state.EvalMessage;
  s.rest = std::string(s.state.Remaining());
  return s;
}

TEST(TokenizerTest, TokenSequences) {
  // The literal codes pin the numbering: 0 to 4 are + - * / ^, 8 is a number, 9 a reference, 10 a
  // function, 30 the end and 31 an error. A word and a sign can share a code, as PAR and # do with
  // 21. A ; ends the text, so the + after it is not scanned, while a tab doesn't count as a blank
  // and gives an error.
  const struct {
    const char* text;
    std::vector<int> codes;
  } cases[] = {
      {"", {tokEnd}},
      {"   ", {tokEnd}},
      {"1+2-3*4/5^6", {8, 0, 8, 1, 8, 2, 8, 3, 8, 4, 8, 30}},
      {"A1:B2", {9, 5, 9, 30}},
      {"(#$%)", {6, 21, 8, 27, 7, 30}},
      {"<>\\;+", {15, 14, 16, 30}},
      {"1 AND 2 OR 3 RMOD 4 MOD 5", {8, 13, 8, 12, 8, 24, 8, 16, 8, 30}},
      {"PAR QAR REAL IMAG PHI", {21, 28, 26, 25, 23, 30}},
      {"SIN(1)", {10, 6, 8, 7, 30}},
      {"PIX", {8, 31}},    // a name matches by its prefix alone
      {"C5", {8, 8, 30}},  // "C" is the constant before any cell reference
      {"2E000015", {8, 8, 30}},
      {"PI\xC2\xB2+1", {8, 4, 8, 0, 8, 30}},
      {"3\xC2\xB2", {8, 4, 8, 30}},
      {"\xCF\x80", {8, 30}},
      {"1\t", {8, 31}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScanAll(c.text, test::DegreeMode()).codes, c.codes) << c.text;
  }
}

TEST(TokenizerTest, NumberForms) {
  // At most five exponent digits are read: 2E000015 is 2E00001 = 20, with the 5 left for the next
  // token. A value too small to hold becomes 0 without a message, and a zero mantissa stays 0
  // whatever its exponent.
  const struct {
    const char* text;
    Ext value;
  } cases[] = {
      {"1,5", 1.5L},      {"1.5", 1.5L},
      {"2E5", 200000},    {"2e5", 200000},
      {"2E-3", 0.002L},   {"2E+3", 2000},
      {"2E000015", 20},   {"1.", 1},
      {"007", 7},         {"1,E2", 100},
      {"1E-5000", 0},     {"1E4932", 1E4932L},
      {"0.000E99999", 0}, {"12345678901234567890", 12345678901234567890.0L},
  };
  for (const auto& c : cases) {
    const Scan s = ScanAll(c.text, test::DegreeMode());
    ASSERT_FALSE(s.values.empty()) << c.text;
    EXPECT_EQ(BitText(s.values[0]), BitText(c.value)) << c.text;
    EXPECT_EQ(s.message, "") << c.text;
  }
}

TEST(TokenizerTest, SubnormalTextsKeepTheirValue) {
  // Every subnormal comes back from its shortest text and from a long one.
  const Ext tiny = std::numeric_limits<Ext>::denorm_min();
  const Ext values[] = {tiny,     2 * tiny, 3 * tiny,   12345 * tiny,
                        1E-4940L, 1E-4945L, 2.5E-4935L, std::numeric_limits<Ext>::min() - tiny};
  for (Ext v : values) {
    char buf[64];
    const std::string shortest(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    const std::string scientific(
        buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 30).ptr);
    for (const std::string& text : {shortest, scientific}) {
      const Scan s = ScanAll(text, test::DegreeMode());
      ASSERT_FALSE(s.values.empty()) << text;
      EXPECT_EQ(BitText(s.values[0]), BitText(v)) << text;
      EXPECT_EQ(s.message, "") << text;
    }
  }
  // The smallest subnormal is about 3.65E-4951, so the border between rounding to 0 and to it lies
  // near 1.82E-4951.
  const struct {
    const char* text;
    Ext value;
  } cases[] = {
      {"1E-4940", 1E-4940L},   {"0.0001E-4936", 1E-4940L},
      {"1.9E-4951", tiny},      // above half the smallest: rounds up to it
      {"1.8E-4951", 0},         // below half of it: 0
      {"5.5E-4951", 2 * tiny},  // 1.51 units
      {"0.5E-4951", 0},        {"1E-4952", 0},
  };
  for (const auto& c : cases) {
    const Scan s = ScanAll(c.text, test::DegreeMode());
    ASSERT_FALSE(s.values.empty()) << c.text;
    EXPECT_EQ(BitText(s.values[0]), BitText(c.value)) << c.text;
    EXPECT_EQ(s.message, "") << c.text;
  }
}

TEST(TokenizerTest, RandomSubnormalTextsKeepTheirBits) {
  std::mt19937_64 rng(4951);
  // The shift of 1 to 63 bits leaves a whole number below 2^63, and such a multiple of the
  // smallest subnormal is exact. The generator's seed is fixed, so a failing text comes back on
  // the next run.
  for (int i = 0; i < 2000; ++i) {
    // m units of the smallest subnormal, m below 2^63: subnormals of every size.
    const Ext v =
        static_cast<Ext>(rng() >> (1 + rng() % 63)) * std::numeric_limits<Ext>::denorm_min();
    char buf[80];
    // The shortest text, and texts of 21 to 30 digits: each reads back as v.
    const std::string shortest(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    // A 64-bit significand needs 21 significant digits to survive the way through decimal text;
    // fewer could read back as a neighbour.
    const int decimals = 20 + static_cast<int>(rng() % 10);
    const std::string longer(
        buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, decimals).ptr);
    for (const std::string& text : {shortest, longer}) {
      const Scan s = ScanAll(text, test::DegreeMode());
      ASSERT_FALSE(s.values.empty()) << text;
      ASSERT_EQ(BitText(s.values[0]), BitText(v)) << text;
    }
  }
}

// The scanner still returns a number token, with value 0, so the evaluation can go on and collect
// further errors. 2E4932 is refused because the largest extended value is about 1.19E4932, and
// 0.00001E4938 because it amounts to 1E4933.
TEST(TokenizerTest, BadNumberTextIsASoftErrorInQuotes) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"2E", " \"2E\""},
      {"2E+", " \"2E+\""},
      {"3,E-", " \"3.E-\""},  // the comma has become a point
      {"1E5000", " \"1E5000\""},
      {"2E4932", " \"2E4932\""},
      {"0.00001E4938", " \"0.00001E4938\""},
  };
  for (const auto& c : cases) {
    const Scan s = ScanAll(c.text, test::DegreeMode());
    EXPECT_EQ(s.codes.front(), tokNumber) << c.text;
    EXPECT_EQ(s.values.front(), 0) << c.text;
    EXPECT_EQ(s.message, c.message) << c.text;
    EXPECT_TRUE(s.state.softError) << c.text;
    EXPECT_FALSE(s.state.hardError) << c.text;
  }
}

TEST(TokenizerTest, ConstantsHaveTheirBitPatterns) {
  // Each name must come out as one number token, so LN2 is not the function LN followed by 2. The
  // patterns are written out rather than taken from kPi and the like, so a changed constant shows
  // here.
  const struct {
    const char* text;
    const char* bits;
  } cases[] = {
      {"LN2", "3FFE:B17217F7D1CF79AC"},      {"LN10", "4000:935D8DDDAAA8AC17"},
      {"LOG2", "3FFD:9A209A84FBCFF799"},     {"PI", "4000:C90FDAA22168C235"},
      {"\xCF\x80", "4000:C90FDAA22168C235"}, {"RT2", "3FFF:B504F333F9DE6484"},
      {"RT3", "3FFF:DDB3D742C265539E"},
  };
  for (const auto& c : cases) {
    const Scan s = ScanAll(c.text, test::DegreeMode());
    ASSERT_EQ(s.codes, (std::vector<int>{tokNumber, tokEnd})) << c.text;
    EXPECT_EQ(BitText(s.values[0]), c.bits) << c.text;
  }
  EXPECT_EQ(BitText(ScanAll("CAL", test::DegreeMode()).values[0]), BitText(4.18684L));
  EXPECT_EQ(ScanAll("C", test::DegreeMode()).values[0], 299792458);
}

// Names match by prefix, so a longer one has to win over a shorter one it begins with: COSH over
// COS, SQRT over SQR, LN10 over LN. LN1 fits no constant and becomes the function LN with 1 left
// over. The opening parenthesis stays in the text as a token of its own.
TEST(TokenizerTest, NamesResolveInOrder) {
  const struct {
    const char* text;
    int code;
    int func;  // for function tokens
    const char* rest;
  } cases[] = {
      {"COSH(", tokFunction, fnCosh, "("}, {"COS(", tokFunction, fnCos, "("},
      {"SQRT(", tokFunction, fnSqrt, "("}, {"SQR(", tokFunction, fnSqr, "("},
      {"TANH(", tokFunction, fnTanh, "("}, {"SINH(", tokFunction, fnSinh, "("},
      {"RNDG(", tokFunction, fnRndg, "("}, {"RND3(", tokFunction, fnRnd3, "("},
      {"LN(", tokFunction, fnLn, "("},     {"LN1", tokFunction, fnLn, "1"},
      {"LN10", tokNumber, 0, ""},          {"LOG2", tokNumber, 0, ""},
      {"LOG(", tokFunction, fnLog, "("},   {"RMOD", tokRmod, 0, ""},
      {"ROUND", tokFunction, fnRound, ""}, {"INT(", tokFunction, fnInt, "("},
  };
  for (const auto& c : cases) {
    EvalState st(c.text, test::DegreeMode());
    EXPECT_EQ(NextToken(st), c.code) << c.text;
    if (c.code == tokFunction) {
      EXPECT_EQ(st.token.func, c.func) << c.text;
    }
    EXPECT_EQ(st.Remaining(), c.rest) << c.text;
  }
}

TEST(TokenizerTest, CellReferences) {
  // Numbers from 1 to 99 are kept; 0, 100 or a run of 19 digits becomes 1 without an error, and
  // 050 is 50. The digits are read to the end so that none is left to be scanned as another
  // number.
  const struct {
    const char* text;
    char letter;
    int number;
  } cases[] = {
      {"A5", 'A', 5}, {"Z99", 'Z', 99},  {"A100", 'A', 1},
      {"B0", 'B', 1}, {"D050", 'D', 50}, {"E1234567890123456789", 'E', 1},
      {"j4", 'J', 4},
  };
  for (const auto& c : cases) {
    EvalState st(c.text, test::DegreeMode());
    EXPECT_EQ(NextToken(st), tokRef) << c.text;
    EXPECT_EQ(st.token.refLetter, c.letter) << c.text;
    EXPECT_EQ(st.token.refNumber, c.number) << c.text;
    EXPECT_TRUE(st.refUsed) << c.text;
    EXPECT_EQ(st.Remaining(), "") << c.text;  // the whole digit run is read
  }
}

TEST(TokenizerTest, UnknownNamesAndCharactersAreHardErrors) {
  // A run of letters is reported and consumed as a whole, so XYZ+1 leaves +1. Of the two-byte
  // character only the first byte goes, and @ stays in the text and adds just a blank to the
  // message.
  const struct {
    const char* text;
    const char* message;
    const char* rest;
  } cases[] = {
      {"AB", " AB", ""}, {"XYZ+1", " XYZ", "+1"}, {"QX1", " QX", "1"},           {"@", " ", "@"},
      {".5", " .", "5"}, {",5", " ,", "5"},       {"\xC3\xA9", " \xC3", "\xA9"}, {"'", " '", ""},
  };
  for (const auto& c : cases) {
    EvalState st(c.text, test::DegreeMode());
    EXPECT_EQ(NextToken(st), tokError) << c.text;
    EXPECT_EQ(st.EvalMessage, c.message) << c.text;
    EXPECT_TRUE(st.hardError) << c.text;
    EXPECT_EQ(st.Remaining(), c.rest) << c.text;
  }
}

TEST(TokenizerTest, SquareRewritesInPlace) {
  EvalState st("PI\xC2\xB2+1", test::DegreeMode());
  EXPECT_EQ(NextToken(st), tokNumber);
  EXPECT_EQ(NextToken(st), tokPower);
  // The square sign takes two bytes, which are overwritten by 2 and a blank when the power token
  // is returned; the next call then scans the 2 as an ordinary number.
  EXPECT_EQ(st.Remaining(), "2 +1");
  EvalState end("3\xC2\xB2", test::DegreeMode());
  NextToken(end);
  EXPECT_EQ(NextToken(end), tokPower);
  EXPECT_EQ(end.Remaining(), "2");
}

TEST(TokenizerTest, CommentStaysBehindTheEnd) {
  const Scan s = ScanAll("3+j4 ;load it", test::DegreeMode());
  EXPECT_EQ(s.codes.back(), tokEnd);
  // What follows the ; is left for the caller in upper case, without the ; itself.
  EXPECT_EQ(s.rest, "LOAD IT");
  EXPECT_EQ(ScanAll(";", test::DegreeMode()).codes, std::vector<int>{tokEnd});
}

TEST(TokenizerTest, DollarReadsLastEntry) {
  EvalContext ctx = test::DegreeMode();
  ctx.LastEntry = -12.25L;
  const Scan s = ScanAll("$", ctx);
  ASSERT_EQ(s.codes, (std::vector<int>{tokNumber, tokEnd}));
  // The sign is part of the one token, whereas a typed -12.25 would start with a minus token.
  EXPECT_EQ(s.values[0], -12.25L);
}

TEST(TokenizerTest, WorkingTextIsCutTo255Bytes) {
  const std::string longText = std::string(254, ' ') + "12";
  const Scan s = ScanAll(longText, test::DegreeMode());
  ASSERT_EQ(s.codes, (std::vector<int>{tokNumber, tokEnd}));
  // Byte 255 is the 1, so the 2 is cut off and the value is 1, not 12.
  EXPECT_EQ(s.values[0], 1);
}

TEST(TokenizerTest, TheCutEndsOnAWholeCharacter) {
  // Byte 255 is the first of the two bytes of pi: the cut drops it whole.
  const std::string longText = std::string(253, ' ') + "1\xCF\x80";
  const Scan s = ScanAll(longText, test::DegreeMode());
  // Half a character left behind would be scanned as an unknown one and end in tokError.
  ASSERT_EQ(s.codes, (std::vector<int>{tokNumber, tokEnd}));
  EXPECT_EQ(s.values[0], 1);
  EXPECT_EQ(s.message, "");
}

}  // namespace
}  // namespace varnex
