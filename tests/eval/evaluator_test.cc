/*
 * Pins down the value, message and kind that EvalExpression returns for expression texts. Tables
 * of Case rows go through Check with a context that sets the angle mode and, where a test needs
 * them, the registers and the last entry; the tests of input, stack and message limits call
 * EvalExpression directly. In these rows kind is 1 for a plain result and 2 once a cell reference
 * took part, and a soft error such as /0 adds 8 to either. Syntax errors, a stack overrun and
 * integer operands out of range give 0. Wherever a message is expected, the expected value is 0.
 */
#include "eval/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "eval/evaltest.h"

namespace varnex {
namespace {

using test::BitText;
using test::Ulps;

// Negative, so it cannot collide with a real tolerance, which is a distance of 0 or more.
constexpr int kExact = -1;

// One row: the text, then what must come back. The message is a run of error names, each led by a
// space, so " /0 Log0" is two errors in the order they were met.
struct Case {
  const char* text;
  Ext value;
  const char* message;
  int kind;
  int ulps = kExact;  // kExact: the same 80 bits
};

// Uses EXPECT, not ASSERT, so one bad row does not hide the rows after it. Each failure prints the
// expression text.
void Check(const Case& c, const EvalContext& ctx) {
  const EvalResult r = EvalExpression(c.text, ctx);
  EXPECT_EQ(r.message, c.message) << c.text;
  EXPECT_EQ(r.kind, c.kind) << c.text;
  if (c.ulps == kExact) {
    // Comparing bit patterns tells -0 from 0, which == would not: a row expecting 0 fails if the
    // evaluator returns -0.
    EXPECT_EQ(BitText(r.value), BitText(c.value)) << c.text;
  } else {
    EXPECT_LE(Ulps(r.value, c.value), c.ulps) << c.text << " gave " << BitText(r.value);
  }
}

// MOD shares the level of *, grouping from the left: 7 MOD 4*2 is (7 MOD 4)*2 = 6, and 2*7 MOD 4
// is 14 MOD 4 = 2. PAR shares the level of +: 1+2 PAR 3 is 3 PAR 3 = 1.5, while 2 PAR 3+1 is 1.2+1
// = 2.2.
TEST(EvaluatorTest, PrecedenceAndAssociativity) {
  const Case cases[] = {
      {"2+3*4", 14, "", 1},
      {"(2+3)*4", 20, "", 1},
      {"2^3^2", 512, "", 1},  // 2^9, to the last bit
      {"(2^3)^2", 64, "", 1},
      {"-2^2", 4, "", 1},  // the unary minus binds tighter than ^
      {"2*-3", -6, "", 1},
      {"2^-1", 0.5L, "", 1},
      {"2^0.5", std::sqrt(2.0L), "", 1},  // the root of 2 correctly rounded
      {"2^3^2-512", 0, "", 1},
      {"5--3", 8, "", 1},
      {"10-4-3", 3, "", 1},
      {"100/10/5", 2, "", 1},
      {"7 MOD 4*2", 6, "", 1},
      {"2*7 MOD 4", 2, "", 1},
      {"1+2 PAR 3", 1.5L, "", 1},  // all the E operators share one level
      {"2 PAR 3+1", 2.2L, "", 1, 1},
      {"-(2+3)", -5, "", 1},
      {" ( 1 + 2 ) * 3 ", 9, "", 1},
      {"1 > 2 > 0", 2, "", 1},
      {"(1 and 1)", 1, "", 1},  // AND is an E operator, allowed inside parentheses
      {"sqrt(4)*pi", 2 * kPi, "", 1},
  };
  for (const auto& c : cases) Check(c, test::DegreeMode());
}

// There is no implied multiplication, so 2PI and 2(3) are refused, and so is a sign before another
// sign at the start. Comparisons are refused inside parentheses, though they work at the top
// level. In 1/0+(2 the division error stays in the message, but the syntax error decides the kind:
// 0, not 9.
TEST(EvaluatorTest, SyntaxErrors) {
  const Case cases[] = {
      {"", 0, " parentheses", 0},
      {"   ", 0, " parentheses", 0},
      {"--3", 0, " parentheses", 0},
      {"+3", 0, " parentheses", 0},
      {"2PI", 0, " parentheses", 0},
      {"2(3)", 0, " parentheses", 0},
      {"(1+2", 0, " parentheses", 0},
      {"1+2)", 0, " parentheses", 0},
      {"()", 0, " parentheses", 0},
      {"(3 > 5)", 0, " parentheses", 0},
      {"SIN(3<5)", 0, " parentheses", 0},
      {"SIN 30", 0, " parentheses", 0},
      {"PHI", 0, " parentheses", 0},
      {"1 PHI 2", 0, " parentheses", 0},
      {"A1:5", 0, " parentheses", 0},
      {"1:2", 0, " parentheses", 0},
      {"2E000015", 0, " parentheses", 0},
      {"\xC2\xB2", 0, " parentheses", 0},
      {"1,5,3", 0, " ,", 0},
      {".5", 0, " .", 0},
      {"AB", 0, " AB", 0},
      {"PIX", 0, " X", 0},
      {"@", 0, " ", 0},
      {"1/0+(2", 0, " /0 parentheses", 0},
      {"A1+", 0, " parentheses", 0},
  };
  for (const auto& c : cases) Check(c, test::DegreeMode());
}

TEST(EvaluatorTest, Operators) {
  const Case cases[] = {
      {"10 PAR 15", 6, "", 1},
      {"10#15", 6, "", 1},
      {"10 QAR 15", -30, "", 1},
      {"15 QAR 10", 30, "", 1},
      {"5 QAR 5", 1E2000L, "", 1},
      {"10 PAR -10", 0, " PAR", 9},
      {"3 > 5", 5, "", 1},
      {"3 < 5", 3, "", 1},
      {"5 > 3", 5, "", 1},
      {"5 < 3", 3, "", 1},
      {"7 MOD 3", 1, "", 1},
      {"-7 MOD 3", -1, "", 1},
      {"7 \\ -3", 1, "", 1},
      {"7.4 MOD 2.6", 1, "", 1},
      {"2.5 MOD 10", 3, "", 1},  // halves round away from zero
      {"-2.5 MOD 10", -3, "", 1},
      {"7 MOD 0.4", 0, " /0", 9},
      {"6 AND 3", 2, "", 1},
      {"6 OR 3", 7, "", 1},
      {"-6 AND 3", 2, "", 1},
      {"1999999999 OR 1", 1999999999, "", 1},
      {"3E9 AND 1", 0, " Integer", 0},
      {"1 AND 2E9", 0, " Integer", 0},
      {"-2E9 OR 1", 0, " Integer", 0},
      {"3E9 MOD 2", 0, " Integer", 0},
      {"0/0", 0, "", 1},
      {"1/0", 0, " /0", 9},
      {"-1/0", 0, " /0", 9},
      {"7.5 RMOD 2", 1.5L, "", 1},
      {"-7.5 RMOD 2", -1.5L, "", 1},
      {"1 RMOD 0", 0, " /0", 9},
      {"200 % 15", 30, "", 1},
      {"2 REAL 60", 1, "", 1, 4},
      {"2 IMAG 90", 2, "", 1, 4},
      {"2 IMAG 30", 1, "", 1, 4},
  };
  for (const auto& c : cases) Check(c, test::DegreeMode());
}

// A negative base takes whole exponents only and is multiplied out, so it has limits of its own on
// the exponent and on the running product. For a positive base the guard is on R*ln(base): 3000*ln
// 2 is about 2079, over the limit although the result would fit the type.
TEST(EvaluatorTest, PowerGuards) {
  const Case cases[] = {
      {"(-2)^3", -8, "", 1},
      {"(-2)^-2", 0.25L, "", 1},
      {"0^0", 1, "", 1},
      {"(-3)^0", 1, "", 1},
      {"0^3", 0, "", 1},
      {"(-8)^(1/3)", 0, " ^", 9},
      {"2^3000", 0, " ^", 9},  // e^2079 would fit, the guard is on the exponent
      {"2^-3000", 0, " ^", 9},
      {"(-2)^2001", 0, " ^", 9},   // |R| > 2000
      {"(-10)^1001", 0, " ^", 9},  // beyond 1E1000 while multiplying
      {"10^-5", 1E-5L, "", 1},
      {"0^-1", 0, " ^", 9},           // 1/0 is refused, not passed on as
                                      // infinity
      {"(-1E-3000)^-2", 0, " ^", 9},  // the product underflows to 0 before 1/x
  };
  for (const auto& c : cases) Check(c, test::DegreeMode());
}

// ASIN beyond 1 is clamped to 90 degrees without an error, while TAN at odd multiples of 90 is
// refused. SIN(1E10) needs an exact reduction: 1E10 leaves 280 after whole turns of 360. EXP stops
// at 2000, but SINH and COSH go on to the end of the extended range, so COSH(-2400) works. REG
// checks its argument before rounding: 299.4 is refused although it would round to 299.
TEST(EvaluatorTest, FunctionsInDegreeMode) {
  const Case cases[] = {
      {"ABS(-3)", 3, "", 1},
      {"SIN(30)", 0.5L, "", 1},
      {"COS(60)", 0.5L, "", 1},
      {"TAN(45)", 1, "", 1},
      // Whole multiples of 90 degrees are exact, also for huge angles.
      {"COS(90)", 0, "", 1},
      {"SIN(180)", 0, "", 1},
      {"COS(-270)", 0, "", 1},
      {"SIN(-90)", -1, "", 1},
      {"SIN(36E19)", 0, "", 1},
      {"SIN(1E10)", -0.98480775301220805937L, "", 1, 1},
      {"TAN(90)", 0, " TAN", 9},
      {"TAN(-270)", 0, " TAN", 9},
      {"TAN(135)", -1, "", 1},
      {"ASIN(2)", 90, "", 1},
      {"ASIN(-2)", -90, "", 1},
      {"ASIN(0.5)", 30, "", 1},
      {"ACOS(0.5)", 60, "", 1},
      {"ACOS(-1)", 180, "", 1},
      {"ACOS(0.9999999999)", 8.1028468446667565622E-4L, "", 1, 1},
      {"ATAN(1)", 45, "", 1},
      {"SINH(1)", 1.17520119364380145688L, "", 1, 1},
      {"COSH(0)", 1, "", 1},
      {"TANH(1)", 0.761594155955764888119L, "", 1, 1},
      {"SINH(1E-10)", 1.00000000000000000002E-10L, "", 1, 1},
      {"TANH(20000)", 1, "", 1},
      {"COSH(-2400)", 1.0132732372484370968E1042L, "", 1, 1},
      {"SINH(20000)", 0, " EXP", 9},  // beyond the extended range
      {"COSH(-11358)", 0, " EXP", 9},
      {"ARC(180)", kPi, "", 1, 2},
      {"DEG(PI)", 180, "", 1, 2},
      {"EXP(1)", 2.71828182845904523536L, "", 1, 2},
      {"EXP(2001)", 0, " EXP", 9},
      {"EXP(-2001)", 0, " EXP", 9},
      {"GOL(2)", 100, "", 1, 8},
      {"GOL(667)", 0, " EXP", 9},
      {"GOL(-667)", 0, " EXP", 9},
      {"LN(1)", 0, "", 1},
      {"LN(0)", 0, " Log0", 9},
      {"LOG(1000)", 3, "", 1, 4},
      {"LOG(-1)", 0, " Log0", 9},
      {"SQRT(2)", Sqrt2, "", 1},
      {"SQRT(-1)", 0, " SQRT(<0)", 9},
      {"SQR(3)", 9, "", 1},
      {"SQR(-1E2400)", 1E4800L, "", 1, 2},
      {"SQR(2E2400)", 0, " SQR", 9},
      {"INT(-2.75)", -2, "", 1},
      {"INT(2E9)", 2E9L, "", 1},
      {"INT(3E9)", 0, " INT", 9},
      {"FRAC(-2.75)", -0.75L, "", 1},
      {"SIGN(-0)", 0, "", 1},
      {"SIGN(1E-4940)", 1, "", 1},  // a subnormal is not 0
      {"SIGN(-3)", -1, "", 1},
      {"SIGN(0.1)", 1, "", 1},
      {"PLUS(-4)", 0, "", 1},
      {"PLUS(4)", 4, "", 1},
      {"ROUND(2.5)", 3, "", 1},
      {"ROUND(-2.5)", -3, "", 1},
      {"ROUND(2.4999)", 2, "", 1},
      {"RND2(1.005)", 1.01L, "", 1},
      {"RNDG(1.005)", 1.01L, "", 1},
      {"RND2(-2.344)", -2.34L, "", 1},
      {"RND3(-0.0005)", -0.001L, "", 1},
      {"RND3(2.0004)", 2, "", 1},
      {"REG(5)", 0, "", 1},  // no registers handed in
      {"REG(299.4)", 0, " range", 9},
      {"REG(-0.1)", 0, " range", 9},
  };
  for (const auto& c : cases) Check(c, test::DegreeMode());
}

// The same functions with angles in radians, both taken and returned. REAL and IMAG follow the
// mode as well: 2 REAL PI is 2*cos(pi) = -2.
TEST(EvaluatorTest, FunctionsInArcMode) {
  const Case cases[] = {
      {"SIN(PI/6)", 0.5L, "", 1, 1},
      {"COS(PI)", -1, "", 1},
      {"COS(1E22)", 0.52321478539513894549L, "", 1, 1},
      {"ASIN(2)", HalfPi, "", 1},
      {"ATAN(1)", kPi / 4, "", 1, 2},
      {"ACOS(0)", HalfPi, "", 1},
      {"ARC(180)", kPi, "", 1, 2},  // whatever the mode
      {"2 IMAG (PI/2)", 2, "", 1, 4},
      {"2 REAL PI", -2, "", 1, 4},
  };
  for (const auto& c : cases) Check(c, test::ArcMode());
}

// LN10 is a constant and must match to the last bit, while LN(10) is a function call and may be
// off by one unit. The superscript two acts as ^2 and is allowed 8 units. 2 with two of them is 16
// whichever way it groups.
TEST(EvaluatorTest, ConstantsThroughTheParser) {
  const Case cases[] = {
      {"LN10", kLn10, "", 1},
      {"LOG2", kLog2, "", 1},
      {"LN2", kLn2, "", 1},
      {"RT3", kRt3, "", 1},
      {"PI", kPi, "", 1},
      {"\xCF\x80", kPi, "", 1},
      {"C", 299792458, "", 1},
      {"LN(10)", kLn10, "", 1, 1},
      {"PI\xC2\xB2+1", kPi * kPi + 1, "", 1, 8},
      {"3\xC2\xB2", 9, "", 1, 8},
      {"2\xC2\xB2\xC2\xB2", 16, "", 1, 8},  // 2 ^ 2 ^ 2
  };
  for (const auto& c : cases) Check(c, test::DegreeMode());
}

TEST(EvaluatorTest, DegreeMinuteSecond) {
  // The literals below are split after \xB0 because a hex escape takes in the hex digits that
  // follow it: \xB017 would be read as one escape.
  const Ext dms = 32 + 17 / 60.0L + 56 / 3600.0L;
  const Case degree[] = {
      {"32\xC2\xB0"
       "17'56\"",
       dms, "", 1, 1},
      {"32\xC2\xB0"
       "5'",
       32 + 5 / 60.0L, "", 1, 1},
      {"32\xC2\xB0"
       "60'",
       33, "", 1},
      {"32\xC2\xB0", 32, "", 1},
      {"32\xC2\xB0"
       "17'56\"+1",
       dms + 1, "", 1, 1},
      {"32\xC2\xB0"
       "75'",
       0,
       " n\xC2\xB0"
       "59'59\" parentheses",
       0},
      {"32\xC2\xB0"
       "123'",
       0,
       " n\xC2\xB0"
       "59'59\" parentheses",
       0},
      {"32\xC2\xB0'", 0,
       " n\xC2\xB0"
       "59'59\" '",
       0},
      {"12.5\xC2\xB0'30", 0, " '", 0},  // no minutes after a decimal mark
      {"12.5\xC2\xB0", 12.5L, "", 1},
  };
  for (const auto& c : degree) Check(c, test::DegreeMode());
  // The degree sign converts to radians here, with or without minutes; the plain 32 in the last
  // row stays unscaled.
  const Case arc[] = {
      {"32\xC2\xB0"
       "17'56\"",
       dms * DegToRad, "", 1, 2},
      {"12.5\xC2\xB0", 12.5L * DegToRad, "", 1},
      {"1E1\xC2\xB0", 10 * DegToRad, "", 1},
      {"32", 32, "", 1},
  };
  for (const auto& c : arc) Check(c, test::ArcMode());
  // The expected numbers here and below are written out as decimals, so they check the result
  // without relying on the sum in dms.
  EXPECT_LE(Ulps(EvalExpression("32\xC2\xB0"
                                "17'56\"",
                                test::DegreeMode())
                     .value,
                 32.2988888888888888889L),
            2);
  EXPECT_LE(Ulps(EvalExpression("32\xC2\xB0"
                                "17'56\"",
                                test::ArcMode())
                     .value,
                 0.563721955846924071907L),
            8);
}

// A reference counts as 0, and so does a range. Negating the range must keep the sign of zero,
// hence -0.0L. In 1/A1+1 the +1 does not show, because a reported error makes the result 0.
TEST(EvaluatorTest, CellReferences) {
  const Case cases[] = {
      {"A1+2", 2, "", 2},     {"A1:B3", 0, "", 2},      {"-A1:B3*4", -0.0L, "", 2},
      {"SIN(Z99)", 0, "", 2}, {"1/A1+1", 0, " /0", 10},
  };
  for (const auto& c : cases) Check(c, test::DegreeMode());
}

// Evaluation goes on after a soft error, so later ones are added in order. 2E+1/0 reports only the
// division, since E+1 is a complete exponent; in 2E*3 the number itself fails and is quoted.
TEST(EvaluatorTest, ErrorsAccumulate) {
  const Case cases[] = {
      {"1/0+LN(0)", 0, " /0 Log0", 9},     {"SQRT(-1)*EXP(9999)", 0, " SQRT(<0) EXP", 9},
      {"1/0+(2", 0, " /0 parentheses", 0}, {"2E+1/0", 0, " /0", 9},
      {"2E*3+1/0", 0, " \"2E\" /0", 9},
  };
  for (const auto& c : cases) Check(c, test::DegreeMode());

  // 85 failing numbers give a message far beyond 255 bytes; it is cut.
  std::string text;
  std::string full;
  // 84 times 3 bytes plus the last 2 make 254, so the input itself is not cut. The message would
  // be 85 times 5 = 425 bytes and keeps 255, which is 51 whole entries.
  for (int i = 0; i < 84; ++i) text += "2E*";
  text += "2E";
  for (int i = 0; i < 85; ++i) full += " \"2E\"";
  ASSERT_EQ(text.size(), 254u);
  const EvalResult r = EvalExpression(text, test::DegreeMode());
  EXPECT_EQ(r.message, full.substr(0, 255));
  EXPECT_EQ(r.kind, 9);
}

TEST(EvaluatorTest, ParseStackHolds200Entries) {
  // 255 bytes hold 127 matched pairs.
  const std::string nested = std::string(127, '(') + "1" + std::string(127, ')');
  const EvalResult fits = EvalExpression(nested, test::DegreeMode());
  EXPECT_EQ(fits.message, "");
  EXPECT_EQ(fits.value, 1);
  // The bottom entry, 198 parentheses and the number make 200.
  EXPECT_EQ(EvalExpression(std::string(198, '(') + "1", test::DegreeMode()).message,
            " parentheses");
  // One parenthesis more than above makes 201 entries, so the overrun is reported in place of the
  // missing parenthesis.
  const EvalResult over = EvalExpression(std::string(199, '(') + "1", test::DegreeMode());
  EXPECT_EQ(over.message, " eval stack overrun");
  EXPECT_EQ(over.kind, 0);
  const EvalResult open = EvalExpression(std::string(200, '('), test::DegreeMode());
  EXPECT_EQ(open.message, " eval stack overrun");
  EXPECT_EQ(open.kind, 0);
  // A right-associative chain holds two entries per "1^".
  const auto chain = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "1^";
    return s + "1";
  };
  // 99 links take 198 entries, and with the bottom entry and the last number make exactly 200; 100
  // links need 202. Both texts are shorter than 255 bytes, so the stack is the limit that is hit.
  EXPECT_EQ(EvalExpression(chain(99), test::DegreeMode()).message, "");
  EXPECT_EQ(EvalExpression(chain(100), test::DegreeMode()).message, " eval stack overrun");
}

// Results beyond the extended range never come back as numbers.
TEST(EvaluatorTest, OverflowIsASoftError) {
  // The check is on each step, not just the end: 1E4000 PAR 1E4000 would be 5E3999, but its
  // product is already out of range.
  const Case cases[] = {
      {"1E3000*1E3000", 0, " OVR", 9},
      {"1E4932+1E4932", 0, " OVR", 9},
      {"1E4932+1E4932-1E4932", 0, " OVR", 9},  // reported once, not per later step
      {"1E4000*1E4000*1E4000", 0, " OVR", 9},
      {"1E4000/1E-4000", 0, " OVR", 9},
      {"-1E4932-1E4932", 0, " OVR", 9},
      {"1E4000+1E4000", 2E4000L, "", 1},
      {"1E4000 PAR 1E4000", 0, " OVR", 9},
      {"1E4000 % 1E3000", 0, " OVR", 9},
      {"DEG(1E4931)", 0, " OVR", 9},
      {"1E4000*1E4000/0", 0, " OVR", 9},  // the refused product goes on as 0: 0/0
      {"(1E3000*1E3000)+(1E3000*1E3000)", 0, " OVR OVR", 9},
      {"1E4932*10", 0, " OVR", 9},
      {"1E4932*0.1", 1E4931L, "", 1, 1},
  };
  for (const auto& c : cases) Check(c, test::DegreeMode());
  EvalContext ctx = test::DegreeMode();
  // An infinity handed in from outside through $ is caught like one that arises in a calculation.
  ctx.LastEntry = INFINITY;
  Check({"$+1", 0, " OVR", 9}, ctx);
}

// REG returns the magnitude of a cell: the root of 9+16 = 5 for a kindKart cell, but Re itself for
// a kindDeg one, so register 9 gives 10. An overflowing argument reports OVR and not range.
TEST(EvaluatorTest, RegisterValues) {
  Cell regs[kRegisterCount] = {};
  regs[2].Re = 2;
  regs[3].Re = 3;
  regs[7] = Cell{3, 4, true, true, kindKart};
  regs[8] = Cell{3, 4, true, false, kindKart};  // Im is read as stored, flag or not
  regs[9] = Cell{10, 30, true, true, kindDeg};
  regs[299].Re = -12.5L;
  EvalContext ctx = test::DegreeMode();
  ctx.RegCells = regs;
  const Case cases[] = {
      {"REG(298.6)", -12.5L, "", 1}, {"REG(299)", -12.5L, "", 1},
      {"REG(2.5)", 2, "", 1},  // ties to even
      {"REG(7)", 5, "", 1},          {"REG(8)", 5, "", 1},
      {"REG(9)", 10, "", 1},         {"REG(299.4)", 0, " range", 9},
      {"REG(-0.1)", 0, " range", 9}, {"REG(1E4000*1E4000)", 0, " OVR", 9},
  };
  for (const auto& c : cases) Check(c, ctx);
}

// An error must not leak into the next call's message, value or kind.
TEST(EvaluatorTest, EachCallStartsClean) {
  EXPECT_EQ(EvalExpression("1/0", test::DegreeMode()).message, " /0");
  const EvalResult r = EvalExpression("2+2", test::DegreeMode());
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(r.value, 4);
  EXPECT_EQ(r.kind, 1);
}

// 254 spaces and the 1 fill the 255 bytes exactly. If the tail were read, the text would be 1234(
// and fail as a syntax error.
TEST(EvaluatorTest, LongInputIsCut) {
  std::string text = std::string(254, ' ') + "1";
  EXPECT_EQ(EvalExpression(text, test::DegreeMode()).value, 1);
  text += "234(";  // beyond byte 255: never read
  const EvalResult r = EvalExpression(text, test::DegreeMode());
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(r.value, 1);
}

}  // namespace
}  // namespace varnex
