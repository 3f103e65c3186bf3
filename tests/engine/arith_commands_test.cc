// The arithmetic commands: + - * / */ // /? 1/x -x y^x.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/units.h"
#include "engine/cmd_arith.h"
#include "engine/command_cases.h"

namespace varnex {
namespace {

using namespace cases;

// The bytes C3 B7 are the division sign in UTF-8. In the tables below this message goes with U: a
// zero or too small divisor is found before the command takes its backup.
const char* const kDivZero = "division \xC3\xB7 0";
// Goes with T in the tables below: the range is judged on the finished result, so the backup is
// already taken, while the stack itself stays as it was.
const char* const kOutOfRange = "result out of range";
const Modes kDeg{};
// T expects the backup to hold the stack and depth from just before the command.
constexpr Backup T = Backup::Taken;
// U expects the marker cells and the depth 77, which Check plants before the key press, to be
// still in place.
constexpr Backup U = Backup::Untouched;

class ArithCommands : public CommandCases {};

// Cells are listed TOS first, so {R(4), R(10)} with - is 10 - 4. The sum takes the kind of NOS: 3
// + (1+j2) stays kindOdim with a shown imaginary part, while (1+j2) + 3 is kindKart. A difference
// is kindKart even from two kindOdim reals. Vectors are refused in either place, even two with the
// same angle unit. 1E4932 + 1E4932 is 2E4932, above the extended maximum of about 1.19E4932.
TEST_F(ArithCommands, AddAndSubtract) {
  const char* const plusPolar = "The + command works (now) not with polar operands";
  const char* const minusPolar = "The - command works (now) not with polar operands";
  CheckAll({
      {"3 4 +", {R(4), R(3)}, kDeg, "+", {R(7)}, nullptr, T},
      {"+ moves the deep stack up", {R(4), R(3), R(99)}, kDeg, "+", {R(7), R(99)}, nullptr, T},
      {"+ keeps the kind of NOS", {R(4), RK(10)}, kDeg, "+", {RK(14)}, nullptr, T},
      {"(1+j2) + 3", {R(3), K(1, 2)}, kDeg, "+", {K(4, 2)}, nullptr, T},
      {"3 + (1+j2): kindOdim from NOS", {K(1, 2), R(3)}, kDeg, "+", {KO(4, 2)}, nullptr, T},
      {"+ reads a hidden Im as 0", {Hidden(K(1, 5)), K(1, 2)}, kDeg, "+", {K(2, 2)}, nullptr, T},
      {"+ vector and complex", {K(1, 1), D(2, 30)}, kDeg, "+", {}, plusPolar, U},
      {"+ real and vector", {R(1), D(2, 30)}, kDeg, "+", {}, plusPolar, U},
      {"+ two vectors", {P(1, 1), P(2, 1)}, kDeg, "+", {}, plusPolar, U},
      {"1E4932 + 1E4932", {R(1E4932L), R(1E4932L)}, kDeg, "+", {}, kOutOfRange, T},
      {"+ overflow in Im", {K(1, 1E4932L), K(1, 1E4932L)}, kDeg, "+", {}, kOutOfRange, T},
      {"10 4 -", {R(4), R(10)}, kDeg, "-", {RK(6)}, nullptr, T},
      {"(5+j3) - (1+j1)", {K(1, 1), K(5, 3)}, kDeg, "-", {K(4, 2)}, nullptr, T},
      {"- makes kindKart", {K(1, 1), R(5)}, kDeg, "-", {K(4, -1)}, nullptr, T},
      {"- vector", {D(2, 30), K(1, 1)}, kDeg, "-", {}, minusPolar, U},
      {"-1E4932 - 1E4932", {R(1E4932L), R(-1E4932L)}, kDeg, "-", {}, kOutOfRange, T},
  });
}

// Rectangular cells multiply as complex numbers: (2+j3) * (4-j5) = 8 + 15 + j(12 - 10) = 23+j2.
// Vectors multiply lengths and add angles, and the sum is brought back into the half turn on
// either side of 0: 170 + 30 = 200 becomes -160, and 4 rad becomes 4 - 2 pi. A scalar may scale a
// vector only if it is a kindOdim real and not negative. Two vectors must share the angle unit,
// but a negative length passes between them.
TEST_F(ArithCommands, Multiply) {
  const char* const polar = "The * command works (now) not with polar operands";
  CheckAll({
      {"3 4 *", {R(4), R(3)}, kDeg, "*", {RK(12)}, nullptr, T},
      {"(2+j3) * (4-j5)", {K(4, -5), K(2, 3)}, kDeg, "*", {K(23, 2)}, nullptr, T},
      {"2/170deg * 3/30deg", {D(3, 30), D(2, 170)}, kDeg, "*", {D(6, -160)}, nullptr, T},
      {"2/2rad * 3/2rad", {P(3, 2), P(2, 2)}, kDeg, "*", {P(6, 4 - 2 * kPi)}, nullptr, T},
      {"5 * 2/30deg", {D(2, 30), R(5)}, kDeg, "*", {D(10, 30)}, nullptr, T},
      {"2/30deg * 5", {R(5), D(2, 30)}, kDeg, "*", {D(10, 30)}, nullptr, T},
      {"-5 * 2/30deg", {D(2, 30), R(-5)}, kDeg, "*", {}, polar, U},
      {"2/30deg * -5", {R(-5), D(2, 30)}, kDeg, "*", {}, polar, U},
      {"deg * rad", {P(1, 1), D(2, 30)}, kDeg, "*", {}, polar, U},
      {"complex * vector", {D(2, 30), K(1, 1)}, kDeg, "*", {}, polar, U},
      // A kindOdim cell with an imaginary part is rectangular, not a scalar.
      {"(4+j2 kindOdim) * vector", {D(2, 30), KO(4, 2)}, kDeg, "*", {}, polar, U},
      {"kindKart real * vector", {D(2, 30), RK(6)}, kDeg, "*", {}, polar, U},
      // A vector result always shows its angle, also when NOS had hidden it.
      {"-2/0deg * 3/30deg", {D(3, 30), Hidden(D(-2, 0))}, kDeg, "*", {D(-6, 30)}, nullptr, T},
      {"1E4000 * 1E4000", {R(1E4000L), R(1E4000L)}, kDeg, "*", {}, kOutOfRange, T},
      {"complex overflow", {K(1E3000L, 1E3000L), K(1E3000L, 0)}, kDeg, "*", {}, kOutOfRange, T},
      {"vector overflow", {D(1E4000L, 1), D(1E4000L, 1)}, kDeg, "*", {}, kOutOfRange, T},
  });
}

// TOS is the divisor. Two limits apply: a real quotient beyond e^10000, about 1E4343, is refused
// before the backup, so 1E4400 / 1E-10 = 1E4410 fails though extended could hold it, whereas the
// rectangular path accepts 1E4450. Vectors divide lengths and subtract angles, with wrapping: -3 -
// 3 = -6 rad becomes 2 pi - 6. The wording of a zero divisor differs by path, so a real, a scalar
// under a vector and a zero vector each have their own message.
TEST_F(ArithCommands, Divide) {
  const char* const polar = "The / command works (now) not with polar operands";
  CheckAll({
      {"10 4 /", {R(4), R(10)}, kDeg, "/", {RK(2.5L)}, nullptr, T},
      {"1 0 /", {R(0), R(1)}, kDeg, "/", {}, kDivZero, U},
      {"0 0 /", {R(0), R(0)}, kDeg, "/", {}, kDivZero, U},
      {"quotient beyond e^10000", {R(1E-10L), R(1E4400L)}, kDeg, "/", {}, kDivZero, U},
      {"(1+j1) / (1-j1)", {K(1, -1), K(1, 1)}, kDeg, "/", {K(0, 1)}, nullptr, T},
      {"complex / 0", {K(0, 0), K(1, 1)}, kDeg, "/", {}, kDivZero, U},
      {"rect quotient beyond e^10000 fits",
       {K(1E-450L, 0), K(1E4000L, 0)},
       kDeg,
       "/",
       {K(1E4000L / 1E-450L, 0)},
       nullptr,
       T},
      {"10/30deg / 2", {R(2), D(10, 30)}, kDeg, "/", {D(5, 30)}, nullptr, T},
      {"vector / 0", {R(0), D(10, 30)}, kDeg, "/", {}, "DIV 0 or negative", U},
      {"vector / -2", {R(-2), D(10, 30)}, kDeg, "/", {}, "DIV 0 or negative", U},
      {"10/30deg / 2/50deg", {D(2, 50), D(10, 30)}, kDeg, "/", {D(5, -20)}, nullptr, T},
      {"vector / tiny vector",
       {D(1E-1001L, 10), D(10, 30)},
       kDeg,
       "/",
       {D(10 / 1E-1001L, 20)},
       nullptr,
       T},
      {"vector / 0 vector", {D(0, 10), D(10, 30)}, kDeg, "/", {}, "div 0", U},
      {"4/-3rad / 2/3rad", {P(2, 3), P(4, -3)}, kDeg, "/", {P(2, 2 * kPi - 6)}, nullptr, T},
      {"deg / rad", {P(2, 1), D(10, 30)}, kDeg, "/", {}, polar, U},
      {"5 / vector", {D(2, 30), R(5)}, kDeg, "/", {}, polar, U},
      {"vector / (1+j1)", {K(1, 1), D(2, 30)}, kDeg, "/", {}, polar, U},
  });
}

// The third cell times NOS is divided by TOS, and the cell below moves up: 10 * 355 / 113 lands
// above the 7. In the complex case j6 / (1+j1) = 3+j3, and one kindOdim cell among the three is
// enough for a refusal. 1E4000 * 1E4000 / 1E4000 must give 1E4000 although the plain product,
// 1E8000, does not fit in extended; only a final result out of range is refused.
TEST_F(ArithCommands, Scale) {
  const char* const polar = "The */ command works (now) not with polar operands";
  CheckAll({
      {"10 355 113 */",
       {R(113), R(355), R(10), R(7)},
       kDeg,
       "*/",
       {RK(3550.0L / 113), R(7)},
       nullptr,
       T},
      {"*/ by 0", {R(0), R(1), R(1)}, kDeg, "*/", {}, kDivZero, U},
      {"*/ by 1E-201", {R(1E-201L), R(1), R(1)}, kDeg, "*/", {RK(1 / 1E-201L)}, nullptr, T},
      {"3 * j2 / (1+j1)", {K(1, 1), K(0, 2), K(3, 0)}, kDeg, "*/", {K(3, 3)}, nullptr, T},
      {"*/ with a kindOdim cell", {K(1, 1), K(0, 2), R(3)}, kDeg, "*/", {}, polar, U},
      {"*/ with a vector", {K(1, 1), D(2, 30), K(3, 0)}, kDeg, "*/", {}, polar, U},
      {"complex */ by 0", {K(0, 0), K(0, 2), K(3, 0)}, kDeg, "*/", {}, kDivZero, U},
      {"huge */", {R(1E4000L), R(1E4000L), R(1E4000L)}, kDeg, "*/", {RK(1E4000L)}, nullptr, T},
      {"huge */ by 1", {R(1), R(1E4000L), R(1E4000L)}, kDeg, "*/", {}, kOutOfRange, T},
  });
}

// Parallel is a * b / (a + b), so 10 and 15 give 150 / 25 = 6. The inverse is NOS * TOS / (NOS -
// TOS), so order decides the sign: 6 10 gives 60 / -4 = -15, and 10 6 gives 15. For reals // makes
// kindOdim, while /? keeps the kind of NOS. The huge rows need a method that never forms the
// product, which would be near 1E8000. In the last row the operands differ by 1E4921, so the true
// result is near 1E4939 and does not fit.
TEST_F(ArithCommands, ParallelAndInverseParallel) {
  CheckAll({
      {"10 15 //", {R(15), R(10)}, kDeg, "//", {R(6)}, nullptr, T},
      {"// makes kindOdim", {R(15), RK(10)}, kDeg, "//", {R(6)}, nullptr, T},
      {"10 -10 //", {R(-10), R(10)}, kDeg, "//", {}, kDivZero, U},
      {"// in j mode", {R(15), R(10)}, J(), "//", {KO(6, 0)}, nullptr, T},
      {"j1 // j1", {K(0, 1), K(0, 1)}, kDeg, "//", {K(0, 0.5L)}, nullptr, T},
      {"// complex zero sum",
       {K(-1, -1), K(1, 1)},
       kDeg,
       "//",
       {},
       "complex division \xC3\xB7 0",
       U},
      {"// vector",
       {K(1, 1), D(2, 30)},
       kDeg,
       "//",
       {},
       "The // command works (now) not with polar operands",
       U},
      {"// of huge values",
       {K(1E4000L, 1), K(1E4000L, 1)},
       kDeg,
       "//",
       {K(1E4000L / 2, 0.5L)},
       nullptr,
       T},
      {"6 10 /?", {R(10), R(6)}, kDeg, "/?", {R(-15)}, nullptr, T},
      {"10 6 /?", {R(6), R(10)}, kDeg, "/?", {R(15)}, nullptr, T},
      {"/? keeps the kind", {R(10), RK(6)}, kDeg, "/?", {RK(-15)}, nullptr, T},
      {"5 5 /?", {R(5), R(5)}, kDeg, "/?", {}, kDivZero, U},
      {"(1+j1) /? j1", {K(0, 1), K(1, 1)}, kDeg, "/?", {K(-1, 1)}, nullptr, T},
      {"/? equal complex", {K(1, 1), K(1, 1)}, kDeg, "/?", {}, kDivZero, U},
      {"/? vector",
       {D(2, 30), R(1)},
       J(),
       "/?",
       {},
       "The /? command works (now) not with polar operands",
       U},
      {"/? of huge values",
       {K(1E4000L, 1), K(-1E4000L, 1)},
       kDeg,
       "/?",
       {K(1E4000L / 2, 0)},
       nullptr,
       T},
      {"/? beyond the range",
       {K(1E4930L, 1), K(1.000000001E4930L, 1)},
       kDeg,
       "/?",
       {},
       kOutOfRange,
       T},
  });
}

// The complex reciprocal divides the conjugate by the squared length: (3-j4) / 25 = 0.12-j0.16. A
// vector inverts its length and flips its angle, and needs a length above 0. In j mode a real
// takes the complex path, so its result shows an imaginary 0 and a zero gives the other message.
// Negating a vector works at angle 0, where the length turns negative and the angle is hidden, but
// is refused at 30 degrees.
TEST_F(ArithCommands, ReciprocalAndNegate) {
  CheckAll({
      {"4 1/x", {R(4)}, kDeg, "1/x", {R(0.25L)}, nullptr, T},
      {"1E-3001 1/x", {R(1E-3001L)}, kDeg, "1/x", {}, "DIV 0", U},
      {"(3+j4) 1/x", {K(3, 4)}, kDeg, "1/x", {K(0.12L, -0.16L)}, nullptr, T},
      {"4 1/x in j mode", {R(4)}, J(), "1/x", {KO(0.25L, 0)}, nullptr, T},
      {"0 1/x in j mode", {R(0)}, J(), "1/x", {}, kDivZero, U},
      {"2/30deg 1/x", {D(2, 30)}, kDeg, "1/x", {D(0.5L, -30)}, nullptr, T},
      {"0/30deg 1/x", {D(0, 30)}, kDeg, "1/x", {}, kDivZero, U},
      {"-2/30deg 1/x", {D(-2, 30)}, kDeg, "1/x", {}, kDivZero, U},
      {"(3+j4) -x", {K(3, 4)}, kDeg, "-x", {K(-3, -4)}, nullptr, T},
      {"5 -x", {R(5)}, kDeg, "-x", {R(-5)}, nullptr, T},
      {"2/30deg -x",
       {D(2, 30)},
       kDeg,
       "-x",
       {},
       "I cannot -x with a polar value. Try a later version of Varnex please.",
       U},
      {"2/0deg -x", {D(2, 0)}, kDeg, "-x", {Hidden(D(-2, 0))}, nullptr, T},
  });
}

// The base is NOS and the exponent TOS. A vector base raises its length and multiplies its angle:
// 3/30deg squared is 9/60deg. j^j is e^(-pi/2), a real value that still shows its imaginary 0.
// Unlike the overflow of the other commands, that of y^x is refused before the backup: 2^3000 fits
// in extended, but 2^20000 is beyond its limit near 2^16384. In j mode even real operands are
// refused.
TEST_F(ArithCommands, Power) {
  CheckAll({
      {"2 10 y^x", {R(10), R(2)}, kDeg, "y^x", {R(1024)}, nullptr, T},
      {"(1+j1)^2", {R(2), K(1, 1)}, kDeg, "y^x", {K(0, 2)}, nullptr, T},
      {"j^j", {K(0, 1), K(0, 1)}, kDeg, "y^x", {K(0.20787957635076190855L, 0)}, nullptr, T},
      {"y^x of a vector", {R(2), D(3, 30)}, kDeg, "y^x", {D(9, 60)}, nullptr, T},
      {"vector exponent",
       {D(2, 30), R(3)},
       kDeg,
       "y^x",
       {},
       "The y^x command works (now) not with polar operands",
       U},
      {"y^x keeps the kind", {R(2), RK(3)}, kDeg, "y^x", {RK(9)}, nullptr, T},
      {"-8 0.5 y^x", {R(0.5L), R(-8)}, kDeg, "y^x", {}, "y^x err or overflow", U},
      {"2 3000 y^x", {R(3000), R(2)}, kDeg, "y^x", {R(0x1p3000L)}, nullptr, T},
      {"2 20000 y^x", {R(20000), R(2)}, kDeg, "y^x", {}, "y^x err or overflow", U},
      {"0 -2 y^x", {R(-2), R(0)}, kDeg, "y^x", {}, "y^x err or overflow", U},
      {"y^x in j mode", {R(10), R(2)}, J(), "y^x", {}, "not a j-complex command / function", U},
  });
}

TEST_F(ArithCommands, ExactResults) {
  PushReal(-2);
  PushReal(3);
  Press("y^x");
  // Compared exactly, not within the 1E-17 of the tables: a power that came out one rounding step
  // beside -8 would pass there and fail here.
  EXPECT_EQ(Re(0), -8);
  PushReal(0.1L);
  Press("+");
  EXPECT_EQ(Re(0), -8 + 0.1L);  // one rounding in extended, nothing coarser
}

TEST_F(ArithCommands, RestoreAfterRefusalAndSuccess) {
  Enter("3");
  Enter("4");
  Press("+");
  Enter("0");
  Press("/");  // refused before its backup: RESTORE undoes the entry of 0
  EXPECT_EQ(calc.ERlabel, kDivZero);
  calc.StackRestore();
  // Only the 7 is left, because the backup in force was the one taken when 0 was entered.
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 7);
  Enter("1E4000");
  Enter("1E4000");
  Press("*");  // refused after its backup: RESTORE shows the same stack
  EXPECT_EQ(calc.ERlabel, kOutOfRange);
  // Two cells of 1E4000 over the 7. The backup taken by * is a copy of this very stack, so
  // restoring it must change nothing.
  EXPECT_EQ(Depth(), 3);
  calc.StackRestore();
  EXPECT_EQ(Depth(), 3);
  EXPECT_EQ(Re(0), 1E4000L);
  EXPECT_EQ(Re(2), 7);
}

TEST_F(ArithCommands, EchoAllButScale) {
  std::vector<std::string> echoes;
  calc.hooks.printEcho = [&] { echoes.push_back(calc.EchoText); };
  for (int i = 0; i < 6; ++i) PushReal(i + 2);
  Press("+");
  Press("*/");
  Press("-x");
  PushReal(0);
  Press("1/x");  // refused: no refresh, no echo
  EXPECT_EQ(echoes, (std::vector<std::string>{"+", "-x"}));
}

// The limit is on the quotient, about 1E4343: 1E4300 / 1 is near e^9901 and fits, 1E4300 / 1E-100
// = 1E4400 does not. A divisor of 1E-4500 is refused by its own size, even under a dividend of 0
// whose quotient would be 0.
TEST(QuotientFits, Bounds) {
  const struct {
    const char* name;
    // Divisor first, then dividend, in the argument order of QuotientFits.
    Ext d, n;
    bool fits;
  } table[] = {
      {"ordinary", 4, 10, true},
      {"zero divisor", 0, 1, false},
      {"divisor 1E-4500", 1E-4500L, 0, false},
      {"tiny dividend", 1E-4400L, 1E-4300L, true},
      {"e^10000 just fits", 1, 1E4300L, true},
      {"beyond e^10000", 1E-100L, 1E4300L, false},
  };
  for (const auto& k : table) EXPECT_EQ(QuotientFits(k.d, k.n), k.fits) << k.name;
}

// The rows stand in the order the table must hold them, since want is built from them as they
// come.
TEST_F(ArithCommands, RegisteredInPanelOrder) {
  const struct {
    const char* caption;
    const char* component;
  } rows[] = {
      {"+", "PLUSbutton"},    {"-", "MINUSbutton"},      {"*", "MALbutton"},
      {"/", "SLASHbutton"},   {"*/", "STARSLASHbutton"}, {"y^x", "YHOHXbutton"},
      {"//", "PARbutton"},    {"/?", "QARbutton"},       {"1/x", "EINSDURCHXbutton"},
      {"-x", "MINUSXbutton"},
  };
  std::vector<std::string> want, got;
  for (const auto& r : rows) {
    const Command* c = calc.FindCommand(r.caption);
    ASSERT_NE(c, nullptr) << r.caption;
    EXPECT_STREQ(c->component, r.component);
    EXPECT_EQ(c->group, 2);
    EXPECT_STREQ(c->panel, "Panel1");
    EXPECT_TRUE(c->records);
    want.push_back(r.component);
  }
  // The table is walked in the outer loop, so got follows the order of registration. With the
  // loops swapped it would follow rows and match want whatever the table's order. A component
  // registered twice shows up twice and fails as well.
  for (const Command& c : calc.commands.Rows())
    for (const auto& r : rows)
      if (std::string(c.component) == r.component) got.push_back(c.component);
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace varnex
