/*
 * Checks the extended-precision functions against known values: error and hyperbolic functions,
 * angles, guarded powers and the reading of integer arguments. Most tests walk a local table and
 * name the failing row in the message. Numeric results go through NearExt, with a tolerance of one
 * unit in the last place, a fixed small bound or zero, while flags, signs and integers are
 * compared exactly. Many rows sit at the edges, such as NaN, infinity, overflow and ties, where
 * the error flag matters as much as the value. The tests share no state and can run in any order.
 */
#include "core/extmath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/units.h"

namespace varnex {
namespace {

constexpr Ext kNaN = std::numeric_limits<Ext>::quiet_NaN();
constexpr Ext kInf = std::numeric_limits<Ext>::infinity();

// EXPECT_NEAR works in double; this compares in 80 bits (tolerance 0: exact).
::testing::AssertionResult NearExt(Ext got, Ext want, Ext tolerance) {
  // Equality comes first because infinity minus infinity is NaN, which would fail the tolerance
  // test although both sides agree. A NaN on either side fails both tests, so NaN results are
  // checked with isnan instead.
  if (got == want || std::fabs(got - want) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << static_cast<double>(got) << ", want " << static_cast<double>(want)
         << ", off by " << static_cast<double>(got - want);
}

struct RealCase {
  const char* name;
  Ext x;
  Ext expected;
  Ext tolerance;  // 0: exact
};

// f is called once for each row, and a failed row is reported by name without stopping the rest.
void CheckTable(Ext (*f)(Ext), const RealCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const RealCase& c = cases[i];
    EXPECT_TRUE(NearExt(f(c.x), c.expected, c.tolerance)) << c.name;
  }
}

// One unit in the last place of an extended value near v.
Ext Ulp(Ext v) { return std::nextafter(std::fabs(v), kInf) - std::fabs(v); }

TEST(ErfExtTest, Table) {
  // The tolerance is one unit in the last place near the expected value; for 0.99 that is 2^-64,
  // about 5.4E-20. The last row lies far below the smallest double, so a detour through double
  // would turn it into 0.
  const RealCase cases[] = {
      {"1", 1.0L, 0.84270079294971486934L, Ulp(0.84L)},
      {"-2", -2.0L, -0.99532226501895273416L, Ulp(0.99L)},
      {"0.1", 0.1L, 0.11246291601828489220L, Ulp(0.11L)},
      {"4", 4.0L, 0.99999998458274209972L, Ulp(0.99L)},
      {"4.5", 4.5L, 0.99999999980338395585L, Ulp(0.99L)},
      {"-5.5", -5.5L, -0.99999999999999264215L, Ulp(0.99L)},
      {"6 rounds to 1 less 2E-17", 6.0L, 0.99999999999999997848L, Ulp(0.99L)},
      {"7 is 1", 7.0L, 1.0L, 0},
      {"-7 is -1", -7.0L, -1.0L, 0},
      {"1E-4000 is 2/sqrt(pi) x", 1E-4000L, 1.1283791670955125739E-4000L, Ulp(1E-4000L)},
  };
  CheckTable(ErfExt, cases, std::size(cases));
  EXPECT_TRUE(std::isnan(ErfExt(kNaN)));
}

TEST(HypFuncTest, ModesOverTheWholeRange) {
  struct Case {
    const char* name;
    int mode;
    Ext x;
    Ext expected;
    bool rangeError;
  };
  // The largest 80-bit value is about 1.19E4932. From 11356 to 11358 sinh grows by e squared,
  // about 7.39, which takes 3.52E4931 to about 2.6E4932, so the second row expects infinity and
  // the flag. For 1E-10 the textbook difference of two exponentials near 1 would lose most digits.
  const Case cases[] = {
      {"sinh 1", 0, 1, 1.17520119364380145688L, false},
      {"cosh 1", 1, 1, 1.54308063481524377848L, false},
      {"tanh 0.5", 2, 0.5L, 0.46211715726000975850L, false},
      {"coth 2", 3, 2, 1.03731472072754809588L, false},
      {"arsinh 2", 4, 2, 1.44363547517881034249L, false},
      {"exp 1", 5, 1, 2.71828182845904523536L, false},
      {"artanh 0.5", 6, 0.5L, 0.54930614433405484570L, false},
      {"arcoth 2", 7, 2, 0.54930614433405484570L, false},
      {"sinh 1E-10 has no cancellation", 0, 1E-10L, 1.00000000000000000002E-10L, false},
      {"arsinh 1E-10", 4, 1E-10L, 1.0000000000000000000167E-10L, false},
      {"tanh 1E-7", 2, 1E-7L, 9.9999999999999666665E-8L, false},
      {"tanh 20000 is 1", 2, 20000, 1, false},
      {"coth -20000 is -1", 3, -20000, -1, false},
      {"arcoth 20000 is nearly 1/x", 7, 20000, 5.0000000041666666729E-5L, false},
      {"arsinh -3000", 4, -3000, -8.6995147759879686732L, false},
      {"cosh -2400", 1, -2400, 1.0132732372484370968E1042L, false},
      {"sinh 10500", 0, 10500, 6.1805907627925052289E4559L, false},
      {"sinh 11356 is near the largest value", 0, 11356, 3.5245728999928312192E4931L, false},
      {"sinh 11358 is beyond it", 0, 11358, kInf, true},
      {"cosh -11358 is beyond it", 1, -11358, kInf, true},
      {"artanh 1 is beyond it", 6, 1, kInf, true},
      {"mode -1 is 0", -1, 1, 0, false},
      {"mode 8 is 0", 8, 1, 0, false},
  };
  for (const Case& c : cases) {
    bool err = false;
    const Ext got = HypFunc(c.mode, c.x, &err);
    // For an infinite expected value Ulp gives NaN, but NearExt has already accepted the equal
    // infinities by then.
    EXPECT_TRUE(NearExt(got, c.expected, Ulp(c.expected))) << c.name;
    EXPECT_EQ(err, c.rangeError) << c.name;
  }
  // No flag pointer is needed.
  EXPECT_EQ(HypFunc(5, -2400), std::exp(-2400.0L));
  bool err = false;
  // arcoth is real only outside -1 to 1. Its NaN result cannot stand in the table, because NearExt
  // never accepts NaN.
  EXPECT_TRUE(std::isnan(HypFunc(7, 0.5L, &err)));
  EXPECT_TRUE(err) << "arcoth inside -1..1";
}

TEST(VectorAngleTest, Table) {
  struct Case {
    const char* name;
    Ext x, y;
    Ext degrees;  // expected in degree mode
    bool undefined;
  };
  // A negative real axis must give 180 for either sign of zero, where plain atan2 would give -180
  // for (-4,-0). The rows with 1e-21 in both parts show that tiny vectors still have a direction;
  // only (0,0) and non-finite parts are undefined.
  const Case cases[] = {
      {"(1,1)", 1, 1, 45, false},
      {"(-1,1)", -1, 1, 135, false},
      {"(-1,-1)", -1, -1, -135, false},
      {"(1,-1)", 1, -1, -45, false},
      {"(0,2)", 0, 2, 90, false},
      {"(0,-2)", 0, -2, -90, false},
      {"(1e-21,-0) on the real axis", 1e-21L, -0.0L, 0, false},
      {"(1e-21,1e-19)", 1e-21L, 1e-19L, 89.427061302316514076L, false},
      {"(-4,0) negative real axis", -4, 0, 180, false},
      {"(-4,-0) negative real axis", -4, -0.0L, 180, false},
      {"(3,0)", 3, 0, 0, false},
      {"(0,0)", 0, 0, 0, true},
      {"(1e-21,1e-21)", 1e-21L, 1e-21L, 45, false},
      {"(NaN,1)", kNaN, 1, 0, true},
      {"(inf,inf)", kInf, kInf, 0, true},
  };
  for (const Case& c : cases) {
    // The third argument is the size of the angle unit in radians: DegToRad asks for degrees and 1
    // for radians.
    const VectorAngleResult deg = VectorAngle(c.x, c.y, DegToRad);
    const VectorAngleResult rad = VectorAngle(c.x, c.y, 1);
    EXPECT_EQ(deg.undefined, c.undefined) << c.name;
    EXPECT_EQ(rad.undefined, c.undefined) << c.name;
    if (c.undefined) continue;
    // The degree bound is wider because values up to 180 are spaced about 1.4E-17 apart, against
    // about 2.2E-19 for radians near pi.
    EXPECT_TRUE(NearExt(deg.angle, c.degrees, 1e-16L)) << c.name;
    EXPECT_TRUE(NearExt(rad.angle, c.degrees * DegToRad, 1e-18L)) << c.name;
  }
}

TEST(ReduceAngleTest, Table) {
  struct Case {
    const char* name;
    Ext x;
    Ext expected;
    int sign;
  };
  // sign belongs to the reduced angle, not to the input, and zero counts as positive. For example,
  // 4 less one turn is about -2.28, so the sign is -1, and 100 less sixteen turns is about -0.53.
  const Case cases[] = {
      {"7", 7, 7 - 2 * kPi, 1},
      {"-7", -7, -(7 - 2 * kPi), -1},
      {"-pi unchanged", -kPi, -kPi, -1},
      {"pi unchanged", kPi, kPi, 1},
      {"0", 0, 0, 1},
      {"4 wraps below zero", 4, 4 - 2 * kPi, -1},
      {"-4 wraps above zero", -4, 2 * kPi - 4, 1},
      // 3 kPi lies above 3 pi, so one turn back it lies above pi.
      {"3pi lands beside -pi", 3 * kPi, -kPi, -1},
      {"100", 100, 100 - 32 * kPi, -1},
  };
  for (const Case& c : cases) {
    const ReducedAngle r = ReduceAngle(c.x);
    EXPECT_TRUE(NearExt(r.angle, c.expected, 1e-17L)) << c.name;
    EXPECT_EQ(r.sign, c.sign) << c.name;
  }
}

TEST(ReduceAngleTest, NonFiniteAndHugeInputsEndQuietly) {
  const ReducedAngle nan = ReduceAngle(kNaN);
  EXPECT_TRUE(std::isnan(nan.angle));
  EXPECT_EQ(nan.sign, 1);
  // An infinite input comes back unchanged, with sign 1 even when it is negative.
  const ReducedAngle inf = ReduceAngle(-kInf);
  EXPECT_EQ(inf.angle, -kInf);
  EXPECT_EQ(inf.sign, 1);
  // At 1e30 neighbouring values lie far more than a turn apart, so taking off one turn at a time
  // would change nothing and never end. No exact angle can be expected either, hence only the
  // range is checked.
  for (Ext x : {1e30L, -1e4000L, std::numeric_limits<Ext>::max()}) {
    const ReducedAngle r = ReduceAngle(x);
    EXPECT_GE(r.angle, -kPi) << static_cast<double>(x);
    EXPECT_LE(r.angle, kPi) << static_cast<double>(x);
  }
}

TEST(SinFoldTest, SameSineInFoldedRange) {
  // Angles between pi/2 and pi can be mirrored to pi - x, which has the same sine: 2 becomes about
  // 1.14. The upper bound is therefore pi/2, while the lower one stays at -pi.
  for (Ext x : {-7.0L, -3.0L, -1.0L, 0.0L, 1.0L, 2.0L, 3.0L, 3.14L, 5.0L, 7.0L, 100.0L}) {
    const Ext f = SinFold(x);
    EXPECT_GE(f, -kPi) << static_cast<double>(x);
    EXPECT_LE(f, HalfPi) << static_cast<double>(x);
    EXPECT_TRUE(NearExt(std::sin(f), std::sin(x), 1e-17L)) << static_cast<double>(x);
  }
  EXPECT_EQ(SinFold(2), kPi - 2);
  EXPECT_EQ(SinFold(kPi), 0);
}

TEST(PowerGuardedTest, Table) {
  struct Case {
    const char* name;
    Ext a, b;
    Ext expected;  // checked when not failed
    bool failed;
  };
  // Failure comes well before the type overflows: 2^3000 is only about 1.2E903, and (-1e600)^2
  // would be 1E1200. A negative base needs a whole exponent, of at most 2000 steps in the rows
  // here. The square of -1e-3000 rounds to 0, so its reciprocal would divide by zero.
  const Case cases[] = {
      {"(-2,3)", -2, 3, -8, false},
      {"(-2,-2)", -2, -2, 0.25L, false},
      {"(2,10)", 2, 10, 1024, false},
      {"(9,0.5)", 9, 0.5L, 3, false},
      {"(2,-1)", 2, -1, 0.5L, false},
      {"(0,0)", 0, 0, 1, false},
      {"(-5,0)", -5, 0, 1, false},
      {"(0,3)", 0, 3, 0, false},
      {"(2,3000) overflows", 2, 3000, 0, true},
      {"(2,-3000) underflows", 2, -3000, 0, true},
      {"(-8,1/3) fractional", -8, 1.0L / 3, 0, true},
      {"(-1,2001) too many steps", -1, 2001, 0, true},
      {"(-1,2000)", -1, 2000, 1, false},
      {"(-1e600,2) above 1E1000", -1e600L, 2, 0, true},
      {"(0,-1) would divide by zero", 0, -1, 0, true},
      {"(-0,-2) would divide by zero", -0.0L, -2, 0, true},
      {"(-1e-3000,-2) underflows to 0 first", -1e-3000L, -2, 0, true},
      {"(NaN,2)", kNaN, 2, 0, true},
      {"(2,NaN)", 2, kNaN, 0, true},
      {"(-2,NaN)", -2, kNaN, 0, true},
      {"(-2,inf)", -2, kInf, 0, true},
  };
  for (const Case& c : cases) {
    const PowerResult r = PowerGuarded(c.a, c.b);
    EXPECT_EQ(r.failed, c.failed) << c.name;
    // Even a failed call must leave a finite value, so this is checked for every row.
    EXPECT_TRUE(IsFinite(r.value)) << c.name;
    if (!c.failed) {
      // The tolerance scales with the expected value; for an expected 0 it is 0 too, which demands
      // an exact result.
      EXPECT_TRUE(NearExt(r.value, c.expected, std::fabs(c.expected) * 1e-18L)) << c.name;
    }
  }
}

TEST(IntArgInRangeTest, Table) {
  struct Case {
    const char* name;
    Ext re;
    bool imValid;
    bool ok;
    int32_t n;
  };
  // The value is rounded first, ties to even, and the range is tested on the result, so -0.05
  // passes as 0. ok also needs the value to lie close to that integer: 0.05 away passes, 0.2 does
  // not. n is filled in even on refusal, clamped to int32_t, while complex and NaN cells give 0.
  const Case cases[] = {
      {"12.05", 12.05L, false, true, 12},
      {"11.95", 11.95L, false, true, 12},
      {"12.2", 12.2L, false, false, 12},
      {"300 above hi", 300, false, false, 300},
      {"299", 299, false, true, 299},
      {"-0.05", -0.05L, false, true, 0},
      {"-1 below lo", -1, false, false, -1},
      {"12.5 ties to even", 12.5L, false, false, 12},
      {"13.5 ties to even", 13.5L, false, false, 14},
      {"complex", 12, true, false, 0},
      {"NaN", kNaN, false, false, 0},
      {"1e30 clamps", 1e30L, false, false, std::numeric_limits<int32_t>::max()},
      {"-1e30 clamps", -1e30L, false, false, std::numeric_limits<int32_t>::min()},
      {"2147483647.6 clamps", 2147483647.6L, false, false, std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : cases) {
    Cell cell = CellInit();
    cell.Re = c.re;
    cell.ImValid = c.imValid;
    // Both bounds are inclusive: 299 passes and 300 does not.
    const IntArgResult r = IntArgInRange(cell, 0, 299);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    EXPECT_EQ(r.n, c.n) << c.name;
  }
}

}  // namespace
}  // namespace varnex
