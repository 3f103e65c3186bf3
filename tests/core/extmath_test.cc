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
  if (got == want || std::fabs(got - want) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << static_cast<double>(got) << ", want " << static_cast<double>(want)
         << ", off by " << static_cast<double>(got - want);
}

TEST(ChebSeriesTest, ClenshawMatchesDirectSum) {
  // a0/2 + a1*T1 + a2*T2 + a3*T3 with T1 = t, T2 = 2t^2-1, T3 = 4t^3-3t.
  const Ext a[] = {2, 3, 5, 7};
  const ChebTable table = {3, a};
  for (Ext t : {-1.0L, -0.3L, 0.0L, 0.7L, 1.0L}) {
    const Ext direct = 1 + 3 * t + 5 * (2 * t * t - 1) + 7 * (4 * t * t * t - 3 * t);
    EXPECT_TRUE(NearExt(ChebSeries(table, t), direct, 1e-17L)) << "t=" << static_cast<double>(t);
  }
  const Ext one[] = {4};
  EXPECT_EQ(ChebSeries({0, one}, 0.5L), 2);
}

TEST(ChebTablesTest, CoefficientsAreTheNearestExtended) {
  EXPECT_EQ(kArcSinCheb.n, 16);
  EXPECT_EQ(kErfCheb.n, 26);
  EXPECT_EQ(kErfTailCheb.n, 5);
  EXPECT_EQ(kArcSinCheb.a[0], 1.486666493287103L);
  EXPECT_EQ(kArcSinCheb.a[16], 3E-15L);
  EXPECT_EQ(kErfCheb.a[5], -5.9247456591259E-2L);
  EXPECT_EQ(kErfCheb.a[26], 2E-15L);
  EXPECT_EQ(kErfTailCheb.a[1], -8.09033E-3L);
  EXPECT_EQ(kErfTailCheb.a[5], -1E-8L);
}

struct RealCase {
  const char* name;
  Ext x;
  Ext expected;
  Ext tolerance;  // 0: exact
};

void CheckTable(Ext (*f)(Ext), const RealCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const RealCase& c = cases[i];
    EXPECT_TRUE(NearExt(f(c.x), c.expected, c.tolerance)) << c.name;
  }
}

TEST(ArcSinChebTest, Table) {
  // The series is good to a few double ulps (about 4e-16): the coefficients stop there.
  const RealCase cases[] = {
      {"0.5 is pi/6", 0.5L, kPi / 6, 1e-15L},
      {"-0.5 is -pi/6", -0.5L, -kPi / 6, 1e-15L},
      {"0.7 (first branch)", 0.7L, 0.77539749661075306374L, 2e-15L},
      {"-0.8 (second branch)", -0.8L, -0.92729521800161223243L, 2e-15L},
      {"0.99", 0.99L, 1.42925685347046940048L, 2e-15L},
      {"0", 0.0L, 0.0L, 0},
      {"1 is pi/2 exactly", 1.0L, HalfPi, 0},
      {"-1 is -pi/2 exactly", -1.0L, -HalfPi, 0},
      {"3 is pi/2 without error", 3.0L, HalfPi, 0},
      {"-2 is -pi/2", -2.0L, -HalfPi, 0},
      {"NaN is pi/2", kNaN, HalfPi, 0},
  };
  CheckTable(ArcSinCheb, cases, std::size(cases));
}

TEST(ErfChebTest, Table) {
  const RealCase cases[] = {
      {"1", 1.0L, 0.84270079294971486934L, 2e-15L},
      {"-2", -2.0L, -0.99532226501895273416L, 2e-15L},
      {"0.1", 0.1L, 0.11246291601828489220L, 2e-15L},
      {"4 (series branch)", 4.0L, 1 - 1.54e-8L, 0.005e-8L},
      {"-4 (series branch)", -4.0L, -(1 - 1.54e-8L), 0.005e-8L},
      {"4.5 (tail)", 4.5L, 0.99999999980338395581L, 1e-15L},
      {"-5.5 (tail)", -5.5L, -0.99999999999999264215L, 1e-15L},
      {"6 is 1 exactly", 6.0L, 1.0L, 0},
      {"-6 is -1 exactly", -6.0L, -1.0L, 0},
  };
  CheckTable(ErfCheb, cases, std::size(cases));
  EXPECT_TRUE(std::isnan(ErfCheb(kNaN)));
}

TEST(ErfChebTest, TailFollowsErfcAndJoinsTheSeriesAtFour) {
  for (Ext x = 4.01L; x <= 5.5L; x += 0.01L) {
    const Ext tail = std::erfc(x);
    EXPECT_TRUE(NearExt(1 - ErfCheb(x), tail, tail * 1e-5L)) << "x=" << static_cast<double>(x);
  }
  // The two series agree to about 1e-15 where they meet.
  EXPECT_TRUE(NearExt(ErfCheb(std::nextafter(4.0L, 5.0L)), ErfCheb(4), 1e-14L));
  EXPECT_TRUE(NearExt(ErfCheb(-5.5L), -ErfCheb(5.5L), 0));
}

TEST(HypFuncTest, ModesAndGuards) {
  struct Case {
    const char* name;
    int mode;
    Ext x;
    Ext expected;
    bool expError;
  };
  const Case cases[] = {
      {"sinh 1", 0, 1, 1.17520119364380145688L, false},
      {"cosh 1", 1, 1, 1.54308063481524377848L, false},
      {"tanh 0.5", 2, 0.5L, 0.46211715726000975850L, false},
      {"coth 2", 3, 2, 1.03731472072754809588L, false},
      {"arsinh 2", 4, 2, 1.44363547517881034249L, false},
      {"exp 1", 5, 1, 2.71828182845904523536L, false},
      {"artanh 0.5", 6, 0.5L, 0.54930614433405484570L, false},
      {"arcoth 2", 7, 2, 0.54930614433405484570L, false},
      {"mode -1 is 0", -1, 1, 0, false},
      {"mode 8 is 0", 8, 1, 0, false},
      {"tanh 20000 hits the first guard", 2, 20000, 1E2000L, false},
      {"artanh -10001 hits the first guard", 6, -10001, 1E2000L, false},
  };
  for (const Case& c : cases) {
    bool err = false;
    const Ext got = HypFunc(c.mode, c.x, &err);
    EXPECT_TRUE(NearExt(got, c.expected, std::fabs(c.expected) * 1e-18L)) << c.name;
    EXPECT_EQ(err, c.expError) << c.name;
  }
}

TEST(HypFuncTest, TinyExponentialReportsForEveryMode) {
  for (int mode = -1; mode <= 8; ++mode) {
    for (Ext x : {-2400.0L, -3000.0L, -10000.0L}) {
      bool err = false;
      const Ext got = HypFunc(mode, x, &err);
      EXPECT_TRUE(err) << "mode " << mode << " x " << static_cast<double>(x);
      EXPECT_EQ(got, std::exp(x)) << "mode " << mode;
      EXPECT_LE(got, 1E-1000L);
    }
  }
  // Just above the threshold nothing is reported; a null flag pointer is allowed.
  bool err = false;
  HypFunc(1, -2300, &err);
  EXPECT_FALSE(err);
  EXPECT_EQ(HypFunc(5, -2400), std::exp(-2400.0L));
}

TEST(VectorAngleTest, Table) {
  struct Case {
    const char* name;
    Ext x, y;
    Ext degrees;  // expected in degree mode
    bool undefined;
  };
  const Case cases[] = {
      {"(1,1)", 1, 1, 45, false},
      {"(-1,1)", -1, 1, 135, false},
      {"(-1,-1)", -1, -1, -135, false},
      {"(1,-1)", 1, -1, -45, false},
      {"(0,2)", 0, 2, 90, false},
      {"(0,-2)", 0, -2, -90, false},
      {"(1e-21,-0) points down", 1e-21L, -0.0L, 0, true},
      {"(1e-21,1e-19)", 1e-21L, 1e-19L, 90, false},
      {"(-4,0) negative real axis", -4, 0, 180, false},
      {"(-4,-0) negative real axis", -4, -0.0L, 180, false},
      {"(3,0)", 3, 0, 0, false},
      {"(0,0)", 0, 0, 0, true},
      {"(1e-21,1e-21)", 1e-21L, 1e-21L, 0, true},
      {"(NaN,1)", kNaN, 1, 0, true},
      {"(inf,inf)", kInf, kInf, 0, true},
  };
  for (const Case& c : cases) {
    const VectorAngleResult deg = VectorAngle(c.x, c.y, DegToRad);
    const VectorAngleResult rad = VectorAngle(c.x, c.y, 1);
    EXPECT_EQ(deg.undefined, c.undefined) << c.name;
    EXPECT_EQ(rad.undefined, c.undefined) << c.name;
    if (c.undefined) continue;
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
  const Case cases[] = {
      {"7", 7, 7 - 2 * kPi, 1},
      {"-7", -7, -(7 - 2 * kPi), -1},
      {"-pi unchanged", -kPi, -kPi, -1},
      {"pi unchanged", kPi, kPi, 1},
      {"0", 0, 0, 1},
      {"4 wraps below zero", 4, 4 - 2 * kPi, -1},
      {"-4 wraps above zero", -4, 2 * kPi - 4, 1},
      {"3pi lands on pi", 3 * kPi, kPi, 1},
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
  const ReducedAngle inf = ReduceAngle(-kInf);
  EXPECT_EQ(inf.angle, -kInf);
  EXPECT_EQ(inf.sign, 1);
  for (Ext x : {1e30L, -1e4000L, std::numeric_limits<Ext>::max()}) {
    const ReducedAngle r = ReduceAngle(x);
    EXPECT_GE(r.angle, -kPi) << static_cast<double>(x);
    EXPECT_LE(r.angle, kPi) << static_cast<double>(x);
  }
}

TEST(SinFoldTest, SameSineInFoldedRange) {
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
    EXPECT_TRUE(IsFinite(r.value)) << c.name;
    if (!c.failed) {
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
    const IntArgResult r = IntArgInRange(cell, 0, 299);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    EXPECT_EQ(r.n, c.n) << c.name;
  }
}

}  // namespace
}  // namespace varnex
