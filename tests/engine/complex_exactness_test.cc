// Complex and polar results bit for bit: the hard cases where a part once
// lost digits, and the values that were plainly wrong. Each runs through the
// keys, as a user would press them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/command_cases.h"

namespace varnex {
namespace {

using namespace cases;

class ComplexExactness : public CalcTest {
 protected:
  struct Row {
    const char* name;
    std::vector<Cell> before;  // TOS first
    AngleMode mode;
    std::vector<const char*> keys;  // pressed in turn
    Cell after;                     // TOS, to the last bit
  };
  void Check(const Row& r) {
    SCOPED_TRACE(r.name);
    calc.stack.StackClear();
    calc.SetAngleMode(r.mode);
    calc.SetError("");
    for (auto it = r.before.rbegin(); it != r.before.rend(); ++it) Push(*it);
    for (const char* k : r.keys) Press(k);
    EXPECT_EQ(calc.ERlabel.find_first_not_of(' '), std::string::npos) << calc.ERlabel;
    EXPECT_TRUE(SameBits(Slot(0), r.after))
        << "got " << Show(Slot(0)) << ", want " << Show(r.after);
  }
};

const AngleMode kDeg = AngleMode::Deg, kArc = AngleMode::Pi;

TEST_F(ComplexExactness, HardCasesAreCorrectlyRounded) {
  const Ext x = 1.0000000001L, big = 1E2467L;
  const Row rows[] = {
      // re = x^2 - 1 cancels: once 2.0000000006820E-10.
      {"(1.0000000001+j1)^2",
       {K(x, 1)},
       kDeg,
       {"DUP", "*"},
       K(0xd.be6fed02f39421ap-36L, 0x8.000000036f9bfb4p-2L)},
      // The angles add exactly before one reduction: once -160.0000000016.
      {"1/1E10deg * 1/1E10deg", {D(1, 1E10L), D(1, 1E10L)}, kDeg, {"*"}, D(1, -160)},
      {"5/90deg rect", {D(5, 90)}, kDeg, {"rect"}, K(0, 5)},
      // An angle of 2^64 turns and more keeps its place in the turn.
      {"2^70 rad to degrees",
       {R(0x1p70L)},
       kDeg,
       {"\xCF\x80>\xC2\xB0"},
       R(-0xa.d159017e5b50519p+3L)},
      {"1E-21+j1E-19 pol",
       {K(1E-21L, 1E-19L)},
       kDeg,
       {"pol"},
       D(0xe.c21502f2b0163c7p-67L, 0xb.2daa7c76dac5671p+3L)},
      // Refused once: both parts below 1E-20, and x^2 + y^2 beyond the range.
      {"1E-25+j1E-25 pol", {K(1E-25L, 1E-25L)}, kDeg, {"pol"}, D(0xa.f12377ee2039bf7p-86L, 45)},
      {"1E2467+j1E2467 pol", {K(big, big)}, kDeg, {"pol"}, D(0xc.f72d73a1388c67fp+8192L, 45)},
      {"1E2467+j1E2467 // itself", {K(big, big), K(big, big)}, kDeg, {"//"}, K(big / 2, big / 2)},
      {"*/ near 1E2467", {K(big, big), K(big, 0), K(big, big)}, kDeg, {"*/"}, K(big, 0)},
      {"2 3000 y^x", {R(3000), R(2)}, kDeg, {"y^x"}, R(0x1p3000L)},
      {"10 2 y^x through the logarithm no more", {R(10), R(2)}, kDeg, {"y^x"}, R(1024)},
      // The imaginary part's numerator is 4 x 1.3E-9517 once 100 - 100 cancels
      // exactly: far below the subnormals, it rounds to 0 (once -8.1E-4816).
      {"2+j4 /? -5.75E-4759+j5", {K(-5.75E-4759L, 5), K(2, 4)}, kDeg, {"/?"}, K(-10, 0)},
  };
  for (const Row& r : rows) Check(r);
}

TEST_F(ComplexExactness, PlainlyWrongValuesAreMended) {
  const Row rows[] = {
      // Once only the real parts: 1, and 1.
      {"(1+j1)^2", {R(2), K(1, 1)}, kDeg, {"y^x"}, K(0, 2)},
      {"j^j = e^(-pi/2)", {K(0, 1), K(0, 1)}, kDeg, {"y^x"}, K(0xd.4de6237bb3ef9dbp-6L, 0)},
      {"(-1+j0)^0.5 = j", {R(0.5L), K(-1, 0)}, kDeg, {"y^x"}, K(0, 1)},
      // Once 0 j0: re^2 + im^2 overflowed.
      {"1/(1E3000+j1E3000)",
       {K(1E3000L, 1E3000L)},
       kDeg,
       {"1/x"},
       K(0x9.4a4cf2019d7ba16p-9970L, -0x9.4a4cf2019d7ba16p-9970L)},
      // Once the length was converted as the angle: 0 j0.
      {"3.18E288/0deg to radians", {D(3.18E288L, 0)}, kDeg, {"\xC2\xB0>\xCF\x80"}, P(3.18E288L, 0)},
      {"3.18E288/0rad to degrees", {P(3.18E288L, 0)}, kDeg, {"\xCF\x80>\xC2\xB0"}, D(3.18E288L, 0)},
      {"2/0deg to a vector in radians", {D(2, 0)}, kDeg, {"\xC2\xB0>j\xCF\x80"}, P(2, 0)},
      // Once 90 degrees for any vector with |re| < 1E-20.
      {"1E-21+j1E-19 pol",
       {K(1E-21L, 1E-19L)},
       kDeg,
       {"pol"},
       D(0xe.c21502f2b0163c7p-67L, 0xb.2daa7c76dac5671p+3L)},
      {"-1E-21+j0 pol", {K(-1E-21L, 0)}, kDeg, {"pol"}, D(1E-21L, 180)},
  };
  for (const Row& r : rows) Check(r);
}

// E-pol of a negative vector, once mirrored (2 at -30 degrees). An angle a
// hair beyond 0 turns to a hair beyond 180 degrees, which is -180.
TEST_F(ComplexExactness, NegativeVectorEntryPointsTheOtherWay) {
  const struct {
    const char* typed;
    Cell after;
  } rows[] = {
      {"-2 j 30", D(2, -150)},
      {"-2 j 4E-4951", D(2, -180)},
      {"-2 j -4E-4951", D(2, 180)},
  };
  for (const auto& r : rows) {
    calc.stack.StackClear();
    calc.SetEntryText(r.typed);
    calc.EntryConfirm(true);
    EXPECT_TRUE(SameBits(Slot(0), r.after)) << r.typed << ": " << Show(Slot(0));
  }
}

}  // namespace
}  // namespace varnex
