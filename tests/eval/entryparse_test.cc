#include "eval/entryparse.h"

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(BitText(cell.Re), BitText(c.re)) << c.text;
    EXPECT_EQ(cell.ReValid, c.reValid) << c.text;
    EXPECT_EQ(cell.Im, c.im) << c.text;
    EXPECT_EQ(cell.ImValid, c.imValid) << c.text;
    EXPECT_EQ(cell.Kind, kindDeg) << c.text;  // the caller's
  }
}

TEST(ParseEntryTest, OverwritesEveryPartOfAUsedCell) {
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
  EXPECT_EQ(EvalPlain("(", ok, test::DegreeMode()), 0);
  EXPECT_TRUE(ok);
  EXPECT_EQ(BitText(EvalPlain("2*PI", ok, test::DegreeMode())), BitText(2 * kPi));
  EXPECT_EQ(EvalPlain("12", ok, test::DegreeMode()), 12);
}

}  // namespace
}  // namespace varnex
